// Measures printing one receipt as the user does it, against the least drawing
// that gives the same page, and prints the ratio against its goal.
//
// The user's side: a transaction of the 1,000,000 of the seeded database shown
// in the transaction window inside the main window; F4 drops the report menu
// down and Enter runs its first item, "Yazdır". The report wiring loads the
// receipt design from the report folder as it does at every print, the
// receipt's row is built, the page laid out and printed; a PDF file stands in
// for the printer. The row was printed before, so the print asks "Aynı makbuz
// daha önce yazdırılmış, devam edilsin mi ?" and is answered Yes at once.
//
// The direct side: a PDF writer and a painter drawing the texts and lines of
// the very page that print laid out, at the same places, in the same fonts,
// and the receipt number's barcode as bars where the print put its picture.
//
// The two sides alternate, one print of each a round; the figures are the
// medians of the rounds, of the time waited and of the processor time (goal:
// the user's print 1.5 times the drawing at most, in time waited).
//
// A second line times the first print of rows not printed yet, which also
// saves the printed mark, against the drawing plus the statement that marks a
// row and its commit (shown, not part of the goal).
//
// The seeded database: bench/islemseed.h.
#include "bench/islemseed.h"

#include "app/data/d_genel.h"
#include "app/mainwindow/anaf.h"
#include "app/mainwindow/reportmenus.h"
#include "app/program/folders.h"
#include "app/records/k_islemf.h"
#include "app/session/loginstate.h"

#include "reports/design/krdfile.h"
#include "reports/design/shipped.h"
#include "reports/engine/pages.h"
#include "reports/forms/dizaynpreviewf.h"
#include "reports/model/barcodes.h"
#include "reports/service/kvrapor.h"

#include "platform/data/dbcombobox.h"
#include "platform/fb/statement.h"
#include "platform/fb/transaction.h"
#include "platform/widgets/messagebox.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <vector>

namespace {

using zv::bench::kSeedRows;
using zv::bench::secondsOf;

constexpr int kRounds = 61;
constexpr double kGoal = 1.5;

// The processor time of the interface thread, in seconds (both sides run on
// it, the engine's own threads left out): on a busy machine the
// steadier figure.
double cpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n == 0 ? 0 : (values[n / 2] + values[(n - 1) / 2]) / 2;
}

// The page drawn by hand: each text and line where the print put it, and the
// barcode (the page's one picture) drawn as bars in its place.
void drawPage(const zv::reports::Page& page, const QString& receiptNo, const QString& path)
{
    using zv::reports::PageItem;
    QPdfWriter writer(path);
    writer.setResolution(300);
    const bool landscape = page.paperMm.width() > page.paperMm.height();
    writer.setPageLayout(
        QPageLayout(QPageSize(landscape ? page.paperMm.transposed() : page.paperMm, QPageSize::Millimeter),
                    landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF()));
    QPainter p(&writer);
    p.scale(300 / 96.0, 300 / 96.0);
    for (const PageItem& item : page.items) {
        switch (item.kind) {
        case PageItem::Text:
            p.setPen(item.color);
            p.setFont(item.font);
            p.drawText(item.rect, item.alignment | (item.wordWrap ? Qt::TextWordWrap : 0), item.text);
            break;
        case PageItem::Line:
            p.setPen(QPen(item.color, item.penWidth));
            p.drawLine(item.rect.topLeft(), item.rect.bottomRight());
            break;
        case PageItem::Rectangle:
        case PageItem::Ellipse:
        case PageItem::Fill:
            p.setPen(QPen(item.color, item.penWidth));
            p.drawRect(item.rect);
            break;
        case PageItem::Image: {
            zv::reports::TStBarCode code;
            code.m_type = zv::reports::TStBarCode::bcCode128;
            code.m_code = receiptNo;
            code.paint(p, item.rect);
            break;
        }
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The offscreen platform says at every menu that it cannot raise or grab.
    static const QtMessageHandler standard = qInstallMessageHandler(nullptr);
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& text) {
        if (!text.startsWith(QStringLiteral("This plugin does not support")))
            standard(type, context, text);
    });
    QApplication app(argc, argv);
    namespace session = zv::session;

    zv::app::TD_Genel dm;
    zv::bench::SeededHome home;
    if (!home.open(dm))
        return 2;
    zv::app::D_Genel = &dm;
    // Messages in boxes, so that the presenter below sees every one.
    session::MesajTipi = 2;

    // The one question of a second print is answered Yes; any other message
    // means the print did not happen, and ends the run.
    zv::widgets::setMessageBoxPresenter([](const zv::widgets::MessageBoxRequest& request) {
        if (request.text.startsWith(QStringLiteral("Aynı makbuz daha önce yazdırılmış")))
            return QMessageBox::Yes;
        std::fprintf(stderr, "message: %s\n", qPrintable(request.text));
        std::exit(3);
        return QMessageBox::Ok;
    });

    // The shipped receipt design in the report folder, as installed.
    QDir().mkpath(zv::program::RaporDizini());
    {
        QObject stage;
        zv::reports::writeDesignFile(zv::program::RaporDizini() + QStringLiteral("IslemMakbuzu.krd"),
                                     zv::reports::islemMakbuzuDesign(&stage));
    }
    const QString userPdf = QDir(home.path()).filePath(QStringLiteral("print.pdf"));
    const QString directPdf = QDir(home.path()).filePath(QStringLiteral("direct.pdf"));
    zv::reports::TDizaynPreviewF::jobPrinterSetup() = [userPdf](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(userPdf);
    };

    zv::mainwindow::TAnaF window;
    window.setArguments({QStringLiteral("zelvanor")});
    window.BaslangicBekliyor = false;
    window.resize(1280, 800);
    window.show();
    QApplication::setActiveWindow(&window);
    QCoreApplication::processEvents();
    auto* form = qobject_cast<zv::records::TK_IslemF*>(zv::records::YeniIslemFormuAc());
    QCoreApplication::processEvents();
    if (!form) {
        std::fprintf(stderr, "the transaction window did not open\n");
        return 2;
    }
    const auto open = [&](int key) {
        session::AcilacakKayitKodu = key;
        form->WMDefaultAyarYukle(0, 0);
        QCoreApplication::processEvents();
    };
    // F4 and Enter on the menu's first item, "Yazdır".
    QMenu* menu = zv::mainwindow::RaporBaglantisi::etkin()->PopupOzelRapor();
    int missing = 0;
    const auto printByKeys = [&] {
        QFile::remove(userPdf);
        // The offscreen platform leaves a closed menu the active window, where
        // a desktop gives the activation back to the main window.
        if (QApplication::activeWindow() != &window)
            QApplication::setActiveWindow(&window);
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus && form->isAncestorOf(focus) ? focus : form, Qt::Key_F4);
        QTest::keyClick(menu, Qt::Key_Return);
        if (!QFile::exists(userPdf))
            ++missing;
    };

    // A row printed before (the seed marks two in three printed).
    const int printed = kSeedRows / 2 + 2;
    open(printed);
    printByKeys();
    if (missing > 0) {
        std::fprintf(stderr, "the receipt did not print\n");
        return 3;
    }
    // The page the print laid out, for the direct side.
    zv::reports::Pages pages;
    {
        zv::reports::TDizaynPreviewF run;
        run.FileName = zv::program::RaporDizini() + QStringLiteral("IslemMakbuzu.krd");
        run.Mode = QStringLiteral("PDF");
        run.ReportService = &zv::mainwindow::RaporBaglantisi::etkin()->KvRapor();
        run.ReportService->OutputFileName = directPdf;
        form->MakbuzYazdirExecute();
        menu->hide();
        run.Button1Click();
        pages = run.preparedPages();
    }
    const QString receiptNo = form->Islem_Ds.fieldByName(QStringLiteral("MAKBUZ_NO")).asString();
    qsizetype pictures = 0;
    for (const zv::reports::PageItem& item : pages.value(0).items)
        pictures += item.kind == zv::reports::PageItem::Image ? 1 : 0;
    if (pictures != 1) {
        std::fprintf(stderr, "the receipt's page holds %lld pictures, not its one barcode\n",
                     static_cast<long long>(pictures));
        return 3;
    }
    if (pages.size() != 1) {
        std::fprintf(stderr, "the receipt laid out %lld pages\n", static_cast<long long>(pages.size()));
        return 3;
    }

    const int builtBefore = form->Makbuz().kurulumSayisi();
    std::vector<double> user;
    std::vector<double> direct;
    std::vector<double> userCpu;
    std::vector<double> directCpu;
    const auto timed = [](std::vector<double>& wall, std::vector<double>& cpu, const std::function<void()>& work) {
        const double cpuStart = cpuSeconds();
        wall.push_back(secondsOf(work));
        cpu.push_back(cpuSeconds() - cpuStart);
    };
    for (int round = 0; round < kRounds; ++round) {
        const bool userFirst = round % 2 == 0;
        for (int side = 0; side < 2; ++side) {
            if ((side == 0) == userFirst)
                timed(user, userCpu, printByKeys);
            else
                timed(direct, directCpu, [&] { drawPage(pages.first(), receiptNo, directPdf); });
        }
    }
    const double builds = double(form->Makbuz().kurulumSayisi() - builtBefore) / kRounds;
    const double ratio = median(user) / median(direct);
    const bool holds = ratio <= kGoal && missing == 0;
    std::printf("print one receipt (F4, Yazdır, to PDF) %.2f ms, the same page drawn directly %.2f ms: %.2fx "
                "(processor %.2f / %.2f ms: %.2fx; medians of %d rounds); the receipt's row built %.1f times a "
                "print\n",
                median(user) * 1000, median(direct) * 1000, ratio, median(userCpu) * 1000, median(directCpu) * 1000,
                median(userCpu) / median(directCpu), kRounds, builds);

    // First prints: rows not printed yet (every third key), each saving the mark.
    zv::fb::Transaction markTr(dm.Ana_DB.attachment());
    std::vector<double> first;
    std::vector<double> least;
    int unprinted = kSeedRows / 3 * 3;
    int marked = kSeedRows / 3 * 3 - 3 * (kRounds + 1);
    for (int round = 0; round < kRounds; ++round) {
        open(unprinted);
        unprinted -= 3;
        first.push_back(secondsOf(printByKeys));
        least.push_back(secondsOf([&] {
            zv::fb::Statement mark(markTr, QStringLiteral("UPDATE ISLEM SET YAZDIRILDI=1 WHERE BLKODU=%1").arg(marked));
            mark.execute();
            markTr.commitRetaining();
            drawPage(pages.first(), receiptNo, directPdf);
        }));
        marked -= 3;
    }
    markTr.commit();
    std::printf("first print with its mark %.2f ms, the drawing with the marking statement %.2f ms: %.2fx\n",
                median(first) * 1000, median(least) * 1000, median(first) / median(least));

    if (missing > 0)
        std::printf("receipts that did not print: %d\n", missing);
    std::printf("goal: print one receipt at most %.1fx the direct drawing: %s (%.2fx)\n", kGoal,
                holds ? "holds" : "falls short", ratio);
    for (QMdiSubWindow* sub : window.mdiArea()->subWindowList())
        delete sub;
    return holds ? 0 : 1;
}
