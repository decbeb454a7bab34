// The transaction search on a seeded database: searching while typing, the
// five kinds, quotes in the text, Enter on a single row and the typing pause.
#include "app/lists/a_islemaraf.h"
#include "app/lists/listcommon.h"
#include "tests/app/lists/liststestsupport.h"
#include "tests/support/fbtestdb.h"
#include "tests/support/settle.h"

#include "library/filters/kvfiltreedit.h"
#include "library/grid/kvrxdbgrid.h"
#include "platform/data/field.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QTimer>

#include <memory>

namespace zv::lists::test {
namespace {

TEST(IslemAramaSatirlari, TheTextBecomesAQuotedConditionAndOnlyTheLastSortColumnIsReversed)
{
    const QString kod = QStringLiteral(" AND ") + TA_IslemAraF::aramaSablonlari()[0];
    const QStringList satirlar = TA_IslemAraF::aramaSatirlari(kod, QStringLiteral("o'neil"), true);
    ASSERT_EQ(satirlar.size(), 2);
    EXPECT_EQ(satirlar[0],
              QStringLiteral(" AND UPPER(ISLEM.ADI_SOYADI) LIKE '%' || UPPER('o''neil' COLLATE PXW_TURK) "
                             "|| '%' ESCAPE '\\' "));
    EXPECT_EQ(satirlar[1], QStringLiteral("ORDER BY ISLEM.TARIH DESC,ISLEM.SAAT DESC,ISLEM.ADI_SOYADI DESC"));
    EXPECT_TRUE(TA_IslemAraF::aramaSatirlari(kod, QStringLiteral("  "), false).isEmpty());
    // The count needs neither the type's join nor the order.
    EXPECT_EQ(TA_IslemAraF::sayimSatirlari(satirlar),
              (QStringList{QStringLiteral("SELECT COUNT(ISLEM.BLKODU) FROM ISLEM "),
                           QStringLiteral("WHERE ISLEM.BLKODU+0>0 "), satirlar[0]}));
    EXPECT_EQ(TA_IslemAraF::sayimSatirlari({}).size(), 2);
    const QString hepsi = QStringLiteral(" AND ") + TA_IslemAraF::aramaSablonlari()[4];
    EXPECT_EQ(TA_IslemAraF::aramaSatirlari(hepsi, QStringLiteral("x"), false)[0].count(QStringLiteral("LIKE")), 4);
}

class IslemAramaTest : public ListsFixture
{
public:
    IslemAramaTest()
    {
        form = std::make_unique<TA_IslemAraF>();
        form->show();
        QApplication::setActiveWindow(form.get());
        bekle();
    }

    // Waits until no search runs or waits for the typing pause: the list and
    // the count are those of the last text then.
    void bekle()
    {
        ASSERT_TRUE(QTest::qWaitFor([this] { return !form->aramaSuruyor() && !form->aramaBekliyor(); }, 60000))
            << "the search never ended";
    }

    void filtrele()
    {
        form->FiltreleExecute();
        bekle();
    }
    ~IslemAramaTest() override { form.reset(); }

    QList<int> anahtarlar()
    {
        QList<int> out;
        for (form->Arama_Q.first(); !form->Arama_Q.eof(); form->Arama_Q.next())
            out << form->Arama_Q.fieldByName(QStringLiteral("BLKODU")).asInteger();
        return out;
    }

    void yaz(const QString& metin)
    {
        form->EditARAMA()->setFocus();
        QTest::keyClicks(form->EditARAMA(), metin);
    }

    void enter(QWidget* kontrol) { QTest::keyClick(kontrol, Qt::Key_Return); }

    std::unique_ptr<TA_IslemAraF> form;
};

TEST_F(IslemAramaTest, ShowingListsEverythingAndClearsTheResult)
{
    session::oturum().AramaSonucKodu = 9;
    form.reset();
    form = std::make_unique<TA_IslemAraF>();
    form->show();
    EXPECT_EQ(session::oturum().AramaSonucKodu, 0);
    bekle();
    EXPECT_EQ(anahtarlar().size(), 7);
    EXPECT_EQ(kayitSayisiMetni(*form->StatusBar1()), QStringLiteral("7"));
}

TEST_F(IslemAramaTest, KindsFindTheTextInLowerCaseOrCapitalsNewestFirst)
{
    struct Durum
    {
        int tur;
        const char* metin;
        QList<int> beklenen;
    };
    const Durum durumlar[] = {
        {0, "ali", {3, 1, 7}},
        {0, "ALİ", {3, 1, 7}},
        {0, "o'ne", {4}},
        {1, "t10", {3, 1, 7}},
        {2, "m004", {4}},
        {3, "F'", {}},
        {4, "T10", {3, 1, 7}},
        {4, "m00", {4, 3, 6, 2, 5, 1}},
        // An ordering word in the text is counted as the condition it is.
        {3, "DESC", {}},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.metin);
        form->RadioKRITER()->setItemIndex(d.tur);
        form->EditARAMA()->setText(QString::fromUtf8(d.metin));
        filtrele();
        EXPECT_EQ(anahtarlar(), d.beklenen);
        EXPECT_EQ(kayitSayisiMetni(*form->StatusBar1()), QString::number(d.beklenen.size()));
    }
}

TEST_F(IslemAramaTest, EnterChoosesASingleMatchAndStaysOnSeveral)
{
    form->CheckYazarkenAra()->setChecked(false);
    form->RadioKRITER()->setItemIndex(2);
    yaz(QStringLiteral("M00"));
    enter(form->EditARAMA());
    bekle();
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(session::oturum().AramaSonucKodu, 0);
    EXPECT_EQ(anahtarlar().size(), 6);

    form->EditARAMA()->setText(QStringLiteral("m004"));
    enter(form->EditARAMA());
    bekle();
    EXPECT_EQ(session::oturum().AramaSonucKodu, 4);
    EXPECT_EQ(form->result(), QDialog::Accepted);
}

TEST_F(IslemAramaTest, TamamOnAnEmptyListClosesWithNoTransactionChosen)
{
    session::oturum().AramaSonucKodu = 9;
    form->EditARAMA()->setText(QStringLiteral("zzz"));
    filtrele();
    ASSERT_TRUE(anahtarlar().isEmpty());
    auto* tamam = form->findChild<QPushButton*>(QStringLiteral("KvWinButton1"));
    ASSERT_NE(tamam, nullptr);
    tamam->click();
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(form->result(), QDialog::Accepted);
    EXPECT_EQ(session::oturum().AramaSonucKodu, 0);
}

TEST_F(IslemAramaTest, EnterInTheGridChoosesTheCurrentRowEvenAfterTyping)
{
    form->RadioKRITER()->setItemIndex(0);
    form->EditARAMA()->setText(QStringLiteral("ali"));
    filtrele();
    form->Arama_Q.first();
    form->Arama_Q.next();
    form->CheckYazarkenAra()->setChecked(false);
    form->EditARAMA()->setText(QStringLiteral("zzz"));
    ASSERT_TRUE(form->degisti());
    form->ASRXDBGrid1()->setFocus();
    ASSERT_TRUE(form->ASRXDBGrid1()->hasFocus());
    enter(form->ASRXDBGrid1());
    EXPECT_EQ(session::oturum().AramaSonucKodu, 1);
}

// Keys that come within the pause after the end of a search (typed quickly, or
// waiting while a long search ran) search once, for the final text, when the
// typing pauses; a key after the pause searches at once.
TEST_F(IslemAramaTest, KeysWithinThePauseAfterASearchSearchOnceWhenTheTypingPauses)
{
    form->RadioKRITER()->setItemIndex(2);
    int aramalar = 0;
    bool acik = form->Arama_Q.active();
    QObject::connect(&form->Arama_Q, &data::DataSet::stateChanged, form.get(), [&] {
        if (form->Arama_Q.active() && !acik)
            ++aramalar;
        acik = form->Arama_Q.active();
    });
    filtrele();
    aramalar = 0;
    QElapsedTimer bitti;
    bitti.start();
    for (const char* metin : {"M", "M0", "M00", "M004"})
        form->EditARAMA()->setText(QString::fromLatin1(metin));
    // On a machine that stalled for the whole pause the first key searched.
    const bool pauseIcinde = bitti.elapsed() < TA_IslemAraF::kYazmaAraligiMs;
    if (pauseIcinde) {
        EXPECT_TRUE(form->aramaBekliyor());
        EXPECT_EQ(aramalar, 0);
        EXPECT_EQ(anahtarlar().size(), 7);
    }
    bekle();
    EXPECT_EQ(anahtarlar(), QList<int>{4});
    EXPECT_FALSE(form->degisti());
    if (pauseIcinde)
        EXPECT_EQ(aramalar, 1);

    bitti.start();
    ASSERT_EVENTUALLY(bitti.elapsed() > TA_IslemAraF::kYazmaAraligiMs);
    const int onceki = aramalar;
    form->EditARAMA()->setText(QStringLiteral("M00"));
    EXPECT_FALSE(form->aramaBekliyor());
    EXPECT_TRUE(form->aramaSuruyor()) << "a key after the pause searches at once";
    bekle();
    EXPECT_EQ(aramalar, onceki + 1);
    EXPECT_EQ(anahtarlar().size(), 6);
}

// A key typed while a long search runs shows at once and abandons that search;
// the final text is searched when the typing pauses.
TEST_F(IslemAramaTest, AKeyTypedWhileASearchRunsShowsAndAbandonsIt)
{
    // A row whose reading takes minutes: only a search that lists it is slow.
    db.execute(QStringLiteral("ALTER TABLE ISLEM ADD YAVAS COMPUTED BY (IIF(ADI_SOYADI STARTING WITH 'YAVAŞ', "
                              "(SELECT COUNT(*) FROM RDB$FIELDS A CROSS JOIN RDB$FIELDS B CROSS JOIN RDB$FIELDS C "
                              "CROSS JOIN RDB$FIELDS D), 0))"));
    islem("8, 1, '2024-03-02', '09:00', 'M020', 'YAVAŞ KAYIT', 'T800', 'F8', 1, 0, 0, 1, 1, 1, 1, 1, 2, 2, 0");
    form->RadioKRITER()->setItemIndex(0);
    QTimer tus;
    bool yazildi = false;
    QObject::connect(&tus, &QTimer::timeout, form.get(), [&] {
        if (!form->aramaSuruyor() || yazildi)
            return;
        yazildi = true;
        form->EditARAMA()->setText(QStringLiteral("yavx"));
    });
    tus.start(10);
    QElapsedTimer saat;
    saat.start();
    form->EditARAMA()->setText(QStringLiteral("yav"));
    ASSERT_EVENTUALLY(yazildi && !form->aramaSuruyor() && !form->aramaBekliyor(), 60000);
    EXPECT_LT(saat.elapsed(), 30000);
    EXPECT_EQ(form->EditARAMA()->text(), QStringLiteral("yavx"));
    EXPECT_TRUE(anahtarlar().isEmpty());
    EXPECT_EQ(kayitSayisiMetni(*form->StatusBar1()), QStringLiteral("0"));
}

// The search runs on an attachment of its own: the data module's idle hard
// commit, coming while a search runs or after it, leaves its rows alone, and
// Ctrl+End in its grid reaches the last of more rows than it fetched ahead.
TEST_F(IslemAramaTest, SearchesOnItsOwnAttachmentAndTheIdleCommitLeavesItsRows)
{
    db.execute(QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 100; BEGIN WHILE (I < 400) DO BEGIN "
                              "INSERT INTO ISLEM (BLKODU, BLITKODU, TARIH, ADI_SOYADI) VALUES (:I, 1, DATE "
                              "'2024-01-01', 'TOPLU ' || :I); I = I + 1; END END"));
    form->RadioKRITER()->setItemIndex(0);
    form->CheckYazarkenAra()->setChecked(false);
    form->EditARAMA()->setText(QStringLiteral("toplu"));
    int bosluklar = 0;
    QTimer::singleShot(0, form.get(), [&] {
        db.dm().BoslukAdimi();
        ++bosluklar;
    });
    filtrele();
    ASSERT_EQ(bosluklar, 1);
    ASSERT_NE(form->Arama_Q.transaction(), nullptr);
    EXPECT_NE(&form->Arama_Q.transaction()->attachment(), &db.dm().Ana_DB.attachment());
    EXPECT_EQ(kayitSayisiMetni(*form->StatusBar1()), QStringLiteral("300"));
    ASSERT_LT(form->Arama_Q.recordCount(), 300);
    db.dm().BoslukAdimi();
    TKVRXDBGrid* grid = form->ASRXDBGrid1();
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(grid->model()->rowCount(), 300);
    EXPECT_EQ(form->Arama_Q.recNo(), 300);
}

// DATA.FDB's connection closing (a restore, a maintenance) takes the search's
// own attachment with it, between searches and while one runs, so that the
// database is free; what was to follow the running search (another search
// asked for, a key's search at the typing pause) does not attach again. The
// next search attaches anew.
TEST_F(IslemAramaTest, ClosingTheDatabaseConnectionTakesTheSearchsAttachmentWithIt)
{
    enum class Ne { Arada, Ararken, ArarkenYeniArama, ArarkenTus };
    app::DbConnection& ana = db.dm().Ana_DB;
    form->EditARAMA()->setText(QStringLiteral("ali"));
    bekle();
    filtrele();
    const QList<int> bulunan = anahtarlar();
    ASSERT_FALSE(bulunan.isEmpty());
    const std::pair<Ne, const char*> durumlar[] = {
        {Ne::Arada, "between searches"},
        {Ne::Ararken, "while a search runs"},
        {Ne::ArarkenYeniArama, "while a search runs and another was asked for"},
        {Ne::ArarkenTus, "while a search runs and a key waits for the typing pause"},
    };
    for (const auto& [ne, ad] : durumlar) {
        SCOPED_TRACE(ad);
        ASSERT_FALSE(zv::test::otherAttachments(ana.attachment()).isEmpty()) << "the search has its own";
        if (ne != Ne::Arada) {
            form->FiltreleExecute();
            ASSERT_TRUE(form->aramaSuruyor());
        }
        if (ne == Ne::ArarkenYeniArama)
            form->FiltreleExecute();
        if (ne == Ne::ArarkenTus) {
            yaz(QStringLiteral("i"));
            ASSERT_TRUE(form->aramaBekliyor());
        }
        ana.close();
        ASSERT_EVENTUALLY(!form->aramaSuruyor() && !form->aramaBekliyor(), 60000);
        EXPECT_TRUE(zv::test::attachmentsTo(ana.params).isEmpty()) << "the database is still in use";

        ana.open();
        form->EditARAMA()->setText(QStringLiteral("ali"));
        bekle();
        filtrele();
        EXPECT_EQ(anahtarlar(), bulunan);
    }
}

// A search dialog closed and freed while its search runs stops the work and
// waits for it; the next dialog searches on an attachment of its own.
TEST_F(IslemAramaTest, ADialogFreedWhileItSearchesLeavesTheNextOneSound)
{
    form->EditARAMA()->setText(QStringLiteral("ali"));
    form->FiltreleExecute();
    ASSERT_TRUE(form->aramaSuruyor());
    form->KvWinButton2Click();
    form.reset();
    form = std::make_unique<TA_IslemAraF>();
    form->show();
    bekle();
    EXPECT_EQ(anahtarlar().size(), 7);
}

TEST_F(IslemAramaTest, ClearingPutsTheChoicesBackAndTheyAreKeptPerUser)
{
    form->RadioKRITER()->setItemIndex(3);
    form->CheckTersSiralama()->setChecked(true);
    form->EditARAMA()->setText(QStringLiteral("F1"));
    bekle();
    form->TemizleExecute();
    bekle();
    EXPECT_TRUE(form->EditARAMA()->text().isEmpty());
    EXPECT_EQ(form->RadioKRITER()->ItemIndex(), 0);
    EXPECT_FALSE(form->CheckTersSiralama()->isChecked());
    EXPECT_EQ(anahtarlar().size(), 7);

    form->RadioKRITER()->setItemIndex(4);
    form->CheckYazarkenAra()->setChecked(false);
    form->KvWinButton2Click();
    form = std::make_unique<TA_IslemAraF>();
    form->show();
    EXPECT_EQ(form->RadioKRITER()->ItemIndex(), 4);
    EXPECT_FALSE(form->CheckYazarkenAra()->isChecked());
}

} // namespace
} // namespace zv::lists::test
