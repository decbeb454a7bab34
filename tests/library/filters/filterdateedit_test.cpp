#include "library/filters/kvfiltreedit.h"
#include "platform/widgets/balloonhint.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCalendarWidget>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

// The date boxes of the filter panels, driven from the keyboard and the mouse
// as a user does: what is typed stays, an empty box is empty.
namespace {

using zv::TKvFiltreDateEdit;

class FilterDateBox : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The other box comes first: it has the focus when the window opens,
        // and the date box is entered as the user enters it.
        auto* layout = new QVBoxLayout(&window);
        other = new QLineEdit;
        date = new TKvFiltreDateEdit;
        layout->addWidget(other);
        layout->addWidget(date);
        date->setF_FieldName(QStringLiteral("ISLEM.TARIH"));
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    void enter()
    {
        ASSERT_FALSE(date->hasFocus());
        date->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(date->hasFocus());
    }

    void leave()
    {
        other->setFocus(Qt::TabFocusReason);
        ASSERT_FALSE(date->hasFocus());
    }

    QString shown() const { return date->findChild<QLineEdit*>()->text(); }

    QWidget window;
    TKvFiltreDateEdit* date = nullptr;
    QLineEdit* other = nullptr;
};

TEST_F(FilterDateBox, AnEmptyBoxShowsNothingAndFiltersNothing)
{
    enter();
    EXPECT_EQ(shown().trimmed(), QString());
    leave();
    EXPECT_EQ(shown().trimmed(), QString());
    EXPECT_FALSE(date->filterDate().isValid());
    EXPECT_EQ(date->GetFilterCode({}, {}, {}), QString());
}

struct TypedDate
{
    const char* name;
    QDate before; // invalid: the box is empty
    QString typed;
    QDate expected;
};

void PrintTo(const TypedDate& c, std::ostream* os)
{
    *os << c.name;
}

class FilterDateTyping
    : public FilterDateBox
    , public ::testing::WithParamInterface<TypedDate>
{};

TEST_P(FilterDateTyping, TheTypedDateStaysWhenTheBoxIsLeft)
{
    const TypedDate c = GetParam();
    date->setFilterDate(c.before);
    enter();
    QTest::keyClicks(date, c.typed);
    leave();
    EXPECT_EQ(date->filterDate(), c.expected);
    EXPECT_EQ(shown(), c.expected.toString(QStringLiteral("dd.MM.yyyy")));
    EXPECT_EQ(date->GetFilterCode({}, {}, {}),
              QStringLiteral(" AND ISLEM.TARIH='%1'").arg(zv::filters::filterDateText(c.expected)));
}

INSTANTIATE_TEST_SUITE_P(
    Keyboard, FilterDateTyping,
    ::testing::Values(TypedDate{"emptyWithDots", {}, QStringLiteral("13.12.2026"), QDate(2026, 12, 13)},
                      TypedDate{"emptyWithoutDots", {}, QStringLiteral("13122026"), QDate(2026, 12, 13)},
                      TypedDate{"emptyShortParts", {}, QStringLiteral("1.2.2026"), QDate(2026, 2, 1)},
                      // "4" and "7" can have no second digit: the box moves on
                      // at once, and the dot typed after them is that move.
                      TypedDate{"emptyOneDigitParts", {}, QStringLiteral("4.7.2025"), QDate(2025, 7, 4)},
                      TypedDate{"filledWithDots", QDate(2020, 5, 6), QStringLiteral("13.12.2026"), QDate(2026, 12, 13)},
                      TypedDate{"filledWithoutDots", QDate(2020, 5, 6), QStringLiteral("01022024"), QDate(2024, 2, 1)}),
    [](const ::testing::TestParamInfo<TypedDate>& info) { return std::string(info.param.name); });

// How the user gets into a filled box before typing over it.
enum class Way { Click, Home, SelectAll };

struct RetypedDate
{
    const char* name;
    Way way;
    QDate before; // invalid: the box is empty
    QString typed;
    QDate expected;
};

void PrintTo(const RetypedDate& c, std::ostream* os)
{
    *os << c.name;
}

class FilterDateRetyping
    : public FilterDateBox
    , public ::testing::WithParamInterface<RetypedDate>
{
protected:
    // Puts the caret where the way leaves it: a click lands on the month.
    void reach(Way way)
    {
        if (way == Way::Click) {
            QLineEdit* edit = date->findChild<QLineEdit*>();
            QTest::mouseClick(edit, Qt::LeftButton, {}, edit->rect().center());
            ASSERT_TRUE(date->hasFocus());
            return;
        }
        enter();
        QTest::keyClick(date, way == Way::Home ? Qt::Key_Home : Qt::Key_A,
                        way == Way::Home ? Qt::NoModifier : Qt::ControlModifier);
    }
};

TEST_P(FilterDateRetyping, TheTypedDateIsTakenAsAWhole)
{
    const RetypedDate c = GetParam();
    date->setFilterDate(c.before);
    reach(c.way);
    QTest::keyClicks(date, c.typed);
    leave();
    EXPECT_EQ(date->filterDate(), c.expected);
    EXPECT_EQ(shown(), c.expected.toString(QStringLiteral("dd.MM.yyyy")));
}

INSTANTIATE_TEST_SUITE_P(
    ClickHomeSelectAll, FilterDateRetyping,
    ::testing::Values(
        RetypedDate{"clickOverAnother", Way::Click, QDate(2026, 12, 14), QStringLiteral("01.12.2026"),
                    QDate(2026, 12, 1)},
        RetypedDate{"homeOverAnother", Way::Home, QDate(2026, 12, 14), QStringLiteral("01.12.2026"),
                    QDate(2026, 12, 1)},
        RetypedDate{"selectAllOverAnother", Way::SelectAll, QDate(2026, 12, 14), QStringLiteral("01.12.2026"),
                    QDate(2026, 12, 1)},
        RetypedDate{"clickWithoutDots", Way::Click, QDate(2026, 12, 14), QStringLiteral("05112026"),
                    QDate(2026, 11, 5)},
        // The day is not fitted to the month shown before the new one arrives.
        RetypedDate{"leapDayIntoEmpty", Way::Click, {}, QStringLiteral("29.02.2024"), QDate(2024, 2, 29)},
        RetypedDate{"leapDayIntoEmptyAfterHome", Way::Home, {}, QStringLiteral("29022024"), QDate(2024, 2, 29)},
        RetypedDate{"thirtyFirstOverApril", Way::Click, QDate(2025, 4, 30), QStringLiteral("31.03.2025"),
                    QDate(2025, 3, 31)},
        RetypedDate{"thirtyFirstOverAprilSelected", Way::SelectAll, QDate(2025, 4, 30), QStringLiteral("31.03.2025"),
                    QDate(2025, 3, 31)},
        // A two-digit year is this century's while it is not too far ahead.
        RetypedDate{"shortYear", Way::Click, QDate(2026, 12, 14), QStringLiteral("1.1.25"), QDate(2025, 1, 1)},
        RetypedDate{"shortYearNoDots", Way::Home, {}, QStringLiteral("010125"), QDate(2025, 1, 1)}),
    [](const ::testing::TestParamInfo<RetypedDate>& info) { return std::string(info.param.name); });

struct ImpossibleDate
{
    const char* name;
    QString typed;
};

void PrintTo(const ImpossibleDate& c, std::ostream* os)
{
    *os << c.name;
}

class FilterDateRefusal
    : public FilterDateBox
    , public ::testing::WithParamInterface<ImpossibleDate>
{
protected:
    zv::widgets::BalloonHint* balloon() const { return window.findChild<zv::widgets::BalloonHint*>(); }
};

// Refused with a balloon that quotes what was typed; the box keeps its date and
// the focus, whether the user pressed Enter or left with Tab.
TEST_P(FilterDateRefusal, AnImpossibleDateIsRefusedNotChanged)
{
    const QDate before(2025, 4, 30);
    for (const bool withEnter : {true, false}) {
        SCOPED_TRACE(withEnter ? "Enter" : "Tab");
        date->setFilterDate(before);
        enter();
        QSignalSpy refused(date, &zv::TKvDateEdit::dateRefused);
        QTest::keyClick(date, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(date, GetParam().typed);
        EXPECT_EQ(shown(), GetParam().typed) << "the box shows what was typed, no day fitted to it";
        if (withEnter)
            QTest::keyClick(date, Qt::Key_Return);
        else
            other->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(QTest::qWaitFor([&] { return date->hasFocus(); }, 10000)) << "the focus comes back";
        EXPECT_EQ(refused.count(), 1);
        EXPECT_EQ(date->filterDate(), before);
        EXPECT_EQ(shown(), QStringLiteral("30.04.2025"));
        ASSERT_NE(balloon(), nullptr);
        EXPECT_TRUE(balloon()->isVisible());
        EXPECT_TRUE(balloon()->text().contains(GetParam().typed)) << balloon()->text().toStdString();
        EXPECT_TRUE(balloon()->text().contains(QStringLiteral("geçerli bir tarih değil")));
        balloon()->hide();
        leave();
        EXPECT_EQ(date->filterDate(), before) << "left the second time, the box keeps its date";
    }
}

INSTANTIATE_TEST_SUITE_P(Days, FilterDateRefusal,
                         ::testing::Values(ImpossibleDate{"aprilHasThirty", QStringLiteral("31.04.2025")},
                                           ImpossibleDate{"noLeapYear", QStringLiteral("29.02.2025")},
                                           ImpossibleDate{"dayThirtyTwo", QStringLiteral("32.01.2026")},
                                           ImpossibleDate{"dayZero", QStringLiteral("00.01.2026")},
                                           ImpossibleDate{"monthThirteen", QStringLiteral("15.13.2026")},
                                           ImpossibleDate{"threeDigitYear", QStringLiteral("1.1.202")},
                                           ImpossibleDate{"aDayAloneOverApril", QStringLiteral("31")},
                                           ImpossibleDate{"beforeTheBlankDate", QStringLiteral("01.01.1800")}),
                         [](const ::testing::TestParamInfo<ImpossibleDate>& info) {
                             return std::string(info.param.name);
                         });

// A date the program sets while the user types (a record moved under the box,
// the form emptied it) stands: the typing is dropped, not laid over it.
TEST_F(FilterDateBox, ADateSetWhileTypingStands)
{
    date->setFilterDate(QDate(2026, 12, 14));
    enter();
    QTest::keyClicks(date, QStringLiteral("05.1"));
    {
        const QSignalBlocker quiet(date);
        date->setFilterDate(QDate(2025, 3, 3));
    }
    leave();
    EXPECT_EQ(date->filterDate(), QDate(2025, 3, 3));
    EXPECT_EQ(shown(), QStringLiteral("03.03.2025"));
    EXPECT_FALSE(date->isTyping());
}

TEST_F(FilterDateBox, UpOnAnEmptyBoxGivesToday)
{
    enter();
    QTest::keyClick(date, Qt::Key_Up);
    EXPECT_EQ(date->filterDate(), QDate::currentDate());
    date->clearDate();
    QTest::keyClick(date, Qt::Key_Down);
    EXPECT_EQ(date->filterDate(), QDate::currentDate());
}

TEST_F(FilterDateBox, ABoxWhoseDigitsAreDeletedIsEmptyAgain)
{
    date->setFilterDate(QDate(2026, 12, 13));
    enter();
    QTest::keyClick(date, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(date, Qt::Key_Delete);
    leave();
    EXPECT_FALSE(date->filterDate().isValid());
    EXPECT_EQ(date->GetFilterCode({}, {}, {}), QString());
}

// The drop-down arrow sits at the box's right end, inside its frame.
void openCalendar(TKvFiltreDateEdit& date)
{
    QTest::mouseClick(&date, Qt::LeftButton, {}, QPoint(date.width() - 4, date.height() / 2));
}

TEST_F(FilterDateBox, TheCalendarOfAnEmptyBoxOpensOnTodayInTurkish)
{
    QCalendarWidget* calendar = date->calendarWidget();
    ASSERT_NE(calendar, nullptr);
    EXPECT_EQ(calendar->locale().language(), QLocale::Turkish);
    EXPECT_EQ(calendar->locale().monthName(12), QStringLiteral("Aralık"));
    EXPECT_EQ(calendar->firstDayOfWeek(), Qt::Monday);

    const QDate today = QDate::currentDate();
    openCalendar(*date);
    ASSERT_TRUE(QTest::qWaitFor([&] { return calendar->isVisible(); }, 10000));
    EXPECT_EQ(calendar->yearShown(), today.year());
    EXPECT_EQ(calendar->monthShown(), today.month());
    EXPECT_EQ(calendar->selectedDate(), today);
    // Shown, not taken: closed without a choice the box stays empty.
    EXPECT_FALSE(date->filterDate().isValid());
    QTest::keyClick(calendar, Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !calendar->isVisible(); }, 10000));
    EXPECT_FALSE(date->filterDate().isValid());

    // Enter takes the marked day.
    openCalendar(*date);
    ASSERT_TRUE(QTest::qWaitFor([&] { return calendar->isVisible(); }, 10000));
    // The days are a table inside the calendar; it takes the keys.
    auto* days = calendar->findChild<QAbstractItemView*>();
    ASSERT_NE(days, nullptr);
    QTest::keyClick(days, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !calendar->isVisible(); }, 10000));
    EXPECT_EQ(date->filterDate(), today);
}

} // namespace
