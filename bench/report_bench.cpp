// Measures the report run against drawing the same receipts on QPainter
// directly, and prints the ratio: 1,000 receipts (one page each) from the
// shipped receipt design into one PDF, against a loop that paints the same
// texts, lines and barcodes at the same places into a PDF writer.
#include "reports/design/krdfile.h"
#include "reports/design/shipped.h"
#include "reports/model/barcodes.h"
#include "reports/service/kvrapor.h"
#include "reports/service/reportrun.h"

#include "platform/data/memtable.h"

#include <QApplication>
#include <QDate>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <chrono>
#include <ctime>
#include <cstdio>
#include <functional>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int Receipts = 1000;

// Wall-clock and processor seconds of a piece of work: on a busy machine the
// processor time is the steadier figure.
struct Timing
{
    double wall = 0;
    double cpu = 0;
};

double cpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

Timing timingOf(const std::function<void()>& work)
{
    const auto start = Clock::now();
    const double cpuStart = cpuSeconds();
    work();
    return {std::chrono::duration<double>(Clock::now() - start).count(), cpuSeconds() - cpuStart};
}

void fill(zv::data::MemTable& t)
{
    using zv::data::FieldType;
    for (const char* name : {"ISLEM_TURU", "SAAT", "ADI_SOYADI", "TESISAT_NO", "FATURA_NO", "MAKBUZ_ACIKLAMA"})
        t.addField(QString::fromLatin1(name), FieldType::String, 60);
    t.addField(QStringLiteral("TARIH"), FieldType::Date);
    t.addField(QStringLiteral("MAKBUZ_NO"), FieldType::Integer);
    for (const char* name : {"TUTAR_ANA", "TUTAR_UCRET", "TUTAR_KOMISYON", "TUTAR_TOPLAM"})
        t.addField(QString::fromLatin1(name), FieldType::Float);
    t.open();
    for (int i = 0; i < Receipts; ++i) {
        t.append();
        t.fieldByName(QStringLiteral("ISLEM_TURU")).setValue(QStringLiteral("Elektrik Faturası"));
        t.fieldByName(QStringLiteral("SAAT")).setValue(QStringLiteral("10:15"));
        t.fieldByName(QStringLiteral("ADI_SOYADI")).setValue(QStringLiteral("MÜŞTERİ %1").arg(i));
        t.fieldByName(QStringLiteral("TESISAT_NO")).setValue(QString::number(4000000 + i));
        t.fieldByName(QStringLiteral("FATURA_NO")).setValue(QStringLiteral("F-%1").arg(i));
        t.fieldByName(QStringLiteral("MAKBUZ_ACIKLAMA")).setValue(QStringLiteral("açıklama"));
        t.fieldByName(QStringLiteral("TARIH")).setValue(QDate(2026, 12, 1 + i % 28));
        t.fieldByName(QStringLiteral("MAKBUZ_NO")).setValue(20000 + i);
        t.fieldByName(QStringLiteral("TUTAR_ANA")).setValue(100.0 + i);
        t.fieldByName(QStringLiteral("TUTAR_UCRET")).setValue(2.0);
        t.fieldByName(QStringLiteral("TUTAR_KOMISYON")).setValue(0.5);
        t.fieldByName(QStringLiteral("TUTAR_TOPLAM")).setValue(102.5 + i);
        t.post();
    }
}

// The same page drawn by hand: 22 texts, 3 lines and a barcode per receipt.
void directPdf(zv::data::MemTable& t, const QString& path)
{
    QPdfWriter writer(path);
    writer.setResolution(300);
    writer.setPageSize(QPageSize(QPageSize::A5));
    writer.setPageOrientation(QPageLayout::Landscape);
    QPainter p(&writer);
    const double s = 300 / 96.0;
    p.scale(s, s);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(12);
    zv::reports::TStBarCode code;
    code.m_type = zv::reports::TStBarCode::bcCode128;
    const QStringList fields = {"MAKBUZ_NO", "TARIH", "SAAT", "ISLEM_TURU", "ADI_SOYADI", "TESISAT_NO", "FATURA_NO"};
    const QStringList amounts = {"TUTAR_ANA", "TUTAR_UCRET", "TUTAR_KOMISYON", "TUTAR_TOPLAM"};
    bool first = true;
    for (t.first(); !t.eof(); t.next()) {
        if (!first)
            writer.newPage();
        first = false;
        p.setFont(font);
        p.drawText(QRectF(38, 38, 718, 20), Qt::AlignHCenter, QStringLiteral("Çağlar Tahsilat"));
        p.drawText(QRectF(38, 62, 718, 20), Qt::AlignHCenter, QStringLiteral("İŞLEM MAKBUZU"));
        p.drawLine(QPointF(38, 87), QPointF(756, 87));
        int y = 98;
        for (const QString& f : fields) {
            p.drawText(QRectF(38, y, 110, 17), f);
            p.drawText(QRectF(153, y, 250, 17), t.fieldByName(f).displayText());
            y += 22;
        }
        y = 98;
        for (const QString& f : amounts) {
            p.drawText(QRectF(458, y, 110, 17), f);
            p.drawText(QRectF(573, y, 160, 17), Qt::AlignRight, QString::number(t.fieldByName(f).asFloat(), 'f', 2));
            y += 22;
        }
        p.drawText(QRectF(153, 258, 580, 17), t.fieldByName(QStringLiteral("MAKBUZ_ACIKLAMA")).asString());
        code.m_code = t.fieldByName(QStringLiteral("MAKBUZ_NO")).asString();
        p.drawImage(QRectF(458, 194, 275, 56), code.image(QSize(1100, 224)));
        p.drawLine(QPointF(38, 294), QPointF(756, 294));
        p.drawText(QRectF(458, 304, 275, 17), Qt::AlignHCenter, QStringLiteral("Teslim Alan"));
    }
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    QTemporaryDir dir;
    zv::data::MemTable receipts;
    zv::data::MemTable genel;
    fill(receipts);
    genel.addField(QStringLiteral("KISAADI"), zv::data::FieldType::String, 40);
    genel.open();
    genel.append();
    genel.fieldByName(QStringLiteral("KISAADI")).setValue(QStringLiteral("Çağlar Tahsilat"));
    genel.post();

    QObject stage;
    const QString design = dir.filePath(QStringLiteral("IslemMakbuzu.krd"));
    zv::reports::writeDesignFile(design, zv::reports::islemMakbuzuDesign(&stage));
    zv::reports::TKvRapor service;
    service.OnGetDataSet = [&](zv::reports::TKvRapor&, const QString& name, zv::data::DataSet*& ds) {
        ds = name == QLatin1String("GENEL") ? static_cast<zv::data::DataSet*>(&genel) : &receipts;
    };
    service.OutputFileName = dir.filePath(QStringLiteral("run.pdf"));

    int pages = 0;
    const Timing run = timingOf([&] {
        zv::reports::ReportRun job(&service);
        job.FileName = design;
        if (job.prepare())
            job.writePdf(service.OutputFileName);
        pages = int(job.preparedPages().size());
    });
    const Timing direct = timingOf([&] { directPdf(receipts, dir.filePath(QStringLiteral("direct.pdf"))); });
    std::printf("receipts to PDF: %d pages, run %.2f s (processor %.2f s), direct QPainter %.2f s (processor %.2f s), "
                "ratio %.2f (processor %.2f)\n",
                pages, run.wall, run.cpu, direct.wall, direct.cpu, run.wall / direct.wall, run.cpu / direct.cpu);
    return 0;
}
