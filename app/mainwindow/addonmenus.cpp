/*
 * Puts the add-on tools on the main window and carries out the menu commands that use them. The
 * window owns each component as a named direct child; handlers look it up by that name at each use
 * and do nothing when it is not there yet. The window's constructor must keep an order:
 * EklentileriBagla first, then AraclarMenusunuYukle once the settings and the language are ready,
 * and HaberleriBaslat last. Clicks and component events arrive through lambdas that run the
 * handler inside zv::guarded. External programs start through aracAc, while both maintenance
 * events end in bakimSonrasi.
 */
#include "app/mainwindow/addonmenus.h"

#include "app/data/d_genel.h"
#include "app/forms/errorhandler.h"
#include "app/forms/messages.h"
#include "app/login/k_passwordf.h"
#include "app/mainwindow/anaf.h"
#include "app/program/caption.h"
#include "app/program/folders.h"

#include "library/translation/filesearch.h"
#include "library/general/desktopopen.h"
#include "platform/core/abort.h"
#include "platform/core/guard.h"
#include "platform/desktop/shell.h"
#include "services/about/kvabout.h"
#include "services/calculator/kvcalc.h"
#include "services/calculator/kvcalcmainf.h"
#include "services/maintenance/kvfbutil.h"
#include "services/news/kvhaber.h"
#include "services/notes/kvnot.h"
#include "services/notify/kvnotify.h"
#include "services/tools/kvaraclar.h"
#include "services/version/kvsurumkontrol.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QMenu>
#include <QUrl>

#include <memory>

namespace zv::mainwindow {

namespace {

// Object names, used both to name a component and to find it again. A name that differs between
// the two makes the lookup return nullptr, and the handlers then do nothing without a message.
const QString kAraclar = QStringLiteral("KvAraclar1");
const QString kHesapMakinesi = QStringLiteral("KvCalc1");
const QString kHakkinda = QStringLiteral("KVAbout1");
const QString kHaberler = QStringLiteral("KvHaber1");
const QString kNotlar = QStringLiteral("KvNot1");
const QString kBildirimler = QStringLiteral("KvNotify1");
const QString kBakim = QStringLiteral("KVFBUtil1");

// Positions in the list that AraclarSabitleri returns; moving an entry there means changing these
// too. The second is also the highest fixed entry that KvAraclar1SbtClick accepts.
constexpr int kHesapMakinesiGirdisi = 2;
constexpr int kDilEditoruGirdisi = 3;

const QString kBakimUyarisi = QStringLiteral("Dikkat : Kullanmakta olduğunuz veritabanına bakım yapılması gerekiyor.");

// Matches type and name among the window's own children only, so an object of the same name deeper
// in a form is not taken for the component. Gives nullptr when there is no match.
template <typename T>
T* bilesen(const TAnaF& anaPencere, const QString& ad)
{
    return anaPencere.findChild<T*>(ad, Qt::FindDirectChildrenOnly);
}

// The window is the parent and deletes the component with itself; callers must not delete the
// returned pointer.
template <typename T>
T* bilesenYap(TAnaF& anaPencere, const QString& ad)
{
    auto* nesne = new T(&anaPencere);
    nesne->setObjectName(ad);
    return nesne;
}

// A program path as one argument of the command line the shell splits.
QString tekArguman(const QString& yol)
{
    // No path gives no argument at all, not a pair of quotes that would pass an empty one.
    if (yol.isEmpty())
        return {};
    // replace() changes the string in place, hence the copy. The outer quotes keep a path with
    // blanks together, and a quote inside is tripled: a"b becomes "a"""b".
    QString metin = yol;
    return u'"' + metin.replace(u'"', QStringLiteral("\"\"\"")) + u'"';
}

// Opens a tool's program through the shell when it exists; otherwise tells
// which file is missing and starts nothing.
void aracAc(const QString& dosya, bool sabit, const QString& parametre = {})
{
    // An empty name counts as missing too, so an entry without a program ends in the message and
    // not in a start.
    if (!QFileInfo::exists(dosya)) {
        forms::BilgiVer(AracBulunamadiMesaji(dosya, sabit), 1);
        return;
    }
    // A folder or a document goes to the desktop's program for it; the user
    // is told when there is none.
    general::AcildiMi(desktop::KabukAc(dosya, parametre), dosya);
}

// The end of both maintenance events: the operation in progress gives up while
// the login dialog is open; otherwise the user is logged off.
void bakimSonrasi(TAnaF& anaPencere)
{
    // Override cursors are a stack and one restore removes one level, so the loop runs until none
    // is left; otherwise a wait cursor could stay over the login dialog.
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
    // Logging off opens the login dialog itself, so doing it while one exists would put a second
    // dialog on top of the first. The abort leaves this function, and the log-off below is not
    // reached.
    if (login::K_PasswordF)
        zv::abortSilently();
    anaPencere.OturumuKapat1Click();
}

// Connects a menu item to a handler and enables it. The name must be the item's object name in the
// window's form; an unknown one is skipped silently. With the window as context object, the
// connection ends when the window goes.
void ogeBagla(TAnaF& anaPencere, const char* ad, void (*isleyici)(TAnaF&))
{
    QAction* oge = anaPencere.menuItem(QString::fromLatin1(ad));
    if (!oge)
        return;
    oge->setEnabled(true);
    QObject::connect(oge, &QAction::triggered, &anaPencere,
                     [&anaPencere, isleyici] { zv::guarded([&] { isleyici(anaPencere); }); });
}

} // namespace

QList<tools::TAraclarItem> AraclarSabitleri()
{
    // ProgramDizini() has to end with "/", as the folder name is appended directly.
    const QString klasor = program::ProgramDizini() + QStringLiteral("Araclar/");
    const auto girdi = [&](const QString& baslik, const QString& ipucu, const QString& program) {
        tools::TAraclarItem item;
        item.Caption = baslik;
        item.Hint = ipucu;
        // Without a program the name stays empty and does not become the bare folder, which would
        // exist and be opened.
        item.FileName = program.isEmpty() ? QString() : klasor + program;
        return item;
    };
    // The order is part of the contract: a click reports only the position, and positions 2 and 3
    // get special treatment in KvAraclar1SbtClick.
    return {
        girdi(QStringLiteral("KORVEDAN Uzaktan Destek"), QStringLiteral("KORVEDAN destek ekibine bağlanır"),
              QStringLiteral("KvDestek")),
        girdi(QStringLiteral("KORVEDAN Mesajlaşma"), QStringLiteral("Ağdaki kullanıcılarla mesajlaşma"),
              QStringLiteral("KvMesaj")),
        girdi(QStringLiteral("Hesap Makinesi"), QStringLiteral("Hesap Makinesi"), {}),
        girdi(QStringLiteral("Dil Dosyası Düzenleyici"), QStringLiteral("Programın dil dosyasını düzenler"),
              QStringLiteral("KvDilEditor")),
    };
}

QString AracBulunamadiMesaji(const QString& dosya, bool sabit)
{
    QString mesaj = dosya + QStringLiteral(" dosyası bulunamadı.");
    if (sabit)
        mesaj += QStringLiteral("\nBu programı internet sitemizdeki Araçlar bölümünden veya"
                                "\nKORVEDAN kurulum CD'sindeki Araçlar klasöründen kurabilirsiniz.");
    return mesaj;
}

tools::TKvAraclar* KvAraclar1(const TAnaF& anaPencere)
{
    return bilesen<tools::TKvAraclar>(anaPencere, kAraclar);
}

calculator::TKvCalc* KvCalc1(const TAnaF& anaPencere)
{
    return bilesen<calculator::TKvCalc>(anaPencere, kHesapMakinesi);
}

about::TKVAbout* KVAbout1(const TAnaF& anaPencere)
{
    return bilesen<about::TKVAbout>(anaPencere, kHakkinda);
}

// Stays nullptr longer than the other components, as HaberleriBaslat makes this one at the end of
// the window's creation.
news::TKvHaber* KvHaber1(const TAnaF& anaPencere)
{
    return bilesen<news::TKvHaber>(anaPencere, kHaberler);
}

notes::TKvNot* KvNot1(const TAnaF& anaPencere)
{
    return bilesen<notes::TKvNot>(anaPencere, kNotlar);
}

notify::TKvNotify* KvNotify1(const TAnaF& anaPencere)
{
    return bilesen<notify::TKvNotify>(anaPencere, kBildirimler);
}

maintenance::TKVFBUtil* KVFBUtil1(const TAnaF& anaPencere)
{
    return bilesen<maintenance::TKVFBUtil>(anaPencere, kBakim);
}

void AraclarMenusunuDuzenle1Click(TAnaF& anaPencere)
{
    if (tools::TKvAraclar* araclar = KvAraclar1(anaPencere))
        araclar->MenuDuzenle(&anaPencere.KVFormHeader1());
}

void KvAraclar1SbtClick(TAnaF& anaPencere, int itemNo)
{
    tools::TKvAraclar* araclar = KvAraclar1(anaPencere);
    // Besides the list's own bounds, positions above 3 are ignored even if the list is longer,
    // because only 0 to 3 have a meaning here.
    if (!araclar || itemNo < 0 || itemNo >= araclar->Sabitler.Count() || itemNo > kDilEditoruGirdisi)
        return;
    // Must come before the file name is used: the calculator's name is empty, and aracAc would
    // report a missing file.
    if (itemNo == kHesapMakinesiGirdisi) {
        if (calculator::TKvCalc* hesap = KvCalc1(anaPencere))
            hesap->Execute();
        return;
    }
    const QString dosya = araclar->Sabitler.Items(itemNo).FileName;
    // The language file editor opens the language file the window is translated with.
    aracAc(dosya, true, itemNo == kDilEditoruGirdisi ? tekArguman(anaPencere.FileSearch1().Filename()) : QString());
}

void KvAraclar1TnmClick(TAnaF& anaPencere, int itemNo)
{
    tools::TKvAraclar* araclar = KvAraclar1(anaPencere);
    // The user's own entries have no special positions, so the list's bounds are the only limit.
    if (!araclar || itemNo < 0 || itemNo >= araclar->Tanimlar.Count())
        return;
    aracAc(araclar->Tanimlar.Items(itemNo).FileName, false);
}

void Hakknda1Click(TAnaF& anaPencere)
{
    about::TKVAbout* hakkinda = KVAbout1(anaPencere);
    if (!hakkinda)
        return;
    // Read at each click, since the window's title changes when BaslikAyarla runs at login.
    hakkinda->Caption = anaPencere.windowTitle();
    hakkinda->ProgramName = program::kProduct;
    hakkinda->ProgramVersion = program::kVersionText;
    hakkinda->Execute(&anaPencere);
}

void Programsurumunukontrolet1Click(TAnaF& anaPencere)
{
    // One component per request, freed when the check is over.
    const auto kontrol = std::make_unique<version::TKVSurumKontrol>(&anaPencere);
    // The component has two owners for a while, the window and the unique_ptr. Deleting it here is
    // sound because a QObject takes itself off its parent's list when destroyed.
    kontrol->Caption = anaPencere.windowTitle();
    kontrol->SaveFileName = program::IniDizini() + QStringLiteral("Vers.kvk");
    kontrol->AyarDosyasi = program::ProgramDizini() + QStringLiteral("guncellemeayar.ini");
    kontrol->ProgName = program::kProduct;
    kontrol->ProgKod = kProgramKodu;
    kontrol->ProgVers = program::kVersionText;
    kontrol->Execute(&anaPencere);
}

void KORVEDANtanHaberler1Click(TAnaF& anaPencere)
{
    if (news::TKvHaber* haber = KvHaber1(anaPencere))
        haber->HaberGoster();
}

void KVFBUtil1ODSServer(TAnaF& anaPencere)
{
    forms::BilgiVer(kBakimUyarisi
                        + QStringLiteral("\nŞimdi veritabanı bakım sistemi çalışacaktır."
                                         "\nLütfen diğer kullanıcıların bağlı olmadıklarından emin olunuz."),
                    1);
    // The program's own connections must be gone before maintenance works on the data folder. If a
    // close throws, the handler ends here and no maintenance runs.
    if (app::D_Genel) {
        app::D_Genel->Ana_DB.close();
        app::D_Genel->Dosya_DB.close();
    }
    if (maintenance::TKVFBUtil* bakim = KVFBUtil1(anaPencere))
        bakim->BakimYap(program::DataDizini(), program::DataDizini() + QStringLiteral("DBRepair.Log"));
    // Runs even when there is no maintenance component: the databases are closed by now, so the
    // session cannot simply go on.
    bakimSonrasi(anaPencere);
}

// Unlike the server's handler, this closes no database and repairs nothing; it tells the user what
// to do and ends the session or the login attempt.
void KVFBUtil1ODSClient(TAnaF& anaPencere)
{
    forms::BilgiVer(kBakimUyarisi
                        + QStringLiteral("\nPrograma \"Yetkili\" olarak oturum açınız."
                                         "\nOtomatik olarak veritabanı bakım sistemi devreye girecektir."),
                    1);
    bakimSonrasi(anaPencere);
}

// Runs while the menus are set up, before the settings file has its name, so nothing here may read
// settings; the tools' record files therefore wait for AraclarMenusunuYukle.
void EklentileriBagla(TAnaF& anaPencere)
{
    auto* araclar = bilesenYap<tools::TKvAraclar>(anaPencere, kAraclar);
    for (const tools::TAraclarItem& item : AraclarSabitleri())
        araclar->Sabitler.Add() = item;
    araclar->setMenuItem(anaPencere.menu(QStringLiteral("Araclar1")));
    QObject::connect(araclar, &tools::TKvAraclar::sbtClick, &anaPencere,
                     [&anaPencere](int itemNo) { zv::guarded([&] { KvAraclar1SbtClick(anaPencere, itemNo); }); });
    QObject::connect(araclar, &tools::TKvAraclar::tnmClick, &anaPencere,
                     [&anaPencere](int itemNo) { zv::guarded([&] { KvAraclar1TnmClick(anaPencere, itemNo); }); });

    auto* hesap = bilesenYap<calculator::TKvCalc>(anaPencere, kHesapMakinesi);
    hesap->CalcCaption = QStringLiteral("Hesap Makinesi");
    bilesenYap<about::TKVAbout>(anaPencere, kHakkinda);

    // The notes stand ready without a folder; the window's close saves where
    // their windows stand.
    auto* notlar = bilesenYap<notes::TKvNot>(anaPencere, kNotlar);
    notlar->setActive(false);
    notlar->setParentForm(&anaPencere);
    // The hook holds a plain pointer, valid because the window owns the notes component.
    // kapanisIsleri calls it after closing the databases, so saving the notes must not need them.
    anaPencere.kancalar().notlariKaydet = [notlar] { notlar->TumNotlariKaydet(); };

    auto* bildirim = bilesenYap<notify::TKvNotify>(anaPencere, kBildirimler);
    bildirim->setNotifyWidth(200);
    bildirim->setNotifyHeight(120);
    bildirim->setStartColor(15921131);
    bildirim->setEndColor(12093776);

    auto* bakim = bilesenYap<maintenance::TKVFBUtil>(anaPencere, kBakim);
    QObject::connect(bakim, &maintenance::TKVFBUtil::OnODSServer, &anaPencere,
                     [&anaPencere] { zv::guarded([&] { KVFBUtil1ODSServer(anaPencere); }); });
    QObject::connect(bakim, &maintenance::TKVFBUtil::OnODSClient, &anaPencere,
                     [&anaPencere] { zv::guarded([&] { KVFBUtil1ODSClient(anaPencere); }); });

    ogeBagla(anaPencere, "AraclarMenusunuDuzenle1", &AraclarMenusunuDuzenle1Click);
    ogeBagla(anaPencere, "Hakknda1", &Hakknda1Click);
    ogeBagla(anaPencere, "Programsurumunukontrolet1", &Programsurumunukontrolet1Click);
    // Enabled here but still hidden; HaberleriBaslat decides whether it shows.
    ogeBagla(anaPencere, "KORVEDANtanHaberler1", &KORVEDANtanHaberler1Click);
}

void AraclarMenusunuYukle(TAnaF& anaPencere)
{
    tools::TKvAraclar* araclar = KvAraclar1(anaPencere);
    if (!araclar)
        return;
    // The file names and the log callback must be set before AraclarYukle, which works with them.
    araclar->SbtFileName = program::IniDizini() + QStringLiteral("AraclarSabit.Ini");
    araclar->TnmFileName = program::IniDizini() + QStringLiteral("AraclarTanim.Ini");
    araclar->hataKaydet = [](const QString& satir) { forms::hataGunlugeYaz(satir); };
    araclar->AraclarYukle();
}

void HaberleriBaslat(TAnaF& anaPencere)
{
    // Not made with bilesenYap, because the constructor also takes the state file; the name is
    // therefore set by hand, and KvHaber1 depends on it.
    auto* haber = new news::TKvHaber(program::ProgramDizini() + QStringLiteral("haberayar.ini"), &anaPencere);
    haber->setObjectName(kHaberler);
    haber->setServisAdresi(QUrl(kHaberServisi));
    // The news window carries the window's caption, which the login completes.
    haber->setBaslik(anaPencere.windowTitle());
    // The call above sets the present title, this connection passes on later changes; both are
    // needed, as the signal comes only on a change.
    QObject::connect(&anaPencere, &QWidget::windowTitleChanged, haber, &news::TKvHaber::setBaslik);
    // Asked before HaberBaslat, so the item goes by what the component knows now, not by the
    // outcome of the start below.
    if (QAction* oge = anaPencere.menuItem(QStringLiteral("KORVEDANtanHaberler1")))
        oge->setVisible(haber->HaberVarMi());
    haber->HaberBaslat(kProgramKodu, program::kVersionText);
}

} // namespace zv::mainwindow
