#pragma once

#include "app/data/d_genel.h"
#include "app/session/loginstate.h"
#include "tests/app/forms/formstest.h"
#include "tests/support/closedport.h"
#include "tests/support/freshdatabases.h"

#include "platform/fb/statement.h"
#include "platform/fb/transaction.h"

#include <QDir>
#include <QFile>
#include <QTcpServer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>

// Readable failure output for Qt strings.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace zv::app::test {

using forms::test::MessageBoxRecorder;
using forms::test::ScopedEnv;

// Puts the login state back as it was when the object goes.
class SessionState
{
public:
    SessionState()
        : m_user(session::oturum().KullaniciAdi)
        , m_name(session::oturum().KullaniciGorunenAdi)
        , m_surname(session::oturum().KullaniciSoyadi)
        , m_sysdba(session::oturum().SysdbaMi)
        , m_rights(session::oturum().KullaniciYetkileri)
        , m_collate(session::oturum().VeritabaniCollate)
        , m_charset(session::oturum().VeritabaniCharset)
        , m_messageType(session::oturum().MesajTipi)
        , m_path(session::oturum().VeritabaniYolu)
        , m_password(session::oturum().VeritabaniSifresi)
    {}
    ~SessionState()
    {
        session::oturum().KullaniciAdi = m_user;
        session::oturum().KullaniciGorunenAdi = m_name;
        session::oturum().KullaniciSoyadi = m_surname;
        session::oturum().SysdbaMi = m_sysdba;
        session::oturum().KullaniciYetkileri = m_rights;
        session::oturum().VeritabaniCollate = m_collate;
        session::oturum().VeritabaniCharset = m_charset;
        session::oturum().MesajTipi = m_messageType;
        session::oturum().VeritabaniYolu = m_path;
        session::oturum().VeritabaniSifresi = m_password;
    }
    SessionState(const SessionState&) = delete;
    SessionState& operator=(const SessionState&) = delete;

private:
    QString m_user, m_name, m_surname;
    bool m_sysdba;
    QStringList m_rights;
    QString m_collate, m_charset;
    int m_messageType;
    QString m_path, m_password;
};

using zv::test::closedPort;

// An installation home in a temporary folder, set as ZELVANOR_HOME, holding the
// shipped schema archive.
class TestHome
{
public:
    TestHome()
    {
        QDir().mkpath(dataFolder());
        const QString shipped = QDir(qEnvironmentVariable("ZELVANOR_SHARE")).filePath(QStringLiteral("mts.azt"));
        QFile::copy(shipped, archive());
    }
    QString path() const { return m_dir.path() + QLatin1Char('/'); }
    QString dataFolder() const { return path() + QStringLiteral("Data/"); }
    QString archive() const { return path() + QStringLiteral("mts.azt"); }

private:
    QTemporaryDir m_dir;
    ScopedEnv m_env{"ZELVANOR_HOME", m_dir.path().toUtf8()};
};

// A data module on fresh DATA.FDB and DOSYA.FDB made from the shipped script
// (copies of the ones made once for the build), logged in as the server's
// administrator and connected through the embedded engine.
class ConnectedModule
{
public:
    static constexpr const char* kPassword = "masterkey";

    ConnectedModule()
    {
        session::oturum().VeritabaniSifresi = QString::fromLatin1(kPassword);
        session::oturum().VeritabaniYolu = home.dataFolder();
        session::oturum().VeritabaniCharset = QStringLiteral("WIN1254");
        session::oturum().VeritabaniCollate = QStringLiteral("PXW_TURK");
        session::oturum().SysdbaMi = true;
        session::oturum().MesajTipi = 1;
        zv::test::copyFreshDatabases(home.dataFolder());
        module = std::make_unique<TD_Genel>();
        module->ServerModuHazirla(closedPort());
        module->Ana_DB.open();
        module->Dosya_DB.open();
    }

    TD_Genel& dm() { return *module; }

    // Runs a statement in a transaction of its own on DATA.FDB and commits it.
    void execute(const QString& sql) { module->Ana_DB.attachment().executeImmediate(sql); }

    // The first column of every row of a query on DATA.FDB, as text.
    QStringList column(const QString& sql)
    {
        fb::Transaction transaction(module->Ana_DB.attachment());
        fb::Statement statement(transaction, sql);
        statement.execute();
        QStringList out;
        while (statement.fetch())
            out << statement.value(0).toString().trimmed();
        return out;
    }

    SessionState state;
    TestHome home;
    std::unique_ptr<TD_Genel> module;
};

} // namespace zv::app::test
