#pragma once

#include <QDialog>
#include <QPointer>

#include <memory>

namespace Ui {
class TK_SifreDegF;
}

namespace zv::people {

// The password change ("Şifre Değiştirme") of whoever is logged in. The
// administrator SYSDBA gets a new Firebird password: through the server's own
// user management when DATA.FDB is reached through a Firebird server (on the
// server or a client), and through the verifier kept in DATA.FDB, which the
// embedded engine's login checks. Any other user gets a new USERPWD. The dialog
// ends with Accepted after a change; the opener then logs off.
class TK_SifreDegF : public QDialog
{
    Q_OBJECT

public:
    explicit TK_SifreDegF(QWidget* parent = nullptr);
    ~TK_SifreDegF() override;

    // "Değiştir": the checks, then the change.
    void Degistir();

private:
    void yoneticiSifresiniDegistir(const QString& yeni);
    void kullaniciSifresiniDegistir(const QString& yeni);

    std::unique_ptr<Ui::TK_SifreDegF> ui;
};

inline QPointer<TK_SifreDegF> K_SifreDegF;

// The main menu's "Şifre Değiştirme": the form modally; true when the password
// was changed.
bool SifreDegistir();

} // namespace zv::people
