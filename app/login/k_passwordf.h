#pragma once

#include "app/data/servermode.h"
#include "app/login/loginprotocol.h"
#include "platform/fb/transaction.h"

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <memory>
#include <optional>

namespace Ui {
class TK_PasswordF;
}

namespace zv::app {
class TD_Genel;
}
namespace zv::fb {
class Error;
}
namespace zv::settings {
class TKvStorage;
}

namespace zv::login {

class CliSocket;
class LoginServer;

// The main window's steps that the login runs. The main window implements them;
// an unimplemented step does nothing.
class LoginHooks
{
public:
    virtual ~LoginHooks() = default;
    virtual void captionButton(const QString& text) { (void)text; } // "Kullanıcı : ..."
    virtual void BaslikAyarla() {}
    virtual void HesapAdresleriDoldur() {}
    virtual void SunucuSaatiBaslat() {}
    virtual void YetkileriAl() {}
    virtual void MenuDurumAyarla() {}
    virtual void KisayolCubuguAc() {}
    virtual void trayAnimation(bool on) { (void)on; }
    virtual void TimerGenelBaslat() {}
    virtual void Yardim() {}
    // The main window's start-up continuation is still pending.
    virtual bool BaslangicBekliyor() const { return false; }
    // Ends the program (the login was cancelled).
    virtual void terminateApplication();
};

// What the login works with.
struct LoginContext
{
    app::TD_Genel& data;          // the connections and data sets it fills
    settings::TKvStorage& fsAyar; // the per-computer settings (declareAyar)
    LoginServer& loginServer;     // started in server mode, closed in client mode
    LoginHooks& hooks;
    // The first command-line parameter: "-s" server login with the built-in
    // administrator password, "-c" client login with the developer account.
    QString firstParameter;
    // The port where a Firebird server of this computer may answer.
    quint16 firebirdPort = app::kFirebirdPort;
    // The login service's port when the settings hold none that is valid.
    quint16 defaultLoginPort = kDefaultLoginPort;
};

// One schema upgrade: the probe statement and the statements that follow it,
// each written as two leading characters, the statement and "*|".
struct UpgradeItem
{
    QString name;
    QStringList lines;
};

// The login dialog "Kullanıcı Girişi": decides between server and client mode,
// connects both databases (creating them on the server when missing), upgrades
// the schema on the server, writes the login state and the login settings and
// runs the main window's steps. It closes only after a successful login or a
// cancel, which ends the program.
class TK_PasswordF : public QDialog
{
    Q_OBJECT

public:
    // The built-in administrator password of "-s" and the developer account of "-c".
    static const QString kAdminPassword;
    static const QString kDeveloperUser;
    static const QString kDeveloperPassword;
    static constexpr int kRetryIntervalMs = 200;
    static constexpr int kMaxRetries = 100;

    explicit TK_PasswordF(LoginContext context, QWidget* parent = nullptr);
    ~TK_PasswordF() override;

    // The confirmation ("Tamam"); does nothing while the automatic one is
    // pending or a login is under way. A client's login asks the server and
    // goes on when it answers, the window taking no input meanwhile.
    void confirm();
    // A client's login waits for the server's answer (or for its next try).
    bool exchanging() const { return m_exchanging; }
    // The cancel ("Vazgeç").
    void cancel();
    // The schema upgrade of the server (runs UpgradeList in order).
    void UpdateKontrol();
    // The currency defaults of a new settings row.
    void AyarVarsayilanYukle();

    // The upgrade list: the steps of the schema upgrade (app/data/schemaupgrade.h).
    QList<UpgradeItem> JvMultiUpdate;
    // The automatic confirmation, 500 ms.
    QTimer* timer() const { return m_timer; }
    bool closePermitted() const { return m_closePermitted; }
    int retryCount() const { return m_retryCount; }

    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void serverBoxClicked();
    void clearDefaultCompany();
    void doConfirm();
    void logIn();
    // The rest of a login once the user is known.
    void completeLogIn(bool server);
    // In the restore mode ("-g") a damaged database leaves only the restore:
    // the login then opens nothing and lets the main window run it.
    bool onlyRestoreLeft(const fb::Error& error) const;
    void restoreOnlyLogin();
    void serverLogin();
    void startClientLogin();
    // A client's login after the server's answer.
    void clientLogin();
    void askServer();
    void serverAnswered();
    void takeReply();
    void checkReply();
    // Opens both databases; for a client whose Firebird port the server
    // computer refuses, the text it is told instead.
    std::optional<QString> connectDatabases(bool server);
    quint16 loginPort();
    void startOrStopService();
    void saveSettings();

    std::unique_ptr<Ui::TK_PasswordF> ui;
    LoginContext m_context;
    QTimer* m_timer;
    CliSocket* m_socket;
    QTimer* m_retryTimer;
    QByteArray m_request;
    bool m_exchanging = false;
    QString m_caption; // what the caption button shows once the login is complete
    fb::Transaction m_updateTr;
    bool m_closePermitted = false;
    bool m_activated = false;
    int m_retryCount = 0;
};

// The login dialog while it exists, else null.
inline TK_PasswordF* K_PasswordF = nullptr;

} // namespace zv::login
