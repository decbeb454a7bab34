// The money of a transaction: fee, commission and total.
#include "app/records/fees.h"

#include <gtest/gtest.h>

namespace zv::records {
namespace {

struct Durum
{
    double tutar;
    OranTutar oran;
    double beklenen;
};

class Ucretler : public ::testing::TestWithParam<Durum>
{};

TEST_P(Ucretler, RateOfTheAmountPlusTheFixedPartOnlyWhenTheyAddUpAboveZero)
{
    const Durum& d = GetParam();
    EXPECT_DOUBLE_EQ(IslemUcreti(d.tutar, d.oran), d.beklenen);
    EXPECT_DOUBLE_EQ(Komisyon(d.tutar, d.oran), d.beklenen);
}

INSTANTIATE_TEST_SUITE_P(Durumlar, Ucretler,
                         ::testing::Values(Durum{100, {2, 1.5}, 3.5}, Durum{100, {1.5, 0.25}, 1.75},
                                           Durum{100, {0, 0}, 0}, Durum{0, {2, 0}, 0}, Durum{250, {0, 4}, 4},
                                           // A negative part that leaves the sum at or below 0 gives nothing.
                                           Durum{100, {-2, 2}, 0}, Durum{100, {3, -1}, 2},
                                           // Negative amounts pass as they are.
                                           Durum{-50, {2, 1}, 0}));

TEST(ToplamTutar, AmountFeeAndCommission)
{
    EXPECT_DOUBLE_EQ(ToplamTutar(100, 3.5, 1.75), 105.25);
    EXPECT_DOUBLE_EQ(ToplamTutar(0, 0, 0), 0);
}

} // namespace
} // namespace zv::records
