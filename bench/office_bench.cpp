// Measures an office of ten counters: one server installation and client
// installations, each its own process with its own home, the clients logged in
// through the server's login service and saving through the Firebird server on
// loopback. Every client saves its transactions through the real transaction
// form with keys, as a user does: Ctrl+F2 for a new record (its receipt number
// from the generator), the name, installation number, invoice number, amount
// and fee each typed and followed by Enter in the form's own order (Enter in
// the name box looks the customer's history up on the server), and Alt+F2 (the
// checks, the INSERT, the settings row's mirror and the one commit).
//
// In each round (three by default) one client first saves alone, then ten
// clients save at the same time, each as many transactions as the lone one; the
// goal is weighed on the median of the rounds. Printed per save: the median and the
// 99th percentile of the ten against the lone client, and the same for the
// parts of a save (the new record, which draws the receipt number, and the
// post). The server's DATA.FDB is a copy of the seeded database of 1,000,000
// transactions (bench/islemseed.h, $ZELVANOR_BENCH_SEED). Afterwards every
// save must be stored, each with its own receipt number, the numbers one run
// without gaps. Run with the Firebird server of scripts/fbserver.sh answering;
// ZELVANOR_FB_SERVER (default localhost/3050) and ZELVANOR_FB_PASSWORD
// (default masterkey) name it.
//
//   office_bench [saves per client, default 300] [rounds, default 3]
//
// The same program is the server and the client processes (first argument
// "server" or "client").
#include "bench/benchkeys.h"
#include "bench/islemseed.h"
#include "bench/keyedtransaction.h"

#include "app/startup/startup.h"
#include "app/data/d_genel.h"
#include "app/data/recordhelpers.h"
#include "app/program/folders.h"
#include "app/program/shippedfiles.h"
#include "app/login/k_passwordf.h"
#include "app/login/loginserver.h"
#include "app/data/passwordcipher.h"
#include "app/records/k_islemf.h"
#include "app/session/loginstate.h"
#include "app/settings/ayar.h"
#include "library/settings/kvstorage.h"
#include "platform/core/guard.h"
#include "platform/data/editabledataset.h"
#include "platform/fb/statement.h"
#include "platform/fb/transaction.h"
#include "platform/widgets/messagebox.h"
#include "tests/support/closedport.h"
#include "tests/support/children.h"
#include "tests/support/officeinstallation.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <vector>

namespace {

constexpr int kClients = 10;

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

QString userName(int i)
{
    return QStringLiteral("GISE%1").arg(i, 2, 10, QLatin1Char('0'));
}

using Installation = zv::test::OfficeInstallation;

// The counters' users, four transaction types, receipt numbers from the
// generator (eight digits).
void prepareOffice(zv::app::TD_Genel& data)
{
    zv::fb::Transaction tr(data.Ana_DB.attachment());
    zv::fb::Statement personel(tr,
                               QStringLiteral("INSERT INTO PERSONEL (BLPERKODU, USERNAME, USERPWD, ADI, SOYADI, "
                                              "DURUMU) VALUES (?, ?, ?, ?, 'Ofis', 1)"));
    for (int i = 1; i <= kClients; ++i) {
        personel.setParam(0, i);
        personel.setParam(1, userName(i));
        personel.setParam(2, zv::app::SifreEncode(QStringLiteral("gizli1")));
        personel.setParam(3, userName(i));
        personel.execute();
        // The right to add transactions.
        zv::fb::Statement(tr,
                          QStringLiteral("INSERT INTO PERSONEL_YETKI (BLKODU, BLPERSONELKODU, YETKILER) VALUES "
                                         "(%1, %1, 'ISLEMEKLE')")
                              .arg(i))
            .execute();
    }
    for (int tur = 1; tur <= 4; ++tur)
        zv::fb::Statement(tr,
                          QStringLiteral("UPDATE OR INSERT INTO ISLEMTUR (BLKODU, ISLEM_TANIMI, UCRET_ORANI, "
                                         "UCRET_TUTARI, BEDELSIZ) VALUES (%1, 'TÜR %1', 2, 1.5, 0) MATCHING (BLKODU)")
                              .arg(tur))
            .execute();
    zv::fb::Statement(tr, QStringLiteral("UPDATE AYAR SET MAKBUZ_OTONO = 1, MAKBUZ_BSMKSAYI = 8")).execute();
    tr.commit();
}

int runServer(QApplication& app, const QStringList& args)
{
    Installation site;
    site.fsAyar.setStoredValue(u"SERVER", true);
    site.fsAyar.setStoredValue(u"PORT", args.at(3));
    if (!site.login({}, args.at(2), quint16(args.at(4).toUInt())))
        fail(QStringLiteral("the login was not accepted"));
    prepareOffice(site.data);
    say(QStringLiteral("HAZIR ") + site.data.Ana_DB.params.database);
    // Serves the clients until the test closes the standard input.
    return zv::test::serveUntilInputCloses(app);
}

// Types the text and presses Enter, which must bring the focus to `sonraki`.
// Logs in as a client, waits for the start line, saves `count` transactions
// through the transaction form and prints the times of each save's parts in
// microseconds: "SURE <new record> <post and the rest>".
int runClient(const QStringList& args)
{
    Installation site;
    site.fsAyar.setStoredValue(u"SERVER", false);
    site.fsAyar.setStoredValue(u"ServerAdi", args.at(2));
    site.fsAyar.setStoredValue(u"PORT", args.at(3));
    if (!site.login(args.at(4), args.at(5), 0))
        fail(QStringLiteral("the login was not accepted"));
    const int count = args.at(6).toInt();
    const int client = args.at(4).right(2).toInt();
    // The user's rights, as the main window reads them at its start.
    if (zv::app::TabloAc(
            site.data.Genel_Q, QStringLiteral("PERSONEL_YETKI"),
            QStringLiteral("BLPERSONELKODU=") + zv::app::anahtarMetni(zv::session::oturum().ServerPersonelBlKodu), {}))
        zv::session::oturum().KullaniciYetkileri =
            site.data.Genel_Q.fieldByName(QStringLiteral("YETKILER")).asString().split(QStringLiteral("\r\n"));

    zv::records::TK_IslemF form;
    form.resize(1000, 700);
    form.show();
    QApplication::setActiveWindow(&form);
    QCoreApplication::processEvents();
    form.WMDefaultAyarYukle(0, 0);
    QCoreApplication::processEvents();
    zv::data::EditableDataSet& ds = form.Islem_Ds;
    const zv::bench::TransactionBoxes kutular(form);
    QWidget* ad = kutular.name();
    ad->setFocus();
    say(QStringLiteral("HAZIR"));

    char line[16];
    if (!std::fgets(line, sizeof line, stdin))
        fail(QStringLiteral("no start signal"));
    QStringList times;
    QElapsedTimer clock;
    for (int i = 0; i < count; ++i) {
        clock.start();
        zv::bench::pressKey(ad, Qt::Key_F2, Qt::ControlModifier); // a new record, with its receipt number
        const qint64 start = clock.nsecsElapsed();
        // Typed in the form's own order, Enter moving on from box to box.
        if (QWidget* kalan = kutular.type({QStringLiteral("MÜŞTERİ %1-%2").arg(client).arg(i),
                                           QStringLiteral("TS-%1-%2").arg(client).arg(i),
                                           QStringLiteral("F%1-%2").arg(client).arg(i), QString::number(100 + i % 50),
                                           QString::number(3 + i % 2)}))
            fail(QStringLiteral("Enter does not lead to ") + kalan->objectName());
        zv::bench::pressKey(ad, Qt::Key_F2, Qt::AltModifier); // save
        QCoreApplication::processEvents();
        if (ds.editing())
            fail(QStringLiteral("a save did not store the record"));
        const qint64 total = clock.nsecsElapsed();
        times << QStringLiteral("%1/%2").arg(start / 1000).arg((total - start) / 1000);
    }
    // The window's last commit leaves the settings row showing the counter.
    form.close();
    say(QStringLiteral("SURE ") + times.join(QLatin1Char(' ')));
    return 0;
}

// ---- the orchestrating process ----------------------------------------------------

struct Save
{
    double start = 0; // the new record (with the receipt number), ms
    double post = 0;  // the typing, the post and the commit, ms
    double total() const { return start + post; }
};

double percentile(std::vector<double> values, double p)
{
    std::sort(values.begin(), values.end());
    const std::size_t index = std::min(values.size() - 1, std::size_t(p * double(values.size() - 1) + 0.5));
    return values[index];
}

QString readLine(QProcess& process, int ms = 120000)
{
    QElapsedTimer waited;
    waited.start();
    while (!process.canReadLine() && process.state() != QProcess::NotRunning && waited.elapsed() < ms)
        process.waitForReadyRead(100);
    return QString::fromLocal8Bit(process.readLine()).trimmed();
}

// Starts `clients` client processes, lets them all go at once and collects
// their saves; empty on a failure (reported on the standard error).
std::vector<Save> runRound(const QString& program, const QString& server, const QString& loginPort, int clients,
                           int count, double& wallSeconds)
{
    std::vector<std::unique_ptr<QTemporaryDir>> homes;
    std::vector<std::unique_ptr<QProcess>> processes;
    for (int i = 1; i <= clients; ++i) {
        homes.push_back(std::make_unique<QTemporaryDir>());
        auto process = std::make_unique<QProcess>();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("ZELVANOR_HOME"), homes.back()->path());
        process->setProcessEnvironment(environment);
        process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process->start(program,
                       {QStringLiteral("client"), server, loginPort, userName(i), QStringLiteral("gizli1"),
                        QString::number(count)});
        processes.push_back(std::move(process));
    }
    for (auto& process : processes)
        if (readLine(*process) != QLatin1String("HAZIR")) {
            std::fprintf(stderr, "a client did not log in\n");
            return {};
        }
    QElapsedTimer wall;
    wall.start();
    // Every start line reaches its client before any client is waited for.
    for (auto& process : processes)
        process->write("\n");
    for (auto& process : processes)
        process->waitForBytesWritten(10000);
    std::vector<Save> saves;
    for (auto& process : processes) {
        const QString line = readLine(*process, 600000);
        process->waitForFinished(30000);
        if (!line.startsWith(QLatin1String("SURE "))) {
            std::fprintf(stderr, "a client failed (%s)\n", qPrintable(line));
            return {};
        }
        for (const QString& item : line.mid(5).split(QLatin1Char(' '), Qt::SkipEmptyParts))
            saves.push_back({item.section(QLatin1Char('/'), 0, 0).toDouble() / 1000,
                             item.section(QLatin1Char('/'), 1, 1).toDouble() / 1000});
    }
    wallSeconds = wall.elapsed() / 1000.0;
    return saves;
}

// Prints one line of the table; returns the ten counters' p99 against the lone one's.
double report(const char* what, const std::vector<Save>& alone, const std::vector<Save>& ten,
              double (*part)(const Save&))
{
    std::vector<double> a, t;
    for (const Save& s : alone)
        a.push_back(part(s));
    for (const Save& s : ten)
        t.push_back(part(s));
    const double am = percentile(a, 0.5), ap = percentile(a, 0.99);
    const double tm = percentile(t, 0.5), tp = percentile(t, 0.99);
    std::printf("%-28s %9.2f %9.2f   %9.2f %9.2f   %6.2f %6.2f\n", what, am, ap, tm, tp, tm / am, tp / ap);
    return tp / ap;
}

// Every save of the counters stored, each with a receipt number of its own, the
// numbers one run without gaps, and the settings row showing the next one.
bool receiptsInOneRun(const QString& database, const QString& password, int saves)
{
    zv::fb::ConnectParams params;
    params.database = database;
    params.password = password;
    zv::fb::Attachment check(params);
    zv::fb::Transaction tr(check);
    zv::fb::Statement rows(tr,
                           QStringLiteral("SELECT COUNT(*), COUNT(DISTINCT MAKBUZ_NO), MIN(CAST(MAKBUZ_NO AS "
                                          "BIGINT)), MAX(CAST(MAKBUZ_NO AS BIGINT)), (SELECT MAKBUZ_NO FROM "
                                          "AYAR) FROM ISLEM WHERE KAYDEDEN STARTING WITH 'GISE'"));
    rows.execute();
    if (!rows.fetch())
        return false;
    const qlonglong count = rows.value(0).toLongLong();
    const qlonglong distinct = rows.value(1).toLongLong();
    const qlonglong first = rows.value(2).toLongLong();
    const qlonglong last = rows.value(3).toLongLong();
    const qlonglong next = rows.value(4).toLongLong();
    // The row follows the counter in each save's commit, only upward; a save
    // that met another counter holding the row left it to the next commit.
    const bool good = count == saves && distinct == saves && last - first + 1 == saves && next <= last + 1;
    std::printf("receipt numbers: %lld saves stored of %d, %lld numbers, %lld to %lld, the settings row at %lld "
                "(%s): %s\n",
                count, saves, distinct, first, last, next, next == last + 1 ? "the next number" : "behind",
                good ? "unique and one run" : "WRONG");
    return good;
}

int runBench(const QStringList& args)
{
    const int count = args.size() > 1 ? args.at(1).toInt() : 300;
    const int rounds = args.size() > 2 ? std::max(1, args.at(2).toInt()) : 3;
    const QString server = qEnvironmentVariable("ZELVANOR_FB_SERVER", QStringLiteral("localhost/3050"));
    const QString password = qEnvironmentVariable("ZELVANOR_FB_PASSWORD", QStringLiteral("masterkey"));
    const QString program = QCoreApplication::applicationFilePath();
    const QString loginPort = QString::number(zv::test::closedPort());

    QTemporaryDir serverHome;
    const QString seedData = QDir(zv::bench::seedFolder()).filePath(QStringLiteral("DATA.FDB"));
    const QString dataFolder = QDir(serverHome.path()).filePath(QStringLiteral("Data"));
    QDir().mkpath(dataFolder);
    if (!QFile::copy(seedData, QDir(dataFolder).filePath(QStringLiteral("DATA.FDB")))) {
        std::fprintf(stderr, "cannot copy the seeded database %s (set ZELVANOR_BENCH_SEED)\n", qPrintable(seedData));
        return 2;
    }
    std::printf("the server's database: a copy of %s\n", qPrintable(seedData));
    QProcess serverProcess;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("ZELVANOR_HOME"), serverHome.path());
    serverProcess.setProcessEnvironment(environment);
    serverProcess.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    serverProcess.start(program, {QStringLiteral("server"), password, loginPort, server.section(QLatin1Char('/'), 1)});
    const QString ready = readLine(serverProcess);
    if (!ready.startsWith(QLatin1String("HAZIR "))) {
        std::fprintf(stderr, "the server installation did not start (is the Firebird server at %s running?)\n",
                     qPrintable(server));
        return 2;
    }
    std::printf("server installation: %s\n", qPrintable(ready.mid(6)));

    // Rounds of one counter alone and then ten at once; each round's ten are
    // weighed against the lone counter of the same round, and the goal against
    // the median of the rounds (a p99 is a save of the slowest few, and a loaded
    // machine moves it from round to round).
    std::vector<double> ratios;
    std::vector<Save> allAlone, allTen;
    int stored = 0;
    for (int round = 1; round <= rounds; ++round) {
        double aloneWall = 0, tenWall = 0;
        const std::vector<Save> alone = runRound(program, server, loginPort, 1, count, aloneWall);
        const std::vector<Save> ten =
            alone.empty() ? std::vector<Save>{} : runRound(program, server, loginPort, kClients, count, tenWall);
        if (alone.empty() || ten.empty()) {
            serverProcess.closeWriteChannel();
            serverProcess.waitForFinished(30000);
            return 1;
        }
        stored += int(alone.size() + ten.size());
        std::printf("round %d: one client alone %zu saves in %.1f s; ten clients at once %zu in %.1f s (%.0f "
                    "saves/s)\n",
                    round, alone.size(), aloneWall, ten.size(), tenWall, double(ten.size()) / tenWall);
        std::printf("%-28s %9s %9s   %9s %9s   %6s %6s\n", "per save, ms", "alone p50", "alone p99", "ten p50",
                    "ten p99", "x p50", "x p99");
        ratios.push_back(report("whole save", alone, ten, [](const Save& s) { return s.total(); }));
        report("  new record (receipt no.)", alone, ten, [](const Save& s) { return s.start; });
        report("  typing, post, commit", alone, ten, [](const Save& s) { return s.post; });
        allAlone.insert(allAlone.end(), alone.begin(), alone.end());
        allTen.insert(allTen.end(), ten.begin(), ten.end());
    }
    serverProcess.closeWriteChannel();
    serverProcess.waitForFinished(30000);
    const bool numbered = receiptsInOneRun(ready.mid(6), password, stored);
    std::printf("all rounds together:\n");
    report("whole save", allAlone, allTen, [](const Save& s) { return s.total(); });
    const double ratio = zv::bench::median(ratios);
    constexpr double kGoal = 3.0;
    std::printf("goal: p99 of a save with ten counters <= %.1fx one counter alone (median of %d rounds): %.2fx %s\n",
                kGoal, rounds, ratio, zv::bench::verdict(ratio <= kGoal));
    return numbered ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The look of the program's windows, as its start sets it.
    zv::startup::GorunumuKur();
    const QStringList args = app.arguments();
    const bool helper =
        args.size() > 1 && (args.at(1) == QLatin1String("server") || args.at(1) == QLatin1String("client"));
    if (helper) {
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
    }
    try {
        if (args.size() == 5 && args.at(1) == QLatin1String("server"))
            return runServer(app, args);
        if (args.size() == 7 && args.at(1) == QLatin1String("client"))
            return runClient(args);
        if (!helper)
            return runBench(args);
    } catch (const std::exception& e) {
        fail(QString::fromLocal8Bit(e.what()));
    }
    return 2;
}
