// Measures the automatic backup of the program against gbak -b of the same file
// and prints the ratio. The database holds a table of many rows; the program's
// side runs the automatic backup form's run itself (service output shown line by
// line on the form, with the window's events processed after each line), gbak's
// side runs the gbak program on the file. The two alternate in rounds; the first
// round of each warms the file cache and is not counted.
//
//   zelvanor_bench: backup_bench [rows]     (default 500000)
#include "platform/fb/attachment.h"
#include "services/backup/dadootoyedekf.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double secondsOf(const std::function<void()>& work)
{
    const auto start = Clock::now();
    work();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void fill(const QString& file, int rows)
{
    zv::fb::ConnectParams params;
    params.database = file;
    params.password = QStringLiteral("masterkey");
    zv::fb::Attachment db;
    db.create(params);
    db.executeImmediate(
        QStringLiteral("CREATE TABLE ISLEM (BLKODU INTEGER NOT NULL PRIMARY KEY, TARIH DATE, ADI_SOYADI VARCHAR(100), "
                       "TESISAT_NO VARCHAR(50), TUTAR_ANA DOUBLE PRECISION, ACIKLAMA VARCHAR(250))"));
    db.executeImmediate(QStringLiteral("CREATE INDEX ISLEM_TARIH ON ISLEM (TARIH)"));
    db.executeImmediate(
        QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < %1) DO BEGIN "
                       "INSERT INTO ISLEM VALUES (:I, DATEADD(MOD(:I, 365) DAY TO DATE '2023-01-01'), "
                       "'MÜŞTERİ ' || :I, '555' || :I, 100 + MOD(:I, 50), 'açıklama'); I = I + 1; END END")
            .arg(rows));
    db.detach();
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rows = argc > 1 ? std::atoi(argv[1]) : 500000;
    const QString gbak = QStandardPaths::findExecutable(QStringLiteral("gbak"));
    if (gbak.isEmpty()) {
        std::fprintf(stderr, "gbak is not installed (firebird3.0-utils)\n");
        return 1;
    }
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("Data"));
    QDir().mkpath(source);
    const QString file = source + QStringLiteral("/DATA.FDB");
    std::printf("filling %d rows ...\n", rows);
    fill(file, rows);
    std::printf("database: %.1f MB\n", double(QFile(file).size()) / (1024 * 1024));

    constexpr int kRounds = 4;
    int failures = 0;
    std::vector<double> program;
    std::vector<double> direct;
    for (int round = 0; round <= kRounds; ++round) {
        const QString target = dir.filePath(QStringLiteral("Yedek%1").arg(round));
        const double programRound = secondsOf([&] {
            zv::backup::TDaDOOtoYedekF form;
            form.kaynakDizin = source;
            form.hedefDizin = target;
            form.baglanti.sifre = QStringLiteral("masterkey");
            form.DBUzanti = QStringLiteral("FDB");
            form.show();
            if (!form.OtoYedekle()) {
                ++failures;
                std::fprintf(stderr, "program backup failed: %s\n", qPrintable(form.durum()));
            }
            form.kapanisZamanlayicisi().stop();
        });
        const QString gbakFile = dir.filePath(QStringLiteral("GBAK%1.FBK").arg(round));
        const double directRound = secondsOf([&] {
            QProcess process;
            process.start(gbak,
                          {QStringLiteral("-b"), file, gbakFile, QStringLiteral("-user"), QStringLiteral("SYSDBA"),
                           QStringLiteral("-password"), QStringLiteral("masterkey")});
            process.waitForFinished(-1);
            if (process.exitCode() != 0) {
                ++failures;
                std::fprintf(stderr, "gbak failed: %s\n", process.readAllStandardError().constData());
            }
        });
        std::printf("round %d: program %.3f s, gbak -b %.3f s\n", round, programRound, directRound);
        if (round > 0) {
            program.push_back(programRound);
            direct.push_back(directRound);
        }
        QDir(target).removeRecursively();
        QFile::remove(gbakFile);
    }
    const double ratio = median(program) / median(direct);
    std::printf("backup: program %.3f s, gbak -b %.3f s (medians), ratio %.2f (goal at most 1.20)\n", median(program),
                median(direct), ratio);
    return failures == 0 ? 0 : 1;
}
