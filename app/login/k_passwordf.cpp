/*
 * Logs the user in, either as the server, which opens the databases itself, or as a client, which
 * first asks the login service of another computer for the connection data. A confirmation runs
 * through logIn(): the server goes straight on to completeLogIn(), while a client returns to the
 * event loop and continues in serverAnswered(), after retries if they are wanted. Both ways
 * collect their results in the shared session, and completeLogIn() then opens the databases,
 * brings up the rest of the program and accepts the dialog. m_exchanging keeps a second
 * confirmation out while a client login is under way, and m_closePermitted keeps the dialog open
 * until a login or a cancel has finished.
 */
#include "app/login/k_passwordf.h"

#include "ui_k_passwordf.h"

#include "app/data/d_genel.h"
#include "app/data/recordhelpers.h"
#include "app/data/schemaupgrade.h"
#include "app/data/servermode.h"
#include "app/forms/errorhandler.h"
#include "app/forms/formats.h"
#include "app/forms/messages.h"
#include "app/login/clisocket.h"
#include "app/login/firebirdport.h"
#include "app/login/loginserver.h"
#include "app/program/caption.h"
#include "app/program/folders.h"
#include "app/session/loginstate.h"
#include "app/settings/ayar.h"
#include "library/controls/kvwinbutton.h"
#include "library/settings/kvstorage.h"
#include "platform/core/guard.h"
#include "platform/fb/error.h"
#include "platform/fb/generator.h"
#include "platform/fb/statement.h"
#include "platform/widgets/messagebox.h"
#include "platform/widgets/waitcursor.h"
#include "services/backup/yarimkalan.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QKeyEvent>

#include <optional>

namespace zv::login {
namespace {

const QString kAdministrator = QStringLiteral("SYSDBA");
const QString kDefaultHost = QStringLiteral("127.0.0.1");
// serverLogin() puts these two into the session; a client takes its collation and character set
// from the server's reply instead.
const QString kCollate = QStringLiteral("PXW_TURK");
const QString kCharset = QStringLiteral("WIN1254");
const QString kNoUserCaption = QStringLiteral("Kullanıcı : ");

// A file in a database folder ("host:folder" or a plain folder).
QString fileIn(const QString& folder, const QString& file)
{
    return folder.endsWith(QLatin1Char('/')) ? folder + file : folder + QLatin1Char('/') + file;
}

// A server login in the restore mode whose database file is damaged: the
// restore is all that is left to do.
struct OnlyRestoreLeft
{};

// The main keyboard and the keypad send different key codes for Enter.
bool isEnter(const QKeyEvent& key)
{
    return key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter;
}

} // namespace

const QString TK_PasswordF::kAdminPassword = QStringLiteral("masterkey");
const QString TK_PasswordF::kDeveloperUser = QStringLiteral("ZLVDESTEK");
const QString TK_PasswordF::kDeveloperPassword = QStringLiteral("destek7");

void LoginHooks::terminateApplication()
{
    // quit() asks the event loop to end and returns, so cancel() still goes on to close the
    // dialog.
    QCoreApplication::quit();
}

TK_PasswordF::TK_PasswordF(LoginContext context, QWidget* parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::TK_PasswordF>())
    , m_context(context)
    , m_timer(new QTimer(this))
    , m_socket(new CliSocket(this))
    , m_retryTimer(new QTimer(this))
    , m_updateTr(context.data.Ana_DB.attachment())
{
    ui->setupUi(this);
    m_timer->setObjectName(QStringLiteral("Timer1"));
    m_timer->setInterval(500);
    m_socket->setObjectName(QStringLiteral("CliSocket"));
    connect(m_socket, &CliSocket::answerReceived, this, &TK_PasswordF::serverAnswered);
    m_retryTimer->setSingleShot(true);
    // A further try sends the same m_request; the window title shows the number of the try.
    connect(m_retryTimer, &QTimer::timeout, this, [this] {
        ++m_retryCount;
        setWindowTitle(QString::number(m_retryCount));
        askServer();
    });
    // The dialog keeps its own list of the schema steps, in the order given; UpdateKontrol()
    // applies this list.
    for (const app::SemaAdimi& adim : app::SemaAdimlari())
        JvMultiUpdate.append({adim.ad, adim.satirlar});

    // The timer repeats by itself, so it is stopped first, or the login would be confirmed again
    // every 500 ms. While it is pending, confirm() does nothing, so a click in that time starts no
    // second login.
    connect(m_timer, &QTimer::timeout, this, [this] {
        m_timer->stop();
        if (!m_exchanging)
            guarded([this] { doConfirm(); });
    });
    connect(ui->ButtonTamam, &TKvWinButton::clicked, this, &TK_PasswordF::confirm);
    connect(ui->ButtonVazgec, &TKvWinButton::clicked, this, &TK_PasswordF::cancel);
    connect(ui->ButtonYardim, &QToolButton::clicked, this, [this] { m_context.hooks.Yardim(); });
    connect(ui->ButtonVarsayilanTemizle, &QToolButton::clicked, this,
            [this] { guarded([this] { clearDefaultCompany(); }); });
    connect(ui->CheckBoxServer, &QCheckBox::toggled, this, &TK_PasswordF::serverBoxClicked);
    // These widgets send their key presses through eventFilter() first.
    for (QWidget* watched : {static_cast<QWidget*>(ui->EditUser), static_cast<QWidget*>(ui->EditPass),
                             static_cast<QWidget*>(ui->EditHost), static_cast<QWidget*>(ui->EditPort),
                             static_cast<QWidget*>(ui->CheckBox1), static_cast<QWidget*>(ui->CheckBoxTry)})
        watched->installEventFilter(this);
    K_PasswordF = this;
}

TK_PasswordF::~TK_PasswordF()
{
    // Cleared only while it still points here: another dialog made since then keeps its own entry.
    if (K_PasswordF == this)
        K_PasswordF = nullptr;
}

// ---- showing -------------------------------------------------------------------

void TK_PasswordF::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The window system sends such an event when a minimised window comes back; loading the
    // settings again then would overwrite what the user has typed.
    if (event->spontaneous())
        return;
    settings::TKvStorage& ayar = m_context.fsAyar;
    if (parentWidget())
        setWindowTitle(parentWidget()->window()->windowTitle());
    else
        setWindowTitle(program::baslikMetni());
    ui->PageControl1->setCurrentIndex(0);
    if (!ui->CheckBox1->isChecked())
        ui->EditPass->clear();
    const bool server = settings::ayarlar::SERVER.get(ayar);
    if (!server)
        ui->EditUser->setText(settings::ayarlar::USERNAME.get(ayar));
    ui->CheckBox1->setChecked(settings::ayarlar::PWDHAT.get(ayar));
    ui->EditPort->setText(settings::ayarlar::PORT.get(ayar));
    ui->CheckBoxServer->setChecked(server);
    ui->CheckBoxTry->setChecked(settings::ayarlar::TRY.get(ayar));
    // The stored password is used only when it was to be remembered; saveSettings() stores an
    // empty one otherwise.
    if (ui->CheckBox1->isChecked())
        ui->EditPass->setText(settings::ayarlar::USERPWD.get(ayar));

    if (server) {
        // Set here although serverBoxClicked() does the same: toggled comes only when the box
        // changes, and a box that was already ticked sends nothing.
        ui->EditUser->setText(kAdministrator);
        ui->EditUser->setEnabled(false);
        ui->EditPass->setFocus();
    } else {
        ui->EditUser->setEnabled(true);
        ui->EditHost->setText(settings::ayarlar::ServerAdi.get(ayar));
        (ui->EditUser->text().isEmpty() ? ui->EditUser : ui->EditPass)->setFocus();
    }

    if (m_context.firstParameter == QLatin1String("-s")) {
        ui->CheckBoxServer->setChecked(true);
        ui->EditPass->setText(kAdminPassword);
        m_timer->start();
    } else if (m_context.firstParameter == QLatin1String("-c")) {
        // The box goes before the user name: when it changes to unticked, serverBoxClicked()
        // empties the name, and a name set earlier would be lost.
        ui->CheckBoxServer->setChecked(false);
        ui->EditUser->setText(kDeveloperUser);
        ui->EditPass->setText(kDeveloperPassword);
        m_timer->start();
    }
}

bool TK_PasswordF::event(QEvent* event)
{
    // A remembered password confirms itself, but only at start-up, not after a
    // log-off; and only at the first activation, so that a failed attempt does
    // not start again each time its message box gives the focus back.
    if (event->type() == QEvent::WindowActivate && !m_activated) {
        m_activated = true;
        // If a start parameter has already started the timer, this only begins its wait anew, so
        // one confirmation still follows.
        if (ui->CheckBox1->isChecked() && !ui->EditPass->text().isEmpty() && m_context.hooks.BaslangicBekliyor())
            m_timer->start();
    }
    return QDialog::event(event);
}

// Runs on each change of the box, also on one made by setChecked() in code. The port box is left
// enabled in both modes, since the server listens on that port and a client connects to it.
void TK_PasswordF::serverBoxClicked()
{
    const bool server = ui->CheckBoxServer->isChecked();
    ui->LabelHost->setEnabled(!server);
    ui->EditHost->setEnabled(!server);
    ui->CheckBoxTry->setEnabled(!server);
    if (server)
        ui->EditUser->setText(kAdministrator);
    else
        ui->EditUser->clear();
    ui->EditUser->setEnabled(!server);
}

// Sees the keys of the watched boxes before they do: returning true swallows the key, false lets
// the box handle it. In the user box Enter moves on to the password; in the others it confirms.
bool TK_PasswordF::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const auto& key = static_cast<const QKeyEvent&>(*event);
    if (watched == ui->EditUser) {
        if (isEnter(key)) {
            ui->EditPass->setFocus();
            return true;
        }
        // Keys without text, such as the arrows, and input of several characters at once go to the
        // box unchanged.
        if (key.text().size() != 1)
            return false;
        // Keys that type no character (Delete, Backspace, Ctrl+A and the other
        // editing keys) keep their editing work.
        const QChar typed = key.text().front();
        if (typed.category() == QChar::Other_Control || (key.modifiers() & (Qt::ControlModifier | Qt::MetaModifier)))
            return false;
        // Three outcomes: a character that the mapping leaves as it is goes to the box normally,
        // one that becomes another character is inserted in its new form, and one that becomes the
        // null character is swallowed.
        const QChar mapped = app::AsciiBuyukHarf(typed);
        if (mapped == typed)
            return false;
        // insert() replaces a selection, just as typing the key would have done.
        if (!mapped.isNull())
            ui->EditUser->insert(QString(mapped));
        return true;
    }
    if (isEnter(key)) {
        confirm();
        return true;
    }
    // A space is swallowed in the three text boxes only; the check boxes need it, because it
    // toggles them.
    const bool isTextBox = watched == ui->EditPass || watched == ui->EditHost || watched == ui->EditPort;
    return isTextBox && key.text() == QLatin1String(" ");
}

// ---- closing -------------------------------------------------------------------

void TK_PasswordF::closeEvent(QCloseEvent* event)
{
    if (m_closePermitted)
        QDialog::closeEvent(event);
    else
        event->ignore();
}

// Escape reaches a dialog through reject() and not through closeEvent(), so the same condition has
// to stand in both.
void TK_PasswordF::reject()
{
    if (m_closePermitted)
        QDialog::reject();
}

// The dialog is disabled while the socket works, so during a client login this can be clicked in
// the pause between two tries. Stopping the retry timer is then enough to end the exchange.
void TK_PasswordF::cancel()
{
    // A client waiting for its next try stops trying.
    m_retryTimer->stop();
    m_exchanging = false;
    guarded([this] {
        m_context.data.Ana_DB.close();
        m_context.data.Dosya_DB.close();
    });
    m_closePermitted = true;
    m_context.hooks.terminateApplication();
    QDialog::reject();
}

void TK_PasswordF::clearDefaultCompany()
{
    settings::TKvStorage& ayar = m_context.fsAyar;
    // The keys stay in the settings with an empty value; saveValues() then writes the change out.
    for (const char* key : {"VarsayilanSirKodu", "VarsayilanSirAdi", "VarsayilanCYili"})
        ayar.setStoredValue(QString::fromLatin1(key), QString());
    ayar.saveValues();
}

// ---- confirming ----------------------------------------------------------------

void TK_PasswordF::confirm()
{
    if (m_timer->isActive() || m_exchanging)
        return;
    guarded([this] { doConfirm(); });
}

// OnlyRestoreLeft can be thrown deep inside serverLogin() or connectDatabases(). It leaves the
// normal login at that point, whatever is left of it, and the login ends as a restore-only one.
void TK_PasswordF::doConfirm()
{
    try {
        logIn();
    } catch (const OnlyRestoreLeft&) {
        restoreOnlyLogin();
    }
}

void TK_PasswordF::logIn()
{
    // The caption button names the user once the login is complete; nobody
    // meanwhile, and nobody after an attempt that failed.
    m_caption = kNoUserCaption;
    m_context.hooks.captionButton(kNoUserCaption);
    app::TD_Genel& data = m_context.data;
    // A session before a log-off or a failed attempt may have left them open; they are closed
    // before this login gives them new connection parameters.
    data.Ana_DB.close();
    data.Dosya_DB.close();
    // A first value from the typed name; completeLogIn() sets it again from the user name that the
    // login has put into the session.
    session::oturum().SysdbaMi = ui->EditUser->text() == kAdministrator;
    if (ui->CheckBoxServer->isChecked()) {
        serverLogin();
        completeLogIn(true);
    } else {
        // The login goes on in clientLoginAnswered() once the server answered.
        startClientLogin();
    }
}

// The common end of both logins. The session must already hold the user, and the databases their
// parameters, from serverLogin() or clientLogin(). The order of the steps matters, since later
// ones read what earlier ones opened or corrected.
void TK_PasswordF::completeLogIn(bool server)
{
    app::TD_Genel& data = m_context.data;
    session::oturum().SysdbaMi = session::oturum().KullaniciAdi == kAdministrator;

    std::optional<QString> refused;
    {
        // The wait cursor lasts for this block only, so a refusal is reported below with the
        // normal cursor back.
        const widgets::WaitCursor wait;
        refused = connectDatabases(server);
        if (!refused)
            m_context.hooks.HesapAdresleriDoldur();
    }
    forms::BilgiVerDur(refused.has_value(), refused.value_or(QString()), 1);
    // A retaining commit makes the work done so far permanent and leaves the transaction usable.
    if (data.Ana_Tr.active())
        data.Ana_Tr.commitRetaining();
    // Only the server changes the schema, and it does so before the tables below are opened, so
    // that they are read with their upgraded columns.
    if (server)
        UpdateKontrol();
    data.Ayar_Ds.open();
    if (server) {
        app::TabloAc(data.Personel_Ds, QStringLiteral("PERSONEL"), QString(), QString());
        session::oturum().SunucuTarihSaati = QDateTime::currentDateTime();
    } else {
        // A client takes the time from the database server, not from its own clock, which may
        // differ; the server computer uses its own.
        session::oturum().SunucuTarihSaati = fb::serverTimestamp(data.NewKodu_Tr);
    }
    m_context.hooks.SunucuSaatiBaslat();
    // A new database has no settings row yet. One is made with the defaults here, because the
    // money format further down is read from this row.
    if (data.Ayar_Ds.isEmpty()) {
        data.Ayar_Ds.insert();
        AyarVarsayilanYukle();
        data.Ayar_Ds.post();
    }
    session::oturum().MesajTipi = settings::ayarlar::MESAJ_TIPI.get(m_context.fsAyar);
    // Goes before saveSettings(): loginPort() may replace an invalid port in its box, and the
    // corrected text is what must be stored.
    startOrStopService();
    // Reached only after the databases were opened, so an attempt that failed to connect leaves
    // the stored names and passwords as they were.
    saveSettings();
    m_context.hooks.YetkileriAl();
    m_closePermitted = true;
    // Each user has a separate shortcut file: SYSDBA gets "Speed_SYSDBA.ini".
    session::oturum().KisayolCubuguDosyasi =
        program::KisayolDizini() + QStringLiteral("Speed_") + session::oturum().KullaniciAdi + QStringLiteral(".ini");
    m_context.hooks.MenuDurumAyarla();
    m_context.hooks.KisayolCubuguAc();
    m_context.hooks.trayAnimation(server);
    forms::ParaFormatiAyarla(data.Ayar_Ds.fieldByName(QStringLiteral("PARA_HAS")).value().toInt(),
                             data.Ayar_Ds.fieldByName(QStringLiteral("PARASIMGE")).value().toString());
    m_context.hooks.TimerGenelBaslat();
    m_context.hooks.captionButton(m_caption);
    accept();
}

// Fills the session with the values that a client would receive in a reply, prepares the database
// files and takes the typed password as the administrator's. It sets the session before
// ServerModuHazirla() is called and leaves by an exception when that fails, so the lines after it
// run only for an accepted password.
void TK_PasswordF::serverLogin()
{
    const QString password = ui->EditPass->text();
    session::oturum().ServerModu = true;
    // An invalid QTime stands for midnight, so this is today at 00:00 until completeLogIn() sets
    // the real time.
    session::oturum().SunucuTarihSaati = QDateTime(QDate::currentDate(), QTime());
    session::oturum().VeritabaniCharset = kCharset;
    session::oturum().VeritabaniCollate = kCollate;
    session::oturum().SysdbaMi = true;
    session::oturum().KullaniciAdi = kAdministrator;
    session::oturum().ServerPassword = password;
    session::oturum().ServerCollate = kCollate;
    session::oturum().ServerCharset = kCharset;
    session::oturum().ServerDbPath = program::DataDizini();
    session::oturum().ServerHost = kDefaultHost;
    session::oturum().ServerPort = kDefaultLoginPort;
    session::oturum().VeritabaniSifresi = password;
    session::oturum().VeritabaniYolu = program::DataDizini();

    // Creation of missing files, the trial connection (a wrong password fails
    // there, on the embedded engine against the stored verifier) and the
    // connection parameters.
    const auto toparlandi = [this](const backup::Toparlama& toparlama) {
        // The records go to the log even when there is no message for the user.
        for (const QString& satir : toparlama.kayitlar)
            forms::hataGunlugeYaz(satir);
        if (toparlama.mesaj.isEmpty())
            return;
        widgets::MessageBoxRequest kutu;
        kutu.icon = QMessageBox::Warning;
        kutu.caption = QStringLiteral("Dikkat");
        kutu.text = toparlama.mesaj;
        kutu.parent = this;
        widgets::showMessageBox(kutu);
    };
    try {
        m_context.data.ServerModuHazirla(m_context.firebirdPort, toparlandi);
    } catch (const fb::Error& error) {
        // The damaged file holds the verifier: the restore mode goes on with
        // the administrator password these settings keep.
        const bool known = !password.isEmpty() && password == settings::ayarlar::APWD.get(m_context.fsAyar);
        // An empty password never counts as known: with no password stored, the two empty texts
        // would be equal and anyone could enter the restore mode.
        if (known && onlyRestoreLeft(error))
            throw OnlyRestoreLeft{};
        // Passes the same error on, a wrong password included.
        throw;
    }

    session::oturum().KullaniciAdi = ui->EditUser->text();
    session::oturum().KullaniciSifresi = password;
    m_caption = QStringLiteral("Kullanıcı : Yetkili");
    session::oturum().KullaniciGorunenAdi = QStringLiteral("Yetkili");
    session::oturum().KullaniciSoyadi.clear();
    m_context.hooks.BaslikAyarla();
    session::oturum().KullaniciYetkileri.clear();
}

// Prepares the exchange and returns at once. The login is not finished when this method ends:
// serverAnswered() takes it up again from the event loop.
void TK_PasswordF::startClientLogin()
{
    session::oturum().ServerModu = false;
    // A client never holds the server's administrator password of an earlier session.
    session::oturum().VeritabaniSifresi.clear();
    session::oturum().ServerPassword.clear();
    session::oturum().ServerCollate.clear();
    session::oturum().ServerCharset.clear();
    // An exchange without a reply leaves the session untouched, and serverAnswered() knows it by
    // an empty path. A path kept from an earlier login would pass for an answer.
    session::oturum().ServerDbPath.clear();
    const QString host = ui->EditHost->text();
    // The whole text is kept, also a Firebird port after "/": with "SUNUCU/3051" the exchange
    // connects to SUNUCU, while the database name begins with "SUNUCU/3051:".
    session::oturum().ServerHost = host.isEmpty() ? kDefaultHost : host;
    session::oturum().ServerPort = loginPort();

    const QFileInfo program(QCoreApplication::applicationFilePath());
    // Built once, and the retries send it again as it is. For a program file "a.b.exe" the last
    // two values are "a.b.exe" and "a.b".
    m_request =
        loginRequest(ui->EditUser->text(), ui->EditPass->text(), program.fileName(), program.completeBaseName());
    // Stays set through the pauses between the tries, until the login has ended or been cancelled.
    m_exchanging = true;
    askServer();
}

void TK_PasswordF::clientLogin()
{
    // Comes first, because everything below takes the path, password and character set of the
    // reply as usable.
    checkReply();

    m_context.hooks.BaslikAyarla();
    // Host "SUNUCU" and path "C:/VERI" give "SUNUCU:C:/VERI", and fileIn() makes
    // "SUNUCU:C:/VERI/DATA.FDB" of it, the form in which Firebird names a file on another
    // computer.
    session::oturum().VeritabaniYolu = session::oturum().ServerHost + QLatin1Char(':') + session::oturum().ServerDbPath;
    session::oturum().KullaniciGorunenAdi = session::oturum().ServerKullaniciAdi;
    session::oturum().KullaniciSoyadi = session::oturum().ServerKullaniciSoyadi;
    session::oturum().KullaniciAdi = ui->EditUser->text();
    session::oturum().KullaniciSifresi = ui->EditPass->text();

    fb::ConnectParams params;
    params.user = kAdministrator;
    // The password that came in the reply, not the typed one, which belongs to the program's user.
    params.password = session::oturum().ServerPassword;
    params.lcCtype = session::oturum().ServerCharset;
    params.database = fileIn(session::oturum().VeritabaniYolu, QStringLiteral("DATA.FDB"));
    m_context.data.Ana_DB.params = params;
    // Both databases use the same login and character set; only the file differs.
    params.database = fileIn(session::oturum().VeritabaniYolu, QStringLiteral("DOSYA.FDB"));
    m_context.data.Dosya_DB.params = params;
    m_caption = QStringLiteral("Kullanıcı : ") + session::oturum().ServerKullaniciAdi + QLatin1Char(' ')
        + session::oturum().ServerKullaniciSoyadi;
}

// Starts one try. The dialog takes no input until serverAnswered() enables it again, which also
// happens without a reply, because the socket's time limit ends the exchange.
void TK_PasswordF::askServer()
{
    setEnabled(false);
    // The cast loses nothing: startClientLogin() took the port from loginPort(), which returns a
    // quint16.
    m_socket->start(loginAddress(ui->EditHost->text()), quint16(session::oturum().ServerPort), m_request);
}

void TK_PasswordF::serverAnswered()
{
    // Goes before the decision below, which reads the path that the reply brings.
    takeReply();
    setEnabled(true);
    // A try is repeated only when it brought no path and both boxes are ticked. Once the retries
    // are used up, the login goes on to checkReply(), which reports the missing path.
    const bool retry = session::oturum().ServerDbPath.trimmed().isEmpty() && ui->CheckBox1->isChecked()
        && ui->CheckBoxTry->isChecked() && m_retryCount < kMaxRetries;
    if (retry) {
        // m_exchanging stays true during the pause, so confirm() starts no second exchange beside
        // this one.
        m_retryTimer->start(kRetryIntervalMs);
        return;
    }
    // Still under way while the login ends (its messages wait for the user):
    // a confirmation meanwhile starts nothing.
    guarded([this] {
        clientLogin();
        completeLogIn(false);
    });
    m_exchanging = false;
}

void TK_PasswordF::takeReply()
{
    if (!m_socket->reply())
        return;
    // Refers to the socket's own reply, which the next start() discards; the values are therefore
    // copied into the session now.
    const ServerReply& reply = *m_socket->reply();
    session::oturum().ServerPassword = reply.password;
    session::oturum().ServerCollate = reply.collate;
    session::oturum().ServerCharset = reply.charset;
    session::oturum().ServerDbPath = reply.dbPath;
    session::oturum().ServerKullaniciAdi = reply.kullaniciAdi;
    session::oturum().ServerKullaniciSoyadi = reply.kullaniciSoyadi;
    session::oturum().ServerSurum = reply.surum;
    session::oturum().ServerPersonelBlKodu = app::kayitKodu(reply.personelBlKodu);
    session::oturum().ServerHata = reply.hata;
    session::oturum().VeritabaniCharset = session::oturum().ServerCharset;
    session::oturum().VeritabaniCollate = session::oturum().ServerCollate;
}

// The order decides which message the user gets. No reply means an empty path, so that is tested
// first. A reply that fromLine() refused for its names keeps its path and carries an error text,
// so it is reported by the second check.
void TK_PasswordF::checkReply()
{
    const int messageType = session::oturum().MesajTipi;
    forms::BilgiVerDur(session::oturum().ServerDbPath.trimmed().isEmpty(),
                       QStringLiteral("Server bilgisayarda ") + program::kProduct
                           + QStringLiteral(" programı \"Server\" olarak çalışmıyor veya gerekli ayarları "
                                            "yapilmamış"),
                       messageType, ui->ButtonTamam);
    forms::BilgiVerDur(!session::oturum().ServerHata.isEmpty(), session::oturum().ServerHata, messageType,
                       ui->ButtonTamam);
    // The version texts must be identical; a client newer than the server does not match either.
    forms::BilgiVerDur(session::oturum().ServerSurum != program::kVersionText,
                       QStringLiteral("Problem : \nServer-Client sürüm uyuşmazlığı\n"
                                      "    Server Bilgisayarda kullanılan sürüm : ")
                           + session::oturum().ServerSurum
                           + QStringLiteral("\n    Client Bilgisayarda kullanılan sürüm : ") + program::kVersionText
                           + QStringLiteral("\n\nÇözüm : \nBilgisayarınıza serverda kurulu olan program "
                                            "sürümünü yükleyiniz..."),
                       1);
}

quint16 TK_PasswordF::loginPort()
{
    const QString written = ui->EditPort->text();
    bool valid = false;
    // "abc", "-1" and an empty text are no numbers for toUInt(); "0" and "70000" are, but fall
    // outside 1 to 65535. All of them lead to the default port.
    const uint port = written.toUInt(&valid);
    if (valid && port > 0 && port <= 65535)
        return quint16(port);
    // A damaged setting must not keep the service or the clients out: the
    // default port is taken, and kept in the settings. A client without a port
    // takes it silently, as it always has.
    ui->EditPort->setText(QString::number(m_context.defaultLoginPort));
    if (!written.isEmpty() || ui->CheckBoxServer->isChecked())
        forms::BilgiVer(QStringLiteral("Ayarlardaki giriş servisi portu (\"%1\") geçerli bir port değil.^M"
                                       "Varsayılan port %2 kullanılıyor.")
                            .arg(written)
                            .arg(m_context.defaultLoginPort),
                        1);
    return m_context.defaultLoginPort;
}

// True only for a program started with "-g" or "-G" and an error that means a damaged database.
// The error is packed as an exception pointer, since hataBilgisi() takes one.
bool TK_PasswordF::onlyRestoreLeft(const fb::Error& error) const
{
    return m_context.firstParameter.compare(QLatin1String("-g"), Qt::CaseInsensitive) == 0
        && forms::bozukVeritabani(forms::hataBilgisi(std::make_exception_ptr(error)));
}

// Ends the dialog as accepted, like a full login, but the steps of completeLogIn() after the
// connection are left out: no login service is started and no settings are saved.
void TK_PasswordF::restoreOnlyLogin()
{
    // Nothing is opened: the main window runs the restore, then the program ends.
    session::oturum().KullaniciAdi = kAdministrator;
    session::oturum().KullaniciSifresi = ui->EditPass->text();
    session::oturum().SysdbaMi = true;
    forms::BilgiVer(QStringLiteral("Veritabanı dosyası bozuk; program yalnızca geri yükleme için açılıyor."), 1);
    m_closePermitted = true;
    accept();
}

// Returns nothing when both databases are open and a text for the user when the Firebird port
// refused the client. Every other failure leaves as an exception.
std::optional<QString> TK_PasswordF::connectDatabases(bool server)
{
    app::TD_Genel& data = m_context.data;
    try {
        data.Ana_DB.open();
        data.Dosya_DB.open();
    } catch (const fb::Error& error) {
        // The trial connection took the password already.
        if (server && onlyRestoreLeft(error))
            throw OnlyRestoreLeft{};
        // The login service answered, so the server computer is there: a
        // refused Firebird port means no Firebird server runs on it.
        const QString host = loginAddress(session::oturum().ServerHost);
        // This is the Firebird port from the database name, not the port of the login service.
        // Both databases lie on the same server, so it holds whichever of them failed to open.
        const quint16 port = app::sunucuPortu(data.Ana_DB.params.database);
        // The server is tested first, so it never runs the probe, which can wait up to 3 seconds
        // for a port.
        if (server || !firebirdPortuReddetti(error, host, port))
            throw;
        return firebirdSunucusuYokMetni(host, port);
    }
    return std::nullopt;
}

// A client closes the service, which may still be listening from an earlier server login in the
// same run of the program.
void TK_PasswordF::startOrStopService()
{
    LoginServer& service = m_context.loginServer;
    if (!session::oturum().ServerModu) {
        service.close();
        return;
    }
    const quint16 port = loginPort();
    // The attachment and the settings are handed over before listen(), because a client can
    // connect as soon as the port is open. The service uses the attachment of Ana_DB, which
    // completeLogIn() has opened by now.
    service.setAttachment(&m_context.data.Ana_DB.attachment());
    service.setSettings({session::oturum().VeritabaniSifresi, session::oturum().VeritabaniCollate,
                         session::oturum().VeritabaniCharset, session::oturum().VeritabaniYolu, program::kVersionText});
    service.listen(port);
}

void TK_PasswordF::saveSettings()
{
    settings::TKvStorage& ayar = m_context.fsAyar;
    const bool remember = ui->CheckBox1->isChecked();
    settings::ayarlar::USERNAME.set(ayar, ui->EditUser->text());
    settings::ayarlar::PWDHAT.set(ayar, remember);
    settings::ayarlar::SERVER.set(ayar, ui->CheckBoxServer->isChecked());
    settings::ayarlar::PORT.set(ayar, ui->EditPort->text());
    settings::ayarlar::ServerAdi.set(ayar, ui->EditHost->text());
    settings::ayarlar::TRY.set(ayar, ui->CheckBoxTry->isChecked());
    // Without the tick an empty text replaces a password stored earlier.
    settings::ayarlar::USERPWD.set(ayar, remember ? ui->EditPass->text() : QString());
    // serverLogin() compares a typed password with this one when the database file is damaged and
    // cannot check it, so it is renewed at each administrator login.
    if (session::oturum().SysdbaMi)
        settings::ayarlar::APWD.set(ayar, ui->EditPass->text());
    ayar.saveValues();
}

// Only sets field values: the caller must have put Ayar_Ds into insert mode before and must post
// the row afterwards.
void TK_PasswordF::AyarVarsayilanYukle()
{
    data::DataSet& ayar = m_context.data.Ayar_Ds;
    ayar.fieldByName(QStringLiteral("PARABIRIMI")).setValue(QStringLiteral("Türk Lirası"));
    ayar.fieldByName(QStringLiteral("PARASIMGE")).setValue(QStringLiteral("TL"));
    ayar.fieldByName(QStringLiteral("PARAKUCUKBIRIM")).setValue(QStringLiteral("Kuruş"));
    ayar.fieldByName(QStringLiteral("PARAKUCUKSIMGE")).setValue(QStringLiteral("Kr"));
    ayar.fieldByName(QStringLiteral("PARAORAN")).setValue(2);
    ayar.fieldByName(QStringLiteral("PARA_HAS")).setValue(2);
}

// ---- schema upgrade ------------------------------------------------------------

void TK_PasswordF::UpdateKontrol()
{
    QList<app::SemaAdimi> adimlar;
    for (const UpgradeItem& item : std::as_const(JvMultiUpdate))
        adimlar.append({item.name, item.lines});
    // The steps are applied in list order, with the collation that serverLogin() put into the
    // session.
    app::SemaAdimlariniUygula(m_updateTr, adimlar, session::oturum().VeritabaniCollate);
    // The upgrade's transaction ends here, so that it never holds DATA.FDB open.
    m_updateTr.commit();
}

} // namespace zv::login
