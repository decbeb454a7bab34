#include "app/records/editmask.h"

#include <QLineEdit>

#include <gtest/gtest.h>

namespace zv::records {
namespace {

struct MaskCase
{
    const char* stored;
    const char* qtMask;
    bool saveLiterals;
    char16_t blank;
};

// The stored syntax's "0" (required digit) is Qt's "9" and its "9" (optional
// digit) Qt's "0"; the other placeholders, switches and literals as listed.
const MaskCase kMasks[] = {
    {"(9999) 999 99 99;1;", "(0000) 000 00 00;_", true, u'_'},
    {"9999999999;1;", "0000000000;_", true, u'_'},
    {"999.99.99.99.99;1;", "000.00.00.00.00;_", true, u'_'},
    {"9999-9999-9999-9999;1;", "0000-0000-0000-0000;_", true, u'_'},
    {"000-00;0;*", "999-99;*", false, u'*'},
    {"LLL-ll;1; ", "AAA-aa; ", true, u' '},
    {"AaCc#", "NnXx#;_", true, u'_'},
    {">LL<ll<>L", ">AA<aa!A;_", true, u'_'},
    {"!99_99", "00 00;_", true, u'_'},
    {"\\9\\0 99", "\\9\\0 00;_", true, u'_'},
    {"Dd:HhBb/[]{}", "\\D\\d:\\H\\h\\B\\b/\\[\\]\\{\\};_", true, u'_'},
    {"99\\;99;1;", "0000;_", true, u'_'},
    {"", "", true, u'_'},
    {";1;", "", true, u'_'},
};

TEST(EditMaskTest, TranslatesTheStoredSyntaxToQtInputMasks)
{
    for (const MaskCase& c : kMasks) {
        SCOPED_TRACE(c.stored);
        const EditMask mask = MaskeCevir(QString::fromUtf8(c.stored));
        EXPECT_EQ(mask.inputMask.toStdString(), c.qtMask);
        EXPECT_EQ(QtGirisMaskesi(QString::fromUtf8(c.stored)).toStdString(), c.qtMask);
        EXPECT_EQ(mask.saveLiterals, c.saveLiterals);
        EXPECT_EQ(mask.blank, QChar(c.blank));
    }
}

TEST(EditMaskTest, QtAcceptsTheTranslatedMasks)
{
    QLineEdit edit;
    edit.setInputMask(QtGirisMaskesi(QStringLiteral("(9999) 999 99 99;1;")));
    edit.setText(QStringLiteral("05321234567"));
    EXPECT_EQ(edit.displayText(), QStringLiteral("(0532) 123 45 67"));
    // "9" is optional: a short number is accepted as complete.
    edit.setText(QStringLiteral("(05"));
    EXPECT_TRUE(edit.hasAcceptableInput());

    edit.setInputMask(QtGirisMaskesi(QStringLiteral("000;1;")));
    edit.setText(QStringLiteral("12"));
    EXPECT_FALSE(edit.hasAcceptableInput()) << "\"0\" is a required digit";
}

struct ValueCase
{
    const char* stored;
    const char* value;
    const char* shown;
    const char* storedBack;
};

const ValueCase kValues[] = {
    // The ready numbers of the default types keep their blanks in place.
    {"(9999) 999 99 99;1;", "(0   )", "(0___) ___ __ __", "(0   )"},
    {"(9999) 999 99 99;1;", "(053 )", "(053_) ___ __ __", "(053 )"},
    {"(9999) 999 99 99;1;", "(0532) 123 45 67", "(0532) 123 45 67", "(0532) 123 45 67"},
    {"9999999999;1;", "18", "18________", "18"},
    {"999-99;0;*", "12345", "123-45", "12345"},
    {"999-99;0;*", "12", "12*-**", "12"},
    {"(9999) 999 99 99;1;", "", "(____) ___ __ __", ""},
};

TEST(EditMaskTest, LaysValuesOverTheMaskAndReadsThemBack)
{
    for (const ValueCase& c : kValues) {
        SCOPED_TRACE(std::string(c.stored) + " / " + c.value);
        const EditMask mask = MaskeCevir(QString::fromUtf8(c.stored));
        const QString shown = MaskeliMetin(mask, QString::fromUtf8(c.value));
        EXPECT_EQ(shown.toStdString(), c.shown);
        EXPECT_EQ(MaskeDegeri(mask, shown).toStdString(), c.storedBack);

        // The shown text goes into a Qt edit with the translated mask unchanged.
        QLineEdit edit;
        edit.setInputMask(mask.inputMask);
        edit.setText(shown);
        EXPECT_EQ(edit.displayText().toStdString(), c.shown);
    }
}

TEST(EditMaskTest, WithoutAMaskValuesPassUnchanged)
{
    const EditMask none = MaskeCevir(QString());
    EXPECT_TRUE(none.isEmpty());
    EXPECT_EQ(MaskeliMetin(none, QStringLiteral("abc ")), QStringLiteral("abc "));
    EXPECT_EQ(MaskeDegeri(none, QStringLiteral("abc ")), QStringLiteral("abc "));
}

} // namespace
} // namespace zv::records
