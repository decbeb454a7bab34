#include "library/controls/kvedit.h"

#include <QApplication>
#include <QClipboard>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using zv::TKvBtnEdit;
using zv::TKvTimeEdit;

void leave(QWidget& widget)
{
    QFocusEvent event(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(&widget, &event);
}

// ---------------------------------------------------------------- button edits

struct PasteCase
{
    const char* name;
    QString text;
    int selectionStart;
    int selectionLength;
    QString clipboard;
    QString expected;
    int caret;
};

void PrintTo(const PasteCase& c, std::ostream* os)
{
    *os << c.name;
}

class ButtonEditPaste : public ::testing::TestWithParam<PasteCase>
{};

TEST_P(ButtonEditPaste, DropsLineBreaksAndPutsTheCaretAfterTheInsertedText)
{
    const PasteCase c = GetParam();
    TKvBtnEdit edit;
    edit.setText(c.text);
    edit.setSelection(c.selectionStart, c.selectionLength);
    QGuiApplication::clipboard()->setText(c.clipboard);
    QKeyEvent paste(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier, QStringLiteral("\x16"));
    QApplication::sendEvent(&edit, &paste);
    EXPECT_EQ(edit.text(), c.expected);
    EXPECT_EQ(edit.cursorPosition(), c.caret);
}

INSTANTIATE_TEST_SUITE_P(Clipboard, ButtonEditPaste,
                         ::testing::Values(PasteCase{"crlfBetween", "xy", 1, 0, "a\r\nb", "xaby", 3},
                                           PasteCase{"replacesSelection", "hello", 1, 3, "A\nB\r", "hABo", 3},
                                           PasteCase{"onlyLineBreaks", "xy", 1, 0, "\r\n\r\n", "xy", 1},
                                           PasteCase{"atEnd", "ab", 2, 0, "c\rd", "abcd", 4}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(KvBtnEdit, ReadOnlyEditPastesNothing)
{
    TKvBtnEdit edit;
    edit.setText(QStringLiteral("xy"));
    edit.setReadOnly(true);
    edit.setCursorPosition(1);
    QGuiApplication::clipboard()->setText(QStringLiteral("a\r\nb"));
    edit.pasteWithoutLineBreaks();
    EXPECT_EQ(edit.text(), QStringLiteral("xy"));
}

TEST(KvBtnEdit, TextNeverHoldsLineBreaks)
{
    TKvBtnEdit edit;
    edit.setText(QStringLiteral("bir\r\niki\nüç"));
    EXPECT_EQ(edit.text(), QStringLiteral("birikiüç"));
}

TEST(KvBtnEdit, ButtonWidthShowsOrHidesTheButton)
{
    struct Case
    {
        int width;
        bool visible;
    };
    for (const Case c : {Case{21, true}, Case{1, false}, Case{0, false}, Case{2, true}, Case{40, true}}) {
        TKvBtnEdit edit;
        edit.resize(150, 24);
        edit.show();
        edit.setButtonWidth(c.width);
        const auto* button = edit.kvWinButton();
        EXPECT_EQ(button->isVisible(), c.visible) << c.width;
        EXPECT_EQ(button->objectName(), QStringLiteral("EditButton"));
        if (c.visible) {
            EXPECT_EQ(button->width(), c.width);
            EXPECT_GE(button->geometry().right(), 150 - 3) << c.width;
        }
    }
}

TEST(KvBtnEdit, ButtonClickIsTheEditsBtnClick)
{
    TKvBtnEdit edit;
    edit.show();
    QSignalSpy clicks(&edit, &TKvBtnEdit::btnClick);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(edit.kvWinButton(), &press);
    QApplication::sendEvent(edit.kvWinButton(), &release);
    EXPECT_EQ(clicks.count(), 1);
}

TEST(KvBtnEdit, EnterStaysInTheEdit)
{
    QWidget parent;
    auto* edit = new TKvBtnEdit(&parent);
    int reachedParent = 0;
    struct Counter : QObject
    {
        int& count;
        explicit Counter(int& c)
            : count(c)
        {}
        bool eventFilter(QObject*, QEvent* event) override
        {
            count += event->type() == QEvent::KeyPress;
            return false;
        }
    } counter(reachedParent);
    parent.installEventFilter(&counter);
    QSignalSpy returns(edit, &QLineEdit::returnPressed);
    QTest::keyClick(edit, Qt::Key_Return);
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_EQ(returns.count(), 1);
    EXPECT_EQ(reachedParent, 1); // only Escape goes on to the parent
}

TEST(KvEditButton, DefaultGlyphIsTheSharedFolderPicture)
{
    zv::TKvEditButton first;
    zv::TKvEditButton second;
    EXPECT_TRUE(first.glpyh().isNull());
    first.setGlyphKind(zv::TKvEditButton::gkDefault);
    second.setGlyphKind(zv::TKvEditButton::gkDefault);
    EXPECT_EQ(first.glpyh().size(), QSize(16, 16));
    EXPECT_EQ(first.glpyh().cacheKey(), second.glpyh().cacheKey());
}

// ---------------------------------------------------------------- time edits

struct TidyCase
{
    const char* name;
    TKvTimeEdit::TKvTimeFormat format;
    QString typed;
    QString tidied;
};

void PrintTo(const TidyCase& c, std::ostream* os)
{
    *os << c.name;
}

class TimeEditTidy : public ::testing::TestWithParam<TidyCase>
{};

TEST_P(TimeEditTidy, LeavingTidiesTheText)
{
    const TidyCase c = GetParam();
    TKvTimeEdit edit;
    edit.setTimeFormat(c.format);
    edit.setMaskedText(c.typed);
    ASSERT_EQ(edit.maskedText(), c.typed);
    leave(edit);
    EXPECT_EQ(edit.maskedText(), c.tidied);
}

constexpr auto hhmm = TKvTimeEdit::AtfSSDD;
constexpr auto hhmmss = TKvTimeEdit::AtfSSDDSS;

INSTANTIATE_TEST_SUITE_P(Table, TimeEditTidy,
                         ::testing::Values(TidyCase{"blankThenDigits", hhmm, " 7: 3", "07:03"},
                                           TidyCase{"digitsThenBlank", hhmm, "7 :3 ", "00:30"},
                                           TidyCase{"hour24", hhmm, "24:00", "00:00"},
                                           TidyCase{"minute60", hhmm, "23:60", "23:00"},
                                           TidyCase{"blankHourBlanksAll", hhmm, "  :45", "  :  "},
                                           TidyCase{"blankMinute", hhmm, "12:  ", "12:00"},
                                           TidyCase{"halfHourTwenty", hhmm, "2 :  ", "20:00"},
                                           TidyCase{"alreadyTidy", hhmm, "23:59", "23:59"},
                                           TidyCase{"emptyStaysEmpty", hhmm, "  :  ", "  :  "},
                                           TidyCase{"secondsHalfBlank", hhmmss, "12:3 :  ", "12:30:00"},
                                           TidyCase{"secondsOver59", hhmmss, " 9:05:7 ", "09:05:00"},
                                           TidyCase{"secondsBlankHour", hhmmss, "  :10:20", "  :  :  "}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(KvTimeEdit, NewEditShowsTheEmptyTime)
{
    TKvTimeEdit edit;
    EXPECT_EQ(edit.maskedText(), QStringLiteral("  :  "));
    EXPECT_EQ(edit.displayText(), QStringLiteral("__:__"));
    EXPECT_EQ(edit.time(), TKvTimeEdit::emptyTime);
    EXPECT_EQ(TKvTimeEdit::emptyTime, 1.0);
}

TEST(KvTimeEdit, WritingTimeShowsTheTimeOfDay)
{
    struct Case
    {
        double value;
        TKvTimeEdit::TKvTimeFormat format;
        const char* shown;
    };
    for (const Case c :
         {Case{0.5, hhmm, "12:00"}, Case{1.0, hhmm, "  :  "}, Case{0.0, hhmm, "00:00"}, Case{1.25, hhmm, "06:00"},
          Case{1.0, hhmmss, "  :  :  "}, Case{(13 * 3600 + 4 * 60 + 5) / 86400.0, hhmmss, "13:04:05"},
          Case{45000.75, hhmmss, "18:00:00"}, Case{0.999999999, hhmmss, "00:00:00"},
          Case{0.99999999, hhmmss, "23:59:59"}}) {
        TKvTimeEdit edit;
        edit.setTimeFormat(c.format);
        edit.setTime(c.value);
        EXPECT_EQ(edit.maskedText(), QString::fromLatin1(c.shown)) << c.value;
    }
}

TEST(KvTimeEdit, ReadingTidiesACopyAndNeverFails)
{
    struct Case
    {
        const char* text;
        double value;
    };
    for (const Case c : {Case{"  :  ", 1.0}, Case{"  :45", 1.0}, Case{"07:03", (7 * 60 + 3) / 1440.0},
                         Case{" 7: 3", (7 * 60 + 3) / 1440.0}, Case{"7 :3 ", 30 / 1440.0}, Case{"25:70", 0.0},
                         Case{"23:59", (23 * 60 + 59) / 1440.0}}) {
        TKvTimeEdit edit;
        edit.setMaskedText(QString::fromLatin1(c.text));
        EXPECT_DOUBLE_EQ(edit.time(), c.value) << c.text;
        EXPECT_EQ(edit.maskedText(), QString::fromLatin1(c.text)) << "reading must not change the text";
    }
}

TEST(KvTimeEdit, TypingKeepsOnlyDigits)
{
    TKvTimeEdit edit;
    edit.setCursorPosition(0);
    QTest::keyClicks(&edit, QStringLiteral("1a2 x3-4"));
    EXPECT_EQ(edit.maskedText(), QStringLiteral("12:34"));
}

TEST(KvTimeEdit, ChangingTheMaskKeepsTheTidiedTime)
{
    TKvTimeEdit edit;
    edit.setMaskedText(QStringLiteral("9 :3 "));
    edit.setTimeFormat(TKvTimeEdit::AtfSSDDSS);
    EXPECT_EQ(edit.maskedText(), QStringLiteral("00:30:00"));
    edit.setTimeSeperator(QLatin1Char('.'));
    edit.setMaskChar(QLatin1Char('#'));
    EXPECT_EQ(edit.maskedText(), QStringLiteral("00.30.00"));
    edit.setMaskedText(QStringLiteral(" 8.  .  "));
    EXPECT_EQ(edit.displayText(), QStringLiteral("#8.##.##"));
    EXPECT_DOUBLE_EQ(edit.time(), 8 / 24.0);
    edit.setTimeFormat(TKvTimeEdit::AtfSSDD);
    EXPECT_EQ(edit.maskedText(), QStringLiteral("08.00"));
}

} // namespace
