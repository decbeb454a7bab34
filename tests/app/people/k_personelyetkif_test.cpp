/*
 * Drives the rights editor for personnel and the personnel items of the main menu through their
 * widgets, on the database shared by the suite. A test inserts its persons with kisiEkle and sets
 * the session before it calls ac(), because the editor looks for its persons while it opens. Ticks
 * and clicks then go in through the tree and the buttons, and the outcome is read from the tree,
 * from the recorded messages and from PERSONEL_YETKI. The menu tests go the other way: they load
 * stored keys into the session and look at what the main window shows.
 */
#include "app/people/a_personelaramaf.h"
#include "app/people/k_personelf.h"
#include "app/people/k_personelgrupf.h"
#include "app/people/f_personelf.h"
#include "app/people/k_personelyetkif.h"
#include "app/mainwindow/anaf.h"

#include "tests/app/people/peoplefixture.h"

#include <QAction>
#include <QComboBox>
#include <QMdiArea>
#include <QMenu>
#include <QPushButton>
#include <QSet>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

namespace zv::people {
namespace {

const QString kCrLf = QStringLiteral("\r\n");

// Holds one editor per test and a shortcut to its tree. The editor does not exist until ac() is
// called, so the helpers that use it must come after that call.
class YetkiEditoru : public test::PersonelTesti
{
protected:
    void ac()
    {
        editor = std::make_unique<TK_PersonelYetkiF>();
        agac = editor->findChild<QTreeWidget*>(QStringLiteral("YetkiTree"));
        ASSERT_NE(agac, nullptr);
    }
    void TearDown() override
    {
        // The editor goes first, while the base class still has its exception handler set; an
        // error raised during its destruction would otherwise not reach hatalar.
        editor.reset();
        PersonelTesti::TearDown();
    }
    // Walks the whole tree, children included, and collects the keys of the fully ticked nodes. A
    // partially checked node is not counted, and the set drops the tree order, so order is checked
    // on the stored text instead.
    QSet<QString> isaretli() const
    {
        QSet<QString> out;
        for (QTreeWidgetItemIterator it(agac); *it; ++it)
            if ((*it)->checkState(0) == Qt::Checked)
                out << TK_PersonelYetkiF::anahtarOf(*it);
        return out;
    }
    // Changes the item's check state, which makes the tree emit its change signal just as a mouse
    // click would, so the editor's own follow-up on ancestors and descendants runs. The key must
    // exist, since DugumBul gives null for an unknown one.
    void tikla(const char* anahtar, bool isaret)
    {
        editor->DugumBul(QLatin1String(anahtar))->setCheckState(0, isaret ? Qt::Checked : Qt::Unchecked);
    }
    void dugme(const char* ad) { editor->findChild<QPushButton*>(QLatin1String(ad))->click(); }
    // Reads through a transaction of its own, so it sees committed rights and not a pending edit.
    // A person without a row gives an empty string.
    static QString saklanan(int kisi)
    {
        return deger(QStringLiteral("SELECT YETKILER FROM PERSONEL_YETKI WHERE BLPERSONELKODU=%1").arg(kisi))
            .toString();
    }
    // The combo keeps the person's code as the item data; as text it is "2" for person 2.
    QString combodaki() const
    {
        return editor->findChild<QComboBox*>(QStringLiteral("ComboPersonel"))->currentData().toString();
    }

    std::unique_ptr<TK_PersonelYetkiF> editor;
    // Owned by the editor and valid only as long as it is.
    QTreeWidget* agac = nullptr;
};

TEST_F(YetkiEditoru, TheTreeHasItsTwentyThreeKeysInOrder)
{
    kisiEkle(1, QStringLiteral("AYSE"), QStringLiteral("Ayşe"), QStringLiteral("Yılmaz"), QStringLiteral("a"));
    ac();
    QStringList anahtarlar;
    // The iterator goes depth first, a parent before its children, so the first key is the root
    // and the last one is the lowest node of the tree.
    for (QTreeWidgetItemIterator it(agac); *it; ++it)
        anahtarlar << TK_PersonelYetkiF::anahtarOf(*it);
    ASSERT_EQ(anahtarlar.size(), 23);
    EXPECT_EQ(anahtarlar.first(), QStringLiteral("ZELVANOR1"));
    EXPECT_EQ(anahtarlar.last(), QStringLiteral("HESAPSIL"));
    // A delete right hangs below the view right of the same records; the ticking rules in the
    // tests below rest on this nesting.
    EXPECT_EQ(editor->DugumBul(QStringLiteral("ISLEMSIL"))->parent(),
              editor->DugumBul(QStringLiteral("ISLEMKAYITGORME")));
    // An unknown key gives null, not some default node.
    EXPECT_EQ(editor->DugumBul(QStringLiteral("YOK")), nullptr);
    // kisiEkle stores no registry number, so the caption carries the text for a missing one after
    // the full name.
    EXPECT_EQ(editor->findChild<QComboBox*>(QStringLiteral("ComboPersonel"))->itemText(0),
              QStringLiteral("Ayşe Yılmaz(SİCİL NO YOK)"));
}

TEST_F(YetkiEditoru, TickingADeleteRightTicksItsAncestorsAndSavesThemInTreeOrder)
{
    kisiEkle(7, QStringLiteral("AYSE"), QStringLiteral("Ayşe"), QStringLiteral("Yılmaz"), QStringLiteral("a"));
    ac();
    EXPECT_TRUE(isaretli().isEmpty());
    EXPECT_FALSE(editor->kaydedilmemis());
    tikla("ISLEMSIL", true);
    // One tick gives four keys: ISLEMSIL itself and the three nodes on its path up to the root.
    EXPECT_EQ(isaretli(), (QSet<QString>{"ZELVANOR1", "TAHSILATMENU", "ISLEMKAYITGORME", "ISLEMSIL"}));
    EXPECT_TRUE(editor->kaydedilmemis());
    dugme("ButtonKAYDET");
    EXPECT_FALSE(editor->kaydedilmemis());
    // One key per line, parents first, and the last line ends with CR LF too.
    const QString beklenen = QStringLiteral("ZELVANOR1\r\nTAHSILATMENU\r\nISLEMKAYITGORME\r\nISLEMSIL\r\n");
    EXPECT_EQ(saklanan(7), beklenen);

    // Unticking "Tahsilat" unticks every right below it.
    tikla("TAHSILATMENU", false);
    EXPECT_EQ(isaretli(), QSet<QString>{"ZELVANOR1"});
    // Cancelling discards the untick, so the row keeps the four saved keys. The login below
    // depends on that.
    dugme("ButtonIPTAL");
    editor.reset();

    // At that user's next login the menus follow the stored keys.
    mainwindow::TAnaF ana;
    // Lower case on purpose, while the row holds "AYSE"; the keys must be found all the same.
    session::oturum().KullaniciAdi = QStringLiteral("ayse");
    session::oturum().SysdbaMi = false;
    session::oturum().ServerPersonelBlKodu = 7;
    // Fills the session's list from the stored text, split into keys. It has to run before
    // MenuDurumAyarla, which sets the menus from that list.
    ana.YetkileriAl(session::oturum().KullaniciYetkileri);
    EXPECT_EQ(session::oturum().KullaniciYetkileri,
              (QStringList{"ZELVANOR1", "TAHSILATMENU", "ISLEMKAYITGORME", "ISLEMSIL"}));
    ana.MenuDurumAyarla();
    for (const char* gorunen : {"Tahsilat", "YeniIslem"})
        EXPECT_TRUE(ana.menuItem(QLatin1String(gorunen))->isVisible()) << gorunen;
    // None of these has its key among the four stored ones, although several belong to the same
    // module as the visible items.
    for (const char* gizli :
         {"IslemMenusu", "IslemListesi", "IslemAnalizi", "OdmTahAnalizi", "IslemTurleri", "Hesaplar1", "Yetkili1"})
        EXPECT_FALSE(ana.menuItem(QLatin1String(gizli))->isVisible()) << gizli;
    // The session is global and SetUp does not reset this list, so leftover keys would reach the
    // next test.
    session::oturum().KullaniciYetkileri.clear();
}

TEST_F(YetkiEditoru, AStoredKeyTicksItsAncestorsWithoutAskingToSave)
{
    // The stored text names a single leaf and none of its ancestors.
    kisiEkle(1, QStringLiteral("AYSE"), QStringLiteral("Ayşe"), QStringLiteral("Yılmaz"), QStringLiteral("a"),
             QStringLiteral("ISLEMEKLE\r\n"));
    ac();
    EXPECT_EQ(isaretli(), (QSet<QString>{"ZELVANOR1", "TAHSILATMENU", "ISLEMKAYITGORME", "ISLEMEKLE"}));
    // The three ancestors ticked while loading are not a user's change, so the editor must not
    // offer to save them.
    EXPECT_FALSE(editor->kaydedilmemis());
}

// The quick rights, from every right or from none.
TEST_F(YetkiEditoru, QuickRightsTouchOnlyTheirKindOfKey)
{
    kisiEkle(1, QStringLiteral("AYSE"), QStringLiteral("Ayşe"), QStringLiteral("Yılmaz"), QStringLiteral("a"));
    ac();
    QSet<QString> hepsi;
    for (const YetkiTanimi& y : yetkiTanimlari())
        hepsi << QLatin1String(y.anahtar);
    const QSet<QString> silme{"ISLEMSIL", "ISLEMTURSIL", "HESAPSIL"};
    // The three view rights with the two nodes above them, which get ticked along with any of the
    // three.
    const QSet<QString> gorme{"ZELVANOR1", "TAHSILATMENU", "ISLEMKAYITGORME", "ISLEMTURGORME", "HESAPGORME"};
    struct Durum
    {
        // True starts the row with every key ticked, false with none.
        bool hepsindenBasla;
        const char* dugme;
        QSet<QString> beklenen;
    };
    // Each row names a start, a button and the ticks left afterwards. Giving the delete rights
    // from none yields 8 keys: the three of silme and the five ancestors in gorme. Removing the
    // view rights from all 23 leaves 11: the three view keys go and take the nine add, edit and
    // delete keys below them along, while the two upper nodes stay.
    const Durum durumlar[] = {
        // TAHSILATMENU and ODEMETAHSILATANALIZI hold "SIL" but are no delete rights.
        {true, "ButtonSILKALDIR", hepsi - silme},
        {false, "ButtonSILVER", gorme + silme},
        {false, "ButtonGORMEVER", gorme},
        {false, "ButtonEKLEVER", gorme + QSet<QString>{"ISLEMEKLE", "ISLEMTUREKLE", "HESAPEKLE"}},
        {true, "ButtonDUZENLEKALDIR", hepsi - QSet<QString>{"ISLEMDUZENLE", "ISLEMTURDUZENLE", "HESAPDUZENLE"}},
        {true, "ButtonGORMEKALDIR",
         hepsi - gorme + QSet<QString>{"ZELVANOR1", "TAHSILATMENU"}
             - QSet<QString>{"ISLEMEKLE", "ISLEMDUZENLE", "ISLEMSIL", "ISLEMTUREKLE", "ISLEMTURDUZENLE", "ISLEMTURSIL",
                             "HESAPEKLE", "HESAPDUZENLE", "HESAPSIL"}},
        {false, "ButtonTUMVER", hepsi},
        {true, "ButtonTUMKALDIR", {}},
    };
    for (const Durum& d : durumlar) {
        // Sets the start state afresh, so no row depends on the one before it.
        editor->YetkileriIsaretle(d.hepsindenBasla, {});
        dugme(d.dugme);
        EXPECT_EQ(isaretli(), d.beklenen) << d.dugme;
    }
}

TEST_F(YetkiEditoru, FullRightsToAModuleTickItsChildrenOnly)
{
    kisiEkle(1, QStringLiteral("AYSE"), QStringLiteral("Ayşe"), QStringLiteral("Yılmaz"), QStringLiteral("a"));
    ac();
    agac->setCurrentItem(editor->DugumBul(QStringLiteral("TAHSILATMENU")));
    // The menu is never really opened here, so its signal is sent by hand to let the editor update
    // the actions. Nothing has been copied yet, hence no paste.
    emit editor->popupMenu()->aboutToShow();
    EXPECT_FALSE(editor->findChild<QAction*>(QStringLiteral("Yapistir"))->isEnabled());
    editor->findChild<QAction*>(QStringLiteral("BuModuleTamYetkiVer"))->trigger();
    // Nine keys: the module, the root above it and the seven children. Rights one level deeper,
    // such as ISLEMSIL, stay unticked.
    EXPECT_EQ(isaretli(),
              (QSet<QString>{"ZELVANOR1", "TAHSILATMENU", "ISLEMMENUSU", "ISLEMKAYITGORME", "ISLEMLISTESI",
                             "ISLEMANALIZI", "ODEMETAHSILATANALIZI", "ISLEMTURGORME", "HESAPGORME"}));
    // Copy and paste into another person.
    editor->findChild<QAction*>(QStringLiteral("BuYetkileriKopyala"))->trigger();
    // Clears the ticks between copy and paste, so the nine keys found afterwards can only come
    // from the paste.
    editor->YetkileriIsaretle(false, {});
    // A disabled action ignores trigger(), so this also shows that copying has enabled the paste.
    editor->findChild<QAction*>(QStringLiteral("Yapistir"))->trigger();
    EXPECT_EQ(isaretli().size(), 9);
}

TEST_F(YetkiEditoru, RightsCopiedFromAnotherPersonAreShownAndKeptByALaterSave)
{
    const QString kaynak = QStringLiteral("ZELVANOR1\r\nGENELYETKILER\r\nYETKILIDUZEYI\r\n");
    kisiEkle(1, QStringLiteral("AYSE"), QStringLiteral("Ayşe"), QStringLiteral("Yılmaz"), QStringLiteral("a"), kaynak);
    kisiEkle(2, QStringLiteral("CAN"), QStringLiteral("Can"), QStringLiteral("Kaya"), QStringLiteral("b"),
             QStringLiteral("ZELVANOR1\r\nTAHSILATMENU\r\n"));
    ac();
    // Stands in for the result of a person search: the button's handler takes the code from the
    // session and moves the editor to that person.
    session::oturum().AramaSonucKodu = 2;
    editor->SpeedButton1Click();
    ASSERT_EQ(combodaki(), QStringLiteral("2"));
    ASSERT_EQ(isaretli(), (QSet<QString>{"ZELVANOR1", "TAHSILATMENU"}));

    // Copying from oneself is refused and writes nothing.
    modalda([](QWidget* w) {
        auto* arama = static_cast<TA_PersonelAramaF*>(w);
        arama->Personel_Q().locate(QStringLiteral("BLPERKODU"), 2);
        arama->Tamam();
    });
    // The click blocks while the search dialog is open, so the step that answers it has to be
    // queued beforehand.
    dugme("ButtonKOPYALA");
    EXPECT_EQ(sonMesaj(), QStringLiteral("Personelin kendi yetkileri kopyalanamaz. Başka bir personel seçiniz."));

    modalda([](QWidget* w) {
        auto* arama = static_cast<TA_PersonelAramaF*>(w);
        arama->Personel_Q().locate(QStringLiteral("BLPERKODU"), 1);
        arama->Tamam();
    });
    dugme("ButtonKOPYALA");
    // Copying writes to the database at once, before any click on save.
    EXPECT_EQ(saklanan(2), kaynak);
    EXPECT_EQ(isaretli(), (QSet<QString>{"ZELVANOR1", "GENELYETKILER", "YETKILIDUZEYI"}));
    tikla("HTMLAKTAR", true);
    dugme("ButtonKAYDET");
    // The save writes what the tree shows. Had the tree kept Can's old ticks, TAHSILATMENU would
    // come back here and the copied keys would be lost.
    EXPECT_EQ(saklanan(2), kaynak + QStringLiteral("HTMLAKTAR\r\n"));
    EXPECT_TRUE(hatalar.isEmpty()) << hatalar.join(u'\n').toStdString();
}

TEST_F(YetkiEditoru, NobodyAuthorisesThemselvesWhateverTheCaseOfTheirLogin)
{
    kisiEkle(7, QStringLiteral("AYSE"), QStringLiteral("Ayşe"), QStringLiteral("Yılmaz"), QStringLiteral("a"));
    kisiEkle(8, QStringLiteral("MEHMET"), QStringLiteral("Mehmet"), QStringLiteral("Kaya"), QStringLiteral("b"));
    // Logged in as "ayse": the login takes the name in any case.
    session::oturum().SysdbaMi = false;
    session::oturum().KullaniciAdi = QStringLiteral("ayse");
    session::oturum().ServerPersonelBlKodu = 7;
    ac();
    auto* combo = editor->findChild<QComboBox*>(QStringLiteral("ComboPersonel"));
    // Two persons are stored, but the one logged in is left out, which leaves Mehmet with code 8.
    ASSERT_EQ(combo->count(), 1);
    EXPECT_EQ(combo->itemData(0).toString(), QStringLiteral("8"));
    // The second way to reach oneself, through a search result, is refused as well, and the shared
    // data set stays on person 8.
    session::oturum().AramaSonucKodu = 7;
    editor->SpeedButton1Click();
    EXPECT_EQ(sonMesaj(), QStringLiteral("Personel Kendini Yetkilendiremez !"));
    EXPECT_EQ(dm().Personel_Ds.fieldByName(QStringLiteral("BLPERKODU")).asFloat(), 8);
}

TEST_F(YetkiEditoru, ClosingWithUnsavedTicksAsksToSave)
{
    kisiEkle(1, QStringLiteral("AYSE"), QStringLiteral("Ayşe"), QStringLiteral("Yılmaz"), QStringLiteral("a"));
    ac();
    editor->show();
    tikla("HESAPGORME", true);
    // Cancel must keep both the window and the unsaved ticks, because the next reject() still has
    // them to save.
    kutular.answers = {QMessageBox::Cancel};
    editor->reject();
    EXPECT_TRUE(editor->isVisible());
    kutular.answers = {QMessageBox::Yes};
    editor->reject();
    EXPECT_FALSE(editor->isVisible());
    // The text includes the two ancestors that the single tick on HESAPGORME brought along.
    EXPECT_EQ(saklanan(1), QStringLiteral("ZELVANOR1\r\nTAHSILATMENU\r\nHESAPGORME\r\n"));
}

TEST_F(YetkiEditoru, WithNobodyElseTheEditorSaysSoAndCloses)
{
    ac();
    // No person was inserted, so the message is already out when ac() returns. The closing is
    // checked only after show() and a run of the event loop.
    EXPECT_EQ(sonMesaj(), QStringLiteral("Yetkilendirme yapılacak personel kaydı bulunamadı."));
    editor->show();
    test::settle();
    EXPECT_FALSE(editor->isVisible());
}

} // namespace
} // namespace zv::people

namespace zv::people {
namespace {

class PersonelMenuleri : public test::PersonelTesti
{};

// The items of the personnel open their forms.
TEST_F(PersonelMenuleri, ItemsOpenTheirForms)
{
    kisiEkle(1, QStringLiteral("AYSE"), QStringLiteral("Ayşe"), QStringLiteral("Yılmaz"), QStringLiteral("a"));
    kisiEkle(2, QStringLiteral("CAN"), QStringLiteral("Can"), QStringLiteral("Kaya"), QStringLiteral("b"));
    mainwindow::TAnaF ana;
    for (const char* oge : {"PersonelKayit1", "PersonelListesi1", "PersonelYetkileri1", "KullaniciGruplari1",
                            "SifreDegistirme1", "KullaniciyaOzelTanimlar1"})
        EXPECT_TRUE(ana.menuItem(QLatin1String(oge))->isEnabled()) << oge;
    QAction* liste = ana.menuItem(QStringLiteral("PersonelListesi1"));
    EXPECT_EQ(liste->text(), QStringLiteral("Kullanıcı Listesi"));
    liste->trigger();
    test::settle();
    ASSERT_FALSE(F_PersonelF.isNull());
    EXPECT_EQ(F_PersonelF->windowTitle(), QStringLiteral("Kullanıcı Listesi"));
    // Opened again, the one list comes forward.
    liste->trigger();
    test::settle();
    // The second trigger must reuse the open list; a new window would make this 2.
    EXPECT_EQ(ana.mdiArea()->subWindowList().size(), 1);

    ana.menuItem(QStringLiteral("PersonelKayit1"))->trigger();
    test::settle();
    ASSERT_FALSE(K_PersonelF.isNull());
    EXPECT_EQ(dm().Personel_Ds.fieldByName(QStringLiteral("ADI")).asString(), QStringLiteral("Ayşe"));
    ana.menuItem(QStringLiteral("KullaniciGruplari1"))->trigger();
    test::settle();
    EXPECT_FALSE(K_PersonelGrupF.isNull());

    QStringList kisiler;
    // The rights editor runs modally, so its combo has to be read from inside the step, which then
    // closes it and lets trigger() return.
    modalda([&kisiler](QWidget* w) {
        auto* combo = w->findChild<QComboBox*>(QStringLiteral("ComboPersonel"));
        for (int i = 0; i < combo->count(); ++i)
            kisiler << combo->itemText(i);
        static_cast<QDialog*>(w)->reject();
    });
    ana.menuItem(QStringLiteral("PersonelYetkileri1"))->trigger();
    EXPECT_EQ(kisiler, (QStringList{"Ayşe Yılmaz(SİCİL NO YOK)", "Can Kaya(SİCİL NO YOK)"}));
    EXPECT_TRUE(K_PersonelYetkiF.isNull());
    EXPECT_TRUE(hatalar.isEmpty()) << hatalar.join(u'\n').toStdString();
    ana.ChildFormClose(true);
    test::settle();
}

// The user list sits in the "Yetkili" menu: whoever has YETKILIDUZEYI sees it,
// and nobody else does.
TEST_F(PersonelMenuleri, TheUserListFollowsTheAdministrativeRight)
{
    kisiEkle(5, QStringLiteral("ALI"), QStringLiteral("Ali"), QStringLiteral("Kaya"), QStringLiteral("a"),
             QStringLiteral("ZELVANOR1\r\nGENELYETKILER\r\nYETKILIDUZEYI\r\n"));
    kisiEkle(6, QStringLiteral("VELI"), QStringLiteral("Veli"), QStringLiteral("Kaya"), QStringLiteral("b"),
             QStringLiteral("TAHSILATMENU\r\nISLEMLISTESI\r\n"));
    mainwindow::TAnaF ana;
    QAction* liste = ana.menuItem(QStringLiteral("PersonelListesi1"));
    QAction* yetkili = ana.menuItem(QStringLiteral("Yetkili1"));
    ASSERT_NE(yetkili, nullptr);
    // The list's own action sits inside this menu, so hiding the menu is enough to take the list
    // away.
    ASSERT_TRUE(yetkili->menu() && yetkili->menu()->actions().contains(liste));
    const std::pair<const char*, double> kullanicilar[] = {{"ALI", 5}, {"VELI", 6}, {"SYSDBA", 0}};
    for (const auto& [kullanici, kod] : kullanicilar) {
        SCOPED_TRACE(kullanici);
        session::oturum().KullaniciAdi = QLatin1String(kullanici);
        session::oturum().SysdbaMi = session::oturum().KullaniciAdi == QLatin1String("SYSDBA");
        session::oturum().ServerPersonelBlKodu = kod;
        ana.YetkileriAl(session::oturum().KullaniciYetkileri);
        ana.MenuDurumAyarla();
        // ALI (5) has the key and SYSDBA (0) needs no stored rights; VELI (6) has other keys only,
        // so the menu is hidden for that login alone.
        EXPECT_EQ(yetkili->isVisible(), kod != 6);
        // The item itself stays enabled for all three logins; only the menu around it changes.
        EXPECT_TRUE(liste->isEnabled());
    }
    session::oturum().KullaniciYetkileri.clear();
}

} // namespace
} // namespace zv::people
