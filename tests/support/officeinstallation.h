#pragma once

#include "app/data/d_genel.h"
#include "app/login/k_passwordf.h"
#include "app/login/loginserver.h"
#include "app/program/folders.h"
#include "app/program/shippedfiles.h"
#include "app/settings/ayar.h"
#include "library/settings/kvstorage.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QLineEdit>
#include <QSocketNotifier>

#include <unistd.h>

// One installation of the program in the home of ZELVANOR_HOME, for the helper
// processes of the office test and bench: the shipped files, the per-computer
// settings, the data module (the program's own while the object lives) and the
// login service. Header only: it needs no test framework.
namespace zv::test {

struct OfficeInstallation
{
    OfficeInstallation()
    {
        program::copyShippedFiles();
        settings::declareAyar(fsAyar);
        fsAyar.setFileName(settings::ayarFileName(program::IniDizini()));
        app::D_Genel = &data;
    }
    ~OfficeInstallation() { app::D_Genel = nullptr; }
    OfficeInstallation(const OfficeInstallation&) = delete;
    OfficeInstallation& operator=(const OfficeInstallation&) = delete;

    // Runs the login dialog with the settings already stored, typing the user
    // (when given) and the password; whether the login was accepted.
    [[nodiscard]] bool login(const QString& user, const QString& password, quint16 firebirdPort)
    {
        zv::login::LoginHooks hooks;
        zv::login::TK_PasswordF dialog(zv::login::LoginContext{data, fsAyar, service, hooks, QString(), firebirdPort});
        dialog.show();
        if (!user.isEmpty())
            dialog.findChild<QLineEdit*>(QStringLiteral("EditUser"))->setText(user);
        dialog.findChild<QLineEdit*>(QStringLiteral("EditPass"))->setText(password);
        dialog.confirm();
        // A client's login goes on when the server has answered.
        while (dialog.exchanging())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        return dialog.result() == QDialog::Accepted;
    }

    app::TD_Genel data;
    settings::TKvStorage fsAyar;
    login::LoginServer service;
};

// Runs the event loop (the login service answering its clients) until the
// standard input closes: the parent process ends a serving helper that way.
inline int serveUntilInputCloses(QCoreApplication& app)
{
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&app, &input] {
        char buffer[256];
        if (::read(STDIN_FILENO, buffer, sizeof buffer) <= 0) {
            input.setEnabled(false);
            app.quit();
        }
    });
    return app.exec();
}

} // namespace zv::test
