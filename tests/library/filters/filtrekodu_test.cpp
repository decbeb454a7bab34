#include "library/filters/kvfiltreedit.h"
#include "platform/data/query.h"
#include "platform/fb/error.h"
#include "tests/support/fbtestdb.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

namespace {

using namespace zv::filters;
using zv::test::TestDatabase;

// A small ISLEM table in a real database: every code is run as the tail of a
// WHERE clause, so a code the engine cannot take fails the test.
class FilterDatabase : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        db = std::make_unique<TestDatabase>();
        db->execute(QStringLiteral("CREATE TABLE ISLEM (BLKODU INTEGER, ADI_SOYADI VARCHAR(40), TUTAR INTEGER, "
                                   "TARIH DATE, SAAT TIME)"));
        db->execute(QStringLiteral("INSERT INTO ISLEM VALUES (1, 'Ali Veli', 10, '2011-01-05', '09:05:00')"));
        db->execute(QStringLiteral("INSERT INTO ISLEM VALUES (2, 'ALİ Can', 20, '2011-01-06', '10:00:00')"));
        db->execute(QStringLiteral("INSERT INTO ISLEM VALUES (3, 'O''Neil', 30, '2011-02-01', NULL)"));
        db->execute(QStringLiteral("INSERT INTO ISLEM VALUES (4, NULL, NULL, NULL, NULL)"));
        db->execute(QStringLiteral("INSERT INTO ISLEM VALUES (5, 'Kalina', 15, '2011-01-05', '18:30:00')"));
    }
    static void TearDownTestSuite() { db.reset(); }

    // The keys of the rows that the code selects, in key order.
    static QList<int> keys(const QString& code)
    {
        SCOPED_TRACE(code.toStdString());
        zv::data::Query query(db->transaction());
        query.sql() << QStringLiteral("SELECT BLKODU FROM ISLEM WHERE 1=1") << code
                    << QStringLiteral("ORDER BY BLKODU");
        query.open();
        QList<int> result;
        for (; !query.eof(); query.next())
            result.append(query.fieldByName(QStringLiteral("BLKODU")).asInteger());
        return result;
    }

    static std::unique_ptr<TestDatabase> db;
};
std::unique_ptr<TestDatabase> FilterDatabase::db;

struct CodeCase
{
    const char* text;
    QChar separator;
    const char* collation;
    TFieldType fieldType;
    TFilterType filterType;
    TKVFSQLUpperType upperType;
    const char* code;
    QList<int> rows;
};

TEST_F(FilterDatabase, ConditionBuilderWritesEveryFormAndTheEngineTakesIt)
{
    const QString field = QStringLiteral("ISLEM.ADI_SOYADI");
    const QList<CodeCase> cases{
        // The documented example, with and without collation and upper-casing.
        {"ali",
         ',',
         "PXW_TURK",
         FtString,
         ftLike2,
         sutVTSART,
         " AND UPPER(ISLEM.ADI_SOYADI COLLATE PXW_TURK) LIKE UPPER('%ali%'  COLLATE PXW_TURK) ESCAPE '\\'",
         {1, 2, 5}},
        {"ali", ',', "", FtString, ftLike2, sutYok, " AND ISLEM.ADI_SOYADI LIKE '%ali%' ESCAPE '\\'", {5}},
        // Negative comparisons join with AND, the others with OR.
        {"ali veli,kalina",
         ',',
         "",
         FtString,
         ftEsitDegil,
         sutVTSART,
         " AND (UPPER(ISLEM.ADI_SOYADI)<>UPPER('ali veli' ) AND UPPER(ISLEM.ADI_SOYADI)<>UPPER('kalina' ))",
         {2, 3}},
        {",,Kalina,, ,O'Neil,",
         ',',
         "",
         FtString,
         ftEsit,
         sutYok,
         " AND (ISLEM.ADI_SOYADI='Kalina' OR ISLEM.ADI_SOYADI='O''Neil')",
         {3, 5}},
        {" Kalina", ',', "", FtString, ftEsit, sutYok, " AND ISLEM.ADI_SOYADI=' Kalina'", {}},
        {", ,", ',', "", FtString, ftEsit, sutYok, "", {1, 2, 3, 4, 5}},
        // Apostrophes are doubled, markers inside a value stay text.
        {"O'Neil",
         ',',
         "PXW_TURK",
         FtString,
         ftEsit,
         sutVTSART,
         " AND UPPER(ISLEM.ADI_SOYADI COLLATE PXW_TURK)=UPPER('O''Neil'  COLLATE PXW_TURK)",
         {3}},
        {"v3v4'v1", ',', "", FtString, ftLike1, sutVT, " AND UPPER(ISLEM.ADI_SOYADI) STARTING WITH 'v3v4''v1'", {}},
        {"Al", ',', "", FtString, ftLike1, sutYok, " AND ISLEM.ADI_SOYADI STARTING WITH 'Al'", {1}},
        {"al",
         ',',
         "PXW_TURK",
         FtString,
         ftNotLike1,
         sutSART,
         " AND (ISLEM.ADI_SOYADI NOT STARTING WITH UPPER('al'  COLLATE PXW_TURK) OR ISLEM.ADI_SOYADI IS NULL)",
         {1, 3, 4, 5}},
        {"n",
         ',',
         "",
         FtString,
         ftNotLike2,
         sutYok,
         " AND (ISLEM.ADI_SOYADI NOT LIKE '%n%' ESCAPE '\\' OR ISLEM.ADI_SOYADI IS NULL)",
         {1, 3, 4}},
        {"K", '-', "", FtString, ftKucuk, sutYok, " AND ISLEM.ADI_SOYADI<'K'", {1, 2}},
        {"K", '-', "", FtString, ftBuyuk, sutYok, " AND ISLEM.ADI_SOYADI>'K'", {3, 5}},
        {"Kalina", '-', "", FtString, ftKucukEsit, sutYok, " AND ISLEM.ADI_SOYADI<='Kalina'", {1, 2, 5}},
        {"Kalina", '-', "", FtString, ftBuyukEsit, sutYok, " AND ISLEM.ADI_SOYADI>='Kalina'", {3, 5}},
        // IS NULL ignores the text and every upper-casing.
        {"", ',', "PXW_TURK", FtString, ftIsNull, sutVTSART, " AND ISLEM.ADI_SOYADI IS NULL", {4}},
        {"x", ',', "PXW_TURK", FtString, ftIsNotNull, sutVTSART, " AND ISLEM.ADI_SOYADI IS NOT NULL", {1, 2, 3, 5}},
    };
    for (const CodeCase& c : cases) {
        SCOPED_TRACE(c.text);
        const QString code =
            FiltreKoduOlustur(field, QString::fromUtf8(c.text), c.separator, QString::fromLatin1(c.collation),
                              c.fieldType, c.filterType, c.upperType);
        EXPECT_EQ(code.toStdString(), c.code);
        EXPECT_EQ(keys(code), c.rows);
    }
}

TEST_F(FilterDatabase, IntegerConditionsAreUnquotedNumbersAndQuotedEverythingElse)
{
    const QString field = QStringLiteral("ISLEM.TUTAR");
    const QList<CodeCase> cases{
        {"10,20", ',', "PXW_TURK", ftInteger, ftEsit, sutVTSART, " AND (ISLEM.TUTAR=10 OR ISLEM.TUTAR=20)", {1, 2}},
        {"15", ',', "", ftInteger, ftKucuk, sutYok, " AND ISLEM.TUTAR<15", {1}},
        {"15", ',', "", ftInteger, ftBuyuk, sutYok, " AND ISLEM.TUTAR>15", {2, 3}},
        {"10,30", ',', "", ftInteger, ftEsitDegil, sutYok, " AND (ISLEM.TUTAR<>10 AND ISLEM.TUTAR<>30)", {2, 5}},
        {"15", ',', "", ftInteger, ftKucukEsit, sutYok, " AND ISLEM.TUTAR<=15", {1, 5}},
        {"15", ',', "", ftInteger, ftBuyukEsit, sutYok, " AND ISLEM.TUTAR>=15", {2, 3, 5}},
        {"1", ',', "", ftInteger, ftLike1, sutYok, " AND ISLEM.TUTAR LIKE '1%' ESCAPE '\\'", {1, 5}},
        {"1", ',', "", ftInteger, ftNotLike1, sutYok, " AND ISLEM.TUTAR NOT LIKE '1%' ESCAPE '\\'", {2, 3}},
        {"5", ',', "", ftInteger, ftLike2, sutYok, " AND ISLEM.TUTAR LIKE '%5%' ESCAPE '\\'", {5}},
        {"0", ',', "", ftInteger, ftNotLike2, sutYok, " AND ISLEM.TUTAR NOT LIKE '%0%' ESCAPE '\\'", {5}},
        {"", ',', "", ftInteger, ftIsNull, sutYok, " AND ISLEM.TUTAR IS NULL", {4}},
        {"", ',', "", ftInteger, ftIsNotNull, sutYok, " AND ISLEM.TUTAR IS NOT NULL", {1, 2, 3, 5}},
        // Pasted text may hold a condition of its own: it stays a literal.
        {"1' OR ''='", ',', "", ftInteger, ftLike2, sutYok, " AND ISLEM.TUTAR LIKE '%1'' OR ''''=''%' ESCAPE '\\'", {}},
    };
    for (const CodeCase& c : cases) {
        SCOPED_TRACE(c.text);
        const QString code =
            FiltreKoduOlustur(field, QString::fromUtf8(c.text), c.separator, QString::fromLatin1(c.collation),
                              c.fieldType, c.filterType, c.upperType);
        EXPECT_EQ(code.toStdString(), c.code);
        EXPECT_EQ(keys(code), c.rows);
    }
    // A part that is no number compares as a literal: the engine refuses to
    // convert it instead of running it.
    const QString injected =
        FiltreKoduOlustur(field, QStringLiteral("0 OR 1=1"), QLatin1Char(','), {}, ftInteger, ftEsit, sutYok);
    EXPECT_EQ(injected, QStringLiteral(" AND ISLEM.TUTAR='0 OR 1=1'"));
    EXPECT_THROW(keys(injected), zv::fb::Error);
    EXPECT_EQ(
        FiltreKoduOlustur(QStringLiteral("  "), QStringLiteral("1"), QLatin1Char(','), {}, ftInteger, ftIsNull, sutYok),
        QString());
}

// Invoice and installation numbers hold "%", "_" and "\" of their own: every
// "contains" and "starts with" filter finds what was typed, nothing more.
TEST(TypedWildcardSigns, AreFoundAsTyped)
{
    TestDatabase db;
    db.execute(QStringLiteral("CREATE TABLE FATURA (BLKODU INTEGER, FATURA_NO VARCHAR(20), TUTAR INTEGER)"));
    const char* const numbers[] = {"%50-A", "150-A", "X_1", "XY1", "X\\1"};
    for (int key = 1; key <= 5; ++key)
        db.execute(QStringLiteral("INSERT INTO FATURA VALUES (%1, '%2', %3)")
                       .arg(key)
                       .arg(QString::fromLatin1(numbers[key - 1]))
                       .arg(key == 1 ? 5 : 150));
    const auto keys = [&db](const QString& code) {
        SCOPED_TRACE(code.toStdString());
        zv::data::Query query(db.transaction());
        query.sql() << QStringLiteral("SELECT BLKODU FROM FATURA WHERE 1=1") << code << QStringLiteral("ORDER BY 1");
        query.open();
        QList<int> result;
        for (; !query.eof(); query.next())
            result.append(query.field(0).asInteger());
        return result;
    };
    const struct
    {
        const char* field;
        const char* text;
        TFieldType fieldType;
        TFilterType filterType;
        TKVFSQLUpperType upperType;
        QList<int> rows;
    } cases[] = {
        {"FATURA_NO", "%", FtString, ftLike2, sutYok, {1}},
        {"FATURA_NO", "%", FtString, ftLike2, sutVTSART, {1}},
        {"FATURA_NO", "x_", FtString, ftLike2, sutVTSART, {3}},
        {"FATURA_NO", "\\", FtString, ftLike2, sutYok, {5}},
        {"FATURA_NO", "_", FtString, ftNotLike2, sutYok, {1, 2, 4, 5}},
        {"FATURA_NO", "X_", FtString, ftLike1, sutYok, {3}},
        {"FATURA_NO", "%5", FtString, ftNotLike1, sutYok, {2, 3, 4, 5}},
        {"TUTAR", "_", ftInteger, ftLike1, sutYok, {}},
        {"TUTAR", "%", ftInteger, ftLike2, sutYok, {}},
        {"TUTAR", "1_", ftInteger, ftNotLike1, sutYok, {1, 2, 3, 4, 5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.text);
        EXPECT_EQ(keys(FiltreKoduOlustur(QString::fromLatin1(c.field), QString::fromLatin1(c.text), QLatin1Char(','),
                                         QStringLiteral("PXW_TURK"), c.fieldType, c.filterType, c.upperType)),
                  c.rows);
    }
}

TEST_F(FilterDatabase, EditorsAnswerForTheirGroupWithTheirOwnInput)
{
    zv::TKvFiltreEdit edit;
    edit.setF_FieldName(QStringLiteral("ISLEM.ADI_SOYADI"));
    edit.setF_Collate(QStringLiteral("PXW_TURK"));
    edit.setF_FilterType(ftLike2);
    edit.setText(QStringLiteral("o'n"));
    EXPECT_EQ(keys(edit.GetFilterCode({}, {})), (QList<int>{3}));
    edit.setF_FiltreGrubu(QStringLiteral("A"));
    EXPECT_EQ(edit.GetFilterCode({}, {}), QString());
    EXPECT_EQ(edit.GetFilterCode({}, QStringLiteral("a")), QString());
    EXPECT_FALSE(edit.GetFilterCode({}, QStringLiteral("A")).isEmpty());
    // A field-name argument stands in for the edit's own.
    edit.setF_FiltreGrubu({});
    edit.setF_FilterType(ftIsNull);
    EXPECT_EQ(edit.GetFilterCode(QStringLiteral("ISLEM.TUTAR"), {}), QStringLiteral(" AND ISLEM.TUTAR IS NULL"));

    // An own condition template: the text is quoted safely, %c gives the collation.
    edit.setF_SQLCode(QStringLiteral("AND UPPER(ISLEM.ADI_SOYADI%C)=UPPER('%V'%c)"));
    edit.setText(QStringLiteral("O'Neil"));
    const QString own = edit.GetFilterCode({}, {});
    EXPECT_EQ(own, QStringLiteral(" AND UPPER(ISLEM.ADI_SOYADI COLLATE PXW_TURK)=UPPER('O''Neil' COLLATE PXW_TURK)"));
    EXPECT_EQ(keys(own), (QList<int>{3}));
    edit.setText(QStringLiteral("  "));
    EXPECT_EQ(edit.GetFilterCode({}, {}), QStringLiteral(" AND ISLEM.ADI_SOYADI IS NULL"));

    zv::TKvFiltreComboBox combo;
    combo.setF_FieldName(QStringLiteral("ISLEM.ADI_SOYADI"));
    combo.setF_FilterType(ftLike1);
    combo.setF_Collate(QStringLiteral("PXW_TURK"));
    combo.setEditText(QStringLiteral("ali;kal"));
    combo.setF_Ayirac(QLatin1Char(';'));
    EXPECT_EQ(keys(combo.GetFilterCode({}, {})), (QList<int>{1, 2, 5}));
    combo.setF_SQLCode(true);
    combo.addItems({QStringLiteral("Onlu"), QStringLiteral("Boş"), QStringLiteral("Fazla")});
    combo.setValues({QStringLiteral("ISLEM.TUTAR IN (10,20)"), QStringLiteral(" ")});
    combo.setCurrentIndex(0);
    EXPECT_EQ(keys(combo.GetFilterCode({}, {})), (QList<int>{1, 2}));
    combo.setCurrentIndex(1);
    EXPECT_EQ(combo.GetFilterCode({}, {}), QString());
    combo.setCurrentIndex(2); // beyond Values: no condition
    EXPECT_EQ(combo.GetFilterCode({}, {}), QString());

    zv::TKvFiltreRadioGroup radio;
    radio.setItems({QStringLiteral("Evet"), QStringLiteral("Hayır"), QStringLiteral("Hepsi")});
    radio.setF_SQLValues(
        {QStringLiteral("COALESCE(ISLEM.TUTAR,0)>15"), QStringLiteral("COALESCE(ISLEM.TUTAR,0)<=15"), QString()});
    EXPECT_EQ(radio.GetFilterCode({}), QString());
    radio.setItemIndex(0);
    EXPECT_EQ(keys(radio.GetFilterCode({})), (QList<int>{2, 3}));
    radio.setItemIndex(1);
    EXPECT_EQ(keys(radio.GetFilterCode({})), (QList<int>{1, 4, 5}));
    radio.setItemIndex(2);
    EXPECT_EQ(radio.GetFilterCode({}), QString());
    radio.setItemIndex(0);
    EXPECT_EQ(radio.GetFilterCode(QStringLiteral("X")), QString());
}

TEST_F(FilterDatabase, DateTimeNumberAndListEditorsWriteTheirComparisons)
{
    zv::TKvFiltreDateEdit date;
    date.setF_FieldName(QStringLiteral("ISLEM.TARIH"));
    for (int type = dftEsit; type <= dftBuyukEsit; ++type) {
        date.setF_FilterType(TDateFilterType(type));
        EXPECT_EQ(date.GetFilterCode({}, {}, {}), QString()) << type;
    }
    date.setF_FilterType(dftIsNull);
    EXPECT_EQ(keys(date.GetFilterCode({}, {}, {})), (QList<int>{4}));
    date.setF_FilterType(dftIsNotNull);
    EXPECT_EQ(keys(date.GetFilterCode({}, {}, {})), (QList<int>{1, 2, 3, 5}));

    date.setFilterDate(QDate(2011, 1, 5));
    date.setF_FilterType(dftEsit);
    EXPECT_EQ(date.GetFilterCode({}, {}, {}), QStringLiteral(" AND ISLEM.TARIH='5.Jan.2011'"));
    EXPECT_EQ(keys(date.GetFilterCode({}, {}, {})), (QList<int>{1, 5}));
    date.setF_FilterType(dftBuyuk);
    EXPECT_EQ(keys(date.GetFilterCode({}, {}, {})), (QList<int>{2, 3}));

    zv::TKvFiltreTimeEdit time;
    time.setTimeFormat(zv::TKvTimeEdit::AtfSSDDSS);
    time.setF_FieldName(QStringLiteral("ISLEM.SAAT"));
    time.setF_FilterType(dftKucukEsit);
    time.setTime((9 * 3600 + 5 * 60) / 86400.0);
    EXPECT_EQ(time.GetFilterCode({}, {}), QStringLiteral(" AND ISLEM.SAAT<='9.5.0'"));
    EXPECT_EQ(keys(time.GetFilterCode({}, {})), (QList<int>{1}));

    // Linked: the date edit answers for both, the time edit for nothing.
    date.setF_KvFltTimeEdit(&time);
    time.setF_KvFltDateEdit(&date);
    date.setF_FilterType(dftBuyukEsit);
    EXPECT_EQ(time.GetFilterCode({}, {}), QString());
    const QString moment = date.GetFilterCode({}, {}, {});
    EXPECT_EQ(moment, QStringLiteral(" AND CAST(ISLEM.TARIH || ' ' || ISLEM.SAAT AS TIMESTAMP)>='5.Jan.2011 9.5.0'"));
    EXPECT_EQ(keys(moment), (QList<int>{1, 2, 5}));
    time.setTime(zv::TKvTimeEdit::emptyTime);
    EXPECT_EQ(date.GetFilterCode({}, {}, {}), QStringLiteral(" AND ISLEM.TARIH>='5.Jan.2011'"));
    {
        auto* gone = new zv::TKvFiltreTimeEdit;
        date.setF_KvFltTimeEdit(gone);
        delete gone;
        EXPECT_EQ(date.F_KvFltTimeEdit(), nullptr);
    }

    zv::TKvFiltreCalcEdit number;
    number.setF_FieldName(QStringLiteral("ISLEM.TUTAR"));
    number.setF_FilterType(dftBuyuk);
    EXPECT_EQ(number.GetFilterCode({}, {}), QString()); // 0 filters nothing
    number.setValue(12.5);
    EXPECT_EQ(number.GetFilterCode(QStringLiteral("X.Y"), {}), QStringLiteral(" AND ISLEM.TUTAR>12.5"));
    EXPECT_EQ(keys(number.GetFilterCode({}, {})), (QList<int>{2, 3, 5}));
    number.setF_FilterType(dftIsNull);
    EXPECT_EQ(number.GetFilterCode(QStringLiteral("ISLEM.TARIH"), {}), QStringLiteral(" AND ISLEM.TARIH IS NULL"));

    zv::TKvFiltreLangCombo list;
    list.setF_FieldName(QStringLiteral("ISLEM.TUTAR"));
    list.addItems({QStringLiteral("Onlar"), QStringLiteral("Otuz"), QStringLiteral("Fazla")});
    list.setValues({QStringLiteral("10,20"), QStringLiteral("30")});
    list.setCurrentIndex(0);
    EXPECT_EQ(list.GetFilterCode({}, {}), QStringLiteral(" AND ISLEM.TUTAR IN(10,20)"));
    EXPECT_EQ(keys(list.GetFilterCode({}, {})), (QList<int>{1, 2}));
    list.setCurrentIndex(1);
    list.setF_FilterType(dftBuyukEsit);
    EXPECT_EQ(keys(list.GetFilterCode({}, {})), (QList<int>{3}));
    list.SetValue(QStringLiteral("30"), -1);
    EXPECT_EQ(list.GetValue(), QStringLiteral("30"));
    list.SetValue(QStringLiteral("yok"), 0);
    EXPECT_EQ(list.currentIndex(), 0);
    list.setCurrentIndex(2);
    EXPECT_THROW(list.GetFilterCode({}, {}), std::out_of_range);
    EXPECT_THROW(list.GetValue(), std::out_of_range);
}

TEST(TKvFiltreEdit, IntegerEditTakesOnlyDigitsButProgramAndPastedTextIsSplit)
{
    zv::TKvFiltreEdit edit;
    edit.setF_FieldName(QStringLiteral("T.N"));
    edit.setF_FieldType(ftInteger);
    QTest::keyClicks(&edit, QStringLiteral("1a,2 b3"));
    EXPECT_EQ(edit.text(), QStringLiteral("123"));
    QTest::keyClick(&edit, Qt::Key_Backspace);
    EXPECT_EQ(edit.text(), QStringLiteral("12"));

    QApplication::clipboard()->setText(QStringLiteral("4,\r\n5"));
    edit.selectAll();
    QTest::keySequence(&edit, QKeySequence::Paste);
    EXPECT_EQ(edit.text(), QStringLiteral("4,5"));
    EXPECT_EQ(edit.GetFilterCode({}, {}), QStringLiteral(" AND (T.N=4 OR T.N=5)"));

    // The form's handler runs first and may swallow a sign.
    edit.clear();
    edit.setOnKeyPress([](QWidget*, QChar& key) {
        if (key == QLatin1Char('7'))
            key = QChar();
    });
    QTest::keyClicks(&edit, QStringLiteral("178"));
    EXPECT_EQ(edit.text(), QStringLiteral("18"));

    zv::TKvFiltreEdit follower;
    edit.setSyncEdit(&follower);
    edit.setText(QStringLiteral("99"));
    EXPECT_EQ(follower.text(), QStringLiteral("99"));
    {
        auto* gone = new zv::TKvFiltreEdit;
        edit.setSyncEdit(gone);
        delete gone;
        EXPECT_EQ(edit.SyncEdit(), nullptr);
        edit.setText(QStringLiteral("1"));
    }
    // Properties are reachable by name, enumerations by their names.
    EXPECT_TRUE(edit.setProperty("F_FilterType", QStringLiteral("ftLike2")));
    EXPECT_EQ(edit.F_FilterType(), ftLike2);
    EXPECT_EQ(edit.property("About").toString(), QStringLiteral("s1.03"));
}

} // namespace
