// Measures the data-set layer on the 1,000,000 transactions of the program's own
// schema (bench/islemseed.h) against the least SQL that does the same, the two
// sides alternating, and prints the medians of the rounds with the goals:
//  1. saving transactions into ISLEM (its indexes and its customer trigger) one
//     at a time through the data set the transaction window saves with (a key
//     from the generator, append, set fields, post with a commit retaining)
//     against a prepared INSERT that draws the key itself and the same commit
//     retaining: goal <= 1.5x;
//  2. opening a query over ISLEM and reaching its first 50 rows against
//     preparing, executing and fetching the same 50 rows: goal <= 1.25x; with
//     the process's peak memory.
#include "bench/islemseed.h"
#include "app/records/islemkaydi.h"

#include "platform/data/editabledataset.h"
#include "platform/data/query.h"
#include "platform/data/recordtable.h"
#include "platform/fb/statement.h"

#include <QApplication>
#include <QDate>
#include <QFile>
#include <QTime>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

using zv::bench::median;
using zv::bench::secondsOf;
using zv::bench::statusKb;
using zv::bench::verdict;
using zv::data::FieldType;

constexpr int kRounds = 9;
constexpr int kRowsPerRound = 200;

// The columns the transaction window stores, in its order.
const std::span<const zv::data::TableColumn> kColumns = zv::records::TIslemKaydi::Kolonlar();
const int kColumnCount = int(kColumns.size());

// The values of one new transaction (every column but the key, in column
// order): a customer of the seed, so that the customer trigger updates a row
// as it does at the counter.
QVariantList rowValues(int n)
{
    const int customer = (n * 7919) % zv::bench::kCustomers;
    const double amount = 100 + n % 50;
    return {double(1 + n % 4),
            QDate(2024, 5, 10),
            QTime(10, n % 60, 0),
            QStringLiteral("B%1").arg(n, 8, 10, QLatin1Char('0')),
            QStringLiteral("MÜŞTERİ %1").arg(customer),
            QStringLiteral("TS-%1").arg(customer),
            QStringLiteral("FB%1").arg(n),
            amount,
            3.5,
            0.0,
            amount + 3.5,
            1,
            1,
            1.0,
            0,
            1,
            2,
            3.0,
            QStringLiteral("açıklama"),
            QString(),
            QStringLiteral("SYSDBA"),
            QStringLiteral("SYSDBA"),
            QDate(2024, 5, 10),
            0};
}

// The prepared INSERT: the key straight from the generator, the other columns
// as parameters.
QString directInsertSql()
{
    QStringList names;
    QStringList values{QStringLiteral("GEN_ID(ISLEM_GEN, 1)")};
    for (const auto& column : kColumns)
        names << QString::fromLatin1(column.name);
    for (int c = 1; c < kColumnCount; ++c)
        values << QStringLiteral(":") + names[c];
    return QStringLiteral("INSERT INTO ISLEM (%1) VALUES (%2)")
        .arg(names.join(QStringLiteral(", ")), values.join(QStringLiteral(", ")));
}

// Saving: each side saves kRowsPerRound transactions a round, the sides taking
// turns so that the table's growth weighs on both alike. Round 0 warms both
// up (first pages, prepared statements) and is not counted.
double saveRatio(zv::fb::Attachment& db)
{
    zv::fb::Transaction directTr(db);
    zv::fb::Transaction dataSetTr(db);
    zv::fb::Statement insert(directTr, directInsertSql());

    zv::data::EditableDataSet ds(dataSetTr);
    zv::data::RecordTable(QStringLiteral("ISLEM"), kColumns, QStringLiteral("BLKODU"), QStringLiteral("ISLEM_GEN"))
        .setUp(ds, QStringLiteral("SELECT * FROM ISLEM WHERE BLKODU < 0"));
    ds.setAutoCommit(true);
    zv::data::NewKeys keys(dataSetTr, QStringLiteral("ISLEM_GEN"));
    ds.onNewRecord = [&keys](zv::data::DataSet& set) {
        set.fieldByName(QStringLiteral("BLKODU")).setValue(keys.next());
    };
    ds.open();
    QList<zv::data::Field*> fields;
    for (int c = 1; c < kColumnCount; ++c)
        fields << &ds.fieldByName(QString::fromLatin1(kColumns[c].name));

    std::vector<double> direct;
    std::vector<double> dataSet;
    int n = 0;
    for (int round = 0; round <= kRounds; ++round) {
        const double directRound = secondsOf([&] {
            for (int i = 0; i < kRowsPerRound; ++i) {
                const QVariantList values = rowValues(n++);
                for (int c = 0; c < values.size(); ++c)
                    insert.setParam(c, values[c]);
                insert.execute();
                directTr.commitRetaining();
            }
        });
        const double dataSetRound = secondsOf([&] {
            for (int i = 0; i < kRowsPerRound; ++i) {
                const QVariantList values = rowValues(n++);
                ds.append();
                for (int c = 0; c < values.size(); ++c)
                    fields[c]->setValue(values[c]);
                ds.post();
            }
        });
        if (round > 0) {
            direct.push_back(directRound);
            dataSet.push_back(dataSetRound);
        }
    }
    ds.close();
    directTr.commit();
    if (dataSetTr.active())
        dataSetTr.commit();
    const double d = median(direct);
    const double s = median(dataSet);
    std::printf("save one transaction into ISLEM (medians of %d rounds of %d): prepared INSERT %.3f ms, data set "
                "%.3f ms\n",
                kRounds, kRowsPerRound, d * 1000 / kRowsPerRound, s * 1000 / kRowsPerRound);
    return s / d;
}

// Opening: a fresh statement or query each time, as a list window that opens.
double openRatio(zv::fb::Attachment& db)
{
    constexpr int kOpenRounds = 101;
    constexpr int kRows = 50;
    const QStringList lines = {QStringLiteral("SELECT *"), QStringLiteral("FROM ISLEM"),
                               QStringLiteral("ORDER BY BLKODU")};
    const QString text = lines.join(QStringLiteral("\r\n"));
    zv::fb::Transaction tr(db);
    std::vector<double> direct;
    std::vector<double> dataSet;
    double checksum = 0;
    // Round 0 brings the pages of the first rows into the cache and is not counted.
    for (int round = 0; round <= kOpenRounds; ++round) {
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
            direct.push_back(directRound);
            dataSet.push_back(dataSetRound);
        }
    }
    tr.commit();
    const double d = median(direct);
    const double s = median(dataSet);
    std::printf("open ISLEM + 50 rows (medians of %d rounds): direct %.3f ms, data set %.3f ms (checksum %.0f)\n",
                kOpenRounds, d * 1000, s * 1000, checksum);
    return s / d;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    zv::app::TD_Genel dm;
    zv::bench::SeededHome home;
    if (!home.open(dm))
        return 2;
    zv::fb::Attachment& db = dm.Ana_DB.attachment();

    const double save = saveRatio(db);
    const double open = openRatio(db);
    const long peak = statusKb("VmHWM:");
    std::printf("ratio save (data set / prepared INSERT): %.2f; goal <= 1.5: %s\n", save, verdict(save <= 1.5));
    std::printf("ratio open (data set / direct): %.2f; goal <= 1.25: %s\n", open, verdict(open <= 1.25));
    std::printf("memory: VmHWM %ld kB; goal < 100 MB: %s\n", peak, verdict(peak >= 0 && peak < 100 * 1024));
    return save <= 1.5 && open <= 1.25 ? 0 : 1;
}
