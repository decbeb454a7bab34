// Measures the grid's workbook export against libxlsxwriter writing the same
// cells directly in the same process, and prints the ratio: 100,000 rows of
// five columns (a number, two texts, a date, an amount with two decimals).
#include "library/grid/kvrxdbgrid.h"
#include "platform/data/memtable.h"

#include <QApplication>
#include <QDate>
#include <QDesktopServices>
#include <QTemporaryDir>
#include <QUrl>

#include <xlsxwriter.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int kRows = 100000;

struct Row
{
    int kod;
    QString adi;
    QDate tarih;
    double tutar;
    QString aciklama;
};

double secondsOf(const std::function<void()>& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The same cells as the grid writes, straight through the library.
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
        ++r;
    }
    for (lxw_col_t c = 0; c < 5; ++c)
        worksheet_set_column(sheet, c, c, 20, nullptr);
    workbook_close(workbook);
}

class Sink : public QObject
{
    Q_OBJECT
public slots:
    void open(const QUrl&) {}
};

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Sink sink;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &sink, "open");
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

    const double direct = secondsOf([&] { writeDirect(dir.filePath(QStringLiteral("direct.xlsx")), rows); });
    const double exported = secondsOf([&] { grid.ExceleAktar(dir.filePath(QStringLiteral("Temp")), 2); });
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    std::printf("xlsx export of %d rows: grid %.3f s, direct %.3f s, ratio %.2f\n", kRows, exported, direct,
                exported / direct);
    return 0;
}

#include "gridexport_bench.moc"
