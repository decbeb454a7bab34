#include "services/calculator/kvcalc.h"
#include "services/calculator/kvcalcmainf.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace zv::calculator;

namespace {

QString text(const QWidget& form, const char* name)
{
    return form.findChild<QLabel*>(QString::fromLatin1(name))->text();
}

QString tape(const QWidget& form)
{
    return form.findChild<QPlainTextEdit*>(QStringLiteral("MemoISLEM"))->toPlainText();
}

void press(QWidget& form, const char* key)
{
    form.findChild<QToolButton*>(QString::fromLatin1(key))->click();
}

} // namespace

TEST(CalculatorWindow, KeyboardDrivesDisplayTapeAndClipboard)
{
    TKvCalcMainF form;
    form.show();
    QTest::keyClicks(&form, QStringLiteral("12+3"));
    EXPECT_EQ(form.ekranYazisi().trimmed(), QStringLiteral("3"));
    QTest::keyClick(&form, Qt::Key_Return);
    EXPECT_EQ(form.ekranYazisi().trimmed(), QStringLiteral("15"));
    EXPECT_EQ(tape(form), QStringLiteral("12 + 3 = 15"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("15"));
    EXPECT_TRUE(form.isVisible());

    form.ClipBoardCopy = false;
    QTest::keyClicks(&form, QStringLiteral("*2"));
    QTest::keyClick(&form, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(form.ekranYazisi().trimmed(), QStringLiteral("30"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("15"));

    QTest::keyClick(&form, Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier);
    EXPECT_EQ(text(form, "Label1"), QStringLiteral("Memory"));
    QTest::keyClick(&form, Qt::Key_Delete);
    EXPECT_EQ(form.ekranYazisi().trimmed(), QStringLiteral("0"));
    QTest::keyClick(&form, Qt::Key_G, Qt::ControlModifier);
    EXPECT_EQ(form.ekranYazisi().trimmed(), QStringLiteral("30"));
    QTest::keyClick(&form, Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(text(form, "Label1"), QString());
    EXPECT_EQ(form.hesap().hafiza(), 0);

    // Esc on a value resets and clears the tape; on "0" it closes.
    QTest::keyClick(&form, Qt::Key_Escape);
    EXPECT_EQ(form.ekranYazisi().trimmed(), QStringLiteral("0"));
    EXPECT_EQ(tape(form), QString());
    EXPECT_TRUE(form.isVisible());
    QTest::keyClick(&form, Qt::Key_Escape);
    EXPECT_FALSE(form.isVisible());
}

TEST(CalculatorWindow, PicturedKeysSendTheirCharactersAndShowHints)
{
    TKvCalcMainF form;
    form.show();
    for (const char* key : {"Btn1", "Btn00", "BtnVirgul", "Btn5", "BtnBolu", "Btn4", "BtnToplam"})
        press(form, key);
    EXPECT_EQ(form.ekranYazisi().trimmed(), QStringLiteral("25,125"));
    EXPECT_EQ(tape(form), QStringLiteral("100,5 / 4 = 25,125"));
    press(form, "BtnMArti");
    EXPECT_EQ(text(form, "Label1"), QStringLiteral("Memory"));
    press(form, "BtnSifirla");
    EXPECT_EQ(form.ekranYazisi().trimmed(), QStringLiteral("0"));
    EXPECT_EQ(tape(form), QString());

    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(form.findChild<QToolButton*>(QStringLiteral("BtnKarekok")), &enter);
    EXPECT_EQ(text(form, "LabelHINT"), QStringLiteral("Karekökü (AltGr+@)"));

    press(form, "BtnKapat2");
    EXPECT_FALSE(form.isVisible());
}

TEST(CalculatorWindow, ErrorLocksEveryKeyButEsc)
{
    TKvCalcMainF form;
    form.show();
    QTest::keyClicks(&form, QStringLiteral("7/0"));
    QTest::keyClick(&form, Qt::Key_Return);
    EXPECT_EQ(form.ekranYazisi().trimmed(), QStringLiteral("Hata"));
    QTest::keyClicks(&form, QStringLiteral("5+"));
    QTest::keyClick(&form, Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier);
    EXPECT_EQ(form.ekranYazisi().trimmed(), QStringLiteral("Hata"));
    EXPECT_EQ(text(form, "Label1"), QString());
    QTest::keyClick(&form, Qt::Key_Escape);
    EXPECT_EQ(form.ekranYazisi().trimmed(), QStringLiteral("0"));
    EXPECT_TRUE(form.isVisible());
}

TEST(CalculatorWindow, ClosingAsksWhenToldAndOnlyEscCountsMeanwhile)
{
    TKvCalcMainF form;
    form.CloseDialog = true;
    form.show();
    QTimer::singleShot(0, [&] {
        EXPECT_TRUE(form.soruAcik());
        EXPECT_EQ(text(form, "LabelSoru"), QStringLiteral("Hesap Makinesini kapatmak istediginizden eminmisiniz ?"));
        QTest::keyClicks(&form, QStringLiteral("9"));
        EXPECT_EQ(form.ekranYazisi().trimmed(), QStringLiteral("0"));
        QTest::keyClick(&form, Qt::Key_Escape); // "Iptal"
    });
    QTest::keyClick(&form, Qt::Key_Escape);
    EXPECT_FALSE(form.soruAcik());
    EXPECT_TRUE(form.isVisible());

    QTimer::singleShot(0, [&] { form.findChild<QPushButton*>(QStringLiteral("BtnTamam"))->click(); });
    press(form, "BtnKapat1");
    EXPECT_FALSE(form.isVisible());
}

TEST(CalculatorComponent, OneWindowAtATime)
{
    TKvCalc calc;
    calc.CalcCaption.clear();
    calc.Execute();
    QPointer<TKvCalcMainF> first = calc.pencere();
    ASSERT_TRUE(first);
    EXPECT_TRUE(calc.mesgul());
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(text(*first, "LabelCAP"), QStringLiteral("Hesap Makinesi"));
    EXPECT_EQ(first->windowTitle(), QStringLiteral("KORVEDAN Hesap Makinesi"));
    first->hide();
    calc.Execute();
    EXPECT_EQ(calc.pencere(), first.data());
    EXPECT_TRUE(first->isVisible());

    first->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(first);
    EXPECT_FALSE(calc.mesgul());

    // Shown modally, the window is gone when Execute returns.
    calc.NewWindow = false;
    calc.CalcCaption = QStringLiteral("Kasa");
    QString caption;
    QTimer::singleShot(0, [&] {
        caption = text(*calc.pencere(), "LabelCAP");
        QTest::keyClick(calc.pencere(), Qt::Key_Escape);
    });
    calc.Execute();
    EXPECT_EQ(caption, QStringLiteral("Kasa"));
    EXPECT_FALSE(calc.mesgul());
}

TEST(CalculatorComponent, TranslationFoldsCaptionsAndHints)
{
    TKvCalc calc;
    QString hint;
    calc.OnFormCevir = [&](QWidget* form) {
        hint = form->findChild<QToolButton*>(QStringLiteral("BtnKarekok"))->toolTip();
    };
    calc.Execute();
    EXPECT_EQ(hint, QStringLiteral("Karekoku (AltGr+@)"));
}
