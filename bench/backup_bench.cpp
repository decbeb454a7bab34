// Backing up the transactions database: the program's automatic backup window
// against gbak -b of the same file. The database is DATA.FDB of the program's
// own schema with 1,000,000 transactions (bench/islemseed.h); a row count on
// the command line seeds a smaller one afresh (the short run of the test run).
//
// The program's side is the whole run as the backup window makes it: the
// window shows, backs the file up through the services of the embedded engine
// (the way of an installation whose databases are opened embedded), writes the
// run's information lists and shows the engine's lines while the interface
// thread serves its events. gbak's side runs the gbak program, embedded too, on
// the same file. The two alternate; the first round of each warms the file
// cache and is not counted; the medians of the rounds are compared.
//
// With --server both sides go through the Firebird server of
// $ZELVANOR_FB_SERVER ("host/port", password $ZELVANOR_FB_PASSWORD), the way of
// an installation whose databases that server opens: the program's window
// through its services, gbak through them too (-se).
//
//   zelvanor_bench: backup_bench [rows] [--server]     (default: the 1,000,000 of the seed)
#include "bench/islemseed.h"

#include "services/backup/dadootoyedekf.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// The goal: the program's backup takes at most this much of gbak's.
constexpr double kGoal = 1.10;

// Where the backups run: an empty server for the embedded engine.
struct Route
{
    QString server;
    QString password = QStringLiteral("masterkey");
};

// One run of the automatic backup window on the file; false when it failed.
bool programBackup(const Route& route, const QString& file, const QString& target)
{
    zv::backup::TDaDOOtoYedekF form;
    form.kaynakDizin = file;
    form.hedefDizin = target;
    form.bilgiDizini = QDir(target).filePath(QStringLiteral("BACKUPINF"));
    form.baglanti.sunucu = route.server;
    form.baglanti.sifre = route.password;
    form.DBUzanti = QStringLiteral("FDB");
    form.show();
    QEventLoop loop;
    QObject::connect(&form, &zv::backup::TDaDOOtoYedekF::bitti, &loop, &QEventLoop::quit);
    form.OtoYedekle();
    if (form.calisiyor())
        loop.exec();
    form.kapanisZamanlayicisi().stop();
    if (!form.basarili())
        std::fprintf(stderr, "program backup failed: %s\n", qPrintable(form.durum()));
    return form.basarili();
}

bool gbakBackup(const Route& route, const QString& gbak, const QString& file, const QString& backupFile)
{
    QStringList arguments{QStringLiteral("-b")};
    if (!route.server.isEmpty())
        arguments << QStringLiteral("-se") << route.server + QStringLiteral(":service_mgr");
    arguments << file << backupFile << QStringLiteral("-user") << QStringLiteral("SYSDBA")
              << QStringLiteral("-password") << route.password;
    QProcess process;
    process.start(gbak, arguments);
    process.waitForFinished(-1);
    if (process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0)
        return true;
    std::fprintf(stderr, "gbak failed: %s\n", process.readAllStandardError().constData());
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    int rows = zv::bench::kSeedRows;
    Route route;
    for (const QString& argument : app.arguments().mid(1)) {
        if (argument == QLatin1String("--server")) {
            route.server = qEnvironmentVariable("ZELVANOR_FB_SERVER");
            route.password = qEnvironmentVariable("ZELVANOR_FB_PASSWORD");
            if (route.server.isEmpty()) {
                std::fprintf(stderr, "--server needs ZELVANOR_FB_SERVER and ZELVANOR_FB_PASSWORD\n");
                return 1;
            }
        } else {
            rows = argument.toInt();
        }
    }
    const QString gbak = QStandardPaths::findExecutable(QStringLiteral("gbak"));
    if (gbak.isEmpty()) {
        std::fprintf(stderr, "gbak is not installed (firebird3.0-utils)\n");
        return 1;
    }
    zv::bench::printMessageBoxes(zv::bench::MessageBoxes::Answer);
    QString file;
    zv::bench::SeededHome home(rows);
    {
        zv::app::TD_Genel dm;
        if (!home.open(dm))
            return 2;
        file = dm.Ana_DB.params.database;
        // Nothing stays attached: gbak, another process, opens the file alone.
        dm.Dosya_DB.close();
        dm.Ana_DB.close();
    }
    // The server opens the file and writes the backups as a user of its own.
    const auto open = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup
        | QFileDevice::WriteGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::WriteOther
        | QFileDevice::ExeOther;
    for (const QString& path : {home.path(), QFileInfo(file).path(), file})
        QFile::setPermissions(path, open);
    std::printf("database: %s, %d transactions, %.1f MB, backed up %s\n", qPrintable(file), rows,
                double(QFile(file).size()) / (1024 * 1024),
                route.server.isEmpty() ? "by the embedded engine" : qPrintable("through " + route.server));

    const int rounds = rows >= zv::bench::kSeedRows ? 5 : 2;
    int failures = 0;
    std::vector<double> program;
    std::vector<double> direct;
    for (int round = 0; round <= rounds; ++round) {
        const QString target = QDir(home.path()).filePath(QStringLiteral("Yedek%1").arg(round));
        const QString gbakFile = QDir(home.path()).filePath(QStringLiteral("GBAK%1.FBK").arg(round));
        // The two sides take turns at going first.
        double programRound = 0;
        double directRound = 0;
        const auto programSide = [&] {
            programRound = zv::bench::secondsOf([&] { failures += programBackup(route, file, target) ? 0 : 1; });
        };
        const auto directSide = [&] {
            directRound = zv::bench::secondsOf([&] { failures += gbakBackup(route, gbak, file, gbakFile) ? 0 : 1; });
        };
        if (round % 2 == 0) {
            programSide();
            directSide();
        } else {
            directSide();
            programSide();
        }
        const qint64 programBytes = QFile(QDir(target).filePath(QStringLiteral("DATA.IBK"))).size();
        std::printf("round %d: program %.3f s (%lld bytes), gbak -b %.3f s (%lld bytes), ratio %.2f%s\n", round,
                    programRound, static_cast<long long>(programBytes), directRound,
                    static_cast<long long>(QFile(gbakFile).size()), programRound / directRound,
                    round == 0 ? " (warm-up, not counted)" : "");
        std::fflush(stdout);
        if (round > 0) {
            program.push_back(programRound);
            direct.push_back(directRound);
        }
        QDir(target).removeRecursively();
        QFile::remove(gbakFile);
    }
    const double ratio = zv::bench::median(program) / zv::bench::median(direct);
    std::printf("back up DATA.FDB (%d transactions%s): program %.3f s, gbak -b %.3f s (medians), ratio %.2f; "
                "goal at most %.2f: %s\n",
                rows, route.server.isEmpty() ? "" : ", server", zv::bench::median(program), zv::bench::median(direct),
                ratio, kGoal, zv::bench::verdict(ratio <= kGoal));
    return failures == 0 ? 0 : 1;
}
