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
#include "tests/support/mainwindow.h"
#include "app/mainwindow/reportmenus.h"
#include "app/program/folders.h"
#include "app/records/k_islemf.h"
#include "app/session/loginstate.h"

#include "reports/design/krdfile.h"
#include "reports/design/shipped.h"
#include "reports/engine/pages.h"
#include "reports/service/reportrun.h"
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
using zv::bench::median;
using zv::bench::secondsOf;
using zv::bench::verdict;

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

// The one question of a second print is answered Yes; any other message
// means the print did not happen, and ends the run. The offscreen platform's
// words at every menu (it cannot raise or grab) are left out.
void answerTheQuestionOnly()
{
    static const QtMessageHandler standard = qInstallMessageHandler(nullptr);
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& text) {
        if (!text.startsWith(QStringLiteral("This plugin does not support")))
            standard(type, context, text);
    });
    // Messages in boxes, so that the presenter sees every one.
    zv::session::oturum().MesajTipi = 2;
    zv::widgets::setMessageBoxPresenter([](const zv::widgets::MessageBoxRequest& request) {
        if (request.text.startsWith(QStringLiteral("Aynı makbuz daha önce yazdırılmış")))
            return QMessageBox::Yes;
        std::fprintf(stderr, "message: %s\n", qPrintable(request.text));
        std::exit(3);
        return QMessageBox::Ok;
    });
}

// The main window with a transaction window in it, the shipped receipt design
// in the report folder as installed, and a PDF file for the printer.
class Desk
{
public:
    explicit Desk(const QString& home)
        : m_pdf(QDir(home).filePath(QStringLiteral("print.pdf")))
    {
        QDir().mkpath(zv::program::RaporDizini());
        QObject stage;
        zv::reports::writeDesignFile(design(), zv::reports::islemMakbuzuDesign(&stage));
        zv::reports::ReportRun::jobPrinterSetup() = [pdf = m_pdf](QPrinter& printer) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
        };
        m_window = zv::test::showMainWindow();
        form = qobject_cast<zv::records::TK_IslemF*>(zv::records::YeniIslemFormuAc());
        QCoreApplication::processEvents();
    }
    ~Desk() { zv::test::closeChildWindows(*m_window); }

    static QString design() { return zv::program::RaporDizini() + QStringLiteral("IslemMakbuzu.krd"); }

    // The window shows the transaction of the key.
    void open(int key)
    {
        zv::session::oturum().AcilacakKayitKodu = key;
        form->WMDefaultAyarYukle(0, 0);
        QCoreApplication::processEvents();
    }

    // F4 and Enter on the menu's first item, "Yazdır".
    void printByKeys()
    {
        QFile::remove(m_pdf);
        // The offscreen platform leaves a closed menu the active window, where
        // a desktop gives the activation back to the main window.
        if (QApplication::activeWindow() != m_window.get())
            QApplication::setActiveWindow(m_window.get());
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus && form->isAncestorOf(focus) ? focus : form, Qt::Key_F4);
        QTest::keyClick(menu(), Qt::Key_Return);
        if (!QFile::exists(m_pdf))
            ++missing;
    }

    // The page a print of the shown transaction lays out.
    zv::reports::Pages layOut(const QString& pdf)
    {
        zv::reports::TKvRapor& service = zv::mainwindow::RaporBaglantisi::etkin()->KvRapor();
        zv::reports::ReportRun run(&service);
        run.FileName = design();
        service.OutputFileName = pdf;
        form->MakbuzYazdirExecute();
        menu()->hide();
        if (run.prepare())
            run.writePdf(pdf);
        return run.preparedPages();
    }

    zv::records::TK_IslemF* form = nullptr;
    int missing = 0;

private:
    static QMenu* menu() { return zv::mainwindow::RaporBaglantisi::etkin()->PopupOzelRapor(); }

    std::unique_ptr<zv::mainwindow::TAnaF> m_window;
    QString m_pdf;
};

struct Sides
{
    std::vector<double> user, direct, userCpu, directCpu;

    // Times one piece of work of a side, in time waited and processor time.
    static void time(std::vector<double>& wall, std::vector<double>& cpu, const std::function<void()>& work)
    {
        const double cpuStart = cpuSeconds();
        wall.push_back(secondsOf(work));
        cpu.push_back(cpuSeconds() - cpuStart);
    }

    // Rounds of one piece of work of each side, the order alternating; before
    // (not timed) readies each round.
    void alternate(const std::function<void(int)>& userSide, const std::function<void(int)>& directSide,
                   const std::function<void(int)>& before = {})
    {
        for (int round = 0; round < kRounds; ++round)
            for (int side = 0; side < 2; ++side) {
                if (side == 0 && before)
                    before(round);
                if ((side == 0) == (round % 2 == 0))
                    time(user, userCpu, [&] { userSide(round); });
                else
                    time(direct, directCpu, [&] { directSide(round); });
            }
    }

    double ratio() const { return median(user) / median(direct); }
    double cpuRatio() const { return median(userCpu) / median(directCpu); }
};

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    zv::app::TD_Genel dm;
    zv::bench::SeededHome home;
    if (!home.open(dm))
        return 2;
    zv::app::D_Genel = &dm;
    answerTheQuestionOnly();
    Desk desk(home.path());
    if (!desk.form) {
        std::fprintf(stderr, "the transaction window did not open\n");
        return 2;
    }

    // A row printed before (the seed marks two in three printed).
    desk.open(kSeedRows / 2 + 2);
    desk.printByKeys();
    const QString directPdf = QDir(home.path()).filePath(QStringLiteral("direct.pdf"));
    const zv::reports::Pages pages = desk.layOut(directPdf);
    qsizetype pictures = 0;
    for (const zv::reports::PageItem& item : pages.value(0).items)
        pictures += item.kind == zv::reports::PageItem::Image ? 1 : 0;
    if (desk.missing > 0 || pages.size() != 1 || pictures != 1) {
        std::fprintf(stderr, "the receipt did not print one page with its barcode\n");
        return 3;
    }
    const QString receiptNo = desk.form->Islem_Ds.fieldByName(QStringLiteral("MAKBUZ_NO")).asString();
    const auto draw = [&](int) { drawPage(pages.first(), receiptNo, directPdf); };

    const int builtBefore = desk.form->Kayit.makbuz().kurulumSayisi();
    Sides again;
    again.alternate([&](int) { desk.printByKeys(); }, draw);
    const double builds = double(desk.form->Kayit.makbuz().kurulumSayisi() - builtBefore) / kRounds;
    const bool holds = again.ratio() <= kGoal && desk.missing == 0;
    std::printf("print one receipt (F4, Yazdır, to PDF) %.2f ms, the same page drawn directly %.2f ms: %.2fx "
                "(processor %.2f / %.2f ms: %.2fx; medians of %d rounds); the receipt's row built %.1f times a "
                "print\n",
                median(again.user) * 1000, median(again.direct) * 1000, again.ratio(), median(again.userCpu) * 1000,
                median(again.directCpu) * 1000, again.cpuRatio(), kRounds, builds);

    // First prints: rows not printed yet (every third key), each saving the
    // mark; the other side marks other such rows by a statement.
    zv::fb::Transaction markTr(dm.Ana_DB.attachment());
    const int firstKey = kSeedRows / 3 * 3;
    const int firstMarked = firstKey - 3 * (kRounds + 1);
    Sides first;
    first.alternate(
        [&](int) { desk.printByKeys(); },
        [&](int round) {
            zv::fb::Statement mark(
                markTr, QStringLiteral("UPDATE ISLEM SET YAZDIRILDI=1 WHERE BLKODU=%1").arg(firstMarked - 3 * round));
            mark.execute();
            markTr.commitRetaining();
            draw(round);
        },
        [&](int round) { desk.open(firstKey - 3 * round); });
    markTr.commit();
    std::printf("first print with its mark %.2f ms, the drawing with the marking statement %.2f ms: %.2fx\n",
                median(first.user) * 1000, median(first.direct) * 1000, first.ratio());

    if (desk.missing > 0)
        std::printf("receipts that did not print: %d\n", desk.missing);
    std::printf("goal: print one receipt at most %.1fx the direct drawing: %s (%.2fx)\n", kGoal, verdict(holds),
                again.ratio());
    return holds ? 0 : 1;
}
