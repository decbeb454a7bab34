#include "library/controls/typeddate.h"

#include <gtest/gtest.h>

// Dates as the user types them into a date box, read as one whole.
namespace {

struct Typed
{
    const char* text;
    QDate expected; // invalid: no day of the calendar
};

class TypedDate : public ::testing::TestWithParam<Typed>
{};

TEST_P(TypedDate, ReadsTheWholeDateOrNothing)
{
    const QDate today(2026, 12, 14);
    const std::optional<QDate> read = zv::typeddate::parse(QString::fromUtf8(GetParam().text), today);
    if (GetParam().expected.isValid()) {
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(*read, GetParam().expected);
    } else {
        EXPECT_FALSE(read.has_value()) << read.value_or(QDate()).toString().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, TypedDate,
    ::testing::Values(Typed{"01.12.2026", QDate(2026, 12, 1)}, Typed{"1.2.2026", QDate(2026, 2, 1)},
                      Typed{"29.02.2024", QDate(2024, 2, 29)}, Typed{"31/03/2025", QDate(2025, 3, 31)},
                      Typed{"13-12-2026", QDate(2026, 12, 13)}, Typed{"13122026", QDate(2026, 12, 13)},
                      Typed{"010125", QDate(2025, 1, 1)}, Typed{"1.1.25", QDate(2025, 1, 1)},
                      Typed{"1.1.75", QDate(2075, 1, 1)}, Typed{"1.1.76", QDate(1976, 1, 1)},
                      Typed{"1.1.00", QDate(2000, 1, 1)}, Typed{" 5.6.2026 ", QDate(2026, 6, 5)},
                      // The parts left out are the base date's.
                      Typed{"5", QDate(2026, 12, 5)}, Typed{"09", QDate(2026, 12, 9)}, Typed{"5.6", QDate(2026, 6, 5)},
                      Typed{"5.6.", QDate(2026, 6, 5)}, Typed{"0902", QDate(2026, 2, 9)}, Typed{"31.11", {}},
                      // Nothing is fitted to a nearby day.
                      Typed{"31.04.2025", {}}, Typed{"29.02.2025", {}}, Typed{"32.01.2026", {}}, Typed{"0.1.2026", {}},
                      Typed{"15.13.2026", {}}, Typed{"15.0.2026", {}},
                      // Shapes that are no date.
                      Typed{"", {}}, Typed{".12.2026", {}}, Typed{"14..2026", {}}, Typed{"1.1.202", {}},
                      Typed{"1.1.20261", {}}, Typed{"123.1.2026", {}}, Typed{"1412026", {}}, Typed{"14.12.2026.", {}},
                      Typed{"14a12.2026", {}}));

} // namespace
