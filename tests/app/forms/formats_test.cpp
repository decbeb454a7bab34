#include "app/forms/formats.h"
#include "platform/data/memtable.h"

#include <gtest/gtest.h>

namespace {

using zv::forms::formatFloat;

struct MoneyCase
{
    int decimals;
    const char* symbol;
    const char* sayiFormati;
    const char* paraFormati;
    double value;
    const char* money;  // the value shown in ParaFormati
    const char* number; // the value shown in SayiFormati
};

class ParaFormatiTest : public ::testing::TestWithParam<MoneyCase>
{};

TEST_P(ParaFormatiTest, BuildsTheFormatsAndShowsMoneyThroughThem)
{
    const MoneyCase& c = GetParam();
    zv::forms::ParaFormatiAyarla(c.decimals, QString::fromUtf8(c.symbol));
    EXPECT_EQ(zv::forms::OndalikHane, c.decimals);
    EXPECT_EQ(zv::forms::SayiFormati, QString::fromUtf8(c.sayiFormati));
    EXPECT_EQ(zv::forms::ParaFormati, QString::fromUtf8(c.paraFormati));
    EXPECT_EQ(formatFloat(zv::forms::ParaFormati, c.value), QString::fromUtf8(c.money));
    EXPECT_EQ(formatFloat(zv::forms::SayiFormati, c.value), QString::fromUtf8(c.number));
}

INSTANTIATE_TEST_SUITE_P(
    Formats, ParaFormatiTest,
    ::testing::Values(
        MoneyCase{2, "TL", ",0.00;-,0.00", ",0.00' TL';-,0.00' TL'", -1234.5, "-1.234,50 TL", "-1.234,50"},
        MoneyCase{2, "TL", ",0.00;-,0.00", ",0.00' TL';-,0.00' TL'", 1234567.891, "1.234.567,89 TL", "1.234.567,89"},
        MoneyCase{0, "TL", ",0.;-,0.", ",0.' TL';-,0.' TL'", -1234.5, "-1.235 TL", "-1.235"},
        MoneyCase{7, "€", ",0.00000;-,0.00000", ",0.00000' €';-,0.00000' €'", 0.123456, "0,12346 €", "0,12346"},
        MoneyCase{2, "Y'TL", ",0.00;-,0.00", ",0.00' Y''TL';-,0.00' Y''TL'", 5, "5,00 Y'TL", "5,00"},
        MoneyCase{-1, "TL", ",0.;-,0.", ",0.' TL';-,0.' TL'", 999.4, "999 TL", "999"}));

TEST(ParaFormatiTest, WithoutASymbolKeepsTheMoneyFormat)
{
    zv::forms::ParaFormatiAyarla(2, QStringLiteral("TL"));
    zv::forms::ParaFormatiAyarla(3, QString());
    EXPECT_EQ(zv::forms::SayiFormati, QStringLiteral(",0.000;-,0.000"));
    EXPECT_EQ(zv::forms::ParaFormati, QStringLiteral(",0.00' TL';-,0.00' TL'"));
}

struct PatternCase
{
    const char* pattern;
    double value;
    const char* text;
};

class FormatFloatTest : public ::testing::TestWithParam<PatternCase>
{};

TEST_P(FormatFloatTest, ShowsTheValueAsThePatternSays)
{
    EXPECT_EQ(formatFloat(QString::fromUtf8(GetParam().pattern), GetParam().value), QString::fromUtf8(GetParam().text));
}

INSTANTIATE_TEST_SUITE_P(
    Patterns, FormatFloatTest,
    ::testing::Values(PatternCase{"#,##0.00 TL", -1234.5, "-1.234,50 TL"},
                      PatternCase{"#,##0.00", 1.005, "1,01"},       // rounds the decimal digits as written
                      PatternCase{"#,##0.00", 999.995, "1.000,00"}, // carry into a new group
                      PatternCase{"#,##0.00", 0.004, "0,00"},
                      PatternCase{"0.00;-0.00", -0.001, "0,00"}, // no minus on a zero
                      PatternCase{"'% ',0.00", 12.5, "% 12,50"}, PatternCase{"'% ',0.00", -12.5, "-% 12,50"},
                      PatternCase{"\"TL \"0.00", 3, "TL 3,00"}, PatternCase{"#,##0.##", 1234.5, "1.234,5"},
                      PatternCase{"#,##0.##", 1234, "1.234"}, PatternCase{"0.00;(0.00);'Sıfır'", -5, "(5,00)"},
                      PatternCase{"0.00;(0.00);'Sıfır'", 0, "Sıfır"}, PatternCase{"0.00;;'Sıfır'", -5, "-5,00"},
                      PatternCase{"000", 7, "007"}, PatternCase{"#", 0, ""}, PatternCase{",0.", 1234567, "1.234.567"},
                      PatternCase{"#,##0", 1e15, "1.000.000.000.000.000"}, PatternCase{"'a;b' 0", 2, "a;b 2"},
                      PatternCase{"", 1234.5, "1234,5"}));

TEST(FormatFloatTest, FieldShowsItsFormatAndEditsThePlainNumber)
{
    zv::data::MemTable table;
    zv::data::Field& amount = table.addField(QStringLiteral("TUTAR"), zv::data::FieldType::Float);
    zv::forms::setFieldFormat(amount, QStringLiteral(",0.00' TL';-,0.00' TL'"));
    table.open();
    table.append();
    EXPECT_EQ(amount.displayText(), QString());
    amount.setAsFloat(-1234.5);
    EXPECT_EQ(amount.displayText(), QStringLiteral("-1.234,50 TL"));
    EXPECT_EQ(amount.text(), QStringLiteral("-1234.5"));
}

} // namespace
