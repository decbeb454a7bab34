// Helper process of the office test: one installation of the program in its own
// home (ZELVANOR_HOME), logged in through the real login dialog.
//
//   zv_ofis server <password> <login port> <firebird port>
//     Logs in as the server, adds the personnel users AYSE and MEHMET (password
//     "gizli1"), prints "HAZIR <DATA.FDB's name>" and serves the login service
//     until its standard input closes.
//   zv_ofis client <host> <login port> <user> <password> <count>
//     Logs in as a client through the server's login service, prints
//     "HAZIR <DATA.FDB's name>", waits for a line on its standard input, then
//     saves <count> transactions, each with the next receipt number, and prints
//     "BITTI".
//
// A message box, an error or a refused login ends the process with exit code 1
// and the text on the standard error.

#include "app/data/d_genel.h"
#include "app/data/passwordcipher.h"
#include "app/forms/messages.h"
#include "app/forms/receiptnumbers.h"
#include "app/login/k_passwordf.h"
#include "app/login/loginserver.h"
#include "app/program/shippedfiles.h"
#include "app/session/loginstate.h"
#include "app/settings/ayar.h"
#include "library/settings/kvstorage.h"
#include "platform/core/guard.h"
#include "platform/fb/generator.h"
#include "platform/fb/statement.h"
#include "platform/fb/transaction.h"
#include "platform/widgets/messagebox.h"
#include "tests/support/officeinstallation.h"

#include <QApplication>
#include <QCheckBox>
#include <QDate>
#include <QLineEdit>
#include <QTime>

#include <cstdio>
#include <cstdlib>
#include <exception>

namespace {

[[noreturn]] void fail(const QString& text)
{
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
    std::fflush(stderr);
    std::_Exit(1);
}

void say(const QString& line)
{
    std::printf("%s\n", line.toLocal8Bit().constData());
    std::fflush(stdout);
}

using Installation = zv::test::OfficeInstallation;

void addPersonnel(zv::app::TD_Genel& data)
{
    zv::fb::Transaction tr(data.Ana_DB.attachment());
    zv::fb::Statement insert(tr,
                             QStringLiteral("INSERT INTO PERSONEL (BLPERKODU, USERNAME, USERPWD, ADI, SOYADI, "
                                            "DURUMU) VALUES (?, ?, ?, ?, ?, 1)"));
    int key = 1;
    for (const char* user : {"AYSE", "MEHMET"}) {
        insert.setParam(0, key++);
        insert.setParam(1, QString::fromLatin1(user));
        insert.setParam(2, zv::app::SifreEncode(QStringLiteral("gizli1")));
        insert.setParam(3, QString::fromLatin1(user));
        insert.setParam(4, QStringLiteral("Ofis"));
        insert.execute();
    }
    tr.commit();
}

int runServer(QApplication& app, const QStringList& args)
{
    Installation site;
    site.fsAyar.setStoredValue(u"SERVER", true);
    site.fsAyar.setStoredValue(u"PORT", args.at(3));
    if (!site.login({}, args.at(2), quint16(args.at(4).toUInt())))
        fail(QStringLiteral("the login was not accepted"));
    addPersonnel(site.data);
    say(QStringLiteral("HAZIR ") + site.data.Ana_DB.params.database);
    // Serves the clients until the test closes the standard input.
    return zv::test::serveUntilInputCloses(app);
}

// Saves one transaction as the transaction form does: the key from ISLEM_GEN,
// the next receipt number, the user, date and time, one commit.
void saveTransaction(zv::app::TD_Genel& data, int index)
{
    QString receipt;
    zv::forms::MakbuzNoOlustur(data, QStringLiteral("MAKBUZ"), QString(), QString(), 0, 6, receipt);
    zv::fb::Transaction tr(data.Ana_DB.attachment());
    const double key =
        zv::fb::singleValue(tr, QStringLiteral("SELECT GEN_ID(ISLEM_GEN, 1) FROM RDB$DATABASE")).toDouble();
    zv::fb::Statement insert(tr,
                             QStringLiteral("INSERT INTO ISLEM (BLKODU, BLITKODU, TARIH, SAAT, MAKBUZ_NO, "
                                            "ADI_SOYADI, TUTAR_ANA, TUTAR_TOPLAM, ODENDI, TAHSIL_EDILDI, "
                                            "YAZDIRILDI, KAYDEDEN) VALUES (?, 1, ?, ?, ?, ?, ?, ?, 1, 1, 0, ?)"));
    insert.setParam(0, key);
    insert.setParam(1, QDate::currentDate());
    insert.setParam(2, QTime::currentTime());
    insert.setParam(3, receipt);
    insert.setParam(4, QStringLiteral("Müşteri %1").arg(index));
    insert.setParam(5, 10.0 + index);
    insert.setParam(6, 10.0 + index);
    insert.setParam(7, zv::session::oturum().KullaniciAdi);
    insert.execute();
    tr.commit();
}

int runClient(const QStringList& args)
{
    Installation site;
    site.fsAyar.setStoredValue(u"SERVER", false);
    site.fsAyar.setStoredValue(u"ServerAdi", args.at(2));
    site.fsAyar.setStoredValue(u"PORT", args.at(3));
    if (!site.login(args.at(4), args.at(5), 0))
        fail(QStringLiteral("the login was not accepted"));
    say(QStringLiteral("HAZIR ") + site.data.Ana_DB.params.database);
    char line[16];
    if (!std::fgets(line, sizeof line, stdin))
        fail(QStringLiteral("no start signal"));
    const int count = args.at(6).toInt();
    for (int i = 0; i < count; ++i)
        saveTransaction(site.data, i);
    say(QStringLiteral("BITTI"));
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    zv::forms::installDataModuleMessages();
    zv::widgets::setMessageBoxPresenter(
        [](const zv::widgets::MessageBoxRequest& request) -> QMessageBox::StandardButton {
            fail(QStringLiteral("message: ") + request.text);
        });
    zv::setExceptionHandler([](std::exception_ptr error) {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            fail(QStringLiteral("error: ") + QString::fromLocal8Bit(e.what()));
        } catch (...) {
            fail(QStringLiteral("error"));
        }
    });
    const QStringList args = app.arguments();
    try {
        if (args.size() == 5 && args.at(1) == QLatin1String("server"))
            return runServer(app, args);
        if (args.size() == 7 && args.at(1) == QLatin1String("client"))
            return runClient(args);
    } catch (const std::exception& e) {
        fail(QString::fromLocal8Bit(e.what()));
    }
    std::fputs("usage: zv_ofis server <password> <login port> <firebird port>\n"
               "       zv_ofis client <host> <login port> <user> <password> <count>\n",
               stderr);
    return 2;
}
