#include "services/calculator/hesaplayici.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace zv::calculator;

namespace {

// Types keys as the keyboard gives them: digits, ",", operators, "=" for
// Enter, "<" for Backspace, "@" for the square root.
void type(Hesaplayici& calc, const char* keys)
{
    for (const char* k = keys; *k; ++k) {
        const QChar ch = QLatin1Char(*k);
        if (ch.isDigit())
            calc.rakam(ch);
        else if (ch == u',')
            calc.virgul();
        else if (ch == u'<')
            calc.geriSil();
        else if (ch == u'@')
            calc.karekok();
        else
            calc.islem(ch);
    }
}

} // namespace

TEST(Calculator, DisplayGroupsTheWholePart)
{
    const struct
    {
        const char* value;
        const char* shown;
    } cases[] = {
        {"0", "0"},
        {"Hata", "Hata"},
        {"1E+20", "1E+20"},
        {"1234567", "1.234.567"},
        {"-1234", "-1.234"},
        {"-123456", "-123.456"},
        {"-118", "-118"},
        {"123", "123"},
        {"1234,5", "1.234,5"},
        {"12,", "12,"},
        {"0,25", "0,25"},
        {"1234567890123456", "123.456.789.012.345"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ekranMetni(QString::fromLatin1(c.value)).toStdString(), std::string(c.shown)) << c.value;
}

TEST(Calculator, KeySequencesGiveTheirResultsAndTape)
{
    const struct
    {
        const char* keys;
        const char* shown;
        const char* tape;
    } cases[] = {
        {"1234567", "1.234.567", ""},
        {"1234567890123456", "123.456.789.012.345", ""},
        {"200+10%", "220", "200 + 20 = 220"},
        {"200*10%", "20", "200 * 0,1 = 20"},
        {"5-123=", "-118", "5 - 123 = -118"},
        {"1000-2234=", "-1.234", "1.000 - 2.234 = -1.234"},
        {"5+*3=", "15", "5 * 3 = 15"},
        {"2+3=*4=", "20", "2 + 3 = 5|5 * 4 = 20"},
        {"2+3+4=", "9", "2 + 3 = 5|5 + 4 = 9"},
        {"1,5+1,25=", "2,75", "1,5 + 1,25 = 2,75"},
        {"0,1+0,2=", "0,3", "0,1 + 0,2 = 0,3"},
        {"10/4=", "2,5", "10 / 4 = 2,5"},
        {"12<", "1", ""},
        {"1<<", "0", ""},
        {"00012", "12", ""},
        {"1,,2,", "1,2", ""},
        {"16@", "4", ""},
        {"9+16@=", "13", "9 + 4 = 13"},
        {"7=8", "8", ""},
    };
    for (const auto& c : cases) {
        Hesaplayici calc;
        type(calc, c.keys);
        EXPECT_EQ(calc.ekran().toStdString(), std::string(c.shown)) << c.keys;
        EXPECT_EQ(calc.serit().join(u'|').toStdString(), std::string(c.tape)) << c.keys;
    }
}

TEST(Calculator, DivisionByZeroLocksUntilReset)
{
    Hesaplayici calc;
    type(calc, "7/0=");
    EXPECT_EQ(calc.ekran(), QStringLiteral("Hata"));
    EXPECT_EQ(calc.mod(), Hesaplayici::Hata);
    type(calc, "5+<@");
    calc.sil();
    calc.hafizayaEkle();
    EXPECT_EQ(calc.ekran(), QStringLiteral("Hata"));
    EXPECT_EQ(calc.hafiza(), 0);
    calc.sifirla();
    type(calc, "5+2=");
    EXPECT_EQ(calc.ekran(), QStringLiteral("7"));
    EXPECT_EQ(calc.serit(), QStringList{QStringLiteral("5 + 2 = 7")});
}

TEST(Calculator, MemoryAndClipboardReport)
{
    Hesaplayici calc;
    QStringList copied;
    calc.sonucBildir = [&](const QString& value) { copied.append(value); };
    type(calc, "12");
    calc.hafizayaEkle();
    calc.hafizayaEkle();
    type(calc, "+5=");
    calc.hafizadanCikar();
    EXPECT_EQ(calc.hafiza(), 7);
    calc.hafizayiGoster();
    EXPECT_EQ(calc.deger(), QStringLiteral("7"));
    calc.hafizayiSifirla();
    EXPECT_EQ(calc.hafiza(), 0);
    EXPECT_EQ(copied, (QStringList{QStringLiteral("12"), QStringLiteral("17")}));
}

TEST(Calculator, ValuesThatAreNotNumbersRaiseAndLeaveTheState)
{
    Hesaplayici calc;
    type(calc, "5");
    calc.hafizadanCikar();
    calc.sil();
    calc.hafizayiGoster();
    type(calc, "<");
    EXPECT_EQ(calc.deger(), QStringLiteral("-"));
    EXPECT_THROW(calc.islem(u'+'), std::runtime_error);
    EXPECT_EQ(calc.mod(), Hesaplayici::Giris);
    EXPECT_EQ(calc.bekleyenIslem(), QChar());

    Hesaplayici negative;
    type(negative, "0-9=");
    EXPECT_THROW(negative.karekok(), std::runtime_error);
    EXPECT_EQ(negative.deger(), QStringLiteral("-9"));
}
