#include "app/data/d_genel.h"
#include "app/mainwindow/anaf.h"
#include "app/settings/k_prgayarf.h"
#include "app/startup/startup.h"
#include "tests/support/filebytes.h"
#include "tests/app/data/datamodulefixture.h"
#include "tests/app/mainwindow/freshstartfixture.h"

#include "platform/fb/statement.h"
#include "platform/fb/transaction.h"
#include "platform/widgets/apptitle.h"

#include <QApplication>
#include <QFile>
#include <QTcpSocket>
#include <QElapsedTimer>
#include <QTimer>
#include <QToolButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

using zv::app::test::MessageBoxRecorder;
using zv::app::test::ScopedEnv;
using zv::app::test::SessionState;

int islemTurSayisi(zv::app::TD_Genel& dataModule)
{
    zv::fb::Transaction transaction(dataModule.Ana_DB.attachment());
    zv::fb::Statement count(transaction, QStringLiteral("SELECT COUNT(*) FROM ISLEMTUR"));
    count.execute();
    return count.fetch() ? count.value(0).toInt() : -1;
}

// The program as it starts from the command line "zelvanor -s" in an empty home:
// the main window's first activation runs the login, which confirms itself with
// the built-in administrator password, creates both databases and starts the
// login service; the continuation then asks for the company data and ends with
// the default transaction types.
TEST(FreshStart, DashSLogsInCreatesTheDatabasesAndTheDefaultTypes)
{
    SessionState state;
    QTemporaryDir home;
    const ScopedEnv env("ZELVANOR_HOME", home.path().toUtf8());
    MessageBoxRecorder boxes;
    // Files an earlier version left readable by every user of the computer,
    // and a file-creation mask that gives others reading rights.
    const mode_t oldMask = ::umask(022);
    const auto cleanup = qScopeGuard([oldMask] { ::umask(oldMask); });
    const QString earlierList = home.path() + QStringLiteral("/Data/BACKUPINF/BACKUP_20110301_0905.IBD");
    const QString earlierSettings = home.path() + QStringLiteral("/Data/Ini/Hata.Ini");
    for (const QString& file : {earlierList, earlierSettings}) {
        zv::test::writeFileBytes(file, "x\r\n");
        ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0664), 0);
    }

    std::optional<zv::startup::Program> program =
        zv::startup::ProgramiHazirla({QStringLiteral("zelvanor"), QStringLiteral("-s")});
    ASSERT_TRUE(program.has_value());
    zv::mainwindow::TAnaF& window = *program->AnaF;
    zv::app::TD_Genel& dataModule = *program->D_Genel;
    EXPECT_EQ(window.windowTitle(), QStringLiteral("KORVEDAN Zelvanor"));

    // The databases open with the embedded engine, the login service listens on
    // a port of its own, messages come as boxes; a stand-in for the program
    // settings form types the company names.
    QStringList steps;
    const quint16 loginPort = zv::app::test::prepareFreshStart(window, dataModule, steps);
    window.FSAyar.setStoredValue(u"MESAJ_TIPI", QStringLiteral("1"));

    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return !window.BaslangicBekliyor || steps.contains(QStringLiteral("end")); }, 60000))
        << "the start-up did not finish";

    EXPECT_EQ(steps, QStringList{QStringLiteral("company form")});
    const QString data = home.path() + QStringLiteral("/Data/");
    EXPECT_TRUE(QFile::exists(data + QStringLiteral("DATA.FDB")));
    EXPECT_TRUE(QFile::exists(data + QStringLiteral("DOSYA.FDB")));
    // The settings (with the administrator's password) and the databases are
    // the user's alone; what others could read before is closed to them, the
    // settings to the group too.
    const auto mode = [](const QString& file) {
        struct stat info
        {};
        EXPECT_EQ(::stat(QFile::encodeName(file).constData(), &info), 0) << file.toStdString();
        return info.st_mode & 07777;
    };
    for (const QString& file : {data + QStringLiteral("DATA.FDB"), data + QStringLiteral("DOSYA.FDB"),
                                data + QStringLiteral("Ini/ayar.ini"), earlierSettings})
        EXPECT_EQ(mode(file), 0600u) << file.toStdString();
    EXPECT_EQ(mode(earlierList), 0660u);
    EXPECT_EQ(mode(data) & 0007, 0u);
    ASSERT_TRUE(dataModule.Ana_DB.connected());
    EXPECT_TRUE(dataModule.Dosya_DB.connected());
    EXPECT_EQ(window.windowTitle(), QStringLiteral("KORVEDAN Zelvanor s1.02.01"));
    EXPECT_EQ(zv::widgets::applicationTitle(), QStringLiteral("KORVEDAN Zelvanor s1.02.01"));
    EXPECT_EQ(window.JvCaptionButton1()->text(), QStringLiteral("Kullanıcı : Yetkili"));
    const QRect buttonArea(window.JvCaptionButton1()->mapTo(&window, QPoint()), window.JvCaptionButton1()->size());
    EXPECT_TRUE(window.rect().contains(buttonArea)) << buttonArea.x() << " " << window.width();
    EXPECT_EQ(islemTurSayisi(dataModule), 17);
    QStringList texts;
    for (const auto& box : boxes.boxes)
        texts << box.text;
    EXPECT_EQ(texts,
              (QStringList{
                  QStringLiteral("Programı kullanmaya devam etmek için şirket bilgilerini girmelisiniz."),
                  QStringLiteral("Varsayılan işlem türleri bedelsiz olarak oluşturuldu. Lütfen "
                                 "değişikliklerinizi yapın !.."),
              }));

    // The login service greets a client with its banner.
    ASSERT_TRUE(window.WSocketServer1().isListening());
    QTcpSocket client;
    client.connectToHost(QHostAddress::LocalHost, loginPort);
    ASSERT_TRUE(QTest::qWaitFor([&] { return client.bytesAvailable() >= 5; }, 5000));
    EXPECT_EQ(client.readAll(), QByteArrayLiteral("   \r\n"));

    // Closing asks, then lets go of the databases and the service.
    boxes.answers = {QMessageBox::Ok};
    EXPECT_TRUE(window.close());
    EXPECT_EQ(boxes.boxes.last().text, QStringLiteral("Programı kapatmak istediğinizden emin misiniz ?"));
    EXPECT_FALSE(window.WSocketServer1().isListening());
    EXPECT_FALSE(dataModule.Ana_DB.connected());
}

// The same start without a window manager and with the real program settings
// form: the start-up goes on although no window is ever activated, and the
// company data are typed as a new user types them: the short name, Enter, the
// trade title, Alt+F2 and Esc.
TEST(FreshStart, WithoutActivationTheCompanyFormTakesTheNamesFromTheKeyboard)
{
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
    zv::app::test::prepareFreshStart(window, dataModule, steps);
    window.kancalar().sirketBilgileriGir = {};
    window.FSAyar.setStoredValue(u"MESAJ_TIPI", QStringLiteral("1"));

    bool typed = false;
    QElapsedTimer shownFor;
    QTimer driver;
    QObject::connect(&driver, &QTimer::timeout, [&] {
        zv::settings::TK_PrgAyarF* form = zv::settings::K_PrgAyarF;
        if (!form || !form->isVisible())
            return;
        if (!shownFor.isValid())
            shownFor.start();
        // The form runs modally: left open, it would hold the test for ever.
        if (shownFor.hasExpired(30000)) {
            ADD_FAILURE() << "the company form stayed open; boxes: " << boxes.texts().join(" | ").toStdString();
            form->hide();
            return;
        }
        // The keys go where the form has put the focus, once it is in the form.
        QWidget* focus = QApplication::focusWidget();
        if (typed || !focus || !form->isAncestorOf(focus))
            return;
        typed = true;
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("KISA"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QApplication::processEvents();
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("UNVAN"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2, Qt::AltModifier);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    });
    driver.start(50);

    window.show(); // no activation follows
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return !window.BaslangicBekliyor || steps.contains(QStringLiteral("end")); }, 60000))
        << "the start-up did not finish";
    EXPECT_TRUE(typed);
    EXPECT_FALSE(steps.contains(QStringLiteral("end")));
    EXPECT_FALSE(dataModule.FirmaBilgileriEksik());
    EXPECT_EQ(dataModule.Ayar_Ds.fieldByName(QStringLiteral("KISAADI")).asString(), QStringLiteral("KISA"));
    EXPECT_EQ(dataModule.Ayar_Ds.fieldByName(QStringLiteral("TICARIUNVANI")).asString(), QStringLiteral("UNVAN"));
    EXPECT_EQ(islemTurSayisi(dataModule), 17);
    boxes.answers = {QMessageBox::Ok};
    EXPECT_TRUE(window.close());
}

} // namespace
