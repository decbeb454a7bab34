/*
 * Drives the tool, about, version, news, notes, notification and maintenance parts of the main
 * window through their menu items, events and components, and checks the forms, files and message
 * boxes that follow. A test that needs start-up files writes them first and then calls pencereAc,
 * which builds the window and replaces its end and login hooks with recorders. Modal forms block
 * the call that opens them, so a Bekleyici is armed beforehand and reads and rejects the form from
 * inside its event loop. External programs are shell scripts that note their arguments, and
 * message boxes are collected in kutular.
 */
#include "app/mainwindow/addonmenus.h"

#include "app/login/k_passwordf.h"
#include "app/mainwindow/anaf.h"
#include "app/program/caption.h"
#include "app/program/folders.h"
#include "library/controls/kvformheader.h"
#include "library/translation/filesearch.h"
#include "services/about/aboutf.h"
#include "services/calculator/kvcalc.h"
#include "services/calculator/kvcalcmainf.h"
#include "services/maintenance/kvfbbacresf.h"
#include "services/maintenance/kvfbutil.h"
#include "services/news/browserf.h"
#include "services/news/haberayar.h"
#include "services/news/kvhaber.h"
#include "services/notes/kvnot.h"
#include "services/notes/kvnot1f.h"
#include "services/notes/notefile.h"
#include "services/notify/kvnotify.h"
#include "services/tools/aracdosyasi.h"
#include "services/tools/k_kvaracmenuf.h"
#include "services/tools/kvaraclar.h"
#include "services/version/kvsurumkontrol.h"
#include "services/version/surumkontrolf.h"
#include "tests/app/data/datamodulefixture.h"
#include "tests/support/settle.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace zv::mainwindow;
using zv::tools::TAraclarItem;

// The about and version tests expect "Zelvanor" and "s1.02.01" on their own beside this whole
// caption, so a change here has to be weighed against their expected lists too.
const QString kBaslik = QStringLiteral("KORVEDAN Zelvanor s1.02.01");

// Runs `bak` on every top-level widget of type T while a modal loop runs; the
// first one that is visible is handed over once.
template <typename T>
class Bekleyici
{
public:
    // Create it before the call that opens the modal form, because that call does not return until
    // the form closes. The callback must close the form itself, as the tests do with reject();
    // otherwise the test hangs in the modal loop.
    explicit Bekleyici(std::function<void(T&)> bak)
    {
        m_timer.setInterval(10);
        // The lambda keeps a pointer to this object. That holds because the connection ends with
        // m_timer, which is a member, and because a QTimer member makes the class impossible to
        // copy or move.
        QObject::connect(&m_timer, &QTimer::timeout, [this, bak = std::move(bak)] {
            for (QWidget* pencere : QApplication::topLevelWidgets()) {
                auto* form = qobject_cast<T*>(pencere);
                if (!form || !form->isVisible())
                    continue;
                // The timer stops before the callback runs, so a callback that spins an event loop
                // of its own is not entered a second time for the same form.
                m_timer.stop();
                goruldu = true;
                bak(*form);
                return;
            }
        });
        m_timer.start();
    }
    // Separates a form that never appeared from one whose values were wrong. Tests assert it
    // before they compare what the callback collected.
    bool goruldu = false;

private:
    QTimer m_timer;
};

// A program that writes its arguments, one a line, into a file beside itself.
QString kayitProgrami(const QString& klasor, const QString& ad)
{
    const QString yol = klasor + u'/' + ad;
    QFile dosya(yol);
    EXPECT_TRUE(dosya.open(QIODevice::WriteOnly));
    // The script writes the argument count first and then each argument on its own line: one
    // argument "/x/a b" gives "1" and "/x/a b", none gives just "0". It fills a .tmp file and
    // renames it, so whoever sees the .calisti file finds it complete.
    dosya.write("#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"$0.tmp\" && mv \"$0.tmp\" \"$0.calisti\"\n");
    dosya.close();
    // A newly written file is not executable, so the owner's execute right is added to the rights
    // it already has.
    dosya.setPermissions(dosya.permissions() | QFile::ExeOwner);
    return yol;
}

// The lines a program of kayitProgrami wrote (the count of its arguments
// first), once it has run; empty when it did not run within the wait.
QStringList calistiMi(const QString& program)
{
    // The result of the wait is dropped on purpose: if the file never came, the open below fails
    // and the empty list reports it.
    QFile cikti(program + QStringLiteral(".calisti"));
    (void)zv::test::waitUntil([&] { return cikti.exists(); });
    if (!cikti.open(QIODevice::ReadOnly))
        return {};
    // Skipping empty parts removes the piece after the last newline. An empty argument would
    // disappear from the lines as well, but the count in front would still include it.
    return QString::fromUtf8(cikti.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

// A news view that ignores the address it is told to show, so browser windows can be opened and
// inspected without loading a page.
class DuzGorunum : public zv::news::HaberGorunumu
{
public:
    using HaberGorunumu::HaberGorunumu;
    void git(const QUrl&) override {}
};

// The main window over fresh databases; its creation waits for the test to
// lay out the files it reads at start-up.
class EklentiTest : public ::testing::Test
{
public:
    // D_Genel has to point at the test's data module before pencereAc builds a window. The former
    // view factory is kept so that the destructor can put it back.
    EklentiTest()
    {
        zv::app::D_Genel = &module.dm();
        oncekiGorunum = zv::news::setHaberGorunumuUretici([](QWidget* ust) { return new DuzGorunum(ust); });
    }
    ~EklentiTest() override
    {
        // Browser and calculator windows are top-level widgets, so they are looked up and deleted
        // here before the main window goes. topLevelWidgets() returns its own list, so deleting
        // does not disturb the loop. The loop variable hides the member pencere; the reset() after
        // the loop acts on the member. D_Genel is cleared last, when no main window is left to use
        // it.
        for (QWidget* pencere : QApplication::topLevelWidgets())
            if (qobject_cast<zv::news::TBrowserF*>(pencere) || qobject_cast<zv::calculator::TKvCalcMainF*>(pencere))
                delete pencere;
        pencere.reset();
        zv::news::setHaberGorunumuUretici(oncekiGorunum);
        zv::app::D_Genel = nullptr;
    }

    // Builds the window with its real start-up and only then sets the caption and the hooks, so
    // anything done during construction does not reach adimlar. The login hook reports success
    // without a dialog and leaves the databases as they are.
    void pencereAc()
    {
        pencere = std::make_unique<TAnaF>();
        pencere->setWindowTitle(kBaslik);
        pencere->kancalar().programiSonlandir = [this] { adimlar << QStringLiteral("end"); };
        pencere->kancalar().girisYap = [this] {
            adimlar << QStringLiteral("login");
            return true;
        };
    }

    QStringList menuAdlari(const QString& menu) const
    {
        QStringList adlar;
        // Separators come out as "-", so one list comparison covers the entries, their order and
        // their grouping.
        for (const QAction* oge : pencere->menu(menu)->actions())
            adlar << (oge->isSeparator() ? QStringLiteral("-") : oge->objectName());
        return adlar;
    }

    static TAraclarItem arac(const QString& baslik, const QString& kisayol, const QString& dosya)
    {
        TAraclarItem item;
        item.Caption = baslik;
        item.ShortCut = kisayol;
        item.FileName = dosya;
        return item;
    }

    // Members are destroyed in reverse order, so the databases outlive everything declared below
    // them.
    zv::app::test::ConnectedModule module;
    zv::app::test::MessageBoxRecorder kutular;
    QTemporaryDir araclar;
    // The hooks set by pencereAc add "end" or "login" here in the order in which they are called.
    QStringList adimlar;
    zv::news::HaberGorunumuUretici oncekiGorunum;
    std::unique_ptr<TAnaF> pencere;
};

TEST_F(EklentiTest, TheToolsMenuIsBuiltFromItsRecordFilesAtStartUp)
{
    const QString ini = zv::program::IniDizini();
    // The fixed entries take their shortcuts and programs from the file, never
    // their captions; a surplus record is ignored.
    zv::tools::aracDosyasiYaz(ini + QStringLiteral("AraclarSabit.Ini"),
                              {arac(QStringLiteral("Başka"), QStringLiteral("Ctrl+F10"), QStringLiteral("/yok/destek")),
                               arac({}, {}, {}), arac({}, QStringLiteral("F11"), {}), arac({}, {}, {}),
                               arac(QStringLiteral("Fazla"), {}, QStringLiteral("/yok/fazla"))});
    // Unlike the fixed entries, a defined entry takes its caption from its record, so "Not
    // Defteri" has to appear in the menu.
    zv::tools::aracDosyasiYaz(
        ini + QStringLiteral("AraclarTanim.Ini"),
        {arac(QStringLiteral("Not Defteri"), QStringLiteral("Ctrl+Shift+N"), QStringLiteral("/yok/not"))});
    pencereAc();

    // The second separator belongs to the defined entries: it is expected here with one of them
    // and is absent in the next test, which has none.
    EXPECT_EQ(
        menuAdlari(QStringLiteral("Araclar1")),
        QStringList({QStringLiteral("AraclarMenusunuDuzenle1"), QStringLiteral("-"), QStringLiteral("AraclarSabit0"),
                     QStringLiteral("AraclarSabit1"), QStringLiteral("AraclarSabit2"), QStringLiteral("AraclarSabit3"),
                     QStringLiteral("-"), QStringLiteral("AraclarTanim0")}));
    const QList<TAraclarItem> sabitler = AraclarSabitleri();
    // Record 0 carries the caption "Başka"; comparing with the built-in list shows that it did not
    // reach the menu.
    for (int n = 0; n < 4; ++n)
        EXPECT_EQ(pencere->menuItem(QStringLiteral("AraclarSabit%1").arg(n))->text(), sabitler.at(n).Caption);
    EXPECT_EQ(pencere->menuItem(QStringLiteral("AraclarSabit0"))->shortcut(), QKeySequence(QStringLiteral("Ctrl+F10")));
    EXPECT_EQ(pencere->menuItem(QStringLiteral("AraclarSabit2"))->shortcut(), QKeySequence(Qt::Key_F11));
    // A menu item does not show its program path, so the path is read from the component's own
    // list.
    EXPECT_EQ(KvAraclar1(*pencere)->Sabitler.Items(0).FileName, QStringLiteral("/yok/destek"));
    EXPECT_EQ(pencere->menuItem(QStringLiteral("AraclarTanim0"))->text(), QStringLiteral("Not Defteri"));
    EXPECT_TRUE(pencere->menuItem(QStringLiteral("AraclarMenusunuDuzenle1"))->isEnabled());
}

TEST_F(EklentiTest, WithoutRecordFilesTheFixedEntriesStandAloneAndTheEditorSavesBothFiles)
{
    pencereAc();
    EXPECT_EQ(menuAdlari(QStringLiteral("Araclar1")),
              QStringList({QStringLiteral("AraclarMenusunuDuzenle1"), QStringLiteral("-"),
                           QStringLiteral("AraclarSabit0"), QStringLiteral("AraclarSabit1"),
                           QStringLiteral("AraclarSabit2"), QStringLiteral("AraclarSabit3")}));

    // Start and end colours differ from each other, so the editor's header cannot pass with the
    // two exchanged.
    pencere->KVFormHeader1().setStartColor(QColor(10, 20, 30));
    pencere->KVFormHeader1().setEndColor(QColor(40, 50, 60));
    QColor baslangic, bitis;
    Bekleyici<zv::tools::TK_KvAracMenuF> editor([&](zv::tools::TK_KvAracMenuF& form) {
        baslangic = form.header().startColor();
        bitis = form.header().endColor();
        form.reject();
    });
    pencere->menuItem(QStringLiteral("AraclarMenusunuDuzenle1"))->trigger();
    ASSERT_TRUE(editor.goruldu);
    EXPECT_EQ(baslangic, QColor(10, 20, 30));
    EXPECT_EQ(bitis, QColor(40, 50, 60));
    // Both files are expected although the editor was left through reject(). With no files at the
    // start, the fixed records saved must equal the built-in ones.
    const auto sabit = zv::tools::aracDosyasiOku(zv::program::IniDizini() + QStringLiteral("AraclarSabit.Ini"));
    EXPECT_TRUE(sabit.tamam);
    EXPECT_EQ(sabit.items, AraclarSabitleri());
    EXPECT_TRUE(QFile::exists(zv::program::IniDizini() + QStringLiteral("AraclarTanim.Ini")));
    EXPECT_TRUE(kutular.boxes.isEmpty());
}

TEST_F(EklentiTest, EachToolEntryStartsItsProgramOrSaysWhichFileIsMissing)
{
    // The blank in "dil editor" is deliberate: the path of the program has to survive it, as the
    // path of the language file does further down.
    const QString dilEditoru = kayitProgrami(araclar.path(), QStringLiteral("dil editor"));
    const QString kullaniciAraci = kayitProgrami(araclar.path(), QStringLiteral("arac"));
    const QString yok = araclar.filePath(QStringLiteral("kurulmamis"));
    // Position decides the entry: record 0 names a program that does not exist, 1 and 2 name none,
    // and 3 names the script that stands for the language editor.
    zv::tools::aracDosyasiYaz(zv::program::IniDizini() + QStringLiteral("AraclarSabit.Ini"),
                              {arac({}, {}, yok), arac({}, {}, {}), arac({}, {}, {}), arac({}, {}, dilEditoru)});
    zv::tools::aracDosyasiYaz(
        zv::program::IniDizini() + QStringLiteral("AraclarTanim.Ini"),
        {arac(QStringLiteral("Araç"), {}, kullaniciAraci), arac(QStringLiteral("Eksik"), {}, yok)});
    pencereAc();
    // A language file in a folder whose name has a blank: it reaches the editor as one argument.
    const QString dilKlasoru = araclar.filePath(QStringLiteral("Dil Dosyalari"));
    QDir().mkpath(dilKlasoru);
    const QString dilDosyasi = dilKlasoru + QStringLiteral("/Turkce.lng");
    {
        // The inner scope closes the file, so its text is on disk before SetFilename is given the
        // path.
        QFile dil(dilDosyasi);
        ASSERT_TRUE(dil.open(QIODevice::WriteOnly));
        dil.write("\r\nDosya=Dosya\r\n");
    }
    pencere->FileSearch1().SetFilename(dilDosyasi);
    ASSERT_EQ(pencere->FileSearch1().Filename(), dilDosyasi);

    // Fixed entry 3 passes the current language file, so its script notes "1" and the path. The
    // user's own tool gets no argument and notes "0".
    pencere->menuItem(QStringLiteral("AraclarSabit3"))->trigger();
    EXPECT_EQ(calistiMi(dilEditoru), QStringList({QStringLiteral("1"), dilDosyasi}));
    pencere->menuItem(QStringLiteral("AraclarTanim0"))->trigger();
    EXPECT_EQ(calistiMi(kullaniciAraci), QStringList({QStringLiteral("0")}));
    EXPECT_TRUE(kutular.boxes.isEmpty());

    // Both entries point at the same absent program but answer differently: the fixed one adds
    // where the tool can be obtained, the user's own one names just the file.
    pencere->menuItem(QStringLiteral("AraclarSabit0"))->trigger();
    pencere->menuItem(QStringLiteral("AraclarTanim1"))->trigger();
    ASSERT_EQ(kutular.boxes.size(), 2);
    EXPECT_EQ(kutular.boxes.at(0).text,
              yok
                  + QStringLiteral(" dosyası bulunamadı.\nBu programı internet sitemizdeki Araçlar bölümünden veya\n"
                                   "KORVEDAN kurulum CD'sindeki Araçlar klasöründen kurabilirsiniz."));
    EXPECT_EQ(kutular.boxes.at(1).text, yok + QStringLiteral(" dosyası bulunamadı."));

    // Entry 2 is the calculator, the window's own.
    zv::calculator::TKvCalc* hesap = KvCalc1(*pencere);
    ASSERT_NE(hesap, nullptr);
    EXPECT_FALSE(hesap->mesgul());
    // The calculator is not modal: trigger() returns with its window still open, so the checks
    // follow directly and no Bekleyici is needed.
    pencere->menuItem(QStringLiteral("AraclarSabit2"))->trigger();
    ASSERT_TRUE(hesap->mesgul());
    EXPECT_TRUE(hesap->pencere()->isVisible());
    EXPECT_EQ(hesap->CalcCaption, QStringLiteral("Hesap Makinesi"));
    hesap->pencere()->close();
    EXPECT_EQ(kutular.boxes.size(), 2);
}

TEST_F(EklentiTest, AboutAndVersionCheckGetTheWindowsCaptionAndTheProgramsNameAndVersion)
{
    pencereAc();
    for (const char* ad : {"Hakknda1", "Programsurumunukontrolet1"})
        EXPECT_TRUE(pencere->menuItem(QString::fromLatin1(ad))->isEnabled()) << ad;

    QStringList hakkinda;
    // Texts are copied inside the modal loop and compared after it, so the form is closed whatever
    // they turn out to be.
    Bekleyici<zv::about::TAboutF> kutu([&](zv::about::TAboutF& form) {
        hakkinda << form.windowTitle() << form.findChild<QLabel*>(QStringLiteral("LabelTitle"))->text()
                 << form.findChild<QLabel*>(QStringLiteral("LabelVersion"))->text();
        form.reject();
    });
    pencere->menuItem(QStringLiteral("Hakknda1"))->trigger();
    ASSERT_TRUE(kutu.goruldu);
    EXPECT_EQ(hakkinda, QStringList({kBaslik, QStringLiteral("Zelvanor"), QStringLiteral("s1.02.01")}));

    QStringList surum;
    // Starts at -1 so that a callback that never ran cannot be taken for one that found no
    // component.
    int bilesenler = -1;
    Bekleyici<zv::version::TSurumKontrolF> kontrol([&](zv::version::TSurumKontrolF& form) {
        surum << form.windowTitle() << form.ProgName << form.ProgKod << form.ProgVers << form.AyarDosyasi;
        const auto kontrolBilesenleri = pencere->findChildren<zv::version::TKVSurumKontrol*>();
        bilesenler = int(kontrolBilesenleri.size());
        // front() needs a non-empty list. With any count but one the file name is left out, and
        // the comparison below fails on the shorter list instead of crashing.
        if (bilesenler == 1)
            surum << kontrolBilesenleri.front()->SaveFileName;
        form.reject(); // before the request goes out
    });
    pencere->menuItem(QStringLiteral("Programsurumunukontrolet1"))->trigger();
    ASSERT_TRUE(kontrol.goruldu);
    EXPECT_EQ(surum,
              QStringList({kBaslik, QStringLiteral("Zelvanor"), QStringLiteral("ZLT7"), QStringLiteral("s1.02.01"),
                           zv::program::ProgramDizini() + QStringLiteral("guncellemeayar.ini"),
                           zv::program::IniDizini() + QStringLiteral("Vers.kvk")}));
    EXPECT_EQ(bilesenler, 1);
    // The component lives for one request only.
    EXPECT_TRUE(pencere->findChildren<zv::version::TKVSurumKontrol*>().isEmpty());
}

TEST_F(EklentiTest, TheNewsItemShowsOnlyWithAnOpenableNewsPageAndOpensIt)
{
    struct Durum
    {
        QString link;
        bool gorunur;
    };
    // Web addresses with http or https make the item appear. An empty link, a local file and a
    // script address must keep it hidden, since opening them would do something other than show a
    // page.
    const Durum durumlar[] = {
        {{}, false},
        {QStringLiteral("http://haber.ornek/duyuru"), true},
        {QStringLiteral("https://haber.ornek/duyuru"), true},
        {QStringLiteral("file:///bin/sh"), false},
        {QStringLiteral("javascript:alert(1)"), false},
    };
    const QString durumDosyasi = zv::program::ProgramDizini() + QStringLiteral("haberayar.ini");
    for (const Durum& durum : durumlar) {
        SCOPED_TRACE(durum.link.toStdString());
        // Each round starts from the defaults and writes the whole file before the window is
        // built, so no link from the round before remains.
        zv::news::HaberAyar ayar(zv::news::HaberAyar::varsayilan());
        ayar.ata(QStringLiteral("HABERLINK"), durum.link);
        ayar.ata(QStringLiteral("KONTROLYIL"), QString::number(QDate::currentDate().year()));
        ayar.ata(QStringLiteral("KONTROLAY"), QString::number(QDate::currentDate().month()));
        ayar.ata(QStringLiteral("KONTROLGUN"), QString::number(QDate::currentDate().day()));
        ASSERT_TRUE(ayar.kaydet(durumDosyasi));
        pencereAc();

        zv::news::TKvHaber* haber = KvHaber1(*pencere);
        ASSERT_NE(haber, nullptr);
        EXPECT_EQ(haber->ayarDosyasi(), durumDosyasi);
        EXPECT_EQ(haber->servisAdresi(), QUrl(kHaberServisi));
        QAction* oge = pencere->menuItem(QStringLiteral("KORVEDANtanHaberler1"));
        EXPECT_EQ(oge->isVisible(), durum.gorunur);
        EXPECT_EQ(oge->isEnabled(), durum.gorunur); // a hidden item cannot be used either

        // The item opens the page only when there is one that may be opened.
        oge->trigger();
        // Browser windows are counted among the top-level widgets of the application: one is
        // expected for a link that may be opened, none for the others.
        QList<zv::news::TBrowserF*> pencereler;
        for (QWidget* ust : QApplication::topLevelWidgets())
            if (auto* tarayici = qobject_cast<zv::news::TBrowserF*>(ust))
                pencereler << tarayici;
        ASSERT_EQ(pencereler.size(), durum.gorunur ? 1 : 0);
        if (durum.gorunur) {
            EXPECT_EQ(pencereler.front()->adres(), QUrl(durum.link));
            EXPECT_EQ(pencereler.front()->windowTitle(), kBaslik);
            // Deleted at once so that the next round counts just its own window; after the http
            // case a leftover would make the https case find two.
            delete pencereler.front();
        }
        // Without this, pencereAc would build the next window while the old one still exists,
        // because make_unique finishes before the pointer lets go of its former window.
        pencere.reset();
    }
}

TEST_F(EklentiTest, TheNotesAreSavedWhereTheyStandWhenTheWindowCloses)
{
    pencereAc();
    zv::notes::TKvNot* notlar = KvNot1(*pencere);
    ASSERT_NE(notlar, nullptr);
    EXPECT_FALSE(notlar->Active());
    EXPECT_EQ(notlar->ParentForm(), pencere.get());

    // A host that keeps notes gives the component its folder.
    QTemporaryDir notKlasoru;
    const QString notDosyasi = notKlasoru.filePath(QStringLiteral("20110315_120000000_1.INI"));
    zv::notes::NoteFile not_;
    not_.setValue(zv::notes::kUst, QStringLiteral("10"));
    not_.setValue(zv::notes::kSol, QStringLiteral("20"));
    not_.setValue(zv::notes::kNot, QStringLiteral("Fatura"));
    not_.setValue(zv::notes::kAlarm, QStringLiteral("0"));
    not_.save(notDosyasi);
    // The folder is handed over with its closing slash, and the notes are loaded after that, so
    // the one file written above becomes one note window.
    notlar->setNotDizini(notKlasoru.path() + u'/');
    notlar->NotlariYukle();
    ASSERT_EQ(notlar->notPencereleri().size(), 1);
    // Differs from the stored place on both axes: x 130 must come back as kSol and y 140 as kUst,
    // so exchanged axes would show.
    notlar->notPencereleri().front()->move(130, 140);

    pencere->BaslangicBekliyor = false;
    pencere->show();
    // The answer is laid ready before close(), so a question asked while the window closes gets Ok
    // instead of stopping the test.
    kutular.answers = {QMessageBox::Ok};
    EXPECT_TRUE(pencere->close());
    // Reads the file again from disk. The text "Fatura" must still be there, so saving the new
    // position may not drop the other values.
    const zv::notes::NoteFile kaydedilen = zv::notes::NoteFile::load(notDosyasi);
    EXPECT_EQ(kaydedilen.value(zv::notes::kUst, {}), QStringLiteral("140"));
    EXPECT_EQ(kaydedilen.value(zv::notes::kSol, {}), QStringLiteral("130"));
    EXPECT_EQ(kaydedilen.value(zv::notes::kNot, {}), QStringLiteral("Fatura"));
}

TEST_F(EklentiTest, TheNotificationsStandReadyWithTheWindowsSizesAndColours)
{
    pencereAc();
    zv::notify::TKvNotify* bildirim = KvNotify1(*pencere);
    ASSERT_NE(bildirim, nullptr);
    EXPECT_EQ(bildirim->NotifyWidth(), 200);
    EXPECT_EQ(bildirim->NotifyHeight(), 120);
    EXPECT_EQ(bildirim->StartColor(), 15921131);
    EXPECT_EQ(bildirim->EndColor(), 12093776);
    // The queue timer has to run already although the test has added no notification.
    EXPECT_TRUE(bildirim->queueTimer().isActive());
}

TEST_F(EklentiTest, TheMaintenanceEventsWarnRunTheMaintenanceOnTheDataFolderAndLogOff)
{
    pencereAc();
    zv::maintenance::TKVFBUtil* bakim = KVFBUtil1(*pencere);
    ASSERT_NE(bakim, nullptr);

    QString log;
    // Starts as true, the wrong answer, so the later check passes only if the callback really saw
    // both databases disconnected.
    bool bagliydi = true;
    Bekleyici<zv::maintenance::TKVFBBacResF> form([&](zv::maintenance::TKVFBBacResF& bakimFormu) {
        log = bakimFormu.logDosyasi;
        bagliydi = module.dm().Ana_DB.connected() || module.dm().Dosya_DB.connected();
        bakimFormu.reject();
    });
    // The signal is emitted directly, without a damaged database. The maintenance form runs inside
    // the emit, so the lines below see the state after it has closed.
    emit bakim->OnODSServer();
    ASSERT_TRUE(form.goruldu);
    EXPECT_EQ(log, zv::program::DataDizini() + QStringLiteral("DBRepair.Log"));
    EXPECT_FALSE(bagliydi);
    // One login follows the maintenance. The recorder does not reconnect the databases, so nothing
    // after this may rely on them being open.
    EXPECT_EQ(adimlar, QStringList({QStringLiteral("login")}));
    ASSERT_EQ(kutular.boxes.size(), 1);
    EXPECT_EQ(kutular.boxes.at(0).text,
              QStringLiteral("Dikkat : Kullanmakta olduğunuz veritabanına bakım yapılması gerekiyor.\n"
                             "Şimdi veritabanı bakım sistemi çalışacaktır.\n"
                             "Lütfen diğer kullanıcıların bağlı olmadıklarından emin olunuz."));

    // Sets a wait cursor that the event has to remove. overrideCursor() is null again only when no
    // override is left.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    emit bakim->OnODSClient();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // The list is cumulative: the first "login" came from the server event, the second from this
    // one.
    EXPECT_EQ(adimlar, QStringList({QStringLiteral("login"), QStringLiteral("login")}));
    ASSERT_EQ(kutular.boxes.size(), 2);
    EXPECT_EQ(kutular.boxes.at(1).text,
              QStringLiteral("Dikkat : Kullanmakta olduğunuz veritabanına bakım yapılması gerekiyor.\n"
                             "Programa \"Yetkili\" olarak oturum açınız.\n"
                             "Otomatik olarak veritabanı bakım sistemi devreye girecektir."));

    // While the login dialog is open the event only warns: the login goes on.
    zv::login::LoginHooks girisKancalari;
    {
        zv::login::TK_PasswordF giris(
            zv::login::LoginContext{module.dm(), pencere->FSAyar, pencere->WSocketServer1(), girisKancalari, {}});
        // Constructing the dialog is enough to make K_PasswordF point at it; it need not be shown.
        // The inner scope ends the dialog before the counts are checked.
        ASSERT_EQ(zv::login::K_PasswordF, &giris);
        emit bakim->OnODSClient();
    }
    // The third box shows that the warning still came, while adimlar stays at two entries because
    // no further login was started.
    EXPECT_EQ(kutular.boxes.size(), 3);
    EXPECT_EQ(adimlar.size(), 2);
}

} // namespace
