/*
 * Exercises the record, condition, rights, text, combo and grid helpers, the database ones against
 * a real DATA.FDB and the grid ones against tables in memory. One connected data module is built
 * before the first fixture test and shared by the rest, so rows committed by one test are visible
 * to later ones, and a test that adds rows to a shared table removes them again. Each test gets
 * its own snapshot of the login state, because the helpers read the collation, the administrator
 * flag, the rights and the message type from that global. Helpers that build SQL are checked twice
 * over: by the exact text they leave in the data set and by the rows it returns.
 */
#include "tests/app/data/datamodulefixture.h"

#include "app/data/recordhelpers.h"

#include "library/grid/kvrxdbgrid.h"

#include "platform/data/datasettablemodel.h"
#include "platform/fb/error.h"
#include "platform/data/memtable.h"
#include "platform/widgets/apptitle.h"

#include <QAction>
#include <QComboBox>
#include <QGuiApplication>
#include <QTabWidget>
#include <QTableView>

namespace {

using namespace zv::app;
namespace session = zv::session;
using zv::app::test::ConnectedModule;
using zv::app::test::MessageBoxRecorder;
using zv::app::test::SessionState;

// One data module on a database made from the shipped script, shared by the
// tests of this file; each test restores the login state it changes.
class RecordHelpers : public ::testing::Test
{
protected:
    // Runs once, before the first test of the fixture. Building the module is the costly part, so
    // the tests share it and must leave the seeded rows as they found them.
    static void SetUpTestSuite()
    {
        s_db = new ConnectedModule;
        // The gaps between the keys matter: the tests insert key 3, look for the absent key 4, and
        // step 5 to 9 and 5 to 2.
        for (int key : {2, 5, 9})
            s_db->execute(QStringLiteral("INSERT INTO ISLEMTUR (BLKODU, ISLEM_TANIMI) VALUES (%1, 'Tür %1')").arg(key));
        // ABC, AXC and A_C differ only in the middle character, so an underscore wrongly used as a
        // wildcard would match all three. The quote in O'Brien is doubled because the name is
        // pasted into an SQL literal.
        for (const char* name : {"O'Brien", "ABC", "AXC", "A_C", "A\\C", "%50", "İnce", "ince"})
            s_db->execute(QStringLiteral("INSERT INTO ISLEM (BLKODU, ADI_SOYADI) VALUES (GEN_ID(ISLEM_GEN, 1), '%1')")
                              .arg(QString::fromUtf8(name).replace(QLatin1Char('\''), QStringLiteral("''"))));
        // Kasa is there twice on purpose: the combo test expects it once in the list.
        for (const char* department : {"Kasa", "Muhasebe", "Kasa", "Yönetim"})
            s_db->execute(QStringLiteral("INSERT INTO PERSONEL_DEPARTMAN (BLKODU, DEPARTMAN) "
                                         "VALUES (GEN_ID(PERSONEL_DEPARTMAN_GEN, 1), '%1')")
                              .arg(QString::fromUtf8(department)));
    }
    // Deleting the module also runs its own SessionState destructor, which puts back the login
    // values from before the suite.
    static void TearDownTestSuite()
    {
        delete s_db;
        s_db = nullptr;
    }

    TD_Genel& dm() { return s_db->dm(); }
    // The transaction the test data sets read through. Statements run with s_db->execute use a
    // transaction of their own instead and are committed at once.
    zv::fb::Transaction& tr() { return dm().Ana_Tr; }

    // An editable data set on ISLEMTUR whose first field is its key.
    std::unique_ptr<zv::data::EditableDataSet> islemTur()
    {
        // The key field is a floating-point one, which is why the tests locate rows with doubles
        // such as 5.0.
        auto ds = std::make_unique<zv::data::EditableDataSet>(tr());
        ds->addField(QStringLiteral("BLKODU"), zv::data::FieldType::Float);
        ds->addField(QStringLiteral("ISLEM_TANIMI"), zv::data::FieldType::String, 50);
        ds->setSelectSql(QStringLiteral("SELECT * FROM ISLEMTUR"));
        return ds;
    }

    // Made anew for each test, after the suite set-up, so it captures the connected login and puts
    // that back when the test ends.
    SessionState m_state;
    // Owned by the suite: created in SetUpTestSuite and deleted in TearDownTestSuite. It is a raw
    // pointer so that its lifetime follows those two calls and not static destruction at program
    // exit.
    static ConnectedModule* s_db;
};

ConnectedModule* RecordHelpers::s_db = nullptr;

// Joins the SQL lines with CR LF, so a blank last line shows up as a trailing line break in the
// text compared.
QString sqlOf(zv::data::EditableDataSet& ds)
{
    return ds.selectSql().join(QStringLiteral("\r\n"));
}

// ----------------------------------------------------------------- keys and SQL

TEST(RecordKeys, KeysAreReadRoundedFromNumbersAndTexts)
{
    // The key columns are floating-point: a key is rounded, never cut.
    EXPECT_EQ(kayitKodu(QVariant(12.0)), 12);
    // Cutting the fraction would give 12, the key of another record; rounding gives 13.
    EXPECT_EQ(kayitKodu(QVariant(12.9999999)), 13);
    EXPECT_EQ(kayitKodu(QVariant(QStringLiteral("17"))), 17);
    // 4500000000 is beyond the 32-bit limit of 2147483647, so the key has to travel in a 64-bit
    // type all the way.
    EXPECT_EQ(kayitKodu(QVariant(QStringLiteral("4500000000"))), 4500000000LL);
    // Text that is no number and an empty variant both give 0 instead of throwing, so a caller
    // sees 0 where there is no usable key.
    EXPECT_EQ(kayitKodu(QVariant(QStringLiteral("abc"))), 0);
    EXPECT_EQ(kayitKodu(QVariant()), 0);
}

TEST_F(RecordHelpers, GenIdAlDrawsKeysAndLetsEveryFailureThrough)
{
    zv::fb::Transaction& keys = dm().NewKodu_Tr;
    // The starting value is whatever the generator holds, so every later check is relative to it.
    // With a first key of 10 the next draw gives 11, and a step of 0 reads 11 again without using
    // up a key.
    const int first = GenIdAl(keys, 1, QStringLiteral("HESAP_GEN"));
    EXPECT_EQ(GenIdAl(keys, 1, QStringLiteral("HESAP_GEN")), first + 1);
    EXPECT_EQ(GenIdAl(keys, 0, QStringLiteral("HESAP_GEN")), first + 1);
    EXPECT_FALSE(keys.active()) << "a transaction it started is committed";

    // No key is ever -1: a missing generator fails with the engine's codes,
    // a name that is no name and a key beyond an int fail too.
    try {
        // Reaching the line after this one means that no exception came, which is reported as a
        // failure of the test.
        GenIdAl(keys, 1, QStringLiteral("YOK_GEN"));
        ADD_FAILURE() << "a missing generator must fail";
    } catch (const zv::fb::Error& error) {
        EXPECT_FALSE(error.codes().empty()) << error.what();
    }
    // The name becomes part of the statement text, so anything beyond a plain identifier has to be
    // refused.
    EXPECT_THROW(GenIdAl(keys, 1, QStringLiteral("HESAP_GEN; DROP")), std::exception);
    // 3000000000 does not fit the int that GenIdAl returns; the call must throw and not hand back
    // a wrapped number.
    s_db->execute(QStringLiteral("CREATE SEQUENCE GENIDAL_BUYUK_GEN START WITH 3000000000"));
    EXPECT_THROW(GenIdAl(keys, 1, QStringLiteral("GENIDAL_BUYUK_GEN")), std::exception);
    // Checked after the failing calls: a transaction left open by one of them would show up here.
    EXPECT_FALSE(keys.active());

    // A transaction that was active stays active.
    keys.start();
    // Only two keys were drawn from HESAP_GEN before this, so the value is first + 2: neither the
    // step of 0 nor the failed calls used one up.
    EXPECT_EQ(GenIdAl(keys, 1, QStringLiteral("HESAP_GEN")), first + 2);
    EXPECT_TRUE(keys.active());
    keys.commit();
}

// The error handler tells a lost connection or a deadlock by the engine's
// codes: a key that cannot be drawn fails with the engine's own error.
TEST_F(RecordHelpers, YeniKayitKoduDrawsKeysAndLetsTheEnginesErrorThrough)
{
    zv::fb::Transaction& keys = dm().NewKodu_Tr;
    // Takes no step argument; two calls in a row give neighbouring keys, so the step is one.
    const KayitKodu first = YeniKayitKodu(keys, QStringLiteral("HESAP_GEN"));
    EXPECT_EQ(YeniKayitKodu(keys, QStringLiteral("HESAP_GEN")), first + 1);
    EXPECT_FALSE(keys.active());
    try {
        YeniKayitKodu(keys, QStringLiteral("YOK_GEN"));
        ADD_FAILURE() << "a missing generator must fail";
    } catch (const zv::fb::Error& error) {
        EXPECT_FALSE(error.codes().empty()) << error.what();
    }
    EXPECT_FALSE(keys.active()) << "a transaction it started is not left open";
}

// Covers both kinds of data set. With no order given, the editable one is sorted by BLKODU while
// the plain query gets an empty last line. The answer is true when at least one row came back, so
// the condition BLKODU<0 gives false.
TEST_F(RecordHelpers, TabloAcBuildsItsTextAndAnswersWhetherRowsCame)
{
    auto editable = islemTur();
    zv::data::Query query(tr());
    const struct
    {
        bool editable;
        const char* condition;
        const char* order;
        const char* sql;
        bool rows;
    } cases[] = {
        {true, "", "", "SELECT * FROM ISLEMTUR\r\nORDER BY BLKODU", true},
        {false, "", "", "SELECT * FROM ISLEMTUR\r\n", true},
        {true, "BLKODU<0", "", "SELECT * FROM ISLEMTUR\r\nWHERE BLKODU<0\r\nORDER BY BLKODU", false},
        {false, "BLKODU=5", "", "SELECT * FROM ISLEMTUR\r\nWHERE BLKODU=5\r\n", true},
        {false, "", "BLKODU DESC", "SELECT * FROM ISLEMTUR\r\nORDER BY BLKODU DESC", true},
        {true, "BLKODU>2", "ISLEM_TANIMI", "SELECT * FROM ISLEMTUR\r\nWHERE BLKODU>2\r\nORDER BY ISLEM_TANIMI", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        // The cast gives both branches of the conditional one common type, DataSet&, as the two
        // classes are different.
        zv::data::DataSet& ds = c.editable ? static_cast<zv::data::DataSet&>(*editable) : query;
        EXPECT_EQ(TabloAc(ds, QStringLiteral("ISLEMTUR"), QLatin1String(c.condition), QLatin1String(c.order)), c.rows);
        // The two classes keep their text in different places, selectSql() and sql(), so the
        // comparison has to branch as well.
        EXPECT_EQ(c.editable ? sqlOf(*editable) : query.sql().join(QStringLiteral("\r\n")), QLatin1String(c.sql));
    }
    // Among the keys 2, 5 and 9 a descending order puts 9 in the first row, which shows that the
    // order reaches the engine.
    TabloAc(query, QStringLiteral("ISLEMTUR"), QString(), QStringLiteral("BLKODU DESC"));
    EXPECT_EQ(query.field(0).asInteger(), 9);
}

TEST_F(RecordHelpers, KosulOlusturBuildsEveryKind)
{
    // The position in this array is the kind number passed in, so the table also pins the numeric
    // values of the kinds. The blanks are part of the expected text, down to the missing one
    // before the last '%' of the tenth entry.
    const char* expected[] = {
        "=UPPER('ab' COLLATE PXW_TURK)",
        "<UPPER('ab' COLLATE PXW_TURK)",
        ">UPPER('ab' COLLATE PXW_TURK)",
        "<>UPPER('ab' COLLATE PXW_TURK)",
        "<=UPPER('ab' COLLATE PXW_TURK)",
        ">=UPPER('ab' COLLATE PXW_TURK)",
        "LIKE UPPER('ab' COLLATE PXW_TURK) || '%' ESCAPE '\\'",
        "NOT LIKE UPPER('ab' COLLATE PXW_TURK) || '%' ESCAPE '\\'",
        "LIKE '%' || UPPER('ab' COLLATE PXW_TURK) || '%' ESCAPE '\\'",
        "NOT LIKE '%' || UPPER('ab' COLLATE PXW_TURK) ||'%' ESCAPE '\\'",
        "IS NULL",
        "IS NOT NULL",
    };
    session::oturum().VeritabaniCollate = QStringLiteral("PXW_TURK");
    for (int kind = 0; kind < 12; ++kind) {
        // Starts out filled, so that a kind which appended to the result instead of replacing it
        // would be noticed.
        QString result = QStringLiteral("önceki");
        KosulOlustur(QStringLiteral("ab"), kind, result);
        EXPECT_EQ(result, QString::fromUtf8(expected[kind])) << kind;
    }
    // A kind past the last one leaves the caller's string as it was; it is neither emptied nor
    // reported.
    QString untouched = QStringLiteral("önceki");
    KosulOlustur(QStringLiteral("ab"), 12, untouched);
    EXPECT_EQ(untouched, QStringLiteral("önceki"));

    // A collation made only of blanks counts as none. The whole COLLATE clause has to go, since
    // the keyword without a name would not parse.
    session::oturum().VeritabaniCollate = QStringLiteral("  ");
    QString plain;
    KosulOlustur(QStringLiteral("ab"), KosulEsit, plain);
    EXPECT_EQ(plain, QStringLiteral("=UPPER('ab')"));
}

TEST_F(RecordHelpers, KosulOlusturSearchesRunAgainstTheDatabase)
{
    // Needed for the Turkish case below: under this collation "ince" is raised to "İNCE", so the
    // typed text matches both stored spellings.
    session::oturum().VeritabaniCollate = QStringLiteral("PXW_TURK");
    const struct
    {
        const char* value;
        int kind;
        // The names expected back, in no particular order. For the value "a_" with the kind "does
        // not begin with", only A_C drops out; as a wildcard the underscore would have removed
        // ABC, AXC and A\C too.
        QStringList found;
    } cases[] = {
        // A quote in the typed value is found, not a syntax error.
        {"o'b", KosulIcerir, {QStringLiteral("O'Brien")}},
        {"O'Brien", KosulEsit, {QStringLiteral("O'Brien")}},
        // A typed "%", "_" or "\\" is found as typed, not taken for a wildcard.
        {"a_c", KosulIleBaslar, {QStringLiteral("A_C")}},
        {"_", KosulIcerir, {QStringLiteral("A_C")}},
        {"%", KosulIcerir, {QStringLiteral("%50")}},
        {"\\", KosulIcerir, {QStringLiteral("A\\C")}},
        {"a_",
         KosulIleBaslamaz,
         {QStringLiteral("%50"), QStringLiteral("A\\C"), QStringLiteral("ABC"), QStringLiteral("AXC"),
          QStringLiteral("İnce"), QStringLiteral("ince"), QStringLiteral("O'Brien")}},
        {"%",
         KosulIcermez,
         {QStringLiteral("A\\C"), QStringLiteral("A_C"), QStringLiteral("ABC"), QStringLiteral("AXC"),
          QStringLiteral("İnce"), QStringLiteral("ince"), QStringLiteral("O'Brien")}},
        // Turkish upper case under the collation: both spellings of "ince".
        {"İNCE", KosulEsit, {QStringLiteral("ince"), QStringLiteral("İnce")}},
    };
    zv::data::Query query(tr());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        QString condition;
        KosulOlustur(QString::fromUtf8(c.value), c.kind, condition);
        // The query object is reused for each case, so it is closed before its text is replaced.
        query.close();
        query.sql() =
            QStringList{QStringLiteral("SELECT ADI_SOYADI FROM ISLEM"),
                        QStringLiteral("WHERE UPPER(ADI_SOYADI) ") + condition, QStringLiteral("ORDER BY ADI_SOYADI")};
        query.open();
        QStringList found;
        for (; !query.eof(); query.next())
            found << query.field(0).asString();
        // Both lists are sorted the same way before comparing, because the engine's order for
        // Turkish letters and signs need not be that of QString.
        found.sort();
        QStringList expected = c.found;
        expected.sort();
        EXPECT_EQ(found, expected);
    }
}

// -------------------------------------------------------- reopening and locating

TEST_F(RecordHelpers, KayitYenileReturnsToTheRecordAndRunsTheHandlerOnceUnlessNested)
{
    auto ds = islemTur();
    TabloAc(*ds, QStringLiteral("ISLEMTUR"), QString(), QString());
    int calls = 0;
    // Set after the table is opened, so the opening itself is not counted.
    ds->afterScroll = [&calls](zv::data::DataSet&) { ++calls; };

    // What the data set does by itself on a reopen and a locate.
    ds->locate(QStringLiteral("BLKODU"), 5.0);
    // The count starts again here, so that own holds just the scroll events of one close, open and
    // locate. Measuring it keeps the test free of a fixed number for the data set's behaviour.
    calls = 0;
    ds->close();
    ds->open();
    ds->locate(QStringLiteral("BLKODU"), 5.0);
    const int own = calls;

    // Key 3 falls between 2 and 5 and moves record 5 from the second row to the third. Going back
    // by row number would land on 3, so the check after the refresh shows that the record is found
    // by its key.
    s_db->execute(QStringLiteral("INSERT INTO ISLEMTUR (BLKODU, ISLEM_TANIMI) VALUES (3, 'Araya')"));
    calls = 0;
    KayitYenile(*ds);
    EXPECT_EQ(ds->fieldByName(QStringLiteral("BLKODU")).asInteger(), 5);
    EXPECT_EQ(calls, own + 1) << "plus one call of its own";
    EXPECT_FALSE(yerDegistiriliyor());

    // Called again from the handler while the first one is locating.
    int nested = -1;
    ds->afterScroll = [&](zv::data::DataSet& self) {
        ++calls;
        // Acts only while a refresh is moving the cursor, and only once. Setting nested to 0
        // before the inner call is what stops the handler, which that call triggers again, from
        // refreshing without end.
        if (yerDegistiriliyor() && nested < 0) {
            const int before = calls;
            nested = 0;
            KayitYenile(self);
            // Counts only the handler runs caused by the inner call. An outer refresh causes own +
            // 1, the inner one just own.
            nested = calls - before;
        }
    };
    KayitYenile(*ds);
    EXPECT_EQ(nested, own) << "the nested call runs no handler of its own";
    EXPECT_EQ(ds->fieldByName(QStringLiteral("BLKODU")).asInteger(), 5);
    // Brings the table back to the keys 2, 5 and 9 that the stepping tests rely on. The checks
    // above are EXPECT ones, so a failed check does not skip this line.
    s_db->execute(QStringLiteral("DELETE FROM ISLEMTUR WHERE BLKODU = 3"));
}

// TabloAcBul opens the table without a condition and then moves to the row whose field holds the
// value. Its answer tells whether such a row exists.
TEST_F(RecordHelpers, TabloAcBulFindsTheRowOverTheWholeTable)
{
    auto ds = islemTur();
    int calls = 0;
    ds->afterScroll = [&calls](zv::data::DataSet&) { ++calls; };
    EXPECT_TRUE(TabloAcBul(*ds, QStringLiteral("ISLEMTUR"), QStringLiteral("ISLEM_TANIMI"), QStringLiteral("Tür 9")));
    EXPECT_EQ(sqlOf(*ds), QStringLiteral("SELECT * FROM ISLEMTUR\r\nORDER BY BLKODU"));
    EXPECT_EQ(ds->fieldByName(QStringLiteral("BLKODU")).asInteger(), 9);
    EXPECT_GE(calls, 1);
    // Key 4 lies in a gap of the seeded keys, so the table opens with rows and the search alone
    // fails.
    EXPECT_FALSE(TabloAcBul(*ds, QStringLiteral("ISLEMTUR"), QStringLiteral("BLKODU"), 4.0));
    // Neither the successful nor the failed search may leave an override cursor behind on the
    // application.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

// ------------------------------------------------------------- stepping records

class RecordForm
{
public:
    // The two actions differ in nothing but their object names, so the names are what can tell a
    // step back from a step forward.
    RecordForm()
    {
        prior.setObjectName(QStringLiteral("DsPrior"));
        next.setObjectName(QStringLiteral("DsNext"));
        navigator.setObjectName(QStringLiteral("BiDiDBNavigator1"));
    }
    // Declared first and therefore destroyed last. The children are members, not heap objects;
    // they go first and detach themselves, so the form does not try to delete them.
    QWidget form;
    QWidget navigator{&form};
    QAction prior{&form};
    QAction next{&form};
};

// Without a list, KayitGez asks Genel_Q for the nearest key on the wanted side and reopens the
// record on it. Where that query finds no row, the record stays and a message says that this is
// the first or last one.
TEST_F(RecordHelpers, KayitGezStepsByKeyOrderAndStopsAtTheEnds)
{
    session::oturum().MesajTipi = 1;
    MessageBoxRecorder boxes;
    RecordForm form;
    auto record = islemTur();
    // Only record 5 is loaded, so its neighbours cannot come from the data set itself and have to
    // be queried.
    TabloAc(*record, QStringLiteral("ISLEMTUR"), QStringLiteral("BLKODU=5"), QString());

    const struct
    {
        QAction* action;
        const char* sql;
        int key;         // the record afterwards
        const char* box; // the message, if any
    } steps[] = {
        {&form.next, "SELECT FIRST 1 BLKODU FROM ISLEMTUR\r\nWHERE BLKODU>5\r\nORDER BY BLKODU", 9, nullptr},
        {&form.next, "SELECT FIRST 1 BLKODU FROM ISLEMTUR\r\nWHERE BLKODU>9\r\nORDER BY BLKODU", 9,
         "Şu an son kayıttasınız"},
        {&form.prior, "SELECT FIRST 1 BLKODU FROM ISLEMTUR\r\nWHERE BLKODU<9\r\nORDER BY BLKODU DESC", 5, nullptr},
        {&form.prior, "SELECT FIRST 1 BLKODU FROM ISLEMTUR\r\nWHERE BLKODU<5\r\nORDER BY BLKODU DESC", 2, nullptr},
        {&form.prior, "SELECT FIRST 1 BLKODU FROM ISLEMTUR\r\nWHERE BLKODU<2\r\nORDER BY BLKODU DESC", 2,
         "Şu an ilk kayıttasınız"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.sql);
        boxes.boxes.clear();
        KayitGez(step.action, nullptr, *record, QStringLiteral("ISLEMTUR"), QStringLiteral("BLKODU"));
        EXPECT_EQ(dm().Genel_Q.sql().join(QStringLiteral("\r\n")), QLatin1String(step.sql));
        EXPECT_EQ(record->fieldByName(QStringLiteral("BLKODU")).asInteger(), step.key);
        // An ASSERT, because the next lines read boxes[0], which must exist.
        ASSERT_EQ(boxes.boxes.size(), step.box ? 1 : 0);
        if (step.box) {
            EXPECT_EQ(boxes.boxes[0].text, QString::fromUtf8(step.box));
        }
    }
    // After stepping, the data set holds a single row, selected by its key, and not the whole
    // table.
    EXPECT_EQ(sqlOf(*record), QStringLiteral("SELECT * FROM ISLEMTUR\r\nWHERE BLKODU=2\r\nORDER BY BLKODU"));

    // While the record is being edited nothing moves.
    record->edit();
    boxes.boxes.clear();
    KayitGez(&form.next, nullptr, *record, QStringLiteral("ISLEMTUR"), QStringLiteral("BLKODU"));
    ASSERT_EQ(boxes.boxes.size(), 1);
    EXPECT_EQ(boxes.boxes[0].text, QStringLiteral("Öncelikle kaydı tamamlayınız."));
    EXPECT_EQ(record->fieldByName(QStringLiteral("BLKODU")).asInteger(), 2);
    // Leaves the edit state without writing anything to the shared table.
    record->cancel();
}

TEST_F(RecordHelpers, KayitGezFollowsAListWhenOneIsGiven)
{
    session::oturum().MesajTipi = 1;
    MessageBoxRecorder boxes;
    RecordForm form;
    zv::data::Query list(tr());
    // The list runs 9, 5, 2, the reverse of the key order. Next from 9 therefore leads to 5,
    // whereas a step by key would find nothing above 9.
    TabloAc(list, QStringLiteral("ISLEMTUR"), QString(), QStringLiteral("BLKODU DESC"));
    auto record = islemTur();
    TabloAc(*record, QStringLiteral("ISLEMTUR"), QStringLiteral("BLKODU=9"), QString());

    KayitGez(&form.next, &list, *record, QStringLiteral("ISLEMTUR"), QStringLiteral("BLKODU"));
    EXPECT_EQ(record->fieldByName(QStringLiteral("BLKODU")).asInteger(), 5);
    KayitGez(&form.prior, &list, *record, QStringLiteral("ISLEMTUR"), QStringLiteral("BLKODU"));
    EXPECT_EQ(record->fieldByName(QStringLiteral("BLKODU")).asInteger(), 9);
    EXPECT_TRUE(boxes.boxes.isEmpty());
    // Puts the list on its first row, key 9, so that a step back has nowhere to go and the message
    // for the first record comes up.
    list.first();
    KayitGez(&form.prior, &list, *record, QStringLiteral("ISLEMTUR"), QStringLiteral("BLKODU"));
    ASSERT_EQ(boxes.boxes.size(), 1);
    EXPECT_EQ(boxes.boxes[0].text, QStringLiteral("Şu an ilk kayıttasınız"));
}

// ------------------------------------------------------------------------ rights

TEST_F(RecordHelpers, YetkiKontrolAnswersAndTellsTheRefusal)
{
    session::oturum().MesajTipi = 1;
    session::oturum().KullaniciGorunenAdi = QStringLiteral("Ayşe");
    session::oturum().KullaniciSoyadi = QStringLiteral("Işık");
    // The right HesapSil is stored in mixed case and asked for as HESAPSIL below, so the
    // comparison must ignore case.
    session::oturum().KullaniciYetkileri = {QStringLiteral("ISLEMEKLE"), QStringLiteral("HesapSil")};
    const struct
    {
        bool sysdba;
        int kind;
        const char* key;
        bool granted;
        const char* message;
    } cases[] = {
        {true, YetkiRedSil, "HERHANGI", true, nullptr},
        {false, YetkiRedEkle, "ISLEMEKLE", true, nullptr},
        {false, YetkiRedSil, "HESAPSIL", true, nullptr},
        {false, YetkiRedMetin, "ISLEMSIL", false, "Kullanıcı : Ayşe Işık\nRapor için yetkiniz yok."},
        {false, YetkiRedEkle, "ISLEMSIL", false, "Kullanıcı : Ayşe Işık\nKayıt eklemek için yetkiniz yok."},
        {false, YetkiRedSil, "ISLEMSIL", false, "Kullanıcı : Ayşe Işık\nKayıt silmek için yetkiniz yok."},
        {false, YetkiRedDuzenle, "ISLEMSIL", false, "Kullanıcı : Ayşe Işık\nKayıt düzenlemek için yetkiniz yok."},
        {false, 7, "ISLEMSIL", false, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        session::oturum().SysdbaMi = c.sysdba;
        // A new recorder for each case, so the number of boxes belongs to that case alone.
        MessageBoxRecorder boxes;
        EXPECT_EQ(YetkiKontrol(c.kind, QLatin1String(c.key), nullptr, QStringLiteral("Rapor için yetkiniz yok.")),
                  c.granted);
        ASSERT_EQ(boxes.boxes.size(), c.message ? 1 : 0);
        if (c.message) {
            EXPECT_EQ(boxes.boxes[0].text, QString::fromUtf8(c.message));
            EXPECT_EQ(boxes.boxes[0].caption, zv::widgets::applicationTitle() + QStringLiteral(" - Bilgi"));
        }
    }
}

// ------------------------------------------------------------------ text helpers

TEST(TextHelpers, TurkceBuyukHarf)
{
    // Turkish pairs i with İ and ı with I, which the general upper-casing does not do. A letter
    // outside the Turkish and plain Latin ones, such as é, stays as it is.
    const struct
    {
        const char* in;
        const char* out;
    } cases[] = {
        {"istanbul", "İSTANBUL"}, {"ılık", "ILIK"},           {"çğöüş", "ÇĞÖÜŞ"},
        {"İIÇĞÖÜŞ", "İIÇĞÖÜŞ"},   {"a-z 09_'é", "A-Z 09_'é"}, {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TurkceBuyukHarf(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

// Maps one typed character to a plain capital, a digit or an underscore, and gives 0 for what is
// not accepted. Turkish letters lose their marks, é is refused, and of the control codes tried 8
// passes while 13 and 27 do not.
TEST(TextHelpers, AsciiBuyukHarf)
{
    const struct
    {
        char16_t in;
        char16_t out;
    } cases[] = {
        {8, 8},       {u'0', u'0'}, {u'9', u'9'}, {u'A', u'A'}, {u'Z', u'Z'}, {u'_', u'_'}, {u'a', u'A'},
        {u'z', u'Z'}, {u'Ç', u'C'}, {u'ç', u'C'}, {u'Ğ', u'G'}, {u'ğ', u'G'}, {u'Ö', u'O'}, {u'ö', u'O'},
        {u'Ü', u'U'}, {u'ü', u'U'}, {u'İ', u'I'}, {u'ı', u'I'}, {u'Ş', u'S'}, {u'ş', u'S'}, {u'-', 0},
        {u' ', 0},    {13, 0},      {27, 0},      {u'é', 0},    {u'.', 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AsciiBuyukHarf(QChar(c.in)), QChar(c.out)) << int(c.in);
}

// ------------------------------------------------------------- combos and grids

TEST_F(RecordHelpers, ComboDoldurGivesABlankFirstItemThenTheDistinctValues)
{
    QComboBox first;
    QComboBox second;
    // An item from before the call, which must be gone afterwards: filling replaces the list and
    // does not add to it.
    first.addItem(QStringLiteral("eski"));
    ComboDoldur(dm().Personel_Q, QStringLiteral("PERSONEL_DEPARTMAN"), QStringLiteral("DEPARTMAN"), QString(),
                {&first, &second}, QStringLiteral("DEPARTMAN"));
    // The first item is a single blank, not an empty string. Kasa, stored twice, appears once.
    const QStringList expected = {QStringLiteral(" "), QStringLiteral("Kasa"), QStringLiteral("Muhasebe"),
                                  QStringLiteral("Yönetim")};
    for (QComboBox* combo : {&first, &second}) {
        QStringList items;
        for (int i = 0; i < combo->count(); ++i)
            items << combo->itemText(i);
        EXPECT_EQ(items, expected);
    }
    // The query is borrowed from the data module, so it must be closed again once the combos are
    // filled.
    EXPECT_FALSE(dm().Personel_Q.active());

    ComboDoldur(dm().Personel_Q, QStringLiteral("PERSONEL_DEPARTMAN"), QStringLiteral("DEPARTMAN"),
                QStringLiteral("DEPARTMAN <> 'Kasa'"), {&first});
    // The text is still readable after the query is closed. Grouping is what removes the
    // duplicates; with no order argument there is no ORDER BY line, and the two blanks after WHERE
    // are part of the text.
    EXPECT_EQ(dm().Personel_Q.sql(),
              (QStringList{QStringLiteral("SELECT DEPARTMAN FROM PERSONEL_DEPARTMAN"),
                           QStringLiteral("WHERE  DEPARTMAN <> 'Kasa'"), QStringLiteral("GROUP BY DEPARTMAN")}));
    // The blank item, Muhasebe and Yönetim; the condition leaves out both Kasa rows.
    EXPECT_EQ(first.count(), 3);
}

TEST(GridHelpers, ColumnsByFieldNameAndTheAuditColumns)
{
    // This test has no fixture to restore the login state, and it changes the administrator flag
    // below.
    SessionState state;
    zv::data::MemTable table;
    for (const char* name : {"BLKODU", "TANIM", "KAYDEDEN", "DEGISTIREN", "DEGISTIRME_TARIHI"})
        table.addField(QLatin1String(name), zv::data::FieldType::String, 20);
    table.open();
    zv::data::DataSource source(&table);
    // Declared before its pages on purpose. addTab makes the tab widget their parent, so the pages
    // must be destroyed first; the other way round it would delete objects that live on the stack.
    QTabWidget tabs;
    QWidget general;
    QWidget audit;
    tabs.addTab(&general, QStringLiteral("Genel"));
    tabs.addTab(&audit, QStringLiteral("Denetim"));
    // The program's own grid, with the columns it makes from the data set.
    zv::TKVRXDBGrid grid;
    grid.setDataSource(&source);

    EXPECT_EQ(GridKolonNo(grid, QStringLiteral("TANIM")), 1);
    EXPECT_EQ(GridKolonNo(grid, QStringLiteral("tanim")), -1) << "case matters";
    EXPECT_EQ(GridKolonNo(grid, QStringLiteral("YOK")), -1);
    GridKolonGorunur(grid, QStringLiteral("TANIM"), false);
    EXPECT_TRUE(grid.isColumnHidden(1));
    GridKolonGorunur(grid, QStringLiteral("TANIM"), true);
    EXPECT_FALSE(grid.isColumnHidden(1));

    // For the administrator both the audit tab and the audit columns stay visible.
    session::oturum().SysdbaMi = true;
    DenetimAlanlariGizle(&audit, grid);
    EXPECT_TRUE(tabs.isTabVisible(1));
    for (int column = 0; column < 5; ++column)
        EXPECT_FALSE(grid.isColumnHidden(column)) << column;

    session::oturum().SysdbaMi = false;
    DenetimAlanlariGizle(&audit, grid);
    EXPECT_FALSE(tabs.isTabVisible(1));
    // In field order: the key and TANIM stay, and the three columns that record who saved or
    // changed a row, and when, are hidden.
    const bool hidden[] = {false, false, true, true, true};
    for (int column = 0; column < 5; ++column)
        EXPECT_EQ(grid.isColumnHidden(column), hidden[column]) << column;
    DenetimAlanlariGizle(nullptr, grid); // no tab sheet: only the grid
}

// The column number is a place in the grid, which can differ from the field's place in the data
// set once the columns are set by hand.
TEST(GridHelpers, ColumnsFollowTheGridsOwnColumnsNotTheFields)
{
    zv::data::MemTable table;
    for (const char* name : {"BLKODU", "TANIM", "TUTAR"})
        table.addField(QLatin1String(name), zv::data::FieldType::String, 20);
    table.open();
    zv::data::DataSource source(&table);
    zv::TKVRXDBGrid grid;
    grid.setDataSource(&source);
    // TUTAR is the third field but the first column, and TANIM is the second field but the third
    // column. YOK matches no field in the table and still takes up place 1.
    zv::grid::GridColumns columns(3);
    columns[0].fieldName = QStringLiteral("TUTAR");
    columns[1].fieldName = QStringLiteral("YOK");
    columns[2].fieldName = QStringLiteral("TANIM");
    grid.setColumns(columns);

    EXPECT_EQ(GridKolonNo(grid, QStringLiteral("TUTAR")), 0);
    EXPECT_EQ(GridKolonNo(grid, QStringLiteral("TANIM")), 2);
    EXPECT_EQ(GridKolonNo(grid, QStringLiteral("BLKODU")), -1) << "a field the grid does not show";
    GridKolonGorunur(grid, QStringLiteral("TANIM"), false);
    // Counting by field would have hidden column 1 here and left TANIM on view.
    EXPECT_TRUE(grid.isColumnHidden(2));
    EXPECT_FALSE(grid.isColumnHidden(0));
}

} // namespace
