// The personnel list on a seeded database: its filters and sort, the count in
// the status bar, the user-added filter fields, and the card and the rights
// editor opened from a listed row.
#include "app/forms/filterpanel.h"
#include "app/program/folders.h"
#include "app/forms/k_filtreozelkriterf.h"
#include "app/forms/sortchoices.h"
#include "app/lists/listcommon.h"
#include "app/mainwindow/anaf.h"
#include "app/people/a_personelaramaf.h"
#include "app/people/f_personelf.h"
#include "app/people/k_personelf.h"
#include "app/people/k_personelyetkif.h"

#include "library/filters/kvfiltreedit.h"
#include "library/filters/kvlangcombobox.h"
#include "library/grid/kvrxdbgrid.h"
#include "platform/data/field.h"
#include "platform/ini/inifile.h"

#include "tests/app/people/peoplefixture.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolButton>

#include <functional>

namespace zv::people {
namespace {

// key user    name    surname  department  status  drives  staff no  address 1
//  1  AYSE    Ayşe    Yılmaz   MUHASEBE    active  yes     S-1
//  2  CAN     Can     Kaya     KASA        passive no
//  3  ALI     Ali     Yılmaz   MUHASEBE    active  no      S-3       O'Hara Sk.
//  4  ZEYNEP  Zeynep  Şahin    (none)      active  no
class PersonelListesi : public test::PersonelTesti
{
public:
    // Order matters here: the base fixture first, then the stored files, then the rows, and the
    // list last, because the list takes its choices and its department combo from what exists when
    // it opens.
    void SetUp() override
    {
        PersonelTesti::SetUp();
        // The sort choices and the user filter fields of earlier tests go.
        QFile::remove(forms::siralamaDosyasi());
        // Were this file left, a field added by an earlier test would be rebuilt on the "Özel"
        // page and could change the SQL and the group counts checked below.
        QFile::remove(forms::filtreAlanDosyasi());
        kisiEkle(1, QStringLiteral("AYSE"), QStringLiteral("Ayşe"), QStringLiteral("Yılmaz"), QStringLiteral("a"));
        // The trailing 0 is the status and makes Can the one passive person; the other calls leave
        // it out and give active ones.
        kisiEkle(2, QStringLiteral("CAN"), QStringLiteral("Can"), QStringLiteral("Kaya"), QStringLiteral("b"), {}, 0);
        kisiEkle(3, QStringLiteral("ALI"), QStringLiteral("Ali"), QStringLiteral("Yılmaz"), QStringLiteral("c"));
        kisiEkle(4, QStringLiteral("ZEYNEP"), QStringLiteral("Zeynep"), QStringLiteral("Şahin"), QStringLiteral("d"));
        // The father's names set in these updates are not listed in the table above: Ahmet for 1
        // and 3, Mehmet for 2, none for 4. The user-added filter field is tested on them.
        modul->execute(QStringLiteral("UPDATE PERSONEL SET DEPARTMAN='MUHASEBE', ARAC_KULLANMA=1, SICIL_NO='S-1', "
                                      "BABA_ADI='Ahmet' WHERE BLPERKODU=1"));
        modul->execute(QStringLiteral("UPDATE PERSONEL SET DEPARTMAN='KASA', BABA_ADI='Mehmet' WHERE BLPERKODU=2"));
        modul->execute(QStringLiteral("UPDATE PERSONEL SET DEPARTMAN='MUHASEBE', SICIL_NO='S-3', "
                                      "ADRES1='O''Hara Sk.', BABA_ADI='Ahmet' WHERE BLPERKODU=3"));
        for (const char* bolum : {"KASA", "MUHASEBE"})
            modul->execute(QStringLiteral("INSERT INTO PERSONEL_DEPARTMAN (BLKODU, DEPARTMAN) VALUES "
                                          "(GEN_ID(PERSONEL_DEPARTMAN_GEN, 1), '%1')")
                               .arg(QLatin1String(bolum)));
        ac();
    }
    // The list is closed before the base fixture ends, since closing still stores its choices.
    void TearDown() override
    {
        kapat();
        PersonelTesti::TearDown();
    }

    void ac()
    {
        liste = new TF_PersonelF;
        // With this off, close() leaves the object alive and kapat() decides when it is freed, so
        // a test can reopen the list straight afterwards.
        liste->setAttribute(Qt::WA_DeleteOnClose, false);
        liste->show();
        liste->WMDefaultAyarYukle();
        test::settle();
    }
    // Closes the list as the user does (its choices are stored) and frees it.
    void kapat()
    {
        // The pointer clears itself when the form is deleted, so the call from TearDown() does
        // nothing after a test that has already got rid of its list.
        if (!liste)
            return;
        liste->close();
        delete liste.data();
    }

    // Finds a child by object name. A missing one is recorded as a failure with its name, and null
    // is still returned: ASSERT_NE cannot be used in a function that returns a value.
    template <class T>
    T* bul(const char* ad) const
    {
        T* w = liste->findChild<T*>(QLatin1String(ad));
        EXPECT_NE(w, nullptr) << ad;
        return w;
    }

    // The listed keys, in the list's order.
    QList<int> anahtarlar() const
    {
        // The walk moves the list's own cursor and leaves it past the last row, so a test that
        // acts on a row calls satiraGit() after this, not before.
        QList<int> out;
        data::Query& q = liste->Arama_Q;
        for (q.first(); !q.eof(); q.next())
            out << q.fieldByName(QStringLiteral("BLPERKODU")).asInteger();
        return out;
    }
    // For tests that ask which rows are listed and set no sort order; the keys are put in
    // ascending order before they are compared.
    QList<int> sirali() const
    {
        QList<int> out = anahtarlar();
        std::sort(out.begin(), out.end());
        return out;
    }
    // Moves the list to the row of the key.
    void satiraGit(int kod) { ASSERT_TRUE(liste->Arama_Q.locate(QStringLiteral("BLPERKODU"), kod)); }

    // Usually the list made by ac(), but the main window test points it at the window's own list
    // so that the same helpers work there.
    QPointer<TF_PersonelF> liste;
};

// Two different states must give the same message: a query that was never opened, and one that was
// opened and found nobody.
TEST_F(PersonelListesi, NothingIsListedUntilTheUserFiltersAndEmptyActionsSaySo)
{
    EXPECT_FALSE(liste->Arama_Q.active());
    EXPECT_EQ(lists::kayitSayisiMetni(*liste->StatusBar1()), QStringLiteral("0"));
    EXPECT_EQ(liste->findChild<QLabel*>(QStringLiteral("StatusPanel1"))->text(),
              QStringLiteral(" Listelenen Kayıt Sayısı"));
    liste->action(QStringLiteral("KartiniAc"))->trigger();
    EXPECT_EQ(sonMesaj(), QStringLiteral("Listelenmiş kayıt bulunamadı..."));
    // None of the four seeded names matches this text, so Filtrele() opens the query with no rows.
    bul<QLineEdit>("EditADI")->setText(QStringLiteral("YOK"));
    liste->Filtrele();
    // Both actions show the same text, so the first box is dropped; the check below then needs a
    // box from the second action.
    kutular.boxes.clear();
    liste->action(QStringLiteral("Yetkilendirme"))->trigger();
    EXPECT_EQ(sonMesaj(), QStringLiteral("Listelenmiş kayıt bulunamadı..."));
    EXPECT_TRUE(K_PersonelYetkiF.isNull());
    EXPECT_TRUE(K_PersonelF.isNull());
}

// Every filter gives its rows, and the status bar counts them.
TEST_F(PersonelListesi, FiltersNarrowTheListAndTheStatusBarCountsIt)
{
    // One row of the table: a label for the failure trace, a step that sets the filters, and the
    // keys expected in ascending order, as sirali() gives them.
    struct Durum
    {
        const char* ad;
        // The fixture comes in as a parameter because the lambdas in the table capture nothing.
        std::function<void(PersonelListesi&)> ayarla;
        QList<int> beklenen;
    };
    const Durum durumlar[] = {
        {"no filter", [](PersonelListesi&) {}, {1, 2, 3, 4}},
        {"surname typed in lower case, Turkish letters",
         [](PersonelListesi& t) { t.bul<TKvFiltreEdit>("EditSOYADI")->setText(QStringLiteral("yıl")); },
         {1, 3}},
        {"surname starting with Ş",
         [](PersonelListesi& t) { t.bul<TKvFiltreEdit>("EditSOYADI")->setText(QStringLiteral("ş")); },
         {4}},
        {"department chosen in the combo",
         [](PersonelListesi& t) {
             auto* c = t.bul<TKvFiltreComboBox>("ComboDEPARTMAN");
             // The text can be found because SetUp() put it in PERSONEL_DEPARTMAN before the list
             // was opened; the person rows alone are not what this test relies on.
             c->setCurrentIndex(c->findText(QStringLiteral("MUHASEBE")));
         },
         {1, 3}},
        {"staff number is compared whole",
         [](PersonelListesi& t) { t.bul<TKvFiltreEdit>("EditSICIL_NO")->setText(QStringLiteral("S")); },
         {}},
        {"user name",
         [](PersonelListesi& t) { t.bul<TKvFiltreEdit>("EditUSERNAME")->setText(QStringLiteral("can")); },
         {2}},
        {"key range",
         [](PersonelListesi& t) {
             // Both ends belong to the range: from 2 to 3 lists 2 and 3.
             t.bul<TKvFiltreEdit>("EditBLPERKODU1")->setText(QStringLiteral("2"));
             t.bul<TKvFiltreEdit>("EditBLPERKODU2")->setText(QStringLiteral("3"));
         },
         {2, 3}},
        {"a quote in the address",
         [](PersonelListesi& t) { t.bul<TKvFiltreEdit>("EditADRES1")->setText(QStringLiteral("o'h")); },
         {3}},
        {"status active",
         [](PersonelListesi& t) { t.bul<TKvFiltreRadioGroup>("RadioDURUMU")->setItemIndex(0); },
         {1, 3, 4}},
        {"status passive", [](PersonelListesi& t) { t.bul<TKvFiltreRadioGroup>("RadioDURUMU")->setItemIndex(1); }, {2}},
        {"may drive", [](PersonelListesi& t) { t.bul<TKvFiltreRadioGroup>("RadioARAC")->setItemIndex(0); }, {1}},
        {"may not drive, active",
         [](PersonelListesi& t) {
             // Two filters must hold together: persons 2, 3 and 4 may not drive, and the active
             // status then takes out 2.
             t.bul<TKvFiltreRadioGroup>("RadioARAC")->setItemIndex(1);
             t.bul<TKvFiltreRadioGroup>("RadioDURUMU")->setItemIndex(0);
         },
         {3, 4}},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ad);
        // Without clearing, the filters of one case would stay set and narrow the next one too.
        liste->Temizle();
        d.ayarla(*this);
        liste->Filtrele();
        EXPECT_EQ(sirali(), d.beklenen);
        // The count is compared with the expected size and not with the query, so a status bar
        // left over from the previous case is noticed.
        EXPECT_EQ(lists::kayitSayisiMetni(*liste->StatusBar1()), QString::number(d.beklenen.size()));
    }
    // Checked once for the whole table; the address case in particular must get through with its
    // quote and leave no error behind.
    EXPECT_TRUE(hatalar.isEmpty()) << hatalar.join(u'\n').toStdString();
}

// Compares the SQL line by line, so a filter or sort line of any other kind would fail it as well.
// This is why no stored sort choice may survive from an earlier test.
TEST_F(PersonelListesi, StatusOnAllAddsNoConditionAndActiveAddsOne)
{
    liste->Filtrele();
    EXPECT_EQ(liste->Arama_Q.sql(), TF_PersonelF::temelSatirlar());
    // Index 0 is active and adds exactly one line after the base ones.
    bul<TKvFiltreRadioGroup>("RadioDURUMU")->setItemIndex(0);
    liste->Filtrele();
    EXPECT_EQ(liste->Arama_Q.sql(), TF_PersonelF::temelSatirlar() << QStringLiteral(" AND DURUMU=1"));
    // Clearing puts both choices back to "Tümü".
    liste->Temizle();
    // "Tümü" is the third item, hence index 2.
    EXPECT_EQ(bul<TKvFiltreRadioGroup>("RadioDURUMU")->ItemIndex(), 2);
    EXPECT_EQ(bul<TKvFiltreRadioGroup>("RadioARAC")->Items(),
              (QStringList{QStringLiteral("Kullanabilir"), QStringLiteral("Kullanamaz"), QStringLiteral("Tümü")}));
}

TEST_F(PersonelListesi, FlagColumnsReadAsTexts)
{
    liste->Filtrele();
    // Goes to the person's row first, then reads the text the column displays there, not the
    // stored number.
    const auto metin = [this](int kod, const char* alan) {
        satiraGit(kod);
        return liste->Arama_Q.fieldByName(QLatin1String(alan)).displayText();
    };
    EXPECT_EQ(metin(1, "DURUMU_STR"), QStringLiteral("Aktif"));
    EXPECT_EQ(metin(2, "DURUMU_STR"), QStringLiteral("Pasif"));
    EXPECT_EQ(metin(1, "ARAC_KULLANMA_STR"), QStringLiteral("Evet"));
    EXPECT_EQ(metin(3, "ARAC_KULLANMA_STR"), QStringLiteral("Hayir"));
}

// The first level offers the indexed columns the grid shows, the others every
// shown column; the choices order the list and are kept for the next opening.
TEST_F(PersonelListesi, SortChoicesOrderTheListAndAreKept)
{
    auto* sira1 = bul<TKvLangComboBox>("ComboSIRA1");
    auto* sira2 = bul<TKvLangComboBox>("ComboSIRA2");
    // Of the columns shown in the grid only the key qualifies for the first level, next to "Yok"
    // for no sorting.
    EXPECT_EQ(sira1->FieldList(), (QStringList{QStringLiteral("Yok"), QStringLiteral("PERSONEL.BLPERKODU")}));
    EXPECT_GE(sira2->indexOfCode(QStringLiteral("PERSONEL.SOYADI")), 0);
    // A negative index means the code is not offered: the password column must not turn up among
    // the sort choices.
    EXPECT_LT(sira2->indexOfCode(QStringLiteral("PERSONEL.USERPWD")), 0);
    sira2->setCurrentIndex(sira2->indexOfCode(QStringLiteral("PERSONEL.SOYADI")));
    auto* sira3 = bul<TKvLangComboBox>("ComboSIRA3");
    sira3->setCurrentIndex(sira3->indexOfCode(QStringLiteral("PERSONEL.BLPERKODU")));
    // The descending box belongs to the third level alone; the surname on the second level stays
    // ascending.
    bul<QCheckBox>("CheckDESC3")->setChecked(true);
    liste->Filtrele();
    // By surname: Kaya (2), Şahin (4), then Yılmaz twice. The third level settles that tie by key,
    // descending, so 3 comes before 1. The first level is left on "Yok" and has no say.
    EXPECT_EQ(anahtarlar(), (QList<int>{2, 4, 3, 1}));

    // Closing stores the choices and the new form reads them; nothing is chosen again before the
    // second Filtrele(), so the same order can only come from the file.
    kapat();
    ac();
    liste->Filtrele();
    EXPECT_EQ(anahtarlar(), (QList<int>{2, 4, 3, 1}));
    EXPECT_TRUE(bul<QCheckBox>("CheckDESC3")->isChecked());
}

// A filter field added on the "Özel" page filters (Enter in it too), is stored
// when the list closes and comes back at the next opening.
TEST_F(PersonelListesi, UserFilterFieldsFilterAndComeBack)
{
    // The handler has to be set before the click, because the click does not return until the
    // dialog it opens is closed.
    modalda([](QWidget* w) {
        auto* secici = qobject_cast<forms::TK_FiltreOzelKriterF*>(w);
        ASSERT_NE(secici, nullptr);
        ASSERT_TRUE(secici->table().locate(QStringLiteral("F_ORIGIN"), QStringLiteral("PERSONEL.BABA_ADI")));
        // The same call serves both ways of opening the dialog: here it adds the chosen field, and
        // from "Sil" below it removes one.
        secici->eylem();
    });
    bul<QPushButton>("ButtonEKLE")->click();
    const QList<QWidget*> gruplar = forms::ozelFiltreGruplari(*liste->SCRL_OZEL());
    ASSERT_EQ(gruplar.size(), 1);
    EXPECT_EQ(static_cast<QGroupBox*>(gruplar[0])->title(), QStringLiteral("Baba Adı"));
    // The object name is "KvFiltre_" and the field's origin with its dot turned into an
    // underscore: PERSONEL.BABA_ADI gives KvFiltre_PERSONEL_BABA_ADI.
    auto* baba = liste->findChild<TKvFiltreEdit*>(QStringLiteral("KvFiltre_PERSONEL_BABA_ADI"));
    ASSERT_NE(baba, nullptr);
    baba->setFocus();
    tuslar(baba, QStringLiteral("ahmet"));
    // Filtrele() is not called in this part, so the rows checked next can only come from the Enter
    // key.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QApplication::sendEvent(baba, &enter);
    EXPECT_EQ(sirali(), (QList<int>{1, 3}));

    kapat();
    // The section is the form's name, the key is the edit's object name and the value is the
    // field's origin, from which the edit is built again.
    EXPECT_EQ(ini::IniFile(forms::filtreAlanDosyasi())
                  .readString(QStringLiteral("F_PersonelF"), QStringLiteral("KvFiltre_PERSONEL_BABA_ADI")),
              QStringLiteral("PERSONEL.BABA_ADI"));
    ac();
    // The edit has to be looked up again, since the earlier pointer died with the form in kapat().
    baba = liste->findChild<TKvFiltreEdit*>(QStringLiteral("KvFiltre_PERSONEL_BABA_ADI"));
    ASSERT_NE(baba, nullptr);
    // Rebuilt while its page was hidden, the field still fits its box when shown.
    bul<QTabWidget>("PageControl1")->setCurrentWidget(bul<QWidget>("TabOZEL"));
    // The page is laid out only once it is shown, so pending events must run before any width is
    // measured.
    test::settle();
    const QWidget* kutu = baba->parentWidget();
    // The edit must fill more than half of its box and still end more than 5 pixels before the
    // right edge.
    EXPECT_GT(baba->width(), kutu->width() / 2);
    EXPECT_LT(baba->geometry().right(), kutu->width() - 5);
    baba->setText(QStringLiteral("mehmet"));
    liste->Filtrele();
    EXPECT_EQ(sirali(), QList<int>{2});

    // "Sil" takes it away again.
    modalda([](QWidget* w) {
        auto* secici = qobject_cast<forms::TK_FiltreOzelKriterF*>(w);
        ASSERT_NE(secici, nullptr);
        // No row is chosen first: only one field has been added in this test.
        secici->eylem();
    });
    bul<QPushButton>("ButtonSIL")->click();
    EXPECT_TRUE(forms::ozelFiltreGruplari(*liste->SCRL_OZEL()).isEmpty());
    EXPECT_TRUE(hatalar.isEmpty()) << hatalar.join(u'\n').toStdString();
}

// The dialog's answer must reach the list by itself, without a call to Filtrele() here.
TEST_F(PersonelListesi, TheSearchButtonListsThePersonFound)
{
    modalda([](QWidget* w) {
        auto* arama = qobject_cast<TA_PersonelAramaF*>(w);
        ASSERT_NE(arama, nullptr);
        ASSERT_TRUE(arama->Personel_Q().locate(QStringLiteral("BLPERKODU"), 3));
        arama->Tamam();
    });
    bul<QToolButton>("ToolButtonPersonelBul")->click();
    // The found key goes into both ends of the key range, so 3 to 3 lists exactly that person.
    EXPECT_EQ(bul<TKvFiltreEdit>("EditBLPERKODU1")->text(), QStringLiteral("3"));
    EXPECT_EQ(bul<TKvFiltreEdit>("EditBLPERKODU2")->text(), QStringLiteral("3"));
    EXPECT_EQ(anahtarlar(), QList<int>{3});
    // "Vazgeç" leaves the list as it was.
    modalda([](QWidget* w) { static_cast<QDialog*>(w)->reject(); });
    bul<QToolButton>("ToolButtonPersonelBul")->click();
    EXPECT_EQ(anahtarlar(), QList<int>{3});
}

// "Tablo Yerleşimini Kaydet" keeps the layout for the next opening of the list;
// "Orjinal Tablo Yerleşimini Yükle" brings the designed one back.
TEST_F(PersonelListesi, TheSavedGridLayoutComesBackAndTheDesignedOneToo)
{
    TKVRXDBGrid* grid = bul<TKVRXDBGrid>("ASRXDBGrid1");
    // Never read again, but it has to live until the end of the test, as the layout saved below
    // must not outlast it.
    const auto temizle = test::gridYerlesimleriSilinir(*grid);
    const int tasarim = grid->columns()[1].width;
    // The columns are changed in a copy and handed back as a whole through setColumns().
    grid::GridColumns kolonlar = grid->columns();
    kolonlar[1].width = tasarim + 40;
    grid->setColumns(kolonlar);
    test::gridMenusu(*grid, "abloYerleiminiKaydet2");

    kapat();
    ac();
    // The first grid was deleted with its form, so the pointer must be fetched anew.
    grid = bul<TKVRXDBGrid>("ASRXDBGrid1");
    EXPECT_EQ(grid->columns()[1].width, tasarim + 40);
    test::gridMenusu(*grid, "OrjinalTabloYerleiminiYkle1");
    // The designed width returns in the open grid at once, without another reopening.
    EXPECT_EQ(grid->columns()[1].width, tasarim);
}

TEST_F(PersonelListesi, RightsOpenForTheListedRow)
{
    liste->Filtrele();
    satiraGit(2);
    QString baslik;
    modalda([&baslik](QWidget* w) {
        // The caption is read inside the handler, while the dialog exists; by the time trigger()
        // returns it is closed and its pointer is null.
        baslik = w->findChild<QLabel*>(QStringLiteral("LabelYETKI_CAPTION"))->text();
        static_cast<QDialog*>(w)->reject();
    });
    liste->action(QStringLiteral("Yetkilendirme"))->trigger();
    EXPECT_EQ(baslik, QStringLiteral("<Can Kaya> adlı kullanıcının"));
    EXPECT_TRUE(K_PersonelYetkiF.isNull());
}

// Inside the main window: the card opened from a row shows that person, and its
// "Sonraki Kayıt" follows the list's filter and order, not the keys.
TEST_F(PersonelListesi, TheCardOpenedFromARowWalksTheList)
{
    // The fixture's own list goes first, so that the one opened through the menu is the only list.
    kapat();
    mainwindow::TAnaF ana;
    ana.BaslangicBekliyor = false;
    ana.show();
    ana.menuItem(QStringLiteral("PersonelListesi1"))->trigger();
    test::settle();
    liste = F_PersonelF.data();
    ASSERT_NE(liste, nullptr);
    EXPECT_EQ(bul<TKvFiltreComboBox>("ComboDEPARTMAN")->count(), 3); // a blank and the two departments
    bul<TKvFiltreRadioGroup>("RadioDURUMU")->setItemIndex(0);
    auto* sira1 = bul<TKvLangComboBox>("ComboSIRA1");
    sira1->setCurrentIndex(sira1->indexOfCode(QStringLiteral("PERSONEL.BLPERKODU")));
    bul<QCheckBox>("CheckDESC1")->setChecked(true);
    liste->Filtrele();
    // Active persons are 1, 3 and 4; descending by key they stand as 4, 3, 1.
    ASSERT_EQ(anahtarlar(), (QList<int>{4, 3, 1}));
    satiraGit(3);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    // Enter pressed in the grid opens the card for the current row, as the action does further
    // down.
    QApplication::sendEvent(liste->ASRXDBGrid1(), &enter);
    test::settle();
    ASSERT_FALSE(K_PersonelF.isNull());
    const auto goster = [this] { return dm().Personel_Ds.fieldByName(QStringLiteral("BLPERKODU")).asInteger(); };
    EXPECT_EQ(goster(), 3);
    K_PersonelF->findChild<QAction*>(QStringLiteral("DataSetNext1"))->trigger();
    // After 3 the list has 1, whereas the next higher key would be 4; the card therefore follows
    // the list.
    EXPECT_EQ(goster(), 1);
    // A second row while the card is open: the card moves to it.
    satiraGit(4);
    liste->action(QStringLiteral("KartiniAc"))->trigger();
    test::settle();
    EXPECT_EQ(goster(), 4);
    // The list and one card: the second row reused the open card and made no new window.
    EXPECT_EQ(ana.mdiArea()->subWindowList().size(), 2);
    EXPECT_TRUE(hatalar.isEmpty()) << hatalar.join(u'\n').toStdString();
    // The child forms are closed while the main window still exists; it is destroyed at the end of
    // this scope, before TearDown() runs.
    ana.ChildFormClose(true);
    test::settle();
}

} // namespace
} // namespace zv::people
