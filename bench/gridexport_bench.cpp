// Measures the grid's workbook export (Excel, as the list's export button runs
// it: from the call until the call has returned and the workbook stands)
// against libxlsxwriter writing the same cells directly in the same process:
// 100,000 rows of five columns (a number, two texts, a date, an amount with two
// decimals). The sides alternate; the medians of the rounds are printed with the
// goal (the export <= 1.5x writing the file directly) and holds / falls short.
#include "bench/benchcommon.h"
#include "library/grid/kvrxdbgrid.h"
#include "platform/data/memtable.h"
#include "platform/widgets/messagebox.h"

#include <QApplication>
#include <QDate>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

#include <xlsxwriter.h>

#include <chrono>
#include <cstdio>
#include <algorithm>
#include <functional>
#include <vector>

namespace {

using zv::bench::median;
using zv::bench::secondsOf;

constexpr int kRows = 100000;
constexpr int kRounds = 7;

struct Row
{
    int kod;
    QString adi;
    QDate tarih;
    double tutar;
    QString aciklama;
};

// How many digits a whole number above 0 takes written out.
int digitsOf(long long value)
{
    int digits = 1;
    while (value >= 10) {
        value /= 10;
        ++digits;
    }
    return digits;
}

// The same cells as the grid writes, straight through the library, and the same
// column widths: each column's longest text (the title, the values as the data
// set shows them: a number plainly, without its display format; a date's ten
// signs), capped at 80, plus two. The amounts here are whole.
void writeDirect(const QString& path, const std::vector<Row>& rows)
{
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    lxw_workbook* workbook = workbook_new_opt(QFile::encodeName(path).constData(), &options);
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, nullptr);
    lxw_format* bold = workbook_add_format(workbook);
    format_set_bold(bold);
    format_set_align(bold, LXW_ALIGN_CENTER);
    lxw_format* date = workbook_add_format(workbook);
    format_set_num_format(date, "dd.mm.yyyy");
    lxw_format* money = workbook_add_format(workbook);
    format_set_num_format(money, "0.00");
    const char* titles[] = {"Kod", "Adı Soyadı", "Tarih", "Tutar", "Açıklama"};
    int widths[] = {3, 10, 10, 5, 8};
    for (lxw_col_t c = 0; c < 5; ++c)
        worksheet_write_string(sheet, 0, c, titles[c], bold);
    lxw_row_t r = 1;
    for (const Row& row : rows) {
        worksheet_write_number(sheet, r, 0, row.kod, nullptr);
        worksheet_write_string(sheet, r, 1, row.adi.toUtf8().constData(), nullptr);
        lxw_datetime when{row.tarih.year(), row.tarih.month(), row.tarih.day(), 0, 0, 0};
        worksheet_write_datetime(sheet, r, 2, &when, date);
        worksheet_write_number(sheet, r, 3, row.tutar, money);
        worksheet_write_string(sheet, r, 4, row.aciklama.toUtf8().constData(), nullptr);
        widths[0] = std::max(widths[0], digitsOf(row.kod));
        widths[1] = std::max(widths[1], int(row.adi.size()));
        widths[3] = std::max(widths[3], digitsOf((long long)row.tutar));
        widths[4] = std::max(widths[4], int(row.aciklama.size()));
        ++r;
    }
    for (lxw_col_t c = 0; c < 5; ++c)
        worksheet_set_column(sheet, c, c, std::min(widths[c], 80) + 2, nullptr);
    workbook_close(workbook);
}

// Stands in for the desktop's program for workbooks, where it has one.
class Sink : public QObject
{
    Q_OBJECT
public slots:
    void open(const QUrl&) {}
};

// Runs the export to its end: until the call returns and the workbook stands
// (an export that finishes the file after returning is waited for, at most two
// minutes, on the event loop). False when no workbook was written.
bool exportAndWait(zv::TKVRXDBGrid& grid, const QString& stem)
{
    const QString path = stem + QStringLiteral("0.xlsx");
    QFile::remove(path);
    grid.ExceleAktar(stem, 2);
    QElapsedTimer waited;
    waited.start();
    while (!QFile::exists(path) && waited.elapsed() < 120000)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
    return QFile::exists(path);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Sink sink;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &sink, "open");
    // Where the desktop has no program for workbooks, the export says so: the
    // message is answered at once.
    zv::widgets::setMessageBoxPresenter([](const zv::widgets::MessageBoxRequest&) { return QMessageBox::Ok; });
    QTemporaryDir dir;

    std::vector<Row> rows;
    rows.reserve(kRows);
    zv::data::MemTable table;
    table.addField(QStringLiteral("KOD"), zv::data::FieldType::Integer).setDisplayLabel(QStringLiteral("Kod"));
    table.addField(QStringLiteral("ADI"), zv::data::FieldType::String, 60)
        .setDisplayLabel(QStringLiteral("Adı Soyadı"));
    table.addField(QStringLiteral("TARIH"), zv::data::FieldType::Date).setDisplayLabel(QStringLiteral("Tarih"));
    auto& tutar = table.addField(QStringLiteral("TUTAR"), zv::data::FieldType::Float);
    tutar.setDisplayLabel(QStringLiteral("Tutar"));
    tutar.setDisplayFormat(QStringLiteral(",0.00"));
    table.addField(QStringLiteral("ACIKLAMA"), zv::data::FieldType::String, 60)
        .setDisplayLabel(QStringLiteral("Açıklama"));
    table.open();
    for (int i = 1; i <= kRows; ++i) {
        rows.push_back({i, QStringLiteral("MÜŞTERİ ADI SOYADI %1").arg(i), QDate(2024, 5, 1 + i % 28), 100.0 + i % 50,
                        QStringLiteral("açıklama %1").arg(i % 100)});
        table.append();
        table.field(0).setValue(rows.back().kod);
        table.field(1).setValue(rows.back().adi);
        table.field(2).setValue(rows.back().tarih);
        table.field(3).setValue(rows.back().tutar);
        table.field(4).setValue(rows.back().aciklama);
        table.post();
    }
    zv::data::DataSource source(&table);
    zv::TKVRXDBGrid grid;
    grid.setDataSource(&source);

    const QString directPath = dir.filePath(QStringLiteral("direct.xlsx"));
    const QString stem = dir.filePath(QStringLiteral("Temp"));
    std::vector<double> direct;
    std::vector<double> exported;
    bool written = true;
    double coldRatio = 0;
    // Round 0 warms both sides up and is not counted.
    for (int round = 0; round <= kRounds; ++round) {
        QFile::remove(directPath);
        const double directRound = secondsOf([&] { writeDirect(directPath, rows); });
        const double exportRound = secondsOf([&] { written = exportAndWait(grid, stem) && written; });
        if (round > 0) {
            direct.push_back(directRound);
            exported.push_back(exportRound);
        } else {
            coldRatio = exportRound / directRound;
        }
    }
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    if (!written) {
        std::printf("the export wrote no workbook\n");
        return 1;
    }
    const double d = median(direct);
    const double e = median(exported);
    const double ratio = e / d;
    std::printf("xlsx export of %d rows (medians of %d rounds): grid %.3f s, direct %.3f s\n", kRows, kRounds, e, d);
    std::vector<double> ratios;
    for (size_t i = 0; i < direct.size(); ++i)
        ratios.push_back(exported[i] / direct[i]);
    std::sort(ratios.begin(), ratios.end());
    std::printf("rounds' ratios %.2f to %.2f; the first (cold) pair alone: %.2f\n", ratios.front(), ratios.back(),
                coldRatio);
    std::printf("ratio export / direct: %.2f; goal <= 1.5: %s\n", ratio, zv::bench::verdict(ratio <= 1.5));
    return ratio <= 1.5 ? 0 : 1;
}

#include "gridexport_bench.moc"
