#include "app/forms/messages.h"
#include "app/forms/pages.h"
#include "platform/core/abort.h"
#include "platform/widgets/balloonhint.h"
#include "tests/app/forms/formstest.h"
#include "platform/widgets/apptitle.h"

#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStackedWidget>
#include <QTabWidget>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace zv::forms;
using zv::forms::test::MessageBoxRecorder;
using zv::forms::test::settle;

namespace {

const QString kTitle = QStringLiteral("KORVEDAN Zelvanor");

// A form with two tabs; the second holds a stack whose hidden page holds EditSOYADI.
struct TabbedForm
{
    QWidget window;
    QTabWidget* tabs = new QTabWidget(&window);
    QLineEdit* adi = new QLineEdit;
    QStackedWidget* stack = new QStackedWidget;
    QLineEdit* soyadi = new QLineEdit;

    TabbedForm()
    {
        (new QVBoxLayout(&window))->addWidget(tabs);
        auto* genel = new QWidget;
        (new QVBoxLayout(genel))->addWidget(adi);
        tabs->addTab(genel, QStringLiteral("Genel Bilgiler"));
        auto* diger = new QWidget;
        (new QVBoxLayout(diger))->addWidget(stack);
        tabs->addTab(diger, QStringLiteral("Diğer"));
        stack->addWidget(new QWidget);
        auto* soyadiPage = new QWidget;
        (new QVBoxLayout(soyadiPage))->addWidget(soyadi);
        stack->addWidget(soyadiPage);
        adi->setObjectName(QStringLiteral("EditADI"));
        soyadi->setObjectName(QStringLiteral("EditSOYADI"));
        window.resize(400, 300);
        window.show();
        window.activateWindow();
        adi->setFocus();
        settle();
    }
};

class MessagesTest : public ::testing::Test
{
protected:
    void SetUp() override { zv::widgets::setApplicationTitle(kTitle); }
    void TearDown() override
    {
        hideBalloonHint();
        settle();
    }
    MessageBoxRecorder recorder;
};

struct QuestionCase
{
    int kind;
    QString text;
    QString shown;
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton defaultButton;
    QMessageBox::StandardButton pressed;
    int answer;
};

TEST_F(MessagesTest, SoruSorAsksEachKindWithItsTextButtonsAndDefault)
{
    const QMessageBox::StandardButtons yesNo = QMessageBox::Yes | QMessageBox::No;
    const QuestionCase cases[] = {
        {PlainQuestion, QStringLiteral("Devam^Medilsin mi?"), QStringLiteral("Devam^Medilsin mi?"), yesNo,
         QMessageBox::Yes, QMessageBox::Yes, AnswerYes},
        {DeleteQuestion, QString(), QStringLiteral("Bu kaydi silmek istediğinizden emin misiniz?"), yesNo,
         QMessageBox::No, QMessageBox::No, AnswerNo},
        {DeleteQuestion, QStringLiteral("Ahmet Yılmaz"),
         QStringLiteral("Ahmet Yılmaz kaydını silmek istediğinizden emin misiniz?"), yesNo, QMessageBox::No,
         QMessageBox::Yes, AnswerYes},
        {SaveQuestion, QString(), QStringLiteral("Kayıt üzerindeki değişiklikleri kaydetmek ister misiniz?"),
         yesNo | QMessageBox::Cancel, QMessageBox::Yes, QMessageBox::Cancel, AnswerCancel},
        {SaveQuestion, QStringLiteral("Fatura"),
         QStringLiteral("Fatura kaydı üzerindeki değişiklikleri kaydetmek ister misiniz?"), yesNo | QMessageBox::Cancel,
         QMessageBox::Yes, QMessageBox::No, AnswerNo},
    };
    for (const QuestionCase& c : cases) {
        SCOPED_TRACE(c.shown.toStdString());
        recorder.boxes.clear();
        recorder.answers = {c.pressed};
        EXPECT_EQ(SoruSor(c.kind, c.text), c.answer);
        ASSERT_EQ(recorder.boxes.size(), 1);
        const auto& box = recorder.boxes.front();
        EXPECT_EQ(box.caption, QStringLiteral("Soru"));
        EXPECT_EQ(box.text, c.shown);
        EXPECT_EQ(box.icon, QMessageBox::Question);
        EXPECT_EQ(box.buttons, c.buttons);
        EXPECT_EQ(box.defaultButton, c.defaultButton);
    }
}

TEST_F(MessagesTest, SoruSorWithAnUnknownKindAsksNothing)
{
    EXPECT_EQ(SoruSor(3, QStringLiteral("x")), AnswerNone);
    EXPECT_TRUE(recorder.boxes.isEmpty());
}

TEST_F(MessagesTest, SoruMesajiBreaksLinesAndTakesNoAsDefaultOnRequest)
{
    const std::pair<int, QMessageBox::StandardButton> cases[] = {{0, QMessageBox::Yes},
                                                                 {DefaultButtonNo, QMessageBox::No}};
    for (const auto& [flags, defaultButton] : cases) {
        recorder.boxes.clear();
        recorder.answers = {QMessageBox::No};
        EXPECT_EQ(SoruMesaji(QStringLiteral("Seçili kayıtlar^Mtemizlensin mi ?"), flags), AnswerNo);
        ASSERT_EQ(recorder.boxes.size(), 1);
        EXPECT_EQ(recorder.boxes.front().caption, QStringLiteral("Soru"));
        EXPECT_EQ(recorder.boxes.front().text, QStringLiteral("Seçili kayıtlar\ntemizlensin mi ?"));
        EXPECT_EQ(recorder.boxes.front().buttons, QMessageBox::Yes | QMessageBox::No);
        EXPECT_EQ(recorder.boxes.front().defaultButton, defaultButton);
    }
}

TEST_F(MessagesTest, BilgiVerShowsABoxOrABalloonByMessageTypeAndControl)
{
    struct Case
    {
        int messageType;
        bool withControl;
        bool balloon;
    };
    const Case cases[] = {{1, true, false}, {2, false, false}, {2, true, true}, {0, true, true}};
    TabbedForm form;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.messageType << " control " << c.withControl);
        recorder.boxes.clear();
        hideBalloonHint();
        BilgiVer(QStringLiteral("Mail adresi^Mboş"), c.messageType, c.withControl ? form.adi : nullptr);
        if (c.balloon) {
            EXPECT_TRUE(recorder.boxes.isEmpty());
            zv::widgets::BalloonHint* hint = currentBalloonHint();
            ASSERT_NE(hint, nullptr);
            EXPECT_EQ(hint->anchor(), form.adi);
            EXPECT_EQ(hint->title(), QStringLiteral("Bilgi"));
            EXPECT_EQ(hint->text(), QStringLiteral("Mail adresi\nboş"));
            EXPECT_NEAR(hint->remainingMs(), 5000, 500);
        } else {
            EXPECT_EQ(currentBalloonHint(), nullptr);
            ASSERT_EQ(recorder.boxes.size(), 1);
            const auto& box = recorder.boxes.front();
            EXPECT_EQ(box.caption, QStringLiteral("KORVEDAN Zelvanor - Bilgi"));
            EXPECT_EQ(box.text, QStringLiteral("Mail adresi\nboş"));
            EXPECT_EQ(box.icon, QMessageBox::Information);
            EXPECT_EQ(box.buttons, QMessageBox::Ok);
        }
    }
}

TEST_F(MessagesTest, ANewBalloonReplacesTheOneShown)
{
    TabbedForm form;
    BilgiVer(QStringLiteral("birinci"), 2, form.adi);
    const QPointer<zv::widgets::BalloonHint> first = currentBalloonHint();
    BilgiVer(QStringLiteral("ikinci"), 2, form.tabs);
    settle();
    EXPECT_TRUE(first.isNull());
    ASSERT_NE(currentBalloonHint(), nullptr);
    EXPECT_EQ(currentBalloonHint()->text(), QStringLiteral("ikinci"));
    EXPECT_EQ(currentBalloonHint()->anchor(), form.tabs);
}

TEST_F(MessagesTest, BilgiVerDurBringsTheHiddenPageForwardFocusesTheControlAndAbortsSilently)
{
    TabbedForm form;
    EXPECT_THROW(BilgiVerDur(true, QStringLiteral("Personel soyadını^Mgirmelisiniz."), 2, form.soyadi),
                 zv::SilentAbort);
    EXPECT_EQ(form.tabs->currentIndex(), 1);
    EXPECT_EQ(form.stack->currentIndex(), 1);
    EXPECT_TRUE(form.soyadi->isVisible());
    EXPECT_EQ(form.window.focusWidget(), form.soyadi);
    EXPECT_TRUE(recorder.boxes.isEmpty());
    ASSERT_NE(currentBalloonHint(), nullptr);
    EXPECT_EQ(currentBalloonHint()->anchor(), form.soyadi);
    EXPECT_EQ(currentBalloonHint()->text(), QStringLiteral("Personel soyadını\ngirmelisiniz."));
}

TEST_F(MessagesTest, BilgiVerDurWithMessageBoxesShowsOneBoxFocusesAndAborts)
{
    TabbedForm form;
    form.tabs->setCurrentIndex(1);
    form.stack->setCurrentIndex(1);
    form.adi->setFocus();
    EXPECT_THROW(BilgiVerDur(true, QStringLiteral("Lütfen Firma Kısa adını giriniz!"), 1, form.soyadi),
                 zv::SilentAbort);
    ASSERT_EQ(recorder.boxes.size(), 1);
    EXPECT_EQ(recorder.boxes.front().caption, QStringLiteral("KORVEDAN Zelvanor - Bilgi"));
    EXPECT_EQ(recorder.boxes.front().text, QStringLiteral("Lütfen Firma Kısa adını giriniz!"));
    EXPECT_EQ(currentBalloonHint(), nullptr);
    EXPECT_EQ(form.window.focusWidget(), form.soyadi);
}

TEST_F(MessagesTest, BilgiVerDurWithAFalseConditionDoesNothing)
{
    TabbedForm form;
    for (const int messageType : {1, 2}) {
        EXPECT_NO_THROW(BilgiVerDur(false, QStringLiteral("Adı giriniz"), messageType, form.soyadi));
        EXPECT_NO_THROW(BilgiVerDur(false, QStringLiteral("Adı giriniz"), messageType, nullptr));
    }
    EXPECT_TRUE(recorder.boxes.isEmpty());
    EXPECT_EQ(currentBalloonHint(), nullptr);
    EXPECT_EQ(form.tabs->currentIndex(), 0);
    EXPECT_EQ(form.window.focusWidget(), form.adi);
}

TEST(PagesTest, KapsayanBulFindsTheNearestEnclosingWidgetWithinTheForm)
{
    TabbedForm form;
    // An MDI child form whose area lies on a tab page: the walk stops at the child window.
    auto* area = new QMdiArea;
    form.tabs->addTab(area, QStringLiteral("Pencereler"));
    auto* child = new QWidget;
    auto* childEdit = new QLineEdit(child);
    area->addSubWindow(child);

    EXPECT_EQ(KapsayanBul<QTabWidget>(form.soyadi), form.tabs);
    EXPECT_EQ(KapsayanBul<QStackedWidget>(form.soyadi), form.stack);
    EXPECT_EQ(KapsayanBul<QTabWidget>(form.tabs), nullptr);
    EXPECT_EQ(KapsayanBul<QTabWidget>(childEdit), nullptr);
    EXPECT_EQ(KapsayanBul<QTabWidget>(nullptr), nullptr);
}

} // namespace
