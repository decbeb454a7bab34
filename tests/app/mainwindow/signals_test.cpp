#include "platform/fb/attachment.h"
#include "platform/fb/statement.h"
#include "platform/fb/transaction.h"
#include "tests/app/data/datamodulefixture.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <csignal>

namespace {

using zv::app::test::TestHome;

// gfix's full validation of a database file through the embedded engine:
// its report, empty for a sound file.
QString validate(const QString& file)
{
    QProcess gfix;
    gfix.start(QStringLiteral("gfix"),
               {QStringLiteral("-v"), QStringLiteral("-full"), QStringLiteral("-user"), QStringLiteral("SYSDBA"),
                QStringLiteral("-password"), QStringLiteral("masterkey"), file});
    if (!gfix.waitForFinished(30000) || gfix.exitCode() != 0)
        return QStringLiteral("gfix failed: ") + QString::fromLocal8Bit(gfix.readAll());
    return QString::fromLocal8Bit(gfix.readAllStandardOutput() + gfix.readAllStandardError()).trimmed();
}

QString settingsValue(const QString& dataFile, const QString& field)
{
    zv::fb::Attachment attachment;
    attachment.attach({dataFile, QStringLiteral("SYSDBA"), QStringLiteral("masterkey"), QStringLiteral("WIN1254"), {}});
    zv::fb::Transaction transaction(attachment);
    zv::fb::Statement query(transaction, QStringLiteral("SELECT ") + field + QStringLiteral(" FROM AYAR"));
    query.execute();
    const QString value = query.fetch() ? query.value(0).toString().trimmed() : QStringLiteral("<no row>");
    query.close();
    transaction.commit();
    attachment.detach();
    return value;
}

struct SignalCase
{
    int signalNumber;
    bool questionOpen; // a modal question waits for an answer when the signal comes
    const char* name;
};

class TerminationSignal : public ::testing::TestWithParam<SignalCase>
{};

TEST_P(TerminationSignal, EndsTheProgramAsClosingItDoesWithExitCodeZeroAndSoundDatabases)
{
    if (QStandardPaths::findExecutable(QStringLiteral("gfix")).isEmpty())
        GTEST_SKIP() << "gfix (firebird3.0-utils) is not installed";
    TestHome home;
    QProcess program;
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QStringList arguments{QStringLiteral("masterkey"), QString::number(zv::app::test::closedPort())};
    if (GetParam().questionOpen)
        arguments << QStringLiteral("soru");
    program.start(QStringLiteral(ZV_SINYAL_KAPANIS), arguments);
    ASSERT_TRUE(program.waitForReadyRead(30000)) << "the program did not start";
    ASSERT_EQ(program.readLine().trimmed(), QByteArray("HAZIR"));

    ::kill(static_cast<pid_t>(program.processId()), GetParam().signalNumber);
    ASSERT_TRUE(program.waitForFinished(10000)) << "the program is still running";
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);

    const QString data = home.dataFolder() + QStringLiteral("DATA.FDB");
    EXPECT_EQ(validate(data), QString());
    EXPECT_EQ(validate(home.dataFolder() + QStringLiteral("DOSYA.FDB")), QString());
    // The change being typed was cancelled; the transaction's work was ended as
    // closing the program ends it.
    EXPECT_EQ(settingsValue(data, QStringLiteral("KISAADI")), QStringLiteral("KAYITLI"));
    EXPECT_EQ(settingsValue(data, QStringLiteral("TICARIUNVANI")), QStringLiteral("ISLENDI"));
    // Nothing went wrong on the way.
    EXPECT_FALSE(QFile::exists(home.path() + QStringLiteral("Data/Ini/Hata.Ini")));
}

INSTANTIATE_TEST_SUITE_P(Signals, TerminationSignal,
                         ::testing::Values(SignalCase{SIGTERM, false, "SIGTERM"}, SignalCase{SIGINT, false, "SIGINT"},
                                           SignalCase{SIGHUP, false, "SIGHUP"},
                                           SignalCase{SIGTERM, true, "SIGTERMWithAQuestionOpen"}),
                         [](const ::testing::TestParamInfo<SignalCase>& info) { return std::string(info.param.name); });

} // namespace
