#pragma once

#include "app/data/formhooks.h"
#include "app/data/servermode.h"
#include "app/forms/errorhandler.h"
#include "app/forms/formmessages.h"
#include "app/forms/formopen.h"
#include "app/login/loginserver.h"
#include "app/mainwindow/background.h"
#include "app/mainwindow/serverclock.h"
#include "app/session/loginstate.h"

#include "library/controls/imagelist.h"
#include "library/controls/kvformheader.h"
#include "library/settings/kvstorage.h"

#include <QEvent>
#include <QKeySequence>
#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QSystemTrayIcon;
class QToolButton;

namespace Ui {
class TAnaF;
}

namespace zv {
class TBiDiDBNavigator;
class TKvWinButton;
} // namespace zv
namespace zv::fb {
class Transaction;
}
namespace zv::translation {
class TFileSearch;
}
namespace zv::data {
class DataSet;
}
namespace zv::login {
class LoginHooks;
}
namespace zv::shell {
class TK_MesajF;
class TKvJvTabMenu;
} // namespace zv::shell

namespace zv::mainwindow {

class AnaPencereIslemBaglantilari;
class RaporBaglantisi;

// Posted window messages of the main window and its child windows.
using zv::forms::WM_DATASETLOCATE;
using zv::forms::WM_DEFAULTAYARYUKLE;
inline constexpr QEvent::Type WM_APPSTATUP = static_cast<QEvent::Type>(QEvent::User + 0x1010);

// The steps of the start-up continuation and the services of the main window
// that other parts of the program provide. A step left unset is skipped (the
// ones that answer a question answer as noted).
struct AnaFormKancalari
{
    // Runs the login dialog modally: true after a successful login, false when
    // the user gave up ("Vazgeç"); the program then ends. When unset the
    // window runs the login dialog TK_PasswordF on D_Genel.
    std::function<bool()> girisYap;
    // The restore of restore mode ("-g") on the server.
    std::function<void()> geriYukle;
    // Puts the settings row into edit state and runs the program settings form
    // modally, for the company data.
    std::function<void()> sirketBilgileriGir;
    // The automatic backup when it is due (server mode).
    std::function<void()> yedekKontrol;
    // Inserts the default transaction types when ISLEMTUR is empty; true when it
    // inserted them (false when unset).
    std::function<bool()> varsayilanIslemTurleriEkle;
    // Asks the notes to save themselves when the program closes.
    std::function<void()> notlariKaydet;
    // The password prompt of the tray: the typed text after OK, nothing after
    // cancel. `yanlisSifre`: the previous try was wrong.
    std::function<std::optional<QString>(bool yanlisSifre)> sifreSor;
    // The password change form, modally: true when it ended with OK.
    std::function<bool()> sifreDegistir;
    // Opens the shortcut bar as a child window.
    std::function<void()> kisayolCubuguAc;
    // The report preview window when it is the topmost form, else nullptr.
    std::function<QWidget*()> ustteRaporOnizleme;
    // Loads the language file and translates the window.
    std::function<void(QMainWindow&)> dilYukle;
    // Adds the custom fields to the report field list.
    std::function<void(const zv::app::OzelAlanIstegi&)> ozelAlanlariEkle;
    // Tells the program to end (when unset, every event loop is left without
    // closing the windows).
    std::function<void()> programiSonlandir;
};

// The multiple-document main window of the program, one instance (AnaF). Its
// creation prepares the settings, the error handler and the window; its first
// activation continues the start-up with the login. It owns the menus, the
// rights-driven menu state, the timers of the login state, the tray icon and
// the login service.
class TAnaF
    : public QMainWindow
    , public zv::app::AnaPencereKancasi
    , public zv::forms::FormAcmaKancasi
{
    Q_OBJECT

public:
    // Creation: settings, first-run language, tab bar, error handler, language,
    // main-menu shortcuts, Temp/ emptied, size of the screen's work area.
    explicit TAnaF(QWidget* parent = nullptr);
    ~TAnaF() override;

    // Ends the program as the start-up continuation and the login ask for it.
    void sonlandir();
    // Ends the program as closing the window does, but without any question and
    // without showing anything (on a termination signal): open dialogs are
    // dismissed, the child windows close with their changes cancelled, the
    // transactions end, the databases are detached and the program ends with
    // exit code 0. Errors on the way go to the error log.
    void SorusuzKapat();

    AnaFormKancalari& kancalar() { return m_kancalar; }
    // The command line the window reads ("-g", "-sp"); the application's by default.
    void setArguments(const QStringList& arguments);

    // ---- state
    zv::settings::TKvStorage FSAyar; // the per-computer settings, ayar.ini
    bool BaslangicBekliyor = true;   // the start-up continuation is pending
    bool GeriYuklemeModu = false;    // restore mode ("-g")
    // Where the login looks for a Firebird server of this computer.
    quint16 firebirdPortu = zv::app::kFirebirdPort;

    QMdiArea* mdiArea() const override;
    QAction* menuItem(const QString& name) const;
    QMenu* menu(const QString& name) const;
    QToolButton* JvCaptionButton1() const override { return m_captionButton; }
    QSystemTrayIcon* RxTrayIcon1() const { return m_tray; }
    zv::shell::TKvJvTabMenu* KvJVTabMENU() const override { return m_tabMenu; }
    TArkaPlanResmi* Image1() const { return m_arkaPlan; }
    // The template navigators of the form openers.
    zv::TBiDiDBNavigator* AnaBiDi() const override { return m_anaBiDi; }
    zv::TBiDiDBNavigator* AnaBidi16() const override { return m_anaBidi16; }
    QMainWindow* anaPencereFormu() override { return this; }
    zv::shell::TK_MesajF* K_MesajF() const { return m_mesajF; }
    login::LoginServer& WSocketServer1() { return *m_loginServer; }
    zv::ImageList& ImageLIST32() override { return m_images32; }
    zv::ImageList& ImageLIST16() override { return m_images16; }
    const QStringList& komutSatiri() const override { return m_arguments; }
    zv::TKVFormHeader& KVFormHeader1() override { return *m_header; }
    // The translator of the language file (not case-sensitive).
    zv::translation::TFileSearch& FileSearch1() { return *m_fileSearch; }
    SunucuSaati& sunucuSaati() { return *m_sunucuSaati; }
    QTimer& TimerGENEL() { return m_timerGenel; }
    QTimer& TimerGizle() { return m_timerGizle; }
    QTimer& trayAnimasyonTimer() { return m_trayTimer; }

    // ---- caption, rights and menus
    // Caption, application title and tray hint: "KORVEDAN Zelvanor s1.02.01".
    void BaslikAyarla();
    // Fills the list with the logged-in user's rights keys (SYSDBA: none, since
    // he has every right).
    void YetkileriAl(QStringList& liste);
    void YetkileriAl(QStringList& liste, zv::data::DataSet& sorgu);
    // Shows the menu items whose rights key the user has; the database menu only
    // in server mode.
    void MenuDurumAyarla();
    // The "Hesap Adresleri" menu: one item per account with a web address.
    void HesapAdresleriDoldur();
    void HesapAdresleriDoldur(fb::Transaction& transaction);

    // ---- services of the forms
    // Every form class may be opened: the program bars none.
    bool FormAcilabilir(const QMetaObject& formSinifi) override;
    // A transaction window gets the main window's search, report menu and
    // receipt print.
    void formOlusturuldu(QWidget& form) override;
    void AssignFormHeader(zv::TKVFormHeader& header) override;
    void AssignFormHeader() override; // the window's own header
    void OzelAlanlariEkle(const zv::app::OzelAlanIstegi& istek) override;
    void AssignKvWinButton(zv::TKvWinButton& button) override;
    // A double click on a child's header: maximised -> normal, else maximised.
    void FormMinimize(zv::TKVFormHeader* header) override;

    // ---- timers and tray
    // Starts the server clock (at each login).
    void SunucuSaatiBaslat();
    // Switches TimerGENEL on and runs its step once (at each login).
    void TimerGENELBaslat();
    // TimerGENEL's step: asks whether DATA.FDB is connected.
    bool TimerGENELTimer();
    // The tray icon animates only in server mode.
    void trayAnimasyonu(bool acik);
    // The tray password prompt: true when the login password was typed.
    bool MiniLoginSor();
    // Hides the program to the tray ("Gizle", TimerGizle): closes every child
    // window first. Without a tray the window is minimised instead.
    void GizleClick();
    void Kapat1Click();
    // "Programı Göster" and "Programı Kapat" of the tray.
    void programiGoster();
    void programiKapat();
    void Yardim1Click() override;
    void rtibat1Click();
    void PencereYoneticisiExecute();
    void SekmeDegistirExecute();

    // ---- start-up, log-off, close
    // The first-run language: a language the installer left in the program
    // folder's file "Language" becomes the setting PROGDIL, once.
    void IlkKezCalistirmaDilBul();
    // The start-up continuation (WM_APPSTATUP).
    void WMAPPStatup();
    // Closes the child windows (all, or all but the shortcut bar) in order. A
    // window that refuses to close stops the run: it is brought to the front and
    // returned; nullptr when every window closed.
    QMdiSubWindow* ChildFormClose(bool hepsi);
    // Log-off and a new login; abandoned when a child window refuses to close.
    void OturumuKapat1Click();
    void SifreDegistirme1Click();

    // The error handler's view of the program.
    forms::HataIsleyiciBaglami hataBaglami();

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // The window's own background is white. Painted here rather than by a
    // style sheet: a style sheet on the main window would draw every control
    // of every child window through the style sheet's style, which lays out
    // and paints each box, cell and frame several times slower.
    void paintEvent(QPaintEvent* event) override;

private:
    friend class AnaFormGirisKancalari;
    void menuleriKur();
    void sablonNavigatorleriKur();
    void trayKur();
    void tempBosalt();
    void ekranaYerles();
    void programciModuKisayollari();
    void resimListesiYukle();
    void firmaLogosuYukle();
    bool girisYap();
    bool girisDialoguAc();
    // The status bar names the way the databases were opened (server mode).
    void veritabaniYoluGoster();
    bool sirketBilgileriTamam();
    // The program settings form for the company data, with the row in edit.
    void sirketBilgileriFormu();
    void varsayilanIslemTurleriBildir();
    QWidget* acikForm(const QString& formAdi) const;
    void pencereMenusuDoldur();
    void cocukKisayollariniOncele(QMdiSubWindow* etkin);
    void trayAnimasyonAdimi();
    void kapanisIsleri();
    void zamanlayicilariDurdur();
    void sorusuzKapatAdimi(int deneme);

    // The login state of the session: first, so that it outlives every part of
    // the window that reads it.
    zv::session::OturumSahibi m_oturum;
    std::unique_ptr<Ui::TAnaF> ui;
    std::unique_ptr<zv::login::LoginHooks> m_girisKancalari;
    AnaFormKancalari m_kancalar;
    QStringList m_arguments;
    zv::ImageList m_images32;
    zv::ImageList m_images16;
    QPointer<zv::TKVFormHeader> m_header;
    QToolButton* m_captionButton = nullptr;
    QSystemTrayIcon* m_tray = nullptr;
    QMenu* m_trayMenu = nullptr;
    QList<QIcon> m_trayIkonlari;
    int m_trayKare = 0;
    zv::shell::TKvJvTabMenu* m_tabMenu = nullptr;
    TArkaPlanResmi* m_arkaPlan = nullptr;
    zv::shell::TK_MesajF* m_mesajF = nullptr;
    login::LoginServer* m_loginServer = nullptr;
    SunucuSaati* m_sunucuSaati = nullptr;
    QTimer m_timerGenel;
    QTimer m_timerGizle;
    QTimer m_trayTimer;
    QList<QPointer<QAction>> m_hesapAdresleri;
    // Keys of the main window held back while the child window in front uses them.
    QList<QPair<QPointer<QAction>, QKeySequence>> m_bekleyenKisayollar;
    bool m_baslangicGonderildi = false;
    bool m_baslangicCalisiyor = false;
    bool m_sifreSoruluyor = false;
    bool m_sorusuzKapaniyor = false;
    QLabel* m_veritabaniYolu = nullptr;
    std::optional<zv::app::FormKaydi<zv::app::AnaPencereKancasi>> m_kayit;
    zv::translation::TFileSearch* m_fileSearch = nullptr;
    zv::TBiDiDBNavigator* m_anaBiDi = nullptr;
    zv::TBiDiDBNavigator* m_anaBidi16 = nullptr;
    std::optional<zv::app::FormKaydi<zv::forms::FormAcmaKancasi>> m_formAcmaKaydi;
    std::unique_ptr<AnaPencereIslemBaglantilari> m_islemBaglantilari;
    // The report wiring; the transaction windows print their receipts through
    // its report service.
    QPointer<RaporBaglantisi> m_raporlar;
};

// The main window of the program; null while none exists.
inline TAnaF* AnaF = nullptr;

// The rights key that must be granted for a menu item to show, per item name.
struct MenuYetkisi
{
    const char* item;
    const char* key;
};
extern const MenuYetkisi kMenuYetkileri[9];

} // namespace zv::mainwindow
