// Measures the data-set layer against the same SQL run directly through the
// client library in the same process, and prints the two ratios:
//  1. saving transaction rows one at a time (append, set fields, post with a
//     commit retaining) against the prepared INSERT and commit retaining;
//  2. opening a query over a table of a million rows and reaching its first 50
//     rows against preparing, executing and fetching the same 50 rows; with the
//     process's peak memory.
#include "platform/data/editabledataset.h"
#include "platform/data/query.h"
#include "platform/fb/attachment.h"
#include "platform/fb/statement.h"
#include "platform/fb/transaction.h"

#include <QDate>
#include <QFile>
#include <QTemporaryDir>
#include <QTime>

#include <chrono>
#include <cstdio>
#include <functional>

namespace {

using Clock = std::chrono::steady_clock;

const QStringList kColumns = {
    QStringLiteral("BLKODU"),        QStringLiteral("BLITKODU"),       QStringLiteral("TARIH"),
    QStringLiteral("SAAT"),          QStringLiteral("MAKBUZ_NO"),      QStringLiteral("ADI_SOYADI"),
    QStringLiteral("TESISAT_NO"),    QStringLiteral("FATURA_NO"),      QStringLiteral("TUTAR_ANA"),
    QStringLiteral("TUTAR_UCRET"),   QStringLiteral("TUTAR_KOMISYON"), QStringLiteral("TUTAR_TOPLAM"),
    QStringLiteral("TAHSIL_EDILDI"), QStringLiteral("TAHSILAT_TIPI"),  QStringLiteral("BEDELSIZ"),
    QStringLiteral("ODENDI"),        QStringLiteral("ODEME_TIPI"),     QStringLiteral("ACIKLAMA"),
    QStringLiteral("KAYDEDEN"),      QStringLiteral("YAZDIRILDI"),
};

const char* kCreateTable =
    "CREATE TABLE ISLEM (BLKODU DOUBLE PRECISION NOT NULL PRIMARY KEY, BLITKODU DOUBLE PRECISION, TARIH DATE, "
    "SAAT TIME, MAKBUZ_NO VARCHAR(20), ADI_SOYADI VARCHAR(100), TESISAT_NO VARCHAR(50), FATURA_NO VARCHAR(50), "
    "TUTAR_ANA DOUBLE PRECISION, TUTAR_UCRET DOUBLE PRECISION, TUTAR_KOMISYON DOUBLE PRECISION, "
    "TUTAR_TOPLAM DOUBLE PRECISION, TAHSIL_EDILDI SMALLINT, TAHSILAT_TIPI SMALLINT, BEDELSIZ SMALLINT, "
    "ODENDI SMALLINT, ODEME_TIPI SMALLINT, ACIKLAMA VARCHAR(250), KAYDEDEN VARCHAR(50), YAZDIRILDI SMALLINT)";

QString insertSql()
{
    return QStringLiteral("INSERT INTO ISLEM (%1) VALUES (:%2)")
        .arg(kColumns.join(QStringLiteral(", ")), kColumns.join(QStringLiteral(", :")));
}

// The values of one transaction row, in column order.
QVariantList rowValues(int key)
{
    const double amount = 100 + key % 50;
    return {double(key),
            3.0,
            QDate(2024, 5, 1 + key % 28),
            QTime(9, key % 60, 0),
            QStringLiteral("MK%1").arg(key, 6, 10, QLatin1Char('0')),
            QStringLiteral("MÜŞTERİ ADI SOYADI %1").arg(key),
            QStringLiteral("(0212) 555 12 %1").arg(key % 100),
            QStringLiteral("F-%1").arg(key),
            amount,
            2.5,
            1.0,
            amount + 3.5,
            1,
            1,
            0,
            1,
            2,
            QStringLiteral("açıklama"),
            QStringLiteral("SYSDBA"),
            0};
}

double secondsOf(const std::function<void()>& work)
{
    const auto start = Clock::now();
    work();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

long statusKb(const char* key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(int(qstrlen(key))).trimmed().split(' ').value(0).toLong();
    return -1;
}

// Saving: both sides insert rows of their own key range, alternating in rounds
// so that the database's growth weighs on both alike.
double saveRatio(zv::fb::Attachment& db)
{
    constexpr int kRounds = 6;
    constexpr int kRowsPerRound = 300;
    zv::fb::Transaction directTr(db);
    zv::fb::Transaction dataSetTr(db);
    zv::fb::Statement insert(directTr, insertSql());
    zv::data::EditableDataSet ds(dataSetTr);
    ds.setSelectSql(QStringLiteral("SELECT * FROM ISLEM WHERE BLKODU < 0"));
    ds.setInsertSql(insertSql());
    ds.open();
    QList<zv::data::Field*> fields;
    for (const QString& name : kColumns)
        fields << &ds.fieldByName(name);

    double direct = 0;
    double dataSet = 0;
    int key = 1;
    // Round 0 warms both sides up (first pages, first commits) and is not counted.
    for (int round = 0; round <= kRounds; ++round) {
        const double directRound = secondsOf([&] {
            for (int i = 0; i < kRowsPerRound; ++i) {
                const QVariantList values = rowValues(key++);
                for (int c = 0; c < values.size(); ++c)
                    insert.setParam(c, values[c]);
                insert.execute();
                directTr.commitRetaining();
            }
        });
        const double dataSetRound = secondsOf([&] {
            for (int i = 0; i < kRowsPerRound; ++i) {
                const QVariantList values = rowValues(key++);
                ds.append();
                for (int c = 0; c < values.size(); ++c)
                    fields[c]->setValue(values[c]);
                ds.post();
            }
        });
        if (round > 0) {
            direct += directRound;
            dataSet += dataSetRound;
        }
    }
    const int rows = kRounds * kRowsPerRound;
    std::printf("save one row:   direct %.3f ms, data set %.3f ms\n", direct * 1000 / rows, dataSet * 1000 / rows);
    directTr.commit();
    dataSetTr.commit();
    return dataSet / direct;
}

void fillMillion(zv::fb::Attachment& db)
{
    db.executeImmediate(QStringLiteral(
        "EXECUTE BLOCK AS DECLARE I INTEGER = 100000; BEGIN WHILE (I < 1100000) DO BEGIN "
        "INSERT INTO ISLEM (BLKODU, BLITKODU, TARIH, SAAT, MAKBUZ_NO, ADI_SOYADI, TESISAT_NO, FATURA_NO, TUTAR_ANA, "
        "TUTAR_UCRET, TUTAR_KOMISYON, TUTAR_TOPLAM, TAHSIL_EDILDI, TAHSILAT_TIPI, BEDELSIZ, ODENDI, ODEME_TIPI, "
        "ACIKLAMA, KAYDEDEN, YAZDIRILDI) VALUES (:I, MOD(:I, 17), DATEADD(MOD(:I, 365) DAY TO DATE '2023-01-01'), "
        "TIME '09:00:00', 'MK' || :I, 'MÜŞTERİ ' || :I, '555' || :I, 'F' || :I, 100 + MOD(:I, 50), 2.5, 1, "
        "103.5 + MOD(:I, 50), 1, 1, 0, 1, 2, 'açıklama', 'SYSDBA', 0); I = I + 1; END END"));
}

// Opening: a fresh statement or query each time, as a list window that opens.
double openRatio(zv::fb::Attachment& db)
{
    constexpr int kRounds = 200;
    constexpr int kRows = 50;
    const QStringList lines = {QStringLiteral("SELECT *"), QStringLiteral("FROM ISLEM"),
                               QStringLiteral("ORDER BY BLKODU")};
    const QString text = lines.join(QStringLiteral("\r\n"));
    zv::fb::Transaction tr(db);
    double direct = 0;
    double dataSet = 0;
    double checksum = 0;
    // Round 0 brings the pages of the first rows into the cache and is not counted.
    for (int round = 0; round <= kRounds; ++round) {
        const double directRound = secondsOf([&] {
            zv::fb::Statement select(tr, text);
            select.execute();
            for (int row = 0; row < kRows && select.fetch(); ++row)
                for (int c = 0; c < select.columnCount(); ++c)
                    checksum += select.value(c).isValid() ? 1 : 0;
            select.close();
        });
        const double dataSetRound = secondsOf([&] {
            zv::data::Query query(tr);
            query.setSql(lines);
            query.open();
            for (int row = 1; row < kRows; ++row)
                query.next();
            checksum += query.fieldByName(QStringLiteral("BLKODU")).asFloat() > 0 ? 1 : 0;
            query.close();
        });
        if (round > 0) {
            direct += directRound;
            dataSet += dataSetRound;
        }
    }
    tr.commit();
    std::printf("open + 50 rows: direct %.3f ms, data set %.3f ms (checksum %.0f)\n", direct * 1000 / kRounds,
                dataSet * 1000 / kRounds, checksum);
    return dataSet / direct;
}

} // namespace

int main()
{
    QTemporaryDir dir;
    zv::fb::ConnectParams params;
    params.database = dir.filePath(QStringLiteral("BENCH.FDB"));
    params.password = QStringLiteral("masterkey");
    zv::fb::Attachment db;
    db.create(params);
    db.executeImmediate(QString::fromLatin1(kCreateTable));

    const double save = saveRatio(db);
    std::printf("filling 1,000,000 rows ...\n");
    std::fflush(stdout);
    fillMillion(db);
    const double open = openRatio(db);

    const long rss = statusKb("VmRSS:");
    const long peak = statusKb("VmHWM:");
    std::printf("ratio save (data set / direct): %.3f (limit 1.25)\n", save);
    std::printf("ratio open (data set / direct): %.3f (limit 1.25)\n", open);
    std::printf("memory: VmRSS %ld kB, VmHWM %ld kB (limit 100 MB)\n", rss, peak);
    const bool ok = save <= 1.25 && open <= 1.25 && peak >= 0 && peak < 100 * 1024;
    return ok ? 0 : 1;
}
