#include "app/mainwindow/anaf.h"

#include "ui_anaf.h"

#include "app/data/d_genel.h"
#include "app/data/recordhelpers.h"
#include "app/data/servermode.h"
#include "app/forms/defaulttypes.h"
#include "app/forms/developer.h"
#include "app/forms/gridmenus.h"
#include "app/forms/helpers.h"
#include "app/forms/launch.h"
#include "app/forms/messages.h"
#include "app/forms/programpictures.h"
#include "app/forms/savequestion.h"
#include "app/forms/shortcuts.h"
#include "app/forms/shortcutstext.h"
#include "app/forms/storedfiles.h"
#include "app/forms/textlines.h"
#include "app/login/k_passwordf.h"
#include "app/mainwindow/addonmenus.h"
#include "app/mainwindow/backupmenus.h"
#include "app/mainwindow/recordmenus.h"
#include "app/mainwindow/islembaglantilari.h"
#include "app/mainwindow/reportmenus.h"
#include "app/people/k_miniloginf.h"
#include "app/program/caption.h"
#include "app/program/commandline.h"
#include "app/program/folders.h"
#include "app/records/k_islemf.h"
#include "app/session/loginstate.h"
#include "app/settings/ayar.h"
#include "app/settings/dilayari.h"
#include "app/settings/k_kisayolcubuguf.h"
#include "app/settings/k_kisayolf.h"
#include "app/settings/k_prgayarf.h"
#include "app/settings/language.h"
#include "app/shell/childwindow.h"
#include "app/shell/k_mesajf.h"
#include "app/shell/kvjvtabmenu.h"
#include "app/shell/windowarea.h"
#include "app/shell/ttaskmenuf.h"

#include "library/controls/bididbnavigator.h"
#include "library/controls/kvwinbutton.h"
#include "library/general/desktopopen.h"
#include "library/translation/filesearch.h"
#include "platform/core/abort.h"
#include "platform/core/guard.h"
#include "platform/desktop/shell.h"
#include "platform/desktop/wincolor.h"
#include "platform/fb/error.h"
#include "platform/fb/generator.h"
#include "platform/fb/statement.h"
#include "platform/fb/transaction.h"
#include "platform/text/cp1254.h"
#include "platform/widgets/activation.h"
#include "platform/widgets/apptitle.h"
#include "platform/widgets/messagebox.h"
#include "platform/widgets/windowsystem.h"

#include <algorithm>

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QDirIterator>
#include <QFile>
#include <QHBoxLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPaintEvent>
#include <QPainter>
#include <QScopeGuard>
#include <QScreen>
#include <QLabel> // the status bar's route text
#include <QStatusBar>
#include <QSystemTrayIcon>
#include <QThread>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <stdexcept>

namespace zv::mainwindow {

const MenuYetkisi kMenuYetkileri[9] = {
    {"Tahsilat", "TAHSILATMENU"},      {"IslemMenusu", "ISLEMMENUSU"},   {"YeniIslem", "ISLEMKAYITGORME"},
    {"IslemListesi", "ISLEMLISTESI"},  {"IslemAnalizi", "ISLEMANALIZI"}, {"OdmTahAnalizi", "ODEMETAHSILATANALIZI"},
    {"IslemTurleri", "ISLEMTURGORME"}, {"Hesaplar1", "HESAPGORME"},      {"Yetkili1", "YETKILIDUZEYI"},
};

namespace {

// Items whose forms the later parts of the program open: they stay in the
// menu, disabled, until the part that opens them connects and enables them.
constexpr const char* kSonrakiFormlar[] = {"Yedekleme1", "GeriYukleme1"};

const QString kWebAdresi = QStringLiteral("http://www.korvedan.com.tr");
const QString kKisayolCubuguFormu = QStringLiteral("K_KisayolCubuguF");
constexpr int kHesapAdresiResmi = 245;
// How long the first showing waits for an activation before the start-up goes on.
constexpr int kAktivasyonBeklemeMs = 500;

QString ad(const char* metin)
{
    return QString::fromLatin1(metin);
}

// The form shown in a sub-window.
QString formAdi(const QMdiSubWindow* pencere)
{
    return pencere->widget() ? pencere->widget()->objectName() : pencere->objectName();
}

// The login dialog while it exists.
QWidget* girisDialogu()
{
    return login::K_PasswordF;
}

QIcon trayResmi(const QColor& renk)
{
    QPixmap resim(16, 16);
    resim.fill(Qt::transparent);
    QPainter boya(&resim);
    boya.setRenderHint(QPainter::Antialiasing);
    boya.setBrush(renk);
    boya.setPen(Qt::darkBlue);
    boya.drawEllipse(1, 1, 14, 14);
    return QIcon(resim);
}

// Closes a connection for the error handler. After a failure of the
// connection, ending its transactions may fail too: the message of the
// original error still has to be shown, so that failure is only noted.
void baglantiyiBirak(app::DbConnection& baglanti)
{
    try {
        baglanti.close();
    } catch (const std::exception& e) {
        qWarning("Closing %s after an error: %s", qPrintable(baglanti.objectName()), e.what());
    }
}

// Closes a connection as the program ends. A connection that was lost is let
// go with a line in the error log only: the program is ending as the user
// asked, and a message would only bring the close question back.
void kapanirkenKapat(app::DbConnection& baglanti)
{
    try {
        baglanti.close();
    } catch (const fb::Error&) {
        const forms::HataBilgisi hata = forms::hataBilgisi(std::current_exception());
        const forms::HataTuru tur = forms::hataTuruBul(hata, false);
        if (tur != forms::HataTuru::BaglantiKoptu && tur != forms::HataTuru::SunucuyaUlasilamadi)
            throw;
        forms::hataGunlugeYaz(hata.kayitMetni());
    }
}

void anaDbKapat()
{
    if (app::D_Genel)
        baglantiyiBirak(app::D_Genel->Ana_DB);
}

// The tool-bar button of the transaction-type form's bulk change, where the user
// goes on to change the types just made.
QWidget* topluDegisiklikDugmesi(QWidget* form)
{
    auto* cubuk = form->findChild<QToolBar*>(QStringLiteral("ToolBar1"));
    auto* eylem = form->findChild<QAction*>(QStringLiteral("TopluDegisiklik"));
    return cubuk && eylem ? cubuk->widgetForAction(eylem) : nullptr;
}

} // namespace

// The main window's steps that the login dialog runs.
class AnaFormGirisKancalari : public login::LoginHooks
{
public:
    explicit AnaFormGirisKancalari(TAnaF& anaF)
        : m_anaF(anaF)
    {}

    void captionButton(const QString& text) override { m_anaF.m_captionButton->setText(text); }
    void BaslikAyarla() override { m_anaF.BaslikAyarla(); }
    void HesapAdresleriDoldur() override { m_anaF.HesapAdresleriDoldur(); }
    void SunucuSaatiBaslat() override { m_anaF.SunucuSaatiBaslat(); }
    void YetkileriAl() override { m_anaF.YetkileriAl(session::oturum().KullaniciYetkileri); }
    void MenuDurumAyarla() override { m_anaF.MenuDurumAyarla(); }
    void KisayolCubuguAc() override
    {
        if (m_anaF.m_kancalar.kisayolCubuguAc)
            m_anaF.m_kancalar.kisayolCubuguAc();
    }
    void trayAnimation(bool on) override { m_anaF.trayAnimasyonu(on); }
    void TimerGenelBaslat() override { m_anaF.TimerGENELBaslat(); }
    void Yardim() override { m_anaF.Yardim1Click(); }
    bool BaslangicBekliyor() const override { return m_anaF.BaslangicBekliyor; }
    void terminateApplication() override { m_anaF.sonlandir(); }

private:
    TAnaF& m_anaF;
};

TAnaF::TAnaF(QWidget* parent)
    : QMainWindow(parent)
    , ui(std::make_unique<Ui::TAnaF>())
    , m_girisKancalari(std::make_unique<AnaFormGirisKancalari>(*this))
    , m_arguments(QCoreApplication::arguments())
    , m_images32(QSize(32, 32), this)
    , m_images16(QSize(16, 16), this)
{
    ui->setupUi(this);
    AnaF = this;
    m_kancalar.varsayilanIslemTurleriEkle = [] { return forms::VarsayilanIslemTurleriEkle(); };
    m_kancalar.kisayolCubuguAc = [] { forms::MDIFormAc(settings::K_KisayolCubuguF); };

    m_header = new zv::TKVFormHeader(this);
    m_header->setObjectName(QStringLiteral("KVFormHeader1"));
    m_header->setTitleFontColor(Qt::white);
    m_header->setStartColor(desktop::fromWinColor(13538147));
    m_header->setEndColor(desktop::fromWinColor(16773093));
    m_header->hide();

    m_fileSearch = new translation::TFileSearch(this);
    m_fileSearch->setObjectName(QStringLiteral("FileSearch1"));
    m_fileSearch->setCaseSensitive(false);

    m_loginServer = new login::LoginServer(this);
    m_loginServer->setObjectName(QStringLiteral("WSocketServer1"));
    m_loginServer->setErrorLog(forms::programHataKaydi());
    m_sunucuSaati = new SunucuSaati(this);

    menuleriKur();
    trayKur();
    ui->ComboKisayol->addItems(forms::KisayolMetinleri());

    // Creation, in order.
    resimListesiYukle();
    new forms::GridMenuleri(this, &m_images32, program::kProduct + QLatin1Char(' ') + program::kVersionText);
    settings::declareAyar(FSAyar);
    FSAyar.setFileName(settings::ayarFileName(program::IniDizini()));
    settings::SeciliDiliOku(FSAyar);
    settings::ProgramAyarlari = &FSAyar;
    settings::FirmaLogosuDegisti = [this] { zv::guarded([this] { firmaLogosuYukle(); }); };
    IlkKezCalistirmaDilBul();

    m_tabMenu = new zv::shell::TKvJvTabMenu(this);
    m_tabMenu->setObjectName(QStringLiteral("KvJVTabMENU"));
    m_tabMenu->setMdiArea(ui->MDIClient);
    zv::shell::KvJVTabMENUAyarla(*m_tabMenu, &m_images32);
    ui->centralLayout->insertWidget(0, m_tabMenu);
    m_tabMenu->SetActive(settings::ayarlar::SEKMEMENU.get(FSAyar));
    // The child windows stay inside the area when the tab bar takes its room.
    zv::shell::AlaniKoru(*ui->MDIClient);
    m_arkaPlan = new TArkaPlanResmi(*ui->MDIClient, this);
    auto* raporlar = new RaporBaglantisi(this);
    m_raporlar = raporlar;
    m_islemBaglantilari = std::make_unique<AnaPencereIslemBaglantilari>(raporlar);
    raporlar->resimleriKoy(m_images32);
    raporlar->firmaLogosu = [this] { return ui->ImageFIRMA_LOGO->pixmap().toImage(); };
    m_kancalar.ozelAlanlariEkle = [raporlar = QPointer(raporlar)](const zv::app::OzelAlanIstegi& istek) {
        if (raporlar)
            raporlar->OzelAlanlariEkle(istek);
    };
    setArguments(m_arguments);

    zv::setExceptionHandler([this](std::exception_ptr hata) { forms::AppEvents1Exception(hata, hataBaglami()); });
    session::oturum().KullaniciYetkileri.clear();
    // The template navigators are the main window's own: translated with it.
    sablonNavigatorleriKur();
    if (m_kancalar.dilYukle) {
        m_kancalar.dilYukle(*this);
    } else {
        settings::DilDosyasiAyarla(*m_fileSearch, FSAyar);
        m_fileSearch->DilDosyasiYukle(*this);
    }
    forms::formCevir = [translator = QPointer(m_fileSearch)](QWidget& form) {
        if (translator)
            translator->DilDosyasiYukle(form);
    };
    AraclarMenusunuYukle(*this);
    forms::AnaMenuKisayolYukle(*menuBar());
    tempBosalt();
    programciModuKisayollari();
    ekranaYerles();

    if (app::D_Genel)
        m_kayit.emplace(app::D_Genel->anaPencere, static_cast<app::AnaPencereKancasi*>(this));
    m_formAcmaKaydi.emplace(forms::anaPencere, static_cast<forms::FormAcmaKancasi*>(this));
    // The caption with the version comes with the login; until then the window
    // and the tray show the plain program title.
    m_tray->setToolTip(windowTitle());
    HaberleriBaslat(*this);
}

void TAnaF::sablonNavigatorleriKur()
{
    m_anaBiDi = new zv::TBiDiDBNavigator(this);
    m_anaBiDi->setObjectName(QStringLiteral("AnaBiDi"));
    forms::SablonNavigatorHazirla(*m_anaBiDi, 24);
    m_anaBiDi->hide();
    m_anaBidi16 = new zv::TBiDiDBNavigator(this);
    m_anaBidi16->setObjectName(QStringLiteral("AnaBidi16"));
    forms::SablonNavigatorHazirla(*m_anaBidi16, 16);
    m_anaBidi16->hide();
}

TAnaF::~TAnaF()
{
    // The child windows close while the base class goes; their activations
    // must not reach members that are gone by then.
    ui->MDIClient->disconnect(this);
    // The transaction windows let go of the main window's links before they go.
    for (records::TK_IslemF* islem : findChildren<records::TK_IslemF*>())
        islem->setBaglantilar(nullptr);
    if (settings::ProgramAyarlari == &FSAyar) {
        settings::ProgramAyarlari = nullptr;
        settings::FirmaLogosuDegisti = {};
    }
    zv::setExceptionHandler({});
    forms::formCevir = nullptr;
    if (AnaF == this)
        AnaF = nullptr;
}

// ------------------------------------------------------------------ creation

void TAnaF::menuleriKur()
{
    // A menu's hint, picture and tag belong to the item that opens it.
    for (QMenu* altMenu : findChildren<QMenu*>()) {
        for (const char* ozellik : {zv::TKVFormHeader::imageIndexProperty, "Tag"})
            if (altMenu->property(ozellik).isValid())
                altMenu->menuAction()->setProperty(ozellik, altMenu->property(ozellik));
        if (!altMenu->toolTip().isEmpty())
            altMenu->menuAction()->setToolTip(altMenu->toolTip());
    }
    for (const char* isim : kSonrakiFormlar)
        if (QAction* oge = menuItem(ad(isim)))
            oge->setEnabled(false);
    // The separator before the version check is read by the shortcut bar too.
    const QList<QAction*> yardim = ui->Yardm1->actions();
    const qsizetype surum = yardim.indexOf(ui->Programsurumunukontrolet1);
    if (surum > 0 && yardim.at(surum - 1)->isSeparator())
        yardim.at(surum - 1)->setProperty("Tag", 65);
    ui->KORVEDANtanHaberler1->setVisible(false);
    ui->HesapAdresleri->menuAction()->setVisible(false);

    addAction(ui->PencereYoneticisi);
    addAction(ui->SekmeDegistir);
    const std::pair<QAction*, void (TAnaF::*)()> isleyiciler[] = {
        {ui->PencereYoneticisi, &TAnaF::PencereYoneticisiExecute},
        {ui->SekmeDegistir, &TAnaF::SekmeDegistirExecute},
        {ui->OturumuKapat1, &TAnaF::OturumuKapat1Click},
        {ui->SifreDegistirme1, &TAnaF::SifreDegistirme1Click},
        {ui->Gizle, &TAnaF::GizleClick},
        {ui->Kapat1, &TAnaF::Kapat1Click},
        {ui->Yardim1, &TAnaF::Yardim1Click},
        {ui->rtibat1, &TAnaF::rtibat1Click},
    };
    for (const auto& [oge, isleyici] : isleyiciler)
        connect(oge, &QAction::triggered, this,
                [this, isleyici] { guarded([this, isleyici] { (this->*isleyici)(); }); });
    connect(ui->WebAdresi1, &QAction::triggered, this,
            [this] { general::AcildiMi(desktop::WebSayfasiAc(kWebAdresi), kWebAdresi, this); });
    KayitMenuleriniBagla(*this);
    connect(ui->Kisayollar1, &QAction::triggered, this,
            [] { guarded([] { forms::MDIFormAc(settings::K_KisayolF); }); });
    connect(ui->KisayolCubugu1, &QAction::triggered, this, [this] {
        guarded([this] {
            if (m_kancalar.kisayolCubuguAc)
                m_kancalar.kisayolCubuguAc();
        });
    });
    YedekMenuleriniBagla(*this);
    EklentileriBagla(*this);
    connect(ui->Pencere1, &QMenu::aboutToShow, this, [this] { pencereMenusuDoldur(); });
    connect(ui->MDIClient, &QMdiArea::subWindowActivated, this,
            [this](QMdiSubWindow* etkin) { cocukKisayollariniOncele(etkin); });

    // The menu bar places its corner widget by the widget's size hint: the
    // button stands in a holder whose hint is the button's fixed width, so it
    // is not pushed past the window's right edge.
    auto* koseTutucu = new QWidget(menuBar());
    auto* koseDuzeni = new QHBoxLayout(koseTutucu);
    koseDuzeni->setContentsMargins(0, 0, 0, 0);
    m_captionButton = new QToolButton(koseTutucu);
    m_captionButton->setObjectName(QStringLiteral("JvCaptionButton1"));
    m_captionButton->setFixedWidth(200);
    m_captionButton->setText(QStringLiteral("Kullanıcı : "));
    koseDuzeni->addWidget(m_captionButton);
    menuBar()->setCornerWidget(koseTutucu, Qt::TopRightCorner);
    connect(m_captionButton, &QToolButton::clicked, this, [this] { guarded([this] { OturumuKapat1Click(); }); });

    m_timerGenel.setObjectName(QStringLiteral("TimerGENEL"));
    m_timerGenel.setInterval(60000);
    connect(&m_timerGenel, &QTimer::timeout, this, [this] { guarded([this] { TimerGENELTimer(); }); });
    m_timerGizle.setObjectName(QStringLiteral("TimerGizle"));
    m_timerGizle.setInterval(1000);
    connect(&m_timerGizle, &QTimer::timeout, this, [this] {
        m_timerGizle.stop();
        guarded([this] { GizleClick(); });
    });
}

void TAnaF::trayKur()
{
    for (const QColor& renk : {QColor(0x1E, 0x90, 0xFF), QColor(0x32, 0xCD, 0x32), QColor(0xFF, 0xA5, 0x00)})
        m_trayIkonlari.append(trayResmi(renk));
    m_trayMenu = new QMenu(this);
    m_trayMenu->setObjectName(QStringLiteral("PopupTray"));
    m_trayMenu->addAction(QStringLiteral("Programı Göster"), this, [this] { guarded([this] { programiGoster(); }); });
    m_trayMenu->addAction(QStringLiteral("Programı Kapat"), this, [this] { guarded([this] { programiKapat(); }); });

    m_tray = new QSystemTrayIcon(m_trayIkonlari.first(), this);
    m_tray->setObjectName(QStringLiteral("RxTrayIcon1"));
    m_tray->setContextMenu(m_trayMenu);
    connect(m_tray, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason neden) {
        if (neden == QSystemTrayIcon::DoubleClick)
            guarded([this] { programiGoster(); });
    });
    if (QSystemTrayIcon::isSystemTrayAvailable())
        m_tray->show();

    m_trayTimer.setInterval(1000);
    connect(&m_trayTimer, &QTimer::timeout, this, [this] { trayAnimasyonAdimi(); });
}

void TAnaF::resimListesiYukle()
{
    // WICD.was: a strip of 32-pixel pictures side by side that takes the place
    // of the program's own 32-pixel pictures.
    const QImage serit(program::ProgramDizini() + QStringLiteral("WICD.was"));
    if (!serit.isNull() && serit.width() >= 32 && serit.height() >= 32) {
        m_images32.clear();
        for (int x = 0; x + 32 <= serit.width(); x += 32)
            m_images32.add(QPixmap::fromImage(serit.copy(x, 0, 32, 32)));
    } else {
        forms::ResimListesiDoldur(m_images32);
    }
    forms::ResimListesiDoldur(m_images16);
    // The items of the main menu's drop-down menus show the picture of their
    // image number; the commands on the bar itself keep their captions.
    for (const QMenu* menu : findChildren<QMenu*>())
        for (QAction* oge : menu->actions())
            forms::MenuResmiKoy(*oge, m_images32);
}

void TAnaF::IlkKezCalistirmaDilBul()
{
    // There is no registry: the installer leaves the chosen language in the
    // program folder's file "Language", which is read once and removed.
    QFile dosya(program::ProgramDizini() + QStringLiteral("Language"));
    if (!dosya.exists() || !dosya.open(QIODevice::ReadOnly))
        return;
    const QString dil = text::fromCp1254(dosya.readAll()).trimmed();
    dosya.close();
    settings::ayarlar::PROGDIL.set(FSAyar, dil);
    dosya.remove();
    FSAyar.saveValues();
}

void TAnaF::tempBosalt()
{
    QDirIterator dosyalar(program::TempDizini(), QDir::Files | QDir::Hidden | QDir::System,
                          QDirIterator::Subdirectories);
    while (dosyalar.hasNext()) {
        const QString dosya = dosyalar.next();
        QFile::setPermissions(dosya, QFile::permissions(dosya) | QFile::WriteOwner);
        QFile::remove(dosya);
    }
}

void TAnaF::cocukKisayollariniOncele(QMdiSubWindow* etkin)
{
    // Keys given back first: the window in front may no longer use them.
    for (const auto& [eylem, tus] : std::as_const(m_bekleyenKisayollar))
        if (eylem && eylem->shortcut().isEmpty())
            eylem->setShortcut(tus);
    m_bekleyenKisayollar.clear();
    QWidget* form = etkin ? etkin->widget() : nullptr;
    if (!form)
        return;
    QList<QAction*> cocukEylemleri = form->findChildren<QAction*>();
    cocukEylemleri += form->actions();
    const auto cocuktaVar = [&cocukEylemleri](const QKeySequence& tus) {
        return std::any_of(cocukEylemleri.cbegin(), cocukEylemleri.cend(),
                           [&tus](const QAction* eylem) { return eylem->shortcuts().contains(tus); });
    };
    // The active child window's keys win over the main window's (its Esc
    // closes it; the main window's Esc hides the program only when no child
    // window is in front).
    for (QAction* eylem : findChildren<QAction*>(Qt::FindDirectChildrenOnly)) {
        const QKeySequence tus = eylem->shortcut();
        if (!tus.isEmpty() && cocuktaVar(tus)) {
            m_bekleyenKisayollar.append({eylem, tus});
            eylem->setShortcut({});
        }
    }
}

void TAnaF::programciModuKisayollari()
{
    if (!forms::ProgramciModu())
        return;
    ui->Gizle->setShortcut({});
    ui->Kapat1->setShortcut(QKeySequence(Qt::Key_Escape));
}

void TAnaF::ekranaYerles()
{
    if (const QScreen* ekran = screen())
        setGeometry(ekran->availableGeometry());
    setWindowState(windowState() | Qt::WindowMaximized);
}

void TAnaF::setArguments(const QStringList& arguments)
{
    m_arguments = arguments;
    // A first parameter "-sp" (in any case) removes the background picture.
    const bool resimsiz = program::resimsizAcilis(m_arguments);
    m_arkaPlan->setResim(resimsiz ? QImage() : TArkaPlanResmi::varsayilanResim());
}

// ------------------------------------------------------------------ access

QMdiArea* TAnaF::mdiArea() const
{
    return ui->MDIClient;
}

QAction* TAnaF::menuItem(const QString& name) const
{
    if (auto* oge = findChild<QAction*>(name))
        return oge;
    const QMenu* alt = menu(name);
    return alt ? alt->menuAction() : nullptr;
}

QMenu* TAnaF::menu(const QString& name) const
{
    return findChild<QMenu*>(name);
}

QWidget* TAnaF::acikForm(const QString& formAdiAranan) const
{
    for (QMdiSubWindow* pencere : ui->MDIClient->subWindowList())
        if (formAdi(pencere) == formAdiAranan)
            return pencere->widget();
    return nullptr;
}

// ------------------------------------------------------------------ caption, rights, menus

void TAnaF::BaslikAyarla()
{
    const QString baslik = program::baslikMetni();
    setWindowTitle(baslik);
    zv::widgets::setApplicationTitle(baslik);
    m_tray->setToolTip(baslik);
}

void TAnaF::YetkileriAl(QStringList& liste)
{
    liste.clear();
    if (session::oturum().KullaniciAdi == QLatin1String("SYSDBA") || !app::D_Genel)
        return;
    YetkileriAl(liste, app::D_Genel->Genel_Q);
}

void TAnaF::YetkileriAl(QStringList& liste, data::DataSet& sorgu)
{
    liste.clear();
    if (session::oturum().KullaniciAdi == QLatin1String("SYSDBA"))
        return;
    if (!app::TabloAc(sorgu, QStringLiteral("PERSONEL_YETKI"),
                      QStringLiteral("BLPERSONELKODU=") + app::anahtarMetni(session::oturum().ServerPersonelBlKodu),
                      {}))
        return;
    // One key per line.
    liste = forms::satirlaraBol(sorgu.fieldByName(QStringLiteral("YETKILER")).asString());
}

void TAnaF::MenuDurumAyarla()
{
    for (const MenuYetkisi& yetki : kMenuYetkileri)
        if (QAction* oge = menuItem(ad(yetki.item)))
            oge->setVisible(app::YetkiVarMi(ad(yetki.key)));
    ui->VeritabaniIslemleri1->menuAction()->setVisible(session::oturum().ServerModu);
}

void TAnaF::HesapAdresleriDoldur()
{
    if (app::D_Genel)
        HesapAdresleriDoldur(app::D_Genel->Ana_Tr);
}

void TAnaF::HesapAdresleriDoldur(fb::Transaction& transaction)
{
    for (const QPointer<QAction>& oge : std::as_const(m_hesapAdresleri))
        delete oge.data();
    m_hesapAdresleri.clear();

    QMenu* menu = ui->HesapAdresleri;
    fb::Statement sorgu(transaction, QStringLiteral("SELECT TANIM,WEB_URL FROM HESAP ORDER BY TANIM DESC"));
    sorgu.execute();
    bool satirVar = false;
    while (sorgu.fetch()) {
        satirVar = true;
        const QString tanim = sorgu.value(0).toString();
        const QString adres = sorgu.value(1).toString();
        if (tanim.trimmed().isEmpty() || adres.trimmed().isEmpty())
            continue;
        auto* oge = new QAction(tanim, menu);
        oge->setToolTip(adres);
        oge->setProperty(zv::TKVFormHeader::imageIndexProperty, kHesapAdresiResmi);
        forms::MenuResmiKoy(*oge, m_images32);
        connect(oge, &QAction::triggered, this,
                [this, adres] { general::AcildiMi(desktop::WebSayfasiAc(adres), adres, this); });
        menu->insertAction(menu->actions().value(0), oge);
        m_hesapAdresleri.append(oge);
    }
    menu->menuAction()->setVisible(satirVar && !m_hesapAdresleri.isEmpty());
}

void TAnaF::pencereMenusuDoldur()
{
    QMenu* menu = ui->Pencere1;
    menu->clear();
    menu->addSeparator();
    const QList<QMdiSubWindow*> pencereler = ui->MDIClient->subWindowList();
    for (QMdiSubWindow* pencere : pencereler) {
        QAction* oge = menu->addAction(pencere->windowTitle());
        oge->setCheckable(true);
        oge->setChecked(pencere == ui->MDIClient->activeSubWindow());
        connect(oge, &QAction::triggered, pencere, [this, pencere] { ui->MDIClient->setActiveSubWindow(pencere); });
    }
}

// ------------------------------------------------------------------ services of the forms

bool TAnaF::FormAcilabilir(const QMetaObject&)
{
    return true;
}

void TAnaF::formOlusturuldu(QWidget& form)
{
    if (auto* islem = qobject_cast<records::TK_IslemF*>(&form)) {
        islem->setBaglantilar(m_islemBaglantilari.get(), m_raporlar ? &m_raporlar->KvRapor() : nullptr);
    }
}

void TAnaF::AssignFormHeader(zv::TKVFormHeader& header)
{
    header.setTitleFontColor(settings::ayarlar::FORMHEADER_FONTCOLOR.get(FSAyar));
    header.setStartColor(settings::ayarlar::FORMHEADER_STARTCOLOR.get(FSAyar));
    header.setEndColor(settings::ayarlar::FORMHEADER_ENDCOLOR.get(FSAyar));
}

void TAnaF::AssignFormHeader()
{
    AssignFormHeader(*m_header);
}

void TAnaF::OzelAlanlariEkle(const zv::app::OzelAlanIstegi& istek)
{
    if (m_kancalar.ozelAlanlariEkle)
        m_kancalar.ozelAlanlariEkle(istek);
}

void TAnaF::AssignKvWinButton(zv::TKvWinButton& button)
{
    namespace ayarlar = settings::ayarlar;
    button.setFontColor(ayarlar::BUTON_FONTCOLOR.get(FSAyar));
    button.setOverCol(ayarlar::BUTON_OVERCOLOR.get(FSAyar));
    button.setGradient(zv::TKvWinButton::grTopToBottom);
    button.setGradStartCl(ayarlar::BUTON_STARTCOLOR.get(FSAyar));
    button.setGradEndCl(ayarlar::BUTON_ENDCOLOR.get(FSAyar));
    button.setColor(ayarlar::BUTON_ENDCOLOR.get(FSAyar));
}

void TAnaF::FormMinimize(zv::TKVFormHeader* header)
{
    if (!header)
        return;
    QWidget* form = header->window();
    for (QWidget* ust = header->parentWidget(); ust; ust = ust->parentWidget())
        if (auto* pencere = qobject_cast<QMdiSubWindow*>(ust)) {
            form = pencere;
            break;
        }
    if (form->isMaximized())
        form->showNormal();
    else if (form->windowFlags() & Qt::WindowMaximizeButtonHint)
        form->showMaximized();
}

// ------------------------------------------------------------------ timers and tray

void TAnaF::SunucuSaatiBaslat()
{
    m_sunucuSaati->setSunucuZamani([] {
        return app::D_Genel ? fb::serverTimestamp(app::D_Genel->NewKodu_Tr) : session::oturum().SunucuTarihSaati;
    });
    m_sunucuSaati->baslat();
}

void TAnaF::TimerGENELBaslat()
{
    m_timerGenel.start();
    TimerGENELTimer();
}

bool TAnaF::TimerGENELTimer()
{
    return app::D_Genel && app::D_Genel->Ana_DB.connected();
}

void TAnaF::trayAnimasyonu(bool acik)
{
    if (acik) {
        m_trayTimer.start();
        return;
    }
    m_trayTimer.stop();
    m_trayKare = 0;
    m_tray->setIcon(m_trayIkonlari.first());
}

void TAnaF::trayAnimasyonAdimi()
{
    m_trayKare = (m_trayKare + 1) % m_trayIkonlari.size();
    m_tray->setIcon(m_trayIkonlari.at(m_trayKare));
}

bool TAnaF::MiniLoginSor()
{
    if (m_sifreSoruluyor)
        return false;
    m_sifreSoruluyor = true;
    const auto bitir = qScopeGuard([this] { m_sifreSoruluyor = false; });
    const auto sor = [this](bool yanlisSifre) -> std::optional<QString> {
        if (m_kancalar.sifreSor)
            return m_kancalar.sifreSor(yanlisSifre);
        return people::MiniLoginCevap(yanlisSifre, this);
    };
    bool yanlisSifre = false;
    while (true) {
        const std::optional<QString> yazilan = sor(yanlisSifre);
        if (!yazilan)
            return false;
        if (*yazilan == session::oturum().KullaniciSifresi)
            return true;
        yanlisSifre = true;
    }
}

void TAnaF::GizleClick()
{
    if (m_kancalar.ustteRaporOnizleme && m_kancalar.ustteRaporOnizleme())
        return;
    if (QApplication::activeWindow() != this)
        return;
    // A child window that refused to close keeps unsaved work in front of the user.
    if (ChildFormClose(true))
        return;
    // Without a tray the hidden window could not be brought back.
    if (QSystemTrayIcon::isSystemTrayAvailable() && m_tray->isVisible())
        hide();
    else
        showMinimized();
}

void TAnaF::Kapat1Click()
{
    if (QWidget* onizleme = m_kancalar.ustteRaporOnizleme ? m_kancalar.ustteRaporOnizleme() : nullptr) {
        onizleme->close();
        return;
    }
    close();
}

void TAnaF::programiGoster()
{
    if (!isHidden() || !MiniLoginSor())
        return;
    if (m_kancalar.kisayolCubuguAc)
        m_kancalar.kisayolCubuguAc();
    show();
    activateWindow();
}

void TAnaF::programiKapat()
{
    if (!isHidden() || !MiniLoginSor())
        return;
    close();
}

void TAnaF::Yardim1Click()
{
    const QWidget* etkin = QApplication::activeWindow();
    forms::YardimAc(program::ProgramDizini() + QStringLiteral("Yardim.Chm"), etkin ? etkin->objectName() : QString(),
                    {});
}

void TAnaF::rtibat1Click()
{
    const QString dosya = program::ProgramDizini() + QStringLiteral("yardim_irtibat.chm");
    if (QFile::exists(dosya))
        general::AcildiMi(desktop::KabukAc(dosya), dosya, this);
    else
        forms::BilgiVer(QStringLiteral("yardim_irtibat.chm dosyası bulunamadı."), 1);
}

void TAnaF::PencereYoneticisiExecute()
{
    zv::shell::PencereYoneticisi(*ui->MDIClient, &m_images32, this);
}

void TAnaF::SekmeDegistirExecute()
{
    QMdiSubWindow* etkin = ui->MDIClient->activeSubWindow();
    if (!etkin)
        return;
    QWidget* denetim = etkin->focusWidget();
    forms::SonrakiSekme(denetim ? denetim : etkin->widget());
}

// ------------------------------------------------------------------ start-up

bool TAnaF::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate && BaslangicBekliyor && !m_baslangicGonderildi) {
        m_baslangicGonderildi = true;
        QCoreApplication::postEvent(this, new QEvent(WM_APPSTATUP));
    } else if (event->type() == QEvent::Show && BaslangicBekliyor && !m_baslangicGonderildi) {
        // Without a window manager (a kiosk, a remote session) no window is ever
        // activated: the start-up goes on shortly after the first showing then,
        // at once where the display tells that none runs.
        const int bekleme = widgets::windowManagerRuns() == false ? 0 : kAktivasyonBeklemeMs;
        QTimer::singleShot(bekleme, this, [this] {
            if (!BaslangicBekliyor || m_baslangicGonderildi)
                return;
            m_baslangicGonderildi = true;
            // Nothing activates the window then either: without it no key
            // would reach the program.
            widgets::restoreActivation(this);
            QCoreApplication::postEvent(this, new QEvent(WM_APPSTATUP));
        });
    } else if (event->type() == WM_APPSTATUP) {
        guarded([this] { WMAPPStatup(); });
        return true;
    }
    return QMainWindow::event(event);
}

void TAnaF::sonlandir()
{
    if (m_kancalar.programiSonlandir) {
        m_kancalar.programiSonlandir();
        return;
    }
    // Every event loop ends, the login dialog's too. Unlike quit(), this closes
    // no window: the main window's close question must not come, and a "No" to
    // it must not leave the program running without its databases.
    QCoreApplication::exit(0);
}

bool TAnaF::girisYap()
{
    const bool girdi = m_kancalar.girisYap ? m_kancalar.girisYap() : girisDialoguAc();
    veritabaniYoluGoster();
    return girdi;
}

void TAnaF::veritabaniYoluGoster()
{
    // After a lost connection the server installation says so, not the way it
    // had opened its databases.
    const bool serverModu = session::oturum().ServerModu;
    const QString veritabani = app::D_Genel ? app::D_Genel->Ana_DB.params.database : QString();
    QString metin;
    if (app::D_Genel && app::D_Genel->Ana_DB.connected())
        metin = app::veritabaniYoluMetni(serverModu, veritabani);
    else if (m_veritabaniYolu && !m_veritabaniYolu->text().isEmpty())
        metin = app::baglantiYokMetni(serverModu, app::firebirdSunucusuDurdu(serverModu, veritabani));
    if (!m_veritabaniYolu) {
        m_veritabaniYolu = new QLabel(this);
        m_veritabaniYolu->setObjectName(QStringLiteral("LabelVeritabaniYolu"));
        statusBar()->addPermanentWidget(m_veritabaniYolu);
    }
    m_veritabaniYolu->setText(metin);
    statusBar()->setVisible(!metin.isEmpty());
}

bool TAnaF::girisDialoguAc()
{
    if (!app::D_Genel)
        return false;
    // Made through the dialog opener, so that it is translated and styled as
    // every dialog is; shown and freed here, for its answer.
    const login::LoginContext baglam{*app::D_Genel,        FSAyar,       *m_loginServer, *m_girisKancalari,
                                     m_arguments.value(1), firebirdPortu};
    const forms::FormSinifi sinif{&login::TK_PasswordF::staticMetaObject,
                                  [&baglam] { return static_cast<QWidget*>(new login::TK_PasswordF(baglam)); }};
    QPointer<QWidget> form;
    forms::DialogFormAc(sinif, form, false);
    const std::unique_ptr<QWidget> sahip(form.data());
    auto* dialog = qobject_cast<QDialog*>(sahip.get());
    return dialog && dialog->exec() == QDialog::Accepted;
}

void TAnaF::WMAPPStatup()
{
    // One continuation at a time: the login dialog's own event loop must not
    // start another one.
    if (!BaslangicBekliyor || m_baslangicCalisiyor)
        return;
    m_baslangicCalisiyor = true;
    m_baslangicGonderildi = true;
    const auto bitti = qScopeGuard([this] { m_baslangicCalisiyor = false; });

    if (m_arguments.value(1).toLower() == QLatin1String("-g"))
        GeriYuklemeModu = true;
    if (!girisYap()) {
        // "Vazgeç": the databases are closed; nothing more may run on them.
        sonlandir();
        return;
    }
    firmaLogosuYukle();
    if (GeriYuklemeModu && session::oturum().ServerModu && m_kancalar.geriYukle)
        m_kancalar.geriYukle();
    if (!sirketBilgileriTamam()) {
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
        return;
    }
    if (!app::D_Genel || !app::D_Genel->Ana_DB.connected() || GeriYuklemeModu) {
        sonlandir();
        return;
    }
    if (session::oturum().ServerModu && m_kancalar.yedekKontrol)
        m_kancalar.yedekKontrol();
    switch (settings::ayarlar::BASLANGIC.get(FSAyar)) {
    case 1:
        m_timerGizle.start();
        break;
    case 2:
        ui->IslemMenusu->trigger();
        break;
    default:
        break;
    }
    if (!m_mesajF) {
        m_mesajF = new zv::shell::TK_MesajF(this);
        m_mesajF->setObjectName(QStringLiteral("K_MesajF"));
        m_mesajF->hide();
    }
    BaslangicBekliyor = false;
    // Active before the default types' window opens, so that it stays in front.
    widgets::restoreActivation(this);
    varsayilanIslemTurleriBildir();
}

void TAnaF::firmaLogosuYukle()
{
    ui->ImageFIRMA_LOGO->clear();
    if (!app::D_Genel || !app::D_Genel->Dosya_DB.connected())
        return;
    data::EditableDataSet& dosya = app::D_Genel->DosyaKayit_Ds;
    if (!app::TabloAc(dosya, QStringLiteral("DOSYA"), QStringLiteral("BAGKODU='FIRMALOGO'"), {}))
        return;
    // A damaged stored logo leaves the picture empty, as a missing one does.
    try {
        forms::DosyaCikar(dosya.fieldByName(QStringLiteral("DOSYAADI")).value().toString(), ui->ImageFIRMA_LOGO,
                          dosya.fieldByName(QStringLiteral("FILEDATA")));
    } catch (const std::runtime_error&) {
    }
}

bool TAnaF::sirketBilgileriTamam()
{
    if (!app::D_Genel || !app::D_Genel->Ana_DB.connected() || !app::D_Genel->FirmaBilgileriEksik())
        return true;
    if (!session::oturum().SysdbaMi) {
        forms::BilgiVer(QStringLiteral("Programa yetkili personel tarafından firma bilgilerinin girilmesi "
                                       "gerekiyor.\nSistem yöneticinize başvurunuz."),
                        1);
        return false;
    }
    forms::BilgiVer(QStringLiteral("Programı kullanmaya devam etmek için şirket bilgilerini girmelisiniz."), 1);
    while (true) {
        if (m_kancalar.sirketBilgileriGir)
            m_kancalar.sirketBilgileriGir();
        else
            sirketBilgileriFormu();
        if (!app::D_Genel->FirmaBilgileriEksik())
            return true;
        if (forms::SoruMesaji(QStringLiteral("Şirket bilgileri girilmedi. Girmek istiyor musunuz. Girilmediği "
                                             "taktirde program kapatılacaktır."),
                              forms::DefaultButtonNo)
            != forms::AnswerYes)
            return false;
    }
}

void TAnaF::sirketBilgileriFormu()
{
    data::EditableDataSet& ayar = app::D_Genel->Ayar_Ds;
    if (!ayar.active())
        ayar.open();
    if (ayar.isEmpty())
        ayar.insert();
    else if (!ayar.editing())
        ayar.edit();
    forms::DialogFormAc(settings::K_PrgAyarF, true);
}

void TAnaF::varsayilanIslemTurleriBildir()
{
    if (!m_kancalar.varsayilanIslemTurleriEkle || !m_kancalar.varsayilanIslemTurleriEkle())
        return;
    if (QWidget* islemMenusu = acikForm(QStringLiteral("K_IslemMenuF")))
        QCoreApplication::postEvent(islemMenusu, new QEvent(WM_DEFAULTAYARYUKLE));
    ui->IslemTurleri->trigger();
    QWidget* hedef = nullptr;
    if (QWidget* form = acikForm(QStringLiteral("K_IslemTurF")))
        hedef = topluDegisiklikDugmesi(form);
    if (!hedef)
        hedef = QApplication::focusWidget();
    forms::BilgiVer(QStringLiteral("Varsayılan işlem türleri bedelsiz olarak oluşturuldu. Lütfen değişikliklerinizi "
                                   "yapın !.."),
                    session::oturum().MesajTipi, hedef);
}

// ------------------------------------------------------------------ log-off and close

QMdiSubWindow* TAnaF::ChildFormClose(bool hepsi)
{
    QList<QPointer<QMdiSubWindow>> pencereler;
    for (QMdiSubWindow* pencere : ui->MDIClient->subWindowList())
        pencereler.append(pencere);
    for (const QPointer<QMdiSubWindow>& pencere : std::as_const(pencereler)) {
        if (!pencere || (!hepsi && formAdi(pencere) == kKisayolCubuguFormu))
            continue;
        if (!shell::ChildFormKapat(*pencere)) {
            pencere->showNormal();
            ui->MDIClient->setActiveSubWindow(pencere);
            return pencere;
        }
    }
    return nullptr;
}

void TAnaF::OturumuKapat1Click()
{
    // A child window that keeps unsaved work must not stay open for the next
    // user: the log-off stops there, with that window in front.
    if (ChildFormClose(true))
        return;
    m_loginServer->close();
    // Nobody is logged in until the next login completes.
    m_captionButton->setText(QStringLiteral("Kullanıcı : "));
    if (!girisYap()) {
        sonlandir();
        return;
    }
    MenuDurumAyarla();
}

void TAnaF::SifreDegistirme1Click()
{
    if (m_kancalar.sifreDegistir && m_kancalar.sifreDegistir())
        OturumuKapat1Click();
}

void TAnaF::paintEvent(QPaintEvent* event)
{
    QPainter(this).fillRect(event->rect(), Qt::white);
}

void TAnaF::closeEvent(QCloseEvent* event)
{
    if (!forms::ProgramciModu()
        && widgets::showMessageBox({QMessageBox::Question, QStringLiteral("Soru"),
                                    QStringLiteral("Programı kapatmak istediğinizden emin misiniz ?"),
                                    QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok, this})
            != QMessageBox::Ok) {
        event->ignore();
        return;
    }
    // The child windows close first, each with its own save question: one that
    // keeps unsaved work stops the close, with that window in front.
    if (ChildFormClose(true)) {
        event->ignore();
        return;
    }
    const bool kapandi = guarded([this] { kapanisIsleri(); });
    if (!kapandi) {
        event->ignore();
        return;
    }
    zamanlayicilariDurdur();
    event->accept();
    if (isHidden())
        sonlandir();
}

void TAnaF::kapanisIsleri()
{
    if (app::D_Genel) {
        kapanirkenKapat(app::D_Genel->Ana_DB);
        kapanirkenKapat(app::D_Genel->Dosya_DB);
    }
    if (m_kancalar.notlariKaydet)
        m_kancalar.notlariKaydet();
    m_loginServer->close();
    session::oturum().KullaniciYetkileri.clear();
}

void TAnaF::zamanlayicilariDurdur()
{
    m_timerGenel.stop();
    m_sunucuSaati->timer().stop();
    m_trayTimer.stop();
    m_tray->hide();
}

void TAnaF::SorusuzKapat()
{
    if (m_sorusuzKapaniyor)
        return;
    m_sorusuzKapaniyor = true;
    forms::setSorusuzKapanis(true);
    // From here on no error opens a box: it is only logged.
    const QString kayit = forms::programHataKaydi();
    zv::setExceptionHandler([kayit](std::exception_ptr hata) {
        try {
            std::rethrow_exception(hata);
        } catch (const SilentAbort&) {
            return;
        } catch (...) {
        }
        forms::hataGunlugeYaz(kayit, forms::hataBilgisi(hata).kayitMetni());
    });
    sorusuzKapatAdimi(0);
}

void TAnaF::sorusuzKapatAdimi(int deneme)
{
    // The windows go only from the outermost event loop: a dialog's loop (a
    // question, the login) is dismissed first and unwinds, so that no code
    // waiting on it runs on after the databases are gone.
    constexpr int kEnCokDeneme = 100;
    if (QThread::currentThread()->loopLevel() > 1 && deneme < kEnCokDeneme) {
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
        if (QWidget* modal = QApplication::activeModalWidget()) {
            if (auto* dialog = qobject_cast<QDialog*>(modal))
                dialog->reject();
            else
                modal->close();
        }
        QTimer::singleShot(10, this, [this, deneme] { sorusuzKapatAdimi(deneme + 1); });
        return;
    }
    ChildFormClose(true);
    try {
        kapanisIsleri();
    } catch (...) {
        zv::handleException(std::current_exception());
        // The databases are let go all the same.
        anaDbKapat();
        if (app::D_Genel) {
            try {
                app::D_Genel->Dosya_DB.close();
            } catch (...) {
                zv::handleException(std::current_exception());
            }
        }
    }
    zamanlayicilariDurdur();
    sonlandir();
}

// ------------------------------------------------------------------ the error handler

forms::HataIsleyiciBaglami TAnaF::hataBaglami()
{
    forms::HataIsleyiciBaglami baglam;
    baglam.kayitDosyasi = forms::programHataKaydi();
    baglam.girisDialogu = girisDialogu;
    baglam.anaDb = []() -> fb::Attachment* { return app::D_Genel ? &app::D_Genel->Ana_DB.attachment() : nullptr; };
    baglam.anaDbBaglantiKes = anaDbKapat;
    // A lost connection takes DOSYA.FDB along (same server, same route): both
    // are let go here, so that closing the program afterwards fails on neither
    // and asks its question once.
    baglam.anaDbZorlaKapat = [this] {
        anaDbKapat();
        if (app::D_Genel)
            baglantiyiBirak(app::D_Genel->Dosya_DB);
        veritabaniYoluGoster();
    };
    baglam.baglantiKoptuNedeni = [] {
        const QString veritabani = app::D_Genel ? app::D_Genel->Ana_DB.params.database : QString();
        return app::firebirdSunucusuDurdu(session::oturum().ServerModu, veritabani)
            ? app::firebirdSunucusuDurduMetni(app::sunucuPortu(veritabani))
            : QString();
    };
    baglam.anaPencereKapat = [this] { QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection); };
    return baglam;
}

} // namespace zv::mainwindow
