// The transaction list on a seeded database: the filters, the sums below the
// grid, the count in the status bar and the opening of a row.
#include "app/forms/errorhandler.h"
#include "app/forms/lazycombo.h"
#include "app/lists/f_islemf.h"
#include "app/lists/listcommon.h"
#include "tests/app/lists/liststestsupport.h"

#include "library/filters/kvfiltreedit.h"
#include "library/filters/kvlangcombobox.h"
#include "library/grid/kvrxdbgrid.h"
#include "platform/data/datasettablemodel.h"
#include "platform/data/datasource.h"
#include "platform/data/field.h"
#include "platform/data/query.h"
#include "platform/fb/statement.h"
#include "platform/fb/transaction.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSplitter>
#include <QTest>
#include <QStatusBar>
#include <QHeaderView>

#include <functional>
#include <random>
#include <memory>

namespace zv::lists::test {
namespace {

// Holds one transaction list window per test on the database of the base fixture. A test sets the
// filter editors by name, calls Filtrele() and then reads the two queries it leaves open: Arama_Q
// with the listed rows and Toplam_Q with their sums. Several tests count on the seeded rows, whose
// keys run from 1 to 7. The members are public because the case tables reach them through an
// IslemListesiTest&, which protected access would refuse from the test classes derived from it.
class IslemListesiTest : public ListsFixture
{
public:
    IslemListesiTest()
    {
        form = std::make_unique<TF_IslemF>();
        // The unique_ptr owns the window. With delete-on-close left on, a close() would free it a
        // second time behind the pointer's back.
        form->setAttribute(Qt::WA_DeleteOnClose, false);
        form->show();
        // Called by hand after show(); a test that builds its own window and expects the stored
        // settings has to repeat both calls in this order.
        form->WMDefaultAyarYukle();
    }
    // The window goes first, while the base fixture and its database still exist.
    ~IslemListesiTest() override { form.reset(); }

    // Finds a child by object name and type. A miss is recorded as a failure but null is still
    // returned, since the fatal ASSERT macros cannot be used in a function that returns a value; a
    // caller that goes on to use the pointer would crash.
    template <class T>
    T* kontrol(const char* ad) const
    {
        T* k = form->findChild<T*>(QString::fromLatin1(ad));
        EXPECT_NE(k, nullptr) << ad;
        return k;
    }

    // The listed keys, in the list's order.
    QList<int> anahtarlar()
    {
        // The walk moves the query to its end, so a caller that wants to read a row afterwards has
        // to call first() again.
        QList<int> out;
        for (form->Arama_Q.first(); !form->Arama_Q.eof(); form->Arama_Q.next())
            out << form->Arama_Q.fieldByName(QStringLiteral("BLKODU")).asInteger();
        return out;
    }

    std::unique_ptr<TF_IslemF> form;
};

// A plain TEST: the functions under test are static and work on lines of text, so neither window
// nor database is needed.
TEST(IslemListesiSatirlari, TheSumsStatementCountsTooDropsTheOrderAndJoinsOnlyWhatAConditionNames)
{
    const QStringList temel = TF_IslemF::temelSatirlar();
    // Puts one condition and an order between them on the base lines. The order names ISLEMTUR on
    // purpose: a search for table names that also looked at the order would wrongly keep that
    // join.
    const auto toplam = [&temel](const char* kosul) {
        return TF_IslemF::toplamSatirlari(
            temel + QStringList{QString::fromUtf8(kosul), QStringLiteral("ORDER BY ISLEMTUR.ISLEM_TANIMI DESC")});
    };
    const QStringList tarih = toplam(" AND ISLEM.TARIH>='1.Mar.2024'");
    // Three lines remain: the sums, the base's third line and the condition. The join line and the
    // order are gone.
    ASSERT_EQ(tarih.size(), 3);
    EXPECT_EQ(tarih[0],
              QStringLiteral("SELECT SUM(ISLEM.TUTAR_ANA) AS FATURA_TUTARI, SUM(ISLEM.TUTAR_UCRET) AS "
                             "ISLEM_UCRETI, SUM(ISLEM.TUTAR_KOMISYON) AS KOMISYON, "
                             "SUM(ISLEM.TUTAR_TOPLAM) AS GENEL_TOPLAM, COUNT(ISLEM.BLKODU) AS "
                             "KAYIT_SAYISI FROM ISLEM"));
    EXPECT_EQ(tarih.mid(1), (QStringList{temel[2], QStringLiteral(" AND ISLEM.TARIH>='1.Mar.2024'")}));
    // A condition on a joined table keeps that join alone; the order names none
    // that matters to the sums.
    struct Durum
    {
        const char* kosul;
        const char* katilim;
    };
    // The second condition names TH before OH, yet the joins are expected as OH, then TH: their
    // sequence does not follow the condition.
    const Durum durumlar[] = {
        {" AND UPPER(ISLEMTUR.ISLEM_TANIMI COLLATE PXW_TURK) = 'FATURA'",
         "LEFT JOIN ISLEMTUR ON (ISLEMTUR.BLKODU=ISLEM.BLITKODU)"},
        {" AND TH.TANIM='KASA' AND OH.TANIM='KASA'",
         "LEFT JOIN HESAP OH ON (OH.BLKODU=ISLEM.ODEME_HESABI_BLKODU) LEFT JOIN HESAP TH ON "
         "(TH.BLKODU=ISLEM.TAHSILAT_HESABI_BLKODU)"},
    };
    // value(1) gives an empty text when the line is absent, so a lost join shows as a mismatch and
    // not as an index out of range.
    for (const Durum& d : durumlar)
        EXPECT_EQ(toplam(d.kosul).value(1), QString::fromUtf8(d.katilim)) << d.kosul;
}

// For every filter the sums below the grid are the sums of the listed rows and
// the status bar counts them.
TEST_F(IslemListesiTest, SumsAndCountFollowTheListedRowsForEveryFilter)
{
    struct Durum
    {
        const char* ad;
        std::function<void(IslemListesiTest&)> ayarla;
        // Keys in ascending order, because the listed rows are sorted before the comparison.
        QList<int> beklenen;
    };
    const Durum durumlar[] = {
        {"no filter", [](IslemListesiTest&) {}, {1, 2, 3, 4, 5, 6, 7}},
        {"March, both ends",
         [](IslemListesiTest& t) {
             // Both ends are set, so the range is closed on each side; keys 4 and 7 are the ones
             // that drop out.
             t.kontrol<TKvFiltreDateEdit>("DateTARIH1")->setFilterDate(QDate(2024, 3, 1));
             t.kontrol<TKvFiltreDateEdit>("DateTARIH2")->setFilterDate(QDate(2024, 3, 31));
         },
         {1, 2, 3, 5, 6}},
        {"collected through KASA",
         [](IslemListesiTest& t) {
             auto* c = t.kontrol<TKvFiltreLangCombo>("ComboTAHSILATHESABI");
             // Looked up by text, so the case does not depend on the position the account has in
             // the box.
             c->setCurrentIndex(c->findText(QStringLiteral("KASA")));
         },
         {1, 4, 5}},
        {"paid: yes",
         [](IslemListesiTest& t) { t.kontrol<TKvFiltreRadioGroup>("RadioODENDI")->setItemIndex(0); },
         {1, 3, 4, 5}},
        {"printed: no, type FATURA",
         [](IslemListesiTest& t) {
             // In these radio groups item 0 is yes and item 1 is no; Temizle() puts RadioODENDI
             // back on item 2, which filters nothing.
             t.kontrol<TKvFiltreRadioGroup>("RadioYAZDIRILDI")->setItemIndex(1);
             t.kontrol<TKvFiltreComboBox>("ComboISLEMTURU")->setCurrentText(QStringLiteral("FATURA"));
         },
         {2, 4, 6, 7}},
        // The type is filtered by the keys of the types whose name matches the
        // typed text: in any case, none for a type without transactions or an
        // unknown name.
        {"type typed in lower case",
         [](IslemListesiTest& t) {
             t.kontrol<TKvFiltreComboBox>("ComboISLEMTURU")->setCurrentText(QStringLiteral("bağış"));
         },
         {3}},
        {"type without transactions",
         [](IslemListesiTest& t) {
             t.kontrol<TKvFiltreComboBox>("ComboISLEMTURU")->setCurrentText(QStringLiteral("TELEFON"));
         },
         {}},
        {"unknown type",
         [](IslemListesiTest& t) {
             t.kontrol<TKvFiltreComboBox>("ComboISLEMTURU")->setCurrentText(QStringLiteral("YOK"));
         },
         {}},
        {"name, as typed in lower case",
         [](IslemListesiTest& t) {
             t.kontrol<TKvFiltreComboBox>("ComboADISOYADI")->setCurrentText(QStringLiteral("ali veli"));
         },
         {1, 3, 7}},
        {"receipt range and a quote in the invoice",
         [](IslemListesiTest& t) {
             t.kontrol<TKvFiltreEdit>("EditMAKBUZNO1")->setText(QStringLiteral("M002"));
             t.kontrol<TKvFiltreEdit>("EditMAKBUZNO2")->setText(QStringLiteral("M005"));
             // A quote pasted unescaped into the statement would end the text literal early and
             // make Filtrele() fail. Here it has to be an ordinary character that matches no row.
             t.kontrol<TKvFiltreEdit>("EditFATURANO")->setText(QStringLiteral("F'"));
         },
         {}},
        {"collection kind POS",
         [](IslemListesiTest& t) { t.kontrol<TKvFiltreLangCombo>("ComboTAHSILATTIPI")->setCurrentIndex(3); },
         {2, 3}},
        // A text that holds an ordering word is a condition like any other.
        {"invoice containing \"DESC\"",
         [](IslemListesiTest& t) { t.kontrol<TKvFiltreEdit>("EditFATURANO")->setText(QStringLiteral("DESC")); },
         {}},
        {"the type and a descending sort",
         [](IslemListesiTest& t) {
             // Joins a condition and a chosen order in one case: the order must reach the list and
             // stay out of the sums.
             t.kontrol<TKvFiltreComboBox>("ComboISLEMTURU")->setCurrentText(QStringLiteral("BAĞIŞ"));
             auto* sira = t.kontrol<TKvLangComboBox>("ComboSIRA1");
             sira->setCurrentIndex(sira->indexOfCode(QStringLiteral("ISLEM.TARIH")));
             t.kontrol<QCheckBox>("CheckDESC1")->setChecked(true);
         },
         {3}},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ad);
        // All cases share one window, so the editors are cleared first; otherwise the filters of
        // earlier cases would add up.
        form->Temizle();
        d.ayarla(*this);
        form->Filtrele();
        QList<int> satirlar = anahtarlar();
        // Which rows are listed matters here, not their order, which the last case even changes.
        std::sort(satirlar.begin(), satirlar.end());
        EXPECT_EQ(satirlar, d.beklenen);
        // Adds the listed rows up on the client. For an empty list the totals stay 0 while SUM
        // over no rows is NULL, so the comparisons below also need sayiDegeri to give 0 for NULL.
        double ana = 0, ucret = 0, komisyon = 0, toplam = 0;
        for (form->Arama_Q.first(); !form->Arama_Q.eof(); form->Arama_Q.next()) {
            ana += sayiDegeri(form->Arama_Q, QStringLiteral("TUTAR_ANA"));
            ucret += sayiDegeri(form->Arama_Q, QStringLiteral("TUTAR_UCRET"));
            komisyon += sayiDegeri(form->Arama_Q, QStringLiteral("TUTAR_KOMISYON"));
            toplam += sayiDegeri(form->Arama_Q, QStringLiteral("TUTAR_TOPLAM"));
        }
        // The sums carry other names than the columns they add: FATURA_TUTARI is the sum of
        // TUTAR_ANA, ISLEM_UCRETI that of TUTAR_UCRET.
        EXPECT_DOUBLE_EQ(sayiDegeri(form->Toplam_Q, QStringLiteral("FATURA_TUTARI")), ana);
        EXPECT_DOUBLE_EQ(sayiDegeri(form->Toplam_Q, QStringLiteral("ISLEM_UCRETI")), ucret);
        EXPECT_DOUBLE_EQ(sayiDegeri(form->Toplam_Q, QStringLiteral("KOMISYON")), komisyon);
        EXPECT_DOUBLE_EQ(sayiDegeri(form->Toplam_Q, QStringLiteral("GENEL_TOPLAM")), toplam);
        EXPECT_EQ(kayitSayisiMetni(*form->StatusBar1()), QString::number(satirlar.size()));
        EXPECT_EQ(kontrol<QLabel>("LabelTOPLAMGENEL")->text(),
                  form->Toplam_Q.fieldByName(QStringLiteral("GENEL_TOPLAM")).displayText());
        // The same sums as the list's statement with all its joins gives them.
        QStringList eski = form->Arama_Q.sql();
        eski[0] = QStringLiteral("SELECT SUM(ISLEM.TUTAR_ANA), SUM(ISLEM.TUTAR_UCRET), SUM(ISLEM.TUTAR_KOMISYON), "
                                 "SUM(ISLEM.TUTAR_TOPLAM), COUNT(*) FROM ISLEM");
        // The order names single columns, which a statement of bare aggregates may not sort by. It
        // is found by how its line begins, so it has to stand on a line of its own.
        eski.removeIf([](const QString& satir) { return satir.startsWith(QLatin1String("ORDER BY")); });
        fb::Transaction tr(db.dm().Ana_DB.attachment());
        fb::Statement eskiToplam(tr, eski.join(QStringLiteral("\r\n")), fb::ParamStyle::Positional);
        eskiToplam.execute();
        ASSERT_TRUE(eskiToplam.fetch());
        // In the order of the select list above, since the loop uses the index as the column
        // number; column 4 is the count.
        const char* const alanlar[] = {"FATURA_TUTARI", "ISLEM_UCRETI", "KOMISYON", "GENEL_TOPLAM"};
        for (int i = 0; i < 4; ++i) {
            const QVariant yeni = form->Toplam_Q.fieldByName(QString::fromLatin1(alanlar[i])).value();
            EXPECT_EQ(yeni.isNull(), eskiToplam.value(i).isNull()) << alanlar[i];
            // Exact equality is fair here: both values were added by the database, not in floating
            // point by the test.
            EXPECT_EQ(yeni.toDouble(), eskiToplam.value(i).toDouble()) << alanlar[i];
        }
        EXPECT_EQ(eskiToplam.value(4).toInt(), satirlar.size());
        eskiToplam.close();
        tr.commit();
    }
}

// The "Adı Soyadı" drop-down lists every distinct name of the transactions in
// name order, as a GROUP BY over them would, after saves, renames and deletions
// in any order: random ones, the same every run.
TEST_F(IslemListesiTest, TheNameListFollowsTheTransactionsWithoutReadingThemAll)
{
    // The yardstick: the same table and column asked for directly. A difference from adListesi()
    // means a name that is missing, extra or out of place.
    const forms::ListeSorgusu eski = {QStringLiteral("ISLEM"),      QStringLiteral("ADI_SOYADI"), {}, {},
                                      QStringLiteral("ADI_SOYADI"), QStringLiteral("ADI_SOYADI")};
    // Each reading runs in a transaction of its own, so no snapshot from an earlier round can be
    // read again.
    const auto adlar = [this](const forms::ListeSorgusu& sorgu) {
        fb::Transaction tr(db.dm().Ana_DB.attachment());
        QStringList out;
        forms::ListeDoldur(tr, sorgu, &out);
        tr.commit();
        return out;
    };
    // The pool is small so that names often repeat and the last row of a name is often deleted. It
    // holds pairs that differ in case alone, dotted and dotless i, a quote, and both an empty text
    // and a null one.
    const QStringList havuz = {
        QStringLiteral("ALİ VELİ"), QStringLiteral("ali veli"), QStringLiteral("Çağla"), QStringLiteral("IŞIK"),
        QStringLiteral("ışık"),     QStringLiteral("O'NEIL"),   QStringLiteral(""),      QString()};
    // The C++ standard fixes the numbers this generator gives for a seed, and the plain remainders
    // below keep the sequence the same with every library; the standard distributions would not
    // promise that.
    std::mt19937 rastgele(33);
    // Gives the name as an SQL literal: O'NEIL becomes 'O''NEIL', the null string becomes NULL and
    // the empty one stays ''. The text is copied first because replace() changes it in place.
    const auto ad = [&] {
        const QString a = havuz.at(int(rastgele() % havuz.size()));
        return a.isNull() ? QStringLiteral("NULL")
                          : QStringLiteral("'%1'").arg(QString(a).replace(QLatin1Char('\''), QStringLiteral("''")));
    };
    // The highest key used so far, starting with the seeded seven. Inserts count it up, so a
    // deleted key is never given out again.
    int sonKod = 7;
    for (int tur = 0; tur < 6; ++tur) {
        SCOPED_TRACE(tur);
        for (int adim = 0; adim < 12; ++adim) {
            // Any key from 1 to sonKod, perhaps one already deleted; the update or delete then
            // touches no row, which does no harm.
            const int kod = 1 + int(rastgele() % sonKod);
            switch (rastgele() % 3) {
            case 0:
                db.execute(QStringLiteral("INSERT INTO ISLEM (BLKODU, BLITKODU, ADI_SOYADI) VALUES (%1, 1, %2)")
                               .arg(++sonKod)
                               .arg(ad()));
                break;
            case 1:
                db.execute(QStringLiteral("UPDATE ISLEM SET ADI_SOYADI = %1 WHERE BLKODU = %2").arg(ad()).arg(kod));
                break;
            default:
                db.execute(QStringLiteral("DELETE FROM ISLEM WHERE BLKODU = %1").arg(kod));
                break;
            }
        }
        // Compared after each dozen changes, so a failure points to the round that caused it.
        EXPECT_EQ(adlar(TF_IslemF::adListesi()), adlar(eski));
    }
    // The window's drop-down, once used: an empty item, then those names.
    form = std::make_unique<TF_IslemF>();
    form->setAttribute(Qt::WA_DeleteOnClose, false);
    form->show();
    auto* kutu = kontrol<TKvFiltreComboBox>("ComboADISOYADI");
    EXPECT_EQ(kutu->count(), 0) << "the names are read when the drop-down is first used";
    // Shift counts as a first use but types nothing, so the box fills without its text changing.
    QTest::keyClick(kutu, Qt::Key_Shift);
    QStringList ogeler;
    for (int i = 0; i < kutu->count(); ++i)
        ogeler << kutu->itemText(i);
    EXPECT_EQ(ogeler, QStringList{QStringLiteral(" ")} + adlar(eski));
}

// The drop-down filled at its first use takes typed keys and moves through its
// names exactly as one filled when the window opened: the same text,
// selection, cursor and item after every key. (Enter filters the list.)
TEST_F(IslemListesiTest, TheNameDropDownFilledAtFirstUseCompletesAsAFilledOne)
{
    // Leaves one blank in the box, the state the comparison box is given below.
    form->Temizle();
    auto* kutu = kontrol<TKvFiltreComboBox>("ComboADISOYADI");
    ASSERT_TRUE(forms::DoldurmaBekliyor(*kutu));
    // The same box filled at once, in the state the window leaves its box in.
    TKvFiltreComboBox dolu;
    dolu.addItem(QStringLiteral(" "));
    // These have to be the distinct seeded names in list order: the Down step moves through them
    // and the counts are compared at the end.
    dolu.addItems({QStringLiteral("ALİ VELİ"), QStringLiteral("AYŞE KAYA"), QStringLiteral("MEHMET"),
                   QStringLiteral("O'NEIL"), QStringLiteral("ZEYNEP")});
    dolu.setCurrentIndex(0);
    dolu.setEditText(QStringLiteral(" "));
    dolu.show();
    // Everything a user could notice after a key, in one list, so that a failed comparison prints
    // all four values side by side. The item index comes last so that mid(0, 3) can leave it out.
    const auto durum = [](QComboBox& k) {
        return QStringList{k.currentText(), k.lineEdit()->selectedText(),
                           QString::number(k.lineEdit()->cursorPosition()), QString::number(k.currentIndex())};
    };
    // Before its first use the box has no item to be current.
    ASSERT_EQ(durum(*kutu).mid(0, 3), durum(dolu).mid(0, 3));
    // Keys as the keyboard delivers them, Turkish letters too.
    const auto yaz = [](QComboBox& k, const QString& metin) {
        for (const QChar harf : metin) {
            // The key code is 0 and the letter travels in the event's text, which the line edit
            // inserts. That way ş, which Latin-1 lacks, can be sent like any other letter.
            QKeyEvent bas(QEvent::KeyPress, 0, Qt::NoModifier, QString(harf));
            QApplication::sendEvent(&k, &bas);
            QKeyEvent birak(QEvent::KeyRelease, 0, Qt::NoModifier, QString(harf));
            QApplication::sendEvent(&k, &birak);
        }
    };
    struct Adim
    {
        const char* ad;
        std::function<void(QComboBox&)> yap;
    };
    // The steps build on each other and are not reset in between. The first one selects the blank,
    // so the typing replaces it, and is also the use that fills the waiting box.
    const Adim adimlar[] = {
        {"select all", [](QComboBox& k) { QTest::keyClick(&k, Qt::Key_A, Qt::ControlModifier); }},
        {"type \"ay\"", [&yaz](QComboBox& k) { yaz(k, QStringLiteral("ay")); }},
        {"type \"ş\"", [&yaz](QComboBox& k) { yaz(k, QStringLiteral("ş")); }},
        {"backspace", [](QComboBox& k) { QTest::keyClick(&k, Qt::Key_Backspace); }},
        {"down", [](QComboBox& k) { QTest::keyClick(&k, Qt::Key_Down); }},
    };
    for (const Adim& adim : adimlar) {
        SCOPED_TRACE(adim.ad);
        adim.yap(*kutu);
        adim.yap(dolu);
        EXPECT_EQ(durum(*kutu), durum(dolu));
    }
    EXPECT_FALSE(forms::DoldurmaBekliyor(*kutu));
    EXPECT_EQ(kutu->count(), dolu.count());
}

// Ctrl+End in the grid fetches every row and stands on the last; every cell of
// every row holds what the list's statement gives for it, NULLs, empty and
// Turkish texts, dates and times included.
TEST_F(IslemListesiTest, CtrlEndReachesTheLastRowWithEveryValueAsTheStatementGivesIt)
{
    // Adds keys 100 to 1099, which makes 1007 rows with the seeded seven. The remainders scatter
    // NULLs and empty texts over the columns. Key 105, for example, divides by 3, 5 and 7: no
    // type, no time and an empty name, with the date 2020-04-15, the amount 131.25 and the total
    // -105.
    db.execute(QStringLiteral(
        "EXECUTE BLOCK AS DECLARE I INTEGER = 100; BEGIN WHILE (I < 1100) DO BEGIN "
        "INSERT INTO ISLEM (BLKODU, BLITKODU, TARIH, SAAT, MAKBUZ_NO, ADI_SOYADI, TUTAR_ANA, TUTAR_TOPLAM, ODENDI, "
        "ODEME_TIPI, ACIKLAMA) VALUES (:I, IIF(MOD(:I, 3) = 0, NULL, 1), DATEADD(:I DAY TO DATE '2020-01-01'), "
        "IIF(MOD(:I, 5) = 0, NULL, DATEADD(:I SECOND TO TIME '08:00')), 'M' || :I, IIF(MOD(:I, 7) = 0, '', "
        "'ÇAĞRI IŞIK ' || :I), :I * 1.25, -:I, MOD(:I, 2), MOD(:I, 5), IIF(MOD(:I, 4) = 0, NULL, 'açıklama')); "
        "I = I + 1; END END"));
    form->Filtrele();
    TKVRXDBGrid* grid = form->ASRXDBGrid1();
    ASSERT_LT(grid->model()->rowCount(), 1007) << "the grid holds only the first rows before Ctrl+End";
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_End, Qt::ControlModifier);
    ASSERT_EQ(grid->model()->rowCount(), 1007);
    // Model rows count from 0 and recNo() from 1, so 1006 and 1007 are the same row.
    EXPECT_EQ(grid->currentIndex().row(), 1006);
    EXPECT_EQ(form->Arama_Q.recNo(), 1007);

    fb::Transaction tr(db.dm().Ana_DB.attachment());
    // Runs the list's own statement a second time as the reference. Rows are matched by position,
    // so both runs have to deliver them in the same order.
    fb::Statement liste(tr, form->Arama_Q.sql().join(QStringLiteral("\r\n")), fb::ParamStyle::Positional);
    liste.execute();
    int satir = 0;
    int sonKod = 0;
    for (; liste.fetch(); ++satir) {
        // Stops before valueAt() is asked for a row beyond those fetched.
        ASSERT_LT(satir, 1007);
        for (int c = 0; c < liste.columnCount(); ++c) {
            const data::Field* alan = form->Arama_Q.findField(liste.columns()[std::size_t(c)].name);
            // A column for which the data set has no field has nothing to be compared with.
            if (!alan)
                continue;
            const QVariant beklenen = liste.value(c);
            // Remembers the key of the row read last, for the check after the loop.
            if (alan->name() == QLatin1String("BLKODU"))
                sonKod = beklenen.toInt();
            const QVariant deger = form->Arama_Q.valueAt(satir, alan->index());
            SCOPED_TRACE(QStringLiteral("row %1, %2").arg(satir).arg(alan->name()).toStdString());
            // Checked before the values, because converting an invalid variant gives 0 or an empty
            // text, and a NULL would then pass for a real 0 or ''.
            ASSERT_EQ(deger.isValid(), beklenen.isValid());
            if (!beklenen.isValid())
                continue;
            // Dates, times and texts are compared as what they are; the remaining types, the
            // numbers among them, go through double.
            switch (alan->dataType()) {
            case data::FieldType::Date:
                EXPECT_EQ(deger.toDate(), beklenen.toDate());
                break;
            case data::FieldType::Time:
                EXPECT_EQ(deger.toTime(), beklenen.toTime());
                break;
            case data::FieldType::String:
                EXPECT_EQ(deger.toString(), beklenen.toString());
                break;
            default:
                EXPECT_EQ(deger.toDouble(), beklenen.toDouble());
                break;
            }
        }
    }
    EXPECT_EQ(satir, 1007);
    // The row the data set stands on is the last, read through its fields.
    EXPECT_EQ(form->Arama_Q.fieldByName(QStringLiteral("BLKODU")).asInteger(), sonKod);
    liste.close();
    tr.commit();
    // What the grid shows for the last row: its own texts, the calculated ones too.
    const auto* model = qobject_cast<const data::DataSetTableModel*>(grid->model());
    ASSERT_NE(model, nullptr);
    // Reads a cell of the last row by field name, so the check does not depend on the column
    // order.
    const auto hucre = [&](const char* alan) {
        const int kolon = model->columnOf(QString::fromLatin1(alan));
        return model->data(model->index(1006, kolon)).toString();
    };
    EXPECT_EQ(hucre("ODENDI_CBOOL"), form->Arama_Q.fieldByName(QStringLiteral("ODENDI_CBOOL")).displayText());
    EXPECT_EQ(hucre("ADI_SOYADI"), form->Arama_Q.fieldByName(QStringLiteral("ADI_SOYADI")).displayText());
}

// The part of a plan that reads ISLEM itself: "ISLEM INDEX (...)", "ISLEM
// ORDER ..." or "ISLEM NATURAL".
QString islemPlani(const QString& plan)
{
    // ISLEM must be followed by a blank, so ISLEMTUR does not match. An index list is taken whole,
    // up to its closing bracket: from "PLAN SORT (ISLEM INDEX (A, B))" the result is "ISLEM INDEX
    // (A, B)".
    static const QRegularExpression kIslem(QStringLiteral("\\bISLEM (INDEX \\([^)]*\\)|ORDER [A-Z0-9_$]+( INDEX "
                                                          "\\([^)]*\\))?|NATURAL)"));
    // Empty when the plan does not read ISLEM in one of the three ways; the caller counts that as
    // a failure.
    return kIslem.match(plan).captured(0);
}

// A narrow filter reads ISLEM through the index that narrows it alone: the
// condition every transaction meets is served by no index, and the type is
// compared by its key, so that the sums need no join.
TEST_F(IslemListesiTest, NarrowFiltersReadIslemThroughTheirOwnIndexAlone)
{
    fb::Transaction tr(db.dm().Ana_DB.attachment());
    QString birincil;
    {
        // The name of the key's index is asked of the system tables, as Firebird may have
        // generated it. TRIM removes the padding of the fixed-length name.
        fb::Statement anahtar(tr,
                              QStringLiteral("SELECT TRIM(RDB$INDEX_NAME) FROM RDB$RELATION_CONSTRAINTS WHERE "
                                             "RDB$RELATION_NAME = 'ISLEM' AND RDB$CONSTRAINT_TYPE = 'PRIMARY KEY'"));
        anahtar.execute();
        ASSERT_TRUE(anahtar.fetch());
        birincil = anahtar.value(0).toString();
        anahtar.close();
    }
    // An empty name would be contained in any plan and make the check below meaningless.
    ASSERT_FALSE(birincil.isEmpty());
    struct Durum
    {
        const char* ad;
        std::function<void(IslemListesiTest&)> ayarla;
    };
    const Durum durumlar[] = {
        {"name",
         [](IslemListesiTest& t) {
             t.kontrol<TKvFiltreComboBox>("ComboADISOYADI")->setCurrentText(QStringLiteral("ALİ VELİ"));
         }},
        {"receipt range",
         [](IslemListesiTest& t) {
             t.kontrol<TKvFiltreEdit>("EditMAKBUZNO1")->setText(QStringLiteral("M002"));
             t.kontrol<TKvFiltreEdit>("EditMAKBUZNO2")->setText(QStringLiteral("M005"));
         }},
        {"type and month",
         [](IslemListesiTest& t) {
             t.kontrol<TKvFiltreComboBox>("ComboISLEMTURU")->setCurrentText(QStringLiteral("FATURA"));
             t.kontrol<TKvFiltreDateEdit>("DateTARIH1")->setFilterDate(QDate(2024, 3, 1));
             t.kontrol<TKvFiltreDateEdit>("DateTARIH2")->setFilterDate(QDate(2024, 3, 31));
         }},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ad);
        form->Temizle();
        d.ayarla(*this);
        form->Filtrele();
        for (const data::Query* sorgu : {&form->Arama_Q, &form->Toplam_Q}) {
            // The statement is never executed; its plan is all that is needed.
            fb::Statement ifade(tr, sorgu->sql().join(QStringLiteral("\r\n")), fb::ParamStyle::Positional);
            const QString plan = islemPlani(ifade.plan());
            SCOPED_TRACE(ifade.plan().toStdString());
            // NATURAL is Firebird's word for reading the table from end to end.
            EXPECT_FALSE(plan.isEmpty() || plan.contains(QLatin1String("NATURAL"))) << "read through an index";
            EXPECT_FALSE(plan.contains(birincil)) << "the key's index walked whole";
        }
        // The three filters compare columns of ISLEM itself, so no joined table is needed to add
        // up the amounts.
        EXPECT_FALSE(form->Toplam_Q.sql().join(QLatin1Char(' ')).contains(QLatin1String("JOIN")));
    }
    tr.commit();
}

// The list fetches the rows its screen shows (and one more), not a whole
// batch; scrolling down brings the next rows and Ctrl+End the last.
TEST_F(IslemListesiTest, TheListFetchesWhatTheScreenShowsAndTheRestAsTheGridScrolls)
{
    // 300 rows, keys 100 to 399, which makes 307 with the seeded ones: far more than a window 600
    // high can show.
    db.execute(QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 100; BEGIN WHILE (I < 400) DO BEGIN "
                              "INSERT INTO ISLEM (BLKODU, BLITKODU, TARIH, MAKBUZ_NO) VALUES (:I, 1, DATE "
                              "'2024-01-01', 'M' || :I); I = I + 1; END END"));
    form->resize(form->width(), 600);
    form->Filtrele();
    TKVRXDBGrid* grid = form->ASRXDBGrid1();
    const int satirYuksekligi = grid->verticalHeader()->defaultSectionSize();
    // Rounds up, so that a row cut off at the bottom counts as shown: a viewport of 405 with rows
    // of 20 gives (405 + 19) / 20 = 21.
    const int gorunen = (grid->viewport()->height() + satirYuksekligi - 1) / satirYuksekligi;
    ASSERT_GT(gorunen, 1);
    // Checked for equality: a larger number would mean rows were fetched that nobody sees yet.
    EXPECT_EQ(form->Arama_Q.recordCount(), gorunen + 1);
    EXPECT_EQ(grid->model()->rowCount(), gorunen + 1);
    grid->setFocus();
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(grid, Qt::Key_PageDown);
    EXPECT_GT(grid->model()->rowCount(), gorunen + 1) << "scrolling down fetches the next rows";
    QTest::keyClick(grid, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(grid->model()->rowCount(), 307);
    EXPECT_EQ(grid->currentIndex().row(), 306);
}

// The idle hard commit never closes a cursor under a grid that still fetches:
// the list window's own, or a grid over a query on the data module's
// transaction that no window registered. Ctrl+End then reaches the last row.
TEST_F(IslemListesiTest, TheIdleCommitLeavesAGridThatStillFetchesItsCursor)
{
    db.execute(QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 100; BEGIN WHILE (I < 400) DO BEGIN "
                              "INSERT INTO ISLEM (BLKODU, BLITKODU, TARIH, MAKBUZ_NO) VALUES (:I, 1, DATE "
                              "'2024-01-01', 'M' || :I); I = I + 1; END END"));
    // Declared in the order query, source, grid, so that they are destroyed the other way round
    // and the grid never outlives what it reads from.
    data::Query kendi(db.dm().Ana_Tr);
    data::DataSource kendiKaynak(&kendi);
    TKVRXDBGrid kendiGrid;
    kendiGrid.setDataSource(&kendiKaynak);
    kendiGrid.setKeyVK_END(true);
    kendiGrid.resize(400, 300);
    kendiGrid.show();
    struct Durum
    {
        const char* ad;
        TKVRXDBGrid* grid;
        std::function<void()> ac;
    };
    const Durum durumlar[] = {
        {"the list window", form->ASRXDBGrid1(), [this] { form->Filtrele(); }},
        {"a query no window registered", &kendiGrid,
         [&] {
             // The window's two queries are closed so that this grid's cursor is the one thing
             // left that can hold the transaction open.
             form->Arama_Q.close();
             form->Toplam_Q.close();
             kendi.close();
             kendi.setSql(QStringLiteral("SELECT BLKODU FROM ISLEM ORDER BY BLKODU"));
             kendi.open();
             kendiGrid.fetchVisibleRows();
         }},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ad);
        d.ac();
        ASSERT_LT(d.grid->model()->rowCount(), 307) << "rows are left to fetch";
        // The idle step is called directly, so the test does not have to wait for the program to
        // be idle.
        db.dm().BoslukAdimi();
        EXPECT_TRUE(db.dm().Ana_Tr.active());
        // Catches a message box that a closed cursor would bring up, which would otherwise stop
        // the test. Made anew for each case, so it starts without texts.
        MessageBoxRecorder kutular;
        d.grid->setFocus();
        QTest::keyClick(d.grid, Qt::Key_End, Qt::ControlModifier);
        EXPECT_EQ(d.grid->model()->rowCount(), 307);
        EXPECT_EQ(d.grid->currentIndex().row(), 306);
        EXPECT_TRUE(kutular.texts().isEmpty()) << kutular.texts().join(QLatin1Char('\n')).toStdString();
    }
    // The second case already closed the window's two queries, so this closes the last open one.
    kendi.close();
    // With nothing left to fetch the idle step ends the transaction again.
    EXPECT_GE(db.dm().BoslukAdimi(), 1);
    EXPECT_FALSE(db.dm().Ana_Tr.active());
}

TEST_F(IslemListesiTest, TheChosenSortOrdersTheListAndTheSumsIgnoreIt)
{
    auto* sira = kontrol<TKvLangComboBox>("ComboSIRA1");
    const int tarih = sira->indexOfCode(QStringLiteral("ISLEM.TARIH"));
    // A code the box lacks would give a negative index and leave the list unsorted.
    ASSERT_GE(tarih, 0);
    sira->setCurrentIndex(tarih);
    kontrol<QCheckBox>("CheckDESC1")->setChecked(true);
    form->Filtrele();
    EXPECT_EQ(anahtarlar(), (QList<int>{4, 3, 6, 2, 5, 1, 7}));
    EXPECT_FALSE(form->Toplam_Q.sql().join(QLatin1Char(' ')).contains(QLatin1String("ORDER BY")));
    // No filter is set, so this is the total of all seven rows, the negative one included: 651.
    EXPECT_DOUBLE_EQ(sayiDegeri(form->Toplam_Q, QStringLiteral("GENEL_TOPLAM")), 102 + 204 + 50 + 304 - 40 + 10 + 21);
}

TEST_F(IslemListesiTest, CalculatedColumnsNameTheKindsAndFlags)
{
    // The same key at both ends narrows the list to one row, whose texts are known.
    kontrol<TKvFiltreEdit>("EditBLKODU1")->setText(QStringLiteral("1"));
    kontrol<TKvFiltreEdit>("EditBLKODU2")->setText(QStringLiteral("1"));
    form->Filtrele();
    ASSERT_EQ(anahtarlar(), QList<int>{1});
    // anahtarlar() left the query at its end, so it is put back on the row.
    form->Arama_Q.first();
    const auto metin = [this](const char* alan) {
        return form->Arama_Q.fieldByName(QString::fromLatin1(alan)).asString();
    };
    EXPECT_EQ(metin("TAHSILAT_TIPI_CSTR"), QStringLiteral("Nakit"));
    EXPECT_EQ(metin("ODEME_TIPI_CSTR"), QStringLiteral("Banka Hesabı"));
    EXPECT_EQ(metin("YAZDIRILDI_CBOOL"), QStringLiteral("Evet"));
    EXPECT_EQ(metin("BEDELSIZ_CBOOL"), QStringLiteral("Hayır"));
    EXPECT_EQ(metin("ISLEMTURU"), QStringLiteral("FATURA"));
    EXPECT_EQ(metin("TAHSILATHESABI"), QStringLiteral("KASA"));
    EXPECT_EQ(metin("ODEMEHESABI"), QStringLiteral("BANKA A"));
}

// A value the field cannot hold (pasted text in the number box "Bilg.Kodu", a
// receipt number longer than any) is refused with the field message before
// the list is asked for; the list keeps its rows.
TEST_F(IslemListesiTest, FilterValuesTheFieldCannotHoldAreRefusedInTurkish)
{
    // The full list, which must still be there after each refusal.
    form->Filtrele();
    const QList<int> hepsi = anahtarlar();
    ASSERT_FALSE(hepsi.isEmpty());
    // Not a number, a number with something behind it, twenty digits that overflow even 64 bits,
    // and texts far too long, once in ASCII and once in a letter that takes two bytes in UTF-8.
    const struct
    {
        const char* kutu;
        QString metin;
    } durumlar[] = {
        {"EditBLKODU1", QStringLiteral("abc")},
        {"EditBLKODU2", QStringLiteral("1;x2")},
        {"EditBLKODU1", QStringLiteral("99999999999999999999")},
        {"EditMAKBUZNO1", QString(10000, QLatin1Char('M'))},
        {"EditMAKBUZNO2", QString(10000, QChar(0x015F))},
    };
    for (const auto& durum : durumlar) {
        SCOPED_TRACE(std::string(durum.kutu) + " " + durum.metin.left(20).toStdString());
        auto* kutu = kontrol<TKvFiltreEdit>(durum.kutu);
        kutu->setText(durum.metin);
        // Keeps whatever was thrown, of any type, so that it can be classified and checked outside
        // the handler.
        std::exception_ptr hata;
        try {
            form->Filtrele();
        } catch (...) {
            hata = std::current_exception();
        }
        ASSERT_TRUE(hata);
        EXPECT_EQ(zv::forms::hataTuruBul(zv::forms::hataBilgisi(hata), false), zv::forms::HataTuru::GecersizDeger);
        // The refusal has to come before the list's query is closed or changed; otherwise rows
        // would be missing here.
        EXPECT_EQ(anahtarlar(), hepsi);
        // The bad value would otherwise make the next case fail for the wrong reason.
        kutu->clear();
    }
}

TEST_F(IslemListesiTest, OpeningWithoutRowsSaysSo)
{
    MessageBoxRecorder kutular;
    // Asked once before the test has filtered at all and once on an empty result; both must bring
    // up a message instead of opening a card.
    form->KartiniAcExecute();
    kontrol<TKvFiltreEdit>("EditTESISATNO")->setText(QStringLiteral("YOK"));
    form->Filtrele();
    form->KartiniAcExecute();
    ASSERT_EQ(kutular.boxes.size(), 2);
    EXPECT_EQ(kutular.boxes[1].text, QStringLiteral("Listelenmiş kayıt bulunamadı..."));
}

TEST_F(IslemListesiTest, ClearingEmptiesTheEditorsAndKeepsTheList)
{
    kontrol<TKvFiltreEdit>("EditTESISATNO")->setText(QStringLiteral("T1"));
    kontrol<TKvFiltreRadioGroup>("RadioODENDI")->setItemIndex(0);
    form->Filtrele();
    const QList<int> liste = anahtarlar();
    form->Temizle();
    EXPECT_TRUE(kontrol<TKvFiltreEdit>("EditTESISATNO")->text().isEmpty());
    EXPECT_EQ(kontrol<TKvFiltreRadioGroup>("RadioODENDI")->ItemIndex(), 2);
    // Temizle() touches the editors alone; the list changes with the next Filtrele().
    EXPECT_EQ(anahtarlar(), liste);
}

// A cleared name box holds one blank; a name typed into it, wherever the caret
// stood in that blank, is searched for as typed, and the drop-down still fills
// at the first key.
TEST_F(IslemListesiTest, ANameTypedIntoTheClearedBoxFindsItsRows)
{
    auto* kutu = kontrol<TKvFiltreComboBox>("ComboADISOYADI");
    // The caret before and after the blank. If the blank stayed, the text would become "ali veli "
    // or " ali veli" and match no name; the blank inside the name has to survive.
    for (const int imlec : {0, 1}) {
        SCOPED_TRACE(imlec);
        form->Temizle();
        ASSERT_EQ(kutu->currentText(), QStringLiteral(" "));
        kutu->setFocus();
        kutu->lineEdit()->setCursorPosition(imlec);
        QTest::keyClicks(kutu, QStringLiteral("ali veli"));
        EXPECT_EQ(kutu->currentText(), QStringLiteral("ali veli"));
        // More than the one blank item, so the names were read although the box was typed into and
        // never opened.
        EXPECT_GT(kutu->count(), 1);
        form->Filtrele();
        QList<int> satirlar = anahtarlar();
        std::sort(satirlar.begin(), satirlar.end());
        EXPECT_EQ(satirlar, (QList<int>{1, 3, 7}));
    }
}

// A filter reaches the grid once, with the rows the grid shows already there:
// the grid does not pass through an empty list nor fetch the first rows after.
TEST_F(IslemListesiTest, AFilterReachesTheGridOnceWithTheRowsItShows)
{
    form->Filtrele();
    // Lets work still pending from the first filter finish, so the spies below count the second
    // filter alone.
    QApplication::processEvents();
    // The spies hang on this one model object, so the filter has to refill it and not put another
    // in its place.
    QAbstractItemModel* model = form->ASRXDBGrid1()->model();
    QSignalSpy sifirlamalar(model, &QAbstractItemModel::modelReset);
    QSignalSpy eklemeler(model, &QAbstractItemModel::rowsInserted);
    kontrol<TKvFiltreRadioGroup>("RadioODENDI")->setItemIndex(0);
    form->Filtrele();
    EXPECT_EQ(sifirlamalar.count(), 1);
    EXPECT_EQ(model->rowCount(), 4);
    // A fetch put off until the event loop runs would show up here as inserted rows.
    QApplication::processEvents();
    EXPECT_EQ(eklemeler.count(), 0);
    EXPECT_EQ(anahtarlar(), (QList<int>{1, 3, 4, 5}));
}

} // namespace
} // namespace zv::lists::test

namespace zv::lists::test {
namespace {

// "ile" stands between the "from" and the "to" edit of a range.
TEST_F(IslemListesiTest, IleStandsBetweenTheTwoEditsOfARange)
{
    const std::tuple<const char*, const char*, const char*> araliklar[] = {
        {"EditMAKBUZNO1", "LabelILE1", "EditMAKBUZNO2"},
        {"EditBLKODU1", "LabelILE2", "EditBLKODU2"},
    };
    for (const auto& [bas, ile, son] : araliklar) {
        SCOPED_TRACE(ile);
        auto* etiket = kontrol<QLabel>(ile);
        QWidget* ilk = kontrol<QWidget>(bas);
        QWidget* ikinci = kontrol<QWidget>(son);
        ASSERT_TRUE(etiket && ilk && ikinci);
        EXPECT_EQ(etiket->text(), QStringLiteral("ile"));
        EXPECT_TRUE(etiket->isVisibleTo(form.get()));
        // geometry() is relative to the parent, so these comparisons hold for widgets that share
        // one. The first two place the label between the edits, the last two make it overlap the
        // first edit in height, as on one line.
        EXPECT_GE(etiket->geometry().left(), ilk->geometry().right());
        EXPECT_LE(etiket->geometry().right(), ikinci->geometry().left());
        EXPECT_LT(etiket->geometry().top(), ilk->geometry().bottom());
        EXPECT_GT(etiket->geometry().bottom(), ilk->geometry().top());
    }
}

TEST_F(IslemListesiTest, AClickOnTheSplitterHidesAndShowsTheFilterPanel)
{
    auto* ayirici = kontrol<QSplitter>("Splitter1");
    QWidget* panel = ayirici->widget(0);
    ASSERT_TRUE(panel->isVisible());
    // QSplitter's handle(0) is always hidden; handle(1) is the bar between the first two widgets.
    QTest::mouseClick(ayirici->handle(1), Qt::LeftButton);
    EXPECT_FALSE(panel->isVisible());
    QTest::mouseClick(ayirici->handle(1), Qt::LeftButton);
    EXPECT_TRUE(panel->isVisible());
}

} // namespace
} // namespace zv::lists::test

namespace zv::lists::test {
namespace {

TEST_F(IslemListesiTest, TheSortChoicesAreKeptWhenTheWindowCloses)
{
    auto* sira = kontrol<TKvLangComboBox>("ComboSIRA2");
    sira->setCurrentIndex(sira->indexOfCode(QStringLiteral("ISLEM.MAKBUZ_NO")));
    // Rules out -1, a code the box lacks, and the first item, so that the check at the end
    // compares a real choice.
    ASSERT_GE(sira->currentIndex(), 1);
    kontrol<QCheckBox>("CheckDESC2")->setChecked(true);
    // Closing is what stores the choices. The object itself lives on until the assignment below,
    // since delete-on-close is off.
    form->close();
    form = std::make_unique<TF_IslemF>();
    form->setAttribute(Qt::WA_DeleteOnClose, false);
    form->show();
    // The stored choices are read back by this call, so it has to come before the checks.
    form->WMDefaultAyarYukle();
    EXPECT_EQ(SeciliKod(*kontrol<TKvLangComboBox>("ComboSIRA2")), QStringLiteral("ISLEM.MAKBUZ_NO"));
    EXPECT_TRUE(kontrol<QCheckBox>("CheckDESC2")->isChecked());
}

} // namespace
} // namespace zv::lists::test
