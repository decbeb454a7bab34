#include "app/login/k_passwordf.h"

#include "app/data/d_genel.h"
#include "app/data/passwordcipher.h"
#include "app/forms/errorhandler.h"
#include "app/login/loginserver.h"
#include "app/program/folders.h"
#include "app/program/shippedfiles.h"
#include "app/session/loginstate.h"
#include "app/settings/ayar.h"
#include "library/controls/kvwinbutton.h"
#include "library/settings/kvstorage.h"
#include "platform/core/guard.h"
#include "platform/fb/error.h"
#include "platform/fb/generator.h"
#include "platform/fb/statement.h"
#include "platform/widgets/messagebox.h"
#include "tests/app/login/logintestsupport.h"
#include "tests/support/filebytes.h"
#include "tests/support/messageboxes.h"
#include "tests/support/scoped.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QElapsedTimer>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTcpServer>
#include <QProcess>
#include <QTemporaryDir>

namespace {

using zv::login::TK_PasswordF;

// A port nobody listens on now.
quint16 freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::Any, 0);
    return probe.serverPort();
}

class RecordingHooks : public zv::login::LoginHooks
{
public:
    void captionButton(const QString& text) override { caption = text; }
    void terminateApplication() override { terminated = true; }
    bool BaslangicBekliyor() const override { return startupPending; }
    QString caption;
    bool terminated = false;
    bool startupPending = false;
};

// Message boxes are answered with OK and remembered; exceptions that reach the
// error handler are remembered.
class Recorder
{
public:
    Recorder()
    {
        zv::setExceptionHandler([this](std::exception_ptr e) { errors.push_back(e); });
    }
    ~Recorder() { zv::setExceptionHandler({}); }
    QStringList boxes() const { return messageBoxes.texts(); }

    zv::test::MessageBoxRecorder messageBoxes;
    std::vector<std::exception_ptr> errors;
};

// One installation of the program: its own home (ZELVANOR_HOME) with the
// shipped files, data module, per-computer settings, login service and main
// window steps.
class Installation
{
public:
    Installation()
    {
        zv::program::copyShippedFiles(qEnvironmentVariable("ZELVANOR_SHARE"), m_home.path());
        zv::settings::declareAyar(fsAyar);
        fsAyar.setFileName(zv::settings::ayarFileName(zv::program::IniDizini()));
    }

    std::unique_ptr<TK_PasswordF> dialog(const QString& firstParameter, quint16 firebirdPort,
                                         quint16 defaultLoginPort = zv::login::kDefaultLoginPort)
    {
        return std::make_unique<TK_PasswordF>(
            zv::login::LoginContext{data, fsAyar, service, hooks, firstParameter, firebirdPort, defaultLoginPort});
    }

    QString dataFolder() const { return m_home.path() + QStringLiteral("/Data/"); }

private:
    QTemporaryDir m_home;
    const zv::test::ScopedEnv m_homeEnv{"ZELVANOR_HOME", m_home.path().toUtf8()};

public:
    zv::app::TD_Genel data;
    zv::settings::TKvStorage fsAyar;
    zv::login::LoginServer service;
    RecordingHooks hooks;
};

template <class T>
T* child(QWidget& dialog, const char* name)
{
    T* found = dialog.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

// Types the text key by key, as a keyboard would (Turkish letters included).
void typeText(QWidget* widget, const QString& text)
{
    for (const QChar ch : text) {
        QKeyEvent press(QEvent::KeyPress, ch == QLatin1Char(' ') ? Qt::Key_Space : 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(widget, &press);
    }
}

bool waitAccepted(QDialog& dialog, int timeoutMs = 60000)
{
    return QTest::qWaitFor([&] { return dialog.result() == QDialog::Accepted; }, timeoutMs);
}

// A client's login asks the server and goes on when it answers: serves
// events until the exchange (with its tries) has ended.
bool waitExchanged(const TK_PasswordF& dialog, int timeoutMs = 60000)
{
    return QTest::qWaitFor([&] { return !dialog.exchanging(); }, timeoutMs);
}

class LoginDialogTest : public ::testing::Test
{
protected:
    void SetUp() override { zv::session::oturum().MesajTipi = 1; }
    Recorder recorder;
};

TEST_F(LoginDialogTest, KeyRulesOfTheBoxes)
{
    Installation site;
    site.fsAyar.setStoredValue(u"SERVER", false);
    auto dialog = site.dialog({}, 0);
    dialog->show();
    auto* user = child<QLineEdit>(*dialog, "EditUser");
    auto* pass = child<QLineEdit>(*dialog, "EditPass");
    auto* host = child<QLineEdit>(*dialog, "EditHost");
    host->clear();
    typeText(user, QStringLiteral("ayşe-ğ 1_ı"));
    EXPECT_EQ(user->text(), QStringLiteral("AYSEG1_I"));
    typeText(pass, QStringLiteral("a b"));
    typeText(host, QStringLiteral("ofis sunucu"));
    EXPECT_EQ(pass->text(), QStringLiteral("ab"));
    EXPECT_EQ(host->text(), QStringLiteral("ofissunucu"));
    user->setFocus();
    QTest::keyClick(user, Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitFor([&] { return pass->hasFocus(); }, 1000));

    // Ticking the server box shows the administrator in a locked user box.
    child<QCheckBox>(*dialog, "CheckBoxServer")->setChecked(true);
    EXPECT_EQ(user->text(), QStringLiteral("SYSDBA"));
    EXPECT_FALSE(user->isEnabled());
    EXPECT_FALSE(host->isEnabled());
    child<QCheckBox>(*dialog, "CheckBoxServer")->setChecked(false);
    EXPECT_TRUE(user->text().isEmpty() && user->isEnabled() && host->isEnabled());
}

// The editing keys work in the user-name box as in any other box, while the
// letters typed are still turned into capitals.
TEST_F(LoginDialogTest, DeleteAndSelectAllWorkInTheUserNameBox)
{
    Installation site;
    site.fsAyar.setStoredValue(u"SERVER", false);
    auto dialog = site.dialog({}, 0);
    dialog->show();
    auto* user = child<QLineEdit>(*dialog, "EditUser");
    user->clear();
    user->setFocus();
    QTest::keyClicks(user, QStringLiteral("ayse"));
    ASSERT_EQ(user->text(), QStringLiteral("AYSE"));
    QTest::keyClick(user, Qt::Key_Home);
    QTest::keyClick(user, Qt::Key_Delete);
    EXPECT_EQ(user->text(), QStringLiteral("YSE"));
    QTest::keyClick(user, Qt::Key_End);
    QTest::keyClick(user, Qt::Key_Backspace);
    EXPECT_EQ(user->text(), QStringLiteral("YS"));
    QTest::keyClick(user, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(user->selectedText(), QStringLiteral("YS"));
    QTest::keyClicks(user, QStringLiteral("can"));
    EXPECT_EQ(user->text(), QStringLiteral("CAN"));
    QTest::keyClick(user, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(user, Qt::Key_Delete);
    EXPECT_TRUE(user->text().isEmpty());
}

// The caption button names a user only once the login is complete: a server
// login that fails after the password was taken (its service port is taken by
// another program) leaves nobody on it, where an earlier user's name stood.
TEST_F(LoginDialogTest, TheCaptionButtonNamesTheUserOnlyWhenTheLoginIsComplete)
{
    Installation site;
    QTcpServer other;
    ASSERT_TRUE(other.listen(QHostAddress::Any, 0));
    site.fsAyar.setStoredValue(u"PORT", QString::number(other.serverPort()));
    site.hooks.caption = QStringLiteral("Kullanıcı : Ayşe Yılmaz");
    auto dialog = site.dialog(QStringLiteral("-s"), freePort());
    dialog->show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !recorder.errors.empty(); }, 60000));
    EXPECT_NE(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(site.hooks.caption, QStringLiteral("Kullanıcı : "));

    other.close();
    dialog->confirm();
    ASSERT_TRUE(waitAccepted(*dialog));
    EXPECT_EQ(site.hooks.caption, QStringLiteral("Kullanıcı : Yetkili"));
}

// The dialog's own buttons are the program's owner-drawn buttons, so the
// per-computer button colours reach them as they reach every other dialog.
TEST_F(LoginDialogTest, ConfirmAndCancelAreOwnerDrawnButtons)
{
    Installation site;
    auto dialog = site.dialog({}, 0);
    const auto* tamam = dialog->findChild<zv::TKvWinButton*>(QStringLiteral("ButtonTamam"));
    const auto* vazgec = dialog->findChild<zv::TKvWinButton*>(QStringLiteral("ButtonVazgec"));
    ASSERT_NE(tamam, nullptr);
    ASSERT_NE(vazgec, nullptr);
    EXPECT_EQ(tamam->caption(), QStringLiteral("Tamam"));
    EXPECT_EQ(vazgec->caption(), QStringLiteral("Vazgeç"));
}

TEST_F(LoginDialogTest, RememberedPasswordConfirmsItselfOnlyAtStartUp)
{
    for (const bool startupPending : {true, false}) {
        Installation site;
        site.fsAyar.setStoredValue(u"PWDHAT", true);
        site.fsAyar.setStoredValue(u"USERPWD", QStringLiteral("gizli"));
        site.hooks.startupPending = startupPending;
        auto dialog = site.dialog({}, 0);
        dialog->show();
        dialog->activateWindow();
        EXPECT_EQ(child<QLineEdit>(*dialog, "EditPass")->text(), QStringLiteral("gizli"));
        EXPECT_EQ(QTest::qWaitFor([&] { return dialog->timer()->isActive(); }, 1000), startupPending)
            << "start-up pending: " << startupPending;
        dialog->timer()->stop();
    }
}

TEST_F(LoginDialogTest, DeveloperLoginWithoutServerTellsTheServerIsNotRunning)
{
    Installation site;
    site.fsAyar.setStoredValue(u"PORT", QString::number(freePort()));
    // What an earlier server session of this run left behind.
    zv::session::oturum().VeritabaniSifresi = QStringLiteral("masterkey");
    auto dialog = site.dialog(QStringLiteral("-c"), 0);
    dialog->show();
    auto* user = child<QLineEdit>(*dialog, "EditUser");
    EXPECT_FALSE(child<QCheckBox>(*dialog, "CheckBoxServer")->isChecked());
    EXPECT_EQ(user->text(), TK_PasswordF::kDeveloperUser);
    EXPECT_TRUE(user->isEnabled());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !recorder.boxes().isEmpty(); }, 10000));
    EXPECT_EQ(recorder.boxes().front(),
              QStringLiteral("Server bilgisayarda Zelvanor programı \"Server\" olarak çalışmıyor veya gerekli "
                             "ayarları yapilmamış"));
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_NE(dialog->result(), QDialog::Accepted);
    EXPECT_TRUE(recorder.errors.empty());
    // A client holds no administrator password.
    EXPECT_TRUE(zv::session::oturum().VeritabaniSifresi.isEmpty());
}

// A fresh home and "-s": the dialog confirms itself after 500 ms, creates both
// databases with the embedded engine, connects and starts the login service.
// Then a wrong administrator password is refused by the stored verifier.
TEST_F(LoginDialogTest, ServerLoginCreatesTheDatabasesAndStartsTheService)
{
    Installation site;
    const quint16 loginPort = freePort();
    site.fsAyar.setStoredValue(u"SERVER", false);
    site.fsAyar.setStoredValue(u"PORT", QString::number(loginPort));
    const quint16 noFirebirdServer = freePort();
    {
        auto dialog = site.dialog(QStringLiteral("-s"), noFirebirdServer);
        dialog->show();
        EXPECT_EQ(zv::login::K_PasswordF, dialog.get());
        EXPECT_TRUE(child<QCheckBox>(*dialog, "CheckBoxServer")->isChecked());
        EXPECT_FALSE(child<QLineEdit>(*dialog, "EditUser")->isEnabled());
        // A click before the automatic confirmation is ignored.
        child<zv::TKvWinButton>(*dialog, "ButtonTamam")->click();
        EXPECT_TRUE(dialog->timer()->isActive());
        EXPECT_NE(dialog->result(), QDialog::Accepted);
        ASSERT_TRUE(waitAccepted(*dialog));
        ASSERT_TRUE(recorder.errors.empty());
    }
    EXPECT_EQ(zv::login::K_PasswordF, nullptr);
    EXPECT_TRUE(QFile::exists(site.dataFolder() + QStringLiteral("DATA.FDB")));
    EXPECT_TRUE(QFile::exists(site.dataFolder() + QStringLiteral("DOSYA.FDB")));
    EXPECT_TRUE(site.data.Ana_DB.connected());
    EXPECT_TRUE(site.data.Dosya_DB.connected());
    EXPECT_EQ(zv::session::oturum().KullaniciAdi, QStringLiteral("SYSDBA"));
    EXPECT_TRUE(zv::session::oturum().SysdbaMi && zv::session::oturum().ServerModu);
    EXPECT_EQ(site.hooks.caption, QStringLiteral("Kullanıcı : Yetkili"));
    EXPECT_EQ(site.data.Ayar_Ds.fieldByName(QStringLiteral("PARABIRIMI")).value().toString(),
              QStringLiteral("Türk Lirası"));
    EXPECT_EQ(site.fsAyar.getStoredValue(u"SERVER"), QStringLiteral("True"));
    EXPECT_EQ(site.fsAyar.getStoredValue(u"APWD"), QStringLiteral("masterkey"));

    ASSERT_TRUE(site.service.isListening());
    EXPECT_EQ(site.service.port(), loginPort);
    zv::test::LineClient client(loginPort);
    EXPECT_EQ(client.readLine(), QByteArray("   \r\n"));
    client.send("PROGRAM=ZLV7^MUSERNAME=SYSDBA^MPASSWORD=masterkey^MEXENAME=z^MEXEDIRNAME=z\r\n");
    EXPECT_TRUE(client.readLine().startsWith(
        "SERVER_PASSWORD=masterkey^MSERVER_COLLATE=PXW_TURK^MSERVER_DBPATH=" + site.dataFolder().toUtf8() + "^M"));

    // A wrong administrator password: refused as a failed login, dialog stays open.
    auto dialog = site.dialog({}, noFirebirdServer);
    dialog->show();
    child<QLineEdit>(*dialog, "EditPass")->setText(QStringLiteral("masterkeY"));
    dialog->confirm();
    ASSERT_EQ(recorder.errors.size(), 1u);
    try {
        std::rethrow_exception(recorder.errors.front());
    } catch (const zv::fb::Error& e) {
        EXPECT_TRUE(e.hasCode(isc_login)) << e.what();
    }
    EXPECT_EQ(zv::forms::hataTuruBul(zv::forms::hataBilgisi(recorder.errors.front()), true),
              zv::forms::HataTuru::GecersizKullanici);
    EXPECT_FALSE(site.data.Ana_DB.connected());
    EXPECT_TRUE(dialog->isVisible());

    // Closing is refused until the cancel, which ends the program.
    dialog->close();
    EXPECT_TRUE(dialog->isVisible());
    child<zv::TKvWinButton>(*dialog, "ButtonVazgec")->click();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_TRUE(site.hooks.terminated);
}

// Client mode against a server installation whose files the Firebird server on
// loopback serves: the client asks the login service, then opens the files
// through that server.
TEST_F(LoginDialogTest, ClientLoginThroughTheServerInstallation)
{
    const auto fbServer = zv::test::fbServerFromEnvironment();
    if (!fbServer)
        GTEST_SKIP() << "ZELVANOR_FB_SERVER / ZELVANOR_FB_PASSWORD not set";
    const quint16 firebirdPort = fbServer->port();
    const quint16 loginPort = freePort();

    Installation server;
    server.fsAyar.setStoredValue(u"PORT", QString::number(loginPort));
    {
        auto dialog = server.dialog({}, firebirdPort ? firebirdPort : zv::app::kFirebirdPort);
        dialog->show();
        child<QLineEdit>(*dialog, "EditPass")->setText(fbServer->password);
        dialog->confirm();
        ASSERT_EQ(dialog->result(), QDialog::Accepted);
        ASSERT_TRUE(recorder.errors.empty());
    }
    ASSERT_FALSE(zv::app::gomuluMotor(server.data.Ana_DB.params.database));
    {
        zv::fb::Transaction tr(server.data.Ana_DB.attachment());
        zv::fb::Statement insert(tr,
                                 QStringLiteral("INSERT INTO PERSONEL (BLPERKODU, USERNAME, USERPWD, ADI, "
                                                "SOYADI, DURUMU) VALUES (1, 'AYSE', ?, ?, ?, 1)"));
        insert.setParam(0, zv::app::SifreEncode(QStringLiteral("gizli1")));
        insert.setParam(1, QStringLiteral("Ayşe"));
        insert.setParam(2, QStringLiteral("Yılmaz"));
        insert.execute();
        tr.commit();
    }

    Installation client;
    zv::session::oturum().MesajTipi = 1; // messages in boxes (the server login took its own setting)
    client.fsAyar.setStoredValue(u"SERVER", false);
    client.fsAyar.setStoredValue(u"ServerAdi", fbServer->server);
    client.fsAyar.setStoredValue(u"PORT", QString::number(loginPort));
    const auto clientLogin = [&](const QString& password, auto&& beforeConfirm) {
        auto dialog = client.dialog({}, firebirdPort);
        dialog->show();
        child<QLineEdit>(*dialog, "EditUser")->setText(QStringLiteral("AYSE"));
        child<QLineEdit>(*dialog, "EditPass")->setText(password);
        beforeConfirm(*dialog);
        dialog->confirm();
        EXPECT_TRUE(waitExchanged(*dialog));
        return dialog->result() == QDialog::Accepted;
    };
    const auto nothing = [](TK_PasswordF&) {};

    // Refusals: a wrong password, and a server of another version.
    EXPECT_FALSE(clientLogin(QStringLiteral("gizli2"), nothing));
    EXPECT_EQ(recorder.boxes().value(0), QStringLiteral(" Kullanıcı adı veya parolası yanlış."));
    auto settings = server.service.settings();
    settings.version = QStringLiteral("s1.02.02");
    server.service.setSettings(settings);
    EXPECT_FALSE(clientLogin(QStringLiteral("gizli1"), nothing));
    EXPECT_EQ(recorder.boxes().value(1),
              QStringLiteral("Problem : \nServer-Client sürüm uyuşmazlığı\n"
                             "    Server Bilgisayarda kullanılan sürüm : s1.02.02\n"
                             "    Client Bilgisayarda kullanılan sürüm : s1.02.01\n\n"
                             "Çözüm : \nBilgisayarınıza serverda kurulu olan program sürümünü yükleyiniz..."));
    settings.version = QStringLiteral("s1.02.01");
    server.service.setSettings(settings);
    EXPECT_FALSE(client.data.Ana_DB.connected());

    // The service comes up while the client retries every 200 ms.
    server.service.close();
    QTimer::singleShot(700, &server.service, [&] { server.service.listen(loginPort); });
    int retries = 0;
    ASSERT_TRUE(clientLogin(QStringLiteral("gizli1"), [&](TK_PasswordF& dialog) {
        child<QCheckBox>(dialog, "CheckBox1")->setChecked(true);
        child<QCheckBox>(dialog, "CheckBoxTry")->setChecked(true);
        QObject::connect(&dialog, &QWidget::windowTitleChanged, [&] { ++retries; });
    }));
    EXPECT_GE(retries, 2);
    EXPECT_EQ(recorder.boxes().size(), 2);
    EXPECT_TRUE(recorder.errors.empty());
    EXPECT_TRUE(client.data.Ana_DB.connected());
    EXPECT_TRUE(client.data.Dosya_DB.connected());
    EXPECT_EQ(client.data.Ana_DB.params.database,
              fbServer->server + QLatin1Char(':') + server.dataFolder() + QStringLiteral("DATA.FDB"));
    EXPECT_FALSE(zv::session::oturum().ServerModu);
    EXPECT_FALSE(zv::session::oturum().SysdbaMi);
    EXPECT_EQ(zv::session::oturum().KullaniciAdi, QStringLiteral("AYSE"));
    EXPECT_EQ(zv::session::oturum().KullaniciGorunenAdi, QStringLiteral("Ayşe"));
    EXPECT_EQ(zv::session::oturum().ServerPersonelBlKodu, 1.0);
    EXPECT_EQ(client.hooks.caption, QStringLiteral("Kullanıcı : Ayşe Yılmaz"));
    EXPECT_EQ(client.fsAyar.getStoredValue(u"USERPWD"), QStringLiteral("gizli1"));
    EXPECT_FALSE(client.service.isListening());
}

// The server installation lost its database connection: its service answers
// at once with the reason, and a client that would retry until a server comes
// up stops at the first reply and shows it.
TEST_F(LoginDialogTest, AServerWithoutItsDatabaseAnswersTheClientAtOnce)
{
    const quint16 loginPort = freePort();
    Installation server;
    server.service.setAttachment(&server.data.Ana_DB.attachment()); // not connected
    server.service.setSettings({QStringLiteral("masterkey"), QStringLiteral("PXW_TURK"), QStringLiteral("WIN1254"),
                                server.dataFolder(), zv::program::kVersionText});
    server.service.listen(loginPort);

    Installation client;
    client.fsAyar.setStoredValue(u"SERVER", false);
    client.fsAyar.setStoredValue(u"ServerAdi", QStringLiteral("127.0.0.1"));
    client.fsAyar.setStoredValue(u"PORT", QString::number(loginPort));
    auto dialog = client.dialog({}, 0);
    dialog->show();
    child<QLineEdit>(*dialog, "EditUser")->setText(QStringLiteral("AYSE"));
    child<QLineEdit>(*dialog, "EditPass")->setText(QStringLiteral("gizli1"));
    child<QCheckBox>(*dialog, "CheckBox1")->setChecked(true);
    child<QCheckBox>(*dialog, "CheckBoxTry")->setChecked(true);
    int retries = 0;
    QObject::connect(dialog.get(), &QWidget::windowTitleChanged, [&] { ++retries; });
    QElapsedTimer clock;
    clock.start();
    dialog->confirm();
    // The window takes no input while it waits, and a second confirmation
    // meanwhile asks nothing more.
    EXPECT_TRUE(dialog->exchanging());
    EXPECT_FALSE(dialog->isEnabled());
    dialog->confirm();
    ASSERT_TRUE(waitExchanged(*dialog));
    EXPECT_LT(clock.elapsed(), 3000);
    EXPECT_EQ(retries, 0);
    EXPECT_EQ(
        recorder.boxes(),
        QStringList({QStringLiteral(" Server bilgisayardaki programın veritabanı ile bağlantısı kopmuş. Server olarak "
                                    "çalışan programı yeniden başlatıp tekrar deneyiniz.")}));
    EXPECT_NE(dialog->result(), QDialog::Accepted);
    EXPECT_TRUE(dialog->isEnabled());
    EXPECT_TRUE(recorder.errors.empty());
}

// A PORT setting that is no port does not keep the login service down: the
// service listens on the default port, the settings keep it, and the user is
// told.
TEST_F(LoginDialogTest, AnInvalidPortSettingGivesWayToTheDefaultPort)
{
    Installation site;
    for (const char* written : {"30x6", "0", "70000", ""}) {
        SCOPED_TRACE(written);
        const quint16 defaultPort = freePort();
        site.fsAyar.setStoredValue(u"PORT", QString::fromLatin1(written));
        recorder.messageBoxes.boxes.clear();
        auto dialog = site.dialog(QStringLiteral("-s"), freePort(), defaultPort);
        dialog->show();
        ASSERT_TRUE(waitAccepted(*dialog));
        EXPECT_TRUE(recorder.errors.empty());
        EXPECT_TRUE(site.service.isListening());
        EXPECT_EQ(site.service.port(), defaultPort);
        EXPECT_EQ(site.fsAyar.getStoredValue(u"PORT"), QString::number(defaultPort));
        EXPECT_EQ(recorder.boxes(),
                  QStringList(QStringLiteral("Ayarlardaki giriş servisi portu (\"%1\") geçerli bir "
                                             "port değil.\nVarsayılan port %2 kullanılıyor.")
                                  .arg(QLatin1String(written))
                                  .arg(defaultPort)));
    }
}

// The server program holds its files with the embedded engine (no Firebird
// server on its computer). A client gets its reply from the login service, but
// the Firebird port of that computer refuses it: the client says so, naming
// the port, and what to do. Its own PORT setting is no port either: it asks
// the service on the default port and says so first.
TEST_F(LoginDialogTest, AClientRefusedAtTheFirebirdPortIsToldToStartTheFirebirdServer)
{
    const quint16 loginPort = freePort();
    Installation server;
    server.fsAyar.setStoredValue(u"PORT", QString::number(loginPort));
    {
        auto dialog = server.dialog(QStringLiteral("-s"), freePort());
        dialog->show();
        ASSERT_TRUE(waitAccepted(*dialog));
    }
    ASSERT_TRUE(zv::app::gomuluMotor(server.data.Ana_DB.params.database));
    ASSERT_TRUE(server.service.isListening());

    Installation client;
    zv::session::oturum().MesajTipi = 1;
    const quint16 refusedPort = freePort();
    client.fsAyar.setStoredValue(u"SERVER", false);
    client.fsAyar.setStoredValue(u"ServerAdi", QStringLiteral("127.0.0.1/%1").arg(refusedPort));
    client.fsAyar.setStoredValue(u"PORT", QStringLiteral("3o66"));
    auto dialog = client.dialog({}, 0, loginPort);
    dialog->show();
    child<QLineEdit>(*dialog, "EditUser")->setText(QStringLiteral("SYSDBA"));
    child<QLineEdit>(*dialog, "EditPass")->setText(TK_PasswordF::kAdminPassword);
    dialog->confirm();
    ASSERT_TRUE(waitExchanged(*dialog));
    EXPECT_NE(dialog->result(), QDialog::Accepted);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(recorder.errors.empty());
    EXPECT_FALSE(client.data.Ana_DB.connected());
    EXPECT_EQ(recorder.boxes(),
              QStringList({QStringLiteral("Ayarlardaki giriş servisi portu (\"3o66\") geçerli bir port değil.\n"
                                          "Varsayılan port %1 kullanılıyor.")
                               .arg(loginPort),
                           QStringLiteral("Problem  :\n   Server bilgisayarda (127.0.0.1) Firebird sunucusu %1 nolu "
                                          "portta cevap vermiyor.\n   Server bilgisayardaki program veritabanını "
                                          "Firebird sunucusu olmadan\n   (tek bilgisayar olarak) açmış; diğer "
                                          "bilgisayarlar bu yüzden\n   veritabanına bağlanamıyor.\n\nÇözüm  :\n   "
                                          "Server bilgisayarda Firebird sunucusunu başlatınız, ardından\n   Server "
                                          "olarak çalışan programı yeniden başlatınız.")
                               .arg(refusedPort)}));
}

// A damaged DATA.FDB (overwritten, or a page of garbage): an ordinary start
// stops with the damage reported, and so does the restore mode with a wrong
// password; the restore mode ("-g") with the administrator password gets
// through to the restore, opening nothing.
TEST_F(LoginDialogTest, TheRestoreModeGetsPastADamagedDatabase)
{
    Installation site;
    site.fsAyar.setStoredValue(u"PORT", QString::number(freePort()));
    {
        auto dialog = site.dialog(QStringLiteral("-s"), freePort());
        dialog->show();
        ASSERT_TRUE(waitAccepted(*dialog));
    }
    site.service.close();
    site.data.Ana_DB.close();
    site.data.Dosya_DB.close();
    const QString data = site.dataFolder() + QStringLiteral("DATA.FDB");
    const QByteArray whole = zv::test::readFileBytes(data);
    const struct
    {
        const char* parameter;
        const char* password;
        bool accepted;
    } attempts[] = {
        {"", "masterkey", false},
        {"-g", "masterkeY", false},
        {"-g", "masterkey", true},
    };
    // Overwritten, or a disk fault's page of garbage in the catalogue (the
    // engine: "Missing crypt plugin, but page appears encrypted").
    for (const QByteArray& damaged : {QByteArray(64 * 1024, 'Z'), zv::test::withRandomSystemPage(whole, true)})
        for (const auto& attempt : attempts) {
            zv::test::writeFileBytes(data, damaged);
            SCOPED_TRACE(std::string(attempt.parameter) + " " + attempt.password + " "
                         + damaged.left(4).toHex().toStdString());
            recorder.errors.clear();
            recorder.messageBoxes.boxes.clear();
            auto dialog = site.dialog(QString::fromLatin1(attempt.parameter), freePort());
            dialog->show();
            child<QLineEdit>(*dialog, "EditPass")->setText(QString::fromLatin1(attempt.password));
            dialog->confirm();
            EXPECT_EQ(dialog->result() == QDialog::Accepted, attempt.accepted);
            EXPECT_FALSE(site.data.Ana_DB.connected());
            if (attempt.accepted) {
                EXPECT_TRUE(recorder.errors.empty());
                EXPECT_EQ(recorder.boxes(),
                          QStringList(QStringLiteral(
                              "Veritabanı dosyası bozuk; program yalnızca geri yükleme için açılıyor.")));
                EXPECT_TRUE(zv::session::oturum().ServerModu && zv::session::oturum().SysdbaMi);
            } else {
                ASSERT_EQ(recorder.errors.size(), 1u);
                EXPECT_TRUE(zv::forms::bozukVeritabani(zv::forms::hataBilgisi(recorder.errors.front())));
                EXPECT_TRUE(dialog->isVisible());
            }
        }
}

TEST_F(LoginDialogTest, UpgradeRunsTheStatementsOfItemsWhoseProbeFails)
{
    Installation site;
    site.fsAyar.setStoredValue(u"PORT", QString::number(freePort()));
    auto dialog = site.dialog(QStringLiteral("-s"), freePort());
    dialog->show();
    ASSERT_TRUE(waitAccepted(*dialog));
    dialog->JvMultiUpdate = {
        {QStringLiteral("1.01.01"), {QStringLiteral("SELECT * FROM ISLEM")}},
        {QStringLiteral("1.01.02"),
         {QStringLiteral("SELECT * FROM YENI_TABLO"),
          QStringLiteral("1)CREATE TABLE YENI_TABLO (AD VARCHAR(10) COLLATE PXW_TURK)*|"),
          QStringLiteral("2)BOZUK KOMUT*|3)CREATE TABLE IKINCI"), QStringLiteral("_TABLO (X INTEGER)*|")}},
    };
    dialog->UpdateKontrol();
    zv::fb::Transaction tr(site.data.Ana_DB.attachment());
    zv::fb::Statement tables(tr,
                             QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME "
                                            "IN ('YENI_TABLO', 'IKINCI_TABLO')"));
    tables.execute();
    ASSERT_TRUE(tables.fetch());
    EXPECT_EQ(tables.value(0).toInt(), 2);
}

// An office: a server installation and two client installations, each its own
// process with its own home. The clients log in through the server's login
// service, open the databases through the Firebird server and save
// transactions at the same time: every row arrives, each with its own receipt
// number.
TEST(Office, TwoClientsSaveThroughTheServerAtTheSameTime)
{
    const auto fbServer = zv::test::fbServerFromEnvironment();
    if (!fbServer)
        GTEST_SKIP() << "ZELVANOR_FB_SERVER / ZELVANOR_FB_PASSWORD not set";
    constexpr int kEach = 25;
    const QString firebirdPort = fbServer->server.section(QLatin1Char('/'), 1);
    const QString loginPort = QString::number(freePort());
    QTemporaryDir homes[3];
    const auto start = [](QProcess& process, const QTemporaryDir& home, const QStringList& args) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("ZELVANOR_HOME"), home.path());
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(ZV_OFIS), args);
        return process.waitForStarted(10000);
    };
    const auto readyLine = [](QProcess& process) {
        if (!process.canReadLine())
            (void)QTest::qWaitFor([&] { return process.canReadLine() || process.state() == QProcess::NotRunning; },
                                  60000);
        return QString::fromLocal8Bit(process.readLine()).trimmed();
    };

    QProcess server;
    ASSERT_TRUE(start(server, homes[0],
                      {QStringLiteral("server"), fbServer->password, loginPort,
                       firebirdPort.isEmpty() ? QStringLiteral("3050") : firebirdPort}));
    const QString dataFile = QDir(homes[0].path()).absolutePath() + QStringLiteral("/Data/DATA.FDB");
    const QString serverReady = readyLine(server);
    ASSERT_EQ(serverReady,
              QStringLiteral("HAZIR localhost/") + (firebirdPort.isEmpty() ? QStringLiteral("3050") : firebirdPort)
                  + QLatin1Char(':') + dataFile)
        << server.readAllStandardError().toStdString();

    QProcess clients[2];
    const QString users[2] = {QStringLiteral("AYSE"), QStringLiteral("MEHMET")};
    for (int i = 0; i < 2; ++i)
        ASSERT_TRUE(start(clients[i], homes[i + 1],
                          {QStringLiteral("client"), fbServer->server, loginPort, users[i], QStringLiteral("gizli1"),
                           QString::number(kEach)}));
    for (QProcess& client : clients) {
        const QString ready = readyLine(client);
        EXPECT_TRUE(ready.startsWith(QStringLiteral("HAZIR ") + fbServer->server + QLatin1Char(':')))
            << ready.toStdString() << client.readAllStandardError().toStdString();
        EXPECT_TRUE(ready.endsWith(QStringLiteral("DATA.FDB"))) << ready.toStdString();
    }
    // Both are told to go before either is waited for.
    for (QProcess& client : clients)
        client.write("\n");
    for (QProcess& client : clients) {
        ASSERT_TRUE(client.waitForFinished(60000));
        EXPECT_EQ(client.exitCode(), 0) << client.readAllStandardError().toStdString();
        EXPECT_EQ(QString::fromLocal8Bit(client.readAllStandardOutput()).trimmed(), QStringLiteral("BITTI"));
    }
    server.closeWriteChannel();
    EXPECT_TRUE(server.waitForFinished(30000));
    EXPECT_EQ(server.exitCode(), 0) << server.readAllStandardError().toStdString();

    zv::fb::ConnectParams params;
    params.database = fbServer->databaseAt(dataFile);
    params.password = fbServer->password;
    zv::fb::Attachment check(params);
    zv::fb::Transaction tr(check);
    zv::fb::Statement rows(tr,
                           QStringLiteral("SELECT KAYDEDEN, COUNT(*), COUNT(DISTINCT MAKBUZ_NO) FROM ISLEM "
                                          "GROUP BY KAYDEDEN ORDER BY KAYDEDEN"));
    rows.execute();
    QStringList perUser;
    while (rows.fetch())
        perUser << rows.value(0).toString() + QLatin1Char(' ') + rows.value(1).toString() + QLatin1Char(' ')
                + rows.value(2).toString();
    EXPECT_EQ(perUser,
              QStringList({QStringLiteral("AYSE %1 %1").arg(kEach), QStringLiteral("MEHMET %1 %1").arg(kEach)}));
    EXPECT_EQ(zv::fb::singleValue(tr, QStringLiteral("SELECT COUNT(DISTINCT MAKBUZ_NO) FROM ISLEM")).toInt(),
              2 * kEach);
}

} // namespace
