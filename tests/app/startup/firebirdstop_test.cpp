#include "app/data/d_genel.h"
#include "app/data/recordhelpers.h"
#include "app/data/servermode.h"
#include "app/mainwindow/anaf.h"
#include "app/startup/startup.h"
#include "tests/app/data/datamodulefixture.h"
#include "tests/app/mainwindow/freshstartfixture.h"
#include "tests/support/fbtestdb.h"
#include "tests/support/settle.h"
#include "tests/support/tcpproxy.h"

#include "platform/core/guard.h"
#include "platform/text/cp1254.h"

#include <QApplication>
#include <QLabel>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace {

using zv::app::test::MessageBoxRecorder;
using zv::app::test::ScopedEnv;
using zv::app::test::SessionState;

// What the login service answers a client that logs in, as text.
QString loginReply(quint16 loginPort)
{
    QTcpSocket client;
    client.connectToHost(QHostAddress::LocalHost, loginPort);
    const auto line = [&client] {
        (void)QTest::qWaitFor([&client] { return client.canReadLine(); }, 10000);
        return client.canReadLine() ? zv::text::fromCp1254(client.readLine()) : QString();
    };
    if (line() != QLatin1String("   \r\n"))
        return {};
    client.write("PROGRAM=ZLV7^MUSERNAME=SYSDBA^MPASSWORD=masterkey^MEXENAME=zelvanor^MEXEDIRNAME=zelvanor\r\n");
    return line();
}

// A server installation "zelvanor -s" whose databases the office's Firebird
// server serves; that server then stops under the running program (the relay
// to it stops). The program's user is told what happened and what to do, the
// status bar says that there is no database any more, and a client that asks
// the login service is told that the Firebird server of the server computer
// does not answer.
TEST(FirebirdServerStops, TheServerProgramAndItsClientsAreToldTheFirebirdServerStopped)
{
    const auto fbServer = zv::test::fbServerFromEnvironment();
    if (!fbServer || fbServer->password != QLatin1String("masterkey"))
        GTEST_SKIP() << "ZELVANOR_FB_SERVER / ZELVANOR_FB_PASSWORD (masterkey) not set";
    zv::test::TcpProxy firebird(fbServer->port());
    ASSERT_NE(firebird.port(), 0);

    SessionState state;
    QTemporaryDir home;
    const ScopedEnv env("ZELVANOR_HOME", home.path().toUtf8());
    MessageBoxRecorder boxes;
    std::optional<zv::startup::Program> program =
        zv::startup::ProgramiHazirla({QStringLiteral("zelvanor"), QStringLiteral("-s")});
    ASSERT_TRUE(program.has_value());
    zv::mainwindow::TAnaF& window = *program->AnaF;
    zv::app::TD_Genel& dataModule = *program->D_Genel;
    QStringList steps;
    const quint16 loginPort = zv::app::test::prepareFreshStart(window, dataModule, steps);
    window.firebirdPortu = firebird.port();
    window.FSAyar.setStoredValue(u"MESAJ_TIPI", QStringLiteral("1"));
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return !window.BaslangicBekliyor || steps.contains(QStringLiteral("end")); }, 60000))
        << "the start-up did not finish";
    ASSERT_TRUE(dataModule.Ana_DB.connected());
    ASSERT_FALSE(zv::app::gomuluMotor(dataModule.Ana_DB.params.database)) << "opened through the Firebird server";
    auto* status = window.findChild<QLabel*>(QStringLiteral("LabelVeritabaniYolu"));
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->text(), QStringLiteral("Veritabanı: Firebird sunucusu (diğer bilgisayarlar bağlanabilir)"));

    // The windows the start-up opened have loaded their records.
    zv::test::settle();
    firebird.stop();
    // The user works on; the program's next statement finds the server gone,
    // and the user keeps the program open ("İptal" at the close question).
    boxes.boxes.clear();
    boxes.answers = {QMessageBox::Ok, QMessageBox::Cancel};
    zv::guarded([&] { dataModule.Ayar_Ds.refresh(); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return boxes.boxes.size() >= 2; }, 10000)) << boxes.boxes.size();
    const QString told = boxes.boxes.front().text;
    EXPECT_TRUE(told.startsWith(QStringLiteral("Veritabanı ile bağlantı kurulamadı!..\n\n"))) << told.toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral("Firebird sunucusu durmuş\n   (%1 nolu port").arg(firebird.port())))
        << told.toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral("Önce Firebird sunucusunu başlatınız"))) << told.toStdString();
    EXPECT_EQ(boxes.boxes.at(1).text, QStringLiteral("Programı kapatmak istediğinizden emin misiniz ?"));
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(dataModule.Ana_DB.connected());
    EXPECT_EQ(status->text(),
              QStringLiteral("Veritabanı: Bağlantı yok (Firebird sunucusu durdu; diğer bilgisayarlar bağlanamaz)"));

    // Whatever the user does next is answered with what to do, not the
    // engine's words, and without a second close question.
    boxes.boxes.clear();
    zv::guarded([&] { zv::app::TabloAc(dataModule.Personel_Ds, QStringLiteral("PERSONEL"), {}, {}); });
    zv::test::settle();
    ASSERT_EQ(boxes.boxes.size(), 1);
    EXPECT_TRUE(boxes.boxes.front().text.startsWith(QStringLiteral("Veritabanı ile bağlantı yok!..\n\nProblem  :")))
        << boxes.boxes.front().text.toStdString();
    EXPECT_TRUE(window.isVisible());

    const QString reply = loginReply(loginPort);
    EXPECT_TRUE(reply.contains(QStringLiteral("^MSERVER_ERROR= Server bilgisayarda Firebird sunucusu çalışmıyor (%1 "
                                              "nolu port cevap vermiyor).")
                                   .arg(firebird.port())))
        << reply.toStdString();
    EXPECT_TRUE(reply.startsWith(QStringLiteral("SERVER_PASSWORD=^M"))) << reply.toStdString();

    boxes.answers = {QMessageBox::Ok};
    window.close();
}

} // namespace
