// Output of report runs: printing on a job's printer, custom paper, raw text
// jobs, e-mailed page pictures and the progress window.
#include "reports/design/krdfile.h"
#include "reports/engine/gifwriter.h"
#include "reports/engine/rawprint.h"
#include "reports/forms/runwindows.h"
#include "reports/model/kvcontrols.h"
#include "reports/model/zreport.h"
#include "reports/service/kvrapor.h"
#include "reports/service/reportrun.h"

#include "platform/data/memtable.h"
#include "platform/widgets/inputbox.h"
#include "platform/widgets/messagebox.h"

#include "tests/reports/engine/pdftext.h"
#include "tests/support/children.h"
#include "tests/support/messageboxes.h"
#include "tests/support/scoped.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPdfWriter>
#include <QPrinter>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>

namespace zv::reports {
namespace {

using data::FieldType;
using data::MemTable;

using zv::test::add;

// The tests write small report designs into a temporary folder, run them over an in-memory table
// and check what comes out: PDF files, raw byte jobs, mail arguments, pictures and message texts.
// A test first fills the rows and sets where jobs go, then runs a ReportRun either through
// outputReport with its windows or by prepare and print alone. The printer setup is shared by all
// runs rather than owned by one test, so it is emptied after each. Hooks on the service supply the
// data set, the copies and the mail address. Two smaller helpers stand in for the mail program and
// for a user pressing cancel.
class OutputTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure here keeps the test body from running, so no test writes its files to a
        // folder that does not exist.
        ASSERT_TRUE(dir.isValid());
        rows.addField("AD", FieldType::String, 20);
        rows.open();
        // The report gets a pointer to the fixture's own table. For another name ds stays as it
        // came in.
        service.OnGetDataSet = [this](TKvRapor&, const QString& name, data::DataSet*& ds) {
            if (name == QLatin1String("SATIRLAR"))
                ds = &rows;
        };
        service.TempDizini = dir.filePath("Temp");
    }
    // The setup outlives the fixture, and one test stores a lambda in it that captures this. Left
    // in place, it would be called on a destroyed object by a later test.
    void TearDown() override { ReportRun::jobPrinterSetup() = {}; }

    // The texts count from 1, so with one record to a page the text "Sayfa 2" stands on the second
    // page.
    void addRows(int count)
    {
        for (int i = 1; i <= count; ++i) {
            rows.append();
            rows.fieldByName("AD").setValue(QStringLiteral("Sayfa %1").arg(i));
            rows.post();
        }
    }

    // One record per page: a detail band nearly as tall as the sheet.
    QString pageDesign(const std::function<void(TQuickRep&)>& adjust = {})
    {
        QObject stage;
        auto* rep = add<TQuickRep>(&stage, "Report1");
        rep->m_hint = "DATASET=SATIRLAR";
        auto* detail = add<TQRBand>(rep, "Detay");
        detail->m_bandType = TQRBand::rbDetail;
        detail->m_height = 700;
        add<TQRDBText>(detail, "Ad")->m_hint = "DATASET=SATIRLAR\r\nDATAFIELD=AD";
        // The changes come after the defaults and before the file is written, so a test can
        // override anything set above. Without an argument the function is empty and is skipped.
        if (adjust)
            adjust(*rep);
        // Each call writes to this same path. A test that needs two designs has to run the first
        // before it asks for the second.
        const QString path = dir.filePath("Sayfa.krd");
        writeDesignFile(path, stageComponents(&stage));
        return path;
    }

    // The run with its windows (progress, messages, address box).
    bool run(const QString& design, ReportOutput output, ReportRun& job)
    {
        job.FileName = design;
        return outputReport(job, output);
    }

    // The run alone, without a window: laid out, then printed.
    bool print(const QString& design, ReportRun& job)
    {
        job.FileName = design;
        // A layout that fails ends the run here, and print is not called.
        return job.prepare() && job.print();
    }

    // Jobs go to a PDF file in place of a printer.
    void printToPdf(const QString& file)
    {
        // The file name is captured by value because the lambda is called after this function has
        // returned.
        ReportRun::jobPrinterSetup() = [file](QPrinter& printer) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(file);
        };
    }

    // Members are destroyed in reverse order: the service goes before the table its hook hands
    // out, and the folder is removed last.
    QTemporaryDir dir;
    MemTable rows;
    TKvRapor service;
    zv::test::MessageBoxRecorder boxes;
};

TEST_F(OutputTest, CustomPaperIsASizeOfTheJobItselfUnderItsFormName)
{
    addRows(2);
    const QString pdf = dir.filePath("is.pdf");
    printToPdf(pdf);
    service.OnGetPrinterCopies = [](TKvRapor&, int& copies) { copies = 3; };
    const QString design = pageDesign([](TQuickRep& rep) {
        rep.m_paperSize = TQuickRep::Custom;
        rep.m_pageLength = 240;
        rep.m_pageWidth = 120;
    });
    ReportRun job(&service);
    ASSERT_TRUE(print(design, job)) << boxes.texts().join('\n').toStdString();
    ASSERT_EQ(job.preparedPages().size(), 2);
    // The form name puts the length first, 240X120, while the QSize below is width by height, 120
    // by 240.
    EXPECT_EQ(job.preparedPages().first().paperName, QStringLiteral("KORVEDANCF_240X120"));
    const QPageSize size = job.jobPrinter()->pageLayout().pageSize();
    EXPECT_EQ(size.name(), QStringLiteral("KORVEDANCF_240X120"));
    // Whole points do not turn back into whole millimetres: 340 points are 119.94 mm, which toSize
    // rounds to 120.
    EXPECT_EQ(size.size(QPageSize::Millimeter).toSize(), QSize(120, 240));
    EXPECT_EQ(job.jobPrinter()->copyCount(), 3);
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    const qsizetype box = bytes.indexOf("/MediaBox");
    // A missing entry gives -1, so the test stops before that is used as a position.
    ASSERT_GE(box, 0);
    // 120 x 240 mm in whole points.
    EXPECT_TRUE(bytes.mid(box).startsWith("/MediaBox [0 0 340.000000 680.000000]")) << bytes.mid(box, 40).toStdString();

    // A standard sheet keeps its own name.
    ReportRun a4(&service);
    ASSERT_TRUE(print(pageDesign(), a4));
    EXPECT_TRUE(a4.preparedPages().first().paperName.isEmpty());
    EXPECT_EQ(a4.jobPrinter()->pageLayout().pageSize().id(), QPageSize::A4);
}

TEST_F(OutputTest, JobsToAFolderGoEachIntoAPdfFileOfItsOwn)
{
    addRows(2);
    const QString folder = dir.filePath("Yazdirilanlar");
    ReportRun::jobPrinterSetup() = ReportRun::printToFolder(folder);
    const QString design = pageDesign();
    // The same design runs twice under one setup, so a file name taken from the design alone would
    // leave one file instead of two.
    for (int n = 0; n < 2; ++n) {
        ReportRun job(&service);
        ASSERT_TRUE(print(design, job)) << boxes.texts().join('\n').toStdString();
    }
    const QStringList files = QDir(folder).entryList({"*.pdf"}, QDir::Files, QDir::Name);
    ASSERT_EQ(files.size(), 2) << files.join(' ').toStdString();
    for (const QString& f : files) {
        const QString text = zv::test::pdfText(QDir(folder).filePath(f));
        // The extracted text is expected to hold one form feed for each page, and two records make
        // two pages.
        EXPECT_EQ(text.count('\f'), 2) << f.toStdString();
        EXPECT_TRUE(text.contains("Sayfa 2")) << f.toStdString();
    }
}

TEST_F(OutputTest, TheServiceRunsReportsThroughTheWindowsHandedToIt)
{
    addRows(2);
    const QString pdf = dir.filePath("servis.pdf");
    printToPdf(pdf);
    const QString design = pageDesign();
    // Without its windows the service runs nothing and says so by its answer.
    EXPECT_FALSE(service.RaporYazdir(design));
    // It starts with a text so that the check below can tell a cleared choice from an untouched
    // one.
    QString picked = "onceki";
    service.RaporSectir(dir.filePath("yok.ini"), "V.krd", picked);
    EXPECT_EQ(picked, "");
    EXPECT_FALSE(QFile::exists(pdf));

    installRunWindows(service);
    ASSERT_TRUE(service.RaporYazdir(design)) << boxes.texts().join('\n').toStdString();
    EXPECT_EQ(zv::test::pdfText(pdf).count('\f'), 2);
    EXPECT_TRUE(boxes.texts().isEmpty());
}

TEST_F(OutputTest, APrintThatCannotStartIsNoSuccess)
{
    addRows(1);
    ReportRun::jobPrinterSetup() = [this](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        // The folders in this path do not exist, so the PDF file cannot be opened and the print
        // fails at its start.
        printer.setOutputFileName(dir.filePath("yok/yok/is.pdf"));
    };
    ReportRun job(&service);
    EXPECT_FALSE(run(pageDesign(), ReportOutput::Print, job));
    EXPECT_EQ(boxes.texts(), QStringList({"Rapor yazıcıya gönderilemedi."}));
}

TEST_F(OutputTest, ATextReportGoesAsOneRawJobWithItsPrinterCodes)
{
    QList<QByteArray> jobs;
    QList<int> copies;
    // The sender refers to the local lists, so the previous one must be put back before they go.
    // The checks in between are EXPECTs, which do not leave the function early and skip that step.
    const RawSender previous = setRawSender([&](const QString&, const QByteArray& bytes, int n, const QString&) {
        jobs << bytes;
        copies << n;
        return true;
    });
    service.OnGetPrinterCopies = [](TKvRapor&, int& n) { n = 2; };
    const auto textDesign = [this](int width) {
        QObject stage;
        add<TCheckBox>(&stage, "CheckZReport")->m_checked = true;
        auto* rep = add<TZReport>(&stage, "Report1");
        rep->m_width = width;
        rep->m_height = 66;
        auto* title = add<TZRBand>(rep, "Baslik");
        title->m_bandType = TZRBand::zbtTitle;
        add<TZRLabel>(title, "Yazi")->m_caption = "KASA RAPORU";
        // The width is part of the name, which keeps the 160 and 80 designs in separate files.
        const QString path = dir.filePath(QStringLiteral("Metin%1.krd").arg(width));
        writeDesignFile(path, stageComponents(&stage));
        return path;
    };
    ReportRun wide(&service);
    EXPECT_TRUE(run(textDesign(160), ReportOutput::Print, wide));
    ReportRun narrow(&service);
    EXPECT_TRUE(run(textDesign(80), ReportOutput::Print, narrow));
    setRawSender(previous);

    ASSERT_EQ(jobs.size(), 2);
    // Copies travel as a number beside the bytes: two runs of two copies make two jobs, not four.
    EXPECT_EQ(copies, QList<int>({2, 2}));
    // Reset, page length 66, condensed; at the end condensed off and form feed.
    EXPECT_TRUE(jobs[0].startsWith(QByteArray("\x1B@\x1B"
                                              "C\x42\x0F",
                                              6)))
        << jobs[0].left(8).toHex().toStdString();
    EXPECT_TRUE(jobs[0].endsWith(QByteArray("\x12\x0C")));
    EXPECT_TRUE(jobs[0].contains("KASA RAPORU"));
    // The literal is split because C is a hex digit and would otherwise be read into the \x1B
    // escape. The five bytes are 1B 40 1B 43 42, and hex 42 is 66, the height set in the design.
    EXPECT_TRUE(jobs[1].startsWith(QByteArray("\x1B@\x1B"
                                              "C\x42",
                                              5)));
    // Index 5 follows the page length and is where the wide job has its condensed code.
    EXPECT_NE(jobs[1].at(5), '\x0F');
    EXPECT_TRUE(jobs[1].endsWith(QByteArray("\r\n\x0C")));

    // A queue that refuses the job is said so.
    setRawSender([](const QString&, const QByteArray&, int, const QString&) { return false; });
    ReportRun refused(&service);
    EXPECT_FALSE(run(textDesign(80), ReportOutput::Print, refused));
    setRawSender(previous);
    EXPECT_EQ(boxes.texts(), QStringList({"Rapor yazıcıya gönderilemedi."}));
}

// A stand-in mail client on the PATH that writes down its arguments.
class MailClient
{
public:
    explicit MailClient(const QString& folder)
        : m_log(folder + "/xdg-email.log")
        , m_path("PATH", folder.toUtf8() + ":" + qgetenv("PATH"))
    {
        const QString script = folder + "/xdg-email";
        QFile file(script);
        file.open(QIODevice::WriteOnly);
        // Each argument gets a line of its own and each call ends with a line of dashes. Appending
        // keeps earlier calls, which lets a test count them.
        file.write(
            QStringLiteral("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done >> '%1'\necho --- >> '%1'\n")
                .arg(m_log)
                .toUtf8());
        file.close();
        // Without the execute permission the script could not be started through the PATH.
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    QStringList calls() const
    {
        QFile file(m_log);
        // The log appears with the first call, so no file means no calls.
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll()).split("---\n", Qt::SkipEmptyParts);
    }

private:
    QString m_log;
    const zv::test::ScopedEnv m_path; // the stand-in found first
};

TEST_F(OutputTest, EMailedPagesArePicturesAttachedInPageOrderToOneMail)
{
    addRows(3);
    MailClient client(dir.path());
    service.OnGetMailAdress = [](TKvRapor&, QString& address) { address = "muhasebe@ornek.com.tr"; };
    zv::test::InputBoxRecorder questions;
    // The answer differs from the proposed address, so the arguments below show that the typed one
    // is used.
    questions.answers = {QStringLiteral("kasa@ornek.com.tr")};
    ReportRun job(&service);
    ASSERT_TRUE(run(pageDesign(), ReportOutput::EMail, job)) << boxes.texts().join('\n').toStdString();
    ASSERT_EQ(questions.asked.size(), 1);
    EXPECT_EQ(questions.asked[0].prompt, "Email Adresi");
    EXPECT_EQ(questions.asked[0].text, "muhasebe@ornek.com.tr");

    const QString temp = dir.filePath("Temp/");
    const QStringList calls = client.calls();
    ASSERT_EQ(calls.size(), 1);
    EXPECT_EQ(calls.first().split('\n', Qt::SkipEmptyParts).join(' ').toStdString(),
              QStringList({"--attach", temp + "Temp1.Gif", "--attach", temp + "Temp2.Gif", "--attach",
                           temp + "Temp3.Gif", "kasa@ornek.com.tr"})
                  .join(' ')
                  .toStdString());
    ASSERT_EQ(job.preparedPages().size(), 3);
    for (int page = 0; page < 3; ++page) {
        // Each file is its page's picture, framed in black.
        const QImage read(temp + QStringLiteral("Temp%1.Gif").arg(page + 1));
        ASSERT_FALSE(read.isNull()) << page;
        QImage expected = pageImage(job.preparedPages()[page], 96);
        for (int x = 0; x < expected.width(); ++x) {
            expected.setPixel(x, 0, qRgb(0, 0, 0));
            expected.setPixel(x, expected.height() - 1, qRgb(0, 0, 0));
        }
        for (int y = 0; y < expected.height(); ++y) {
            expected.setPixel(0, y, qRgb(0, 0, 0));
            expected.setPixel(expected.width() - 1, y, qRgb(0, 0, 0));
        }
        // A GIF holds at most 256 colours, so the expected picture goes through the same kind of
        // reduction before the pixels are compared.
        const QImage palette = expected.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither | Qt::AvoidDither)
                                   .convertToFormat(QImage::Format_RGB32);
        EXPECT_TRUE(read.convertToFormat(QImage::Format_RGB32) == palette) << page;
    }

    // A cancelled or empty address sends nothing.
    for (const std::optional<QString>& answer : {std::optional<QString>(), std::optional<QString>("  ")}) {
        zv::test::InputBoxRecorder address;
        address.answers = {answer};
        ReportRun again(&service);
        EXPECT_FALSE(run(pageDesign(), ReportOutput::EMail, again));
    }
    // The log still holds the mail sent earlier, so one call means that neither answer added
    // another.
    EXPECT_EQ(client.calls().size(), 1);
}

TEST(GifWriter, LongPicturesSurviveTheCodeTableResets)
{
    // Noise fills the code table many times over.
    QImage image(300, 200, QImage::Format_RGB32);
    quint32 seed = 7;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            // Unsigned overflow wraps by definition, and the fixed seed gives the same noise in
            // each run. The first step gives 3429651764, whose upper half 52332 is divisible by 6,
            // so the first pixel has v = 0 and green 255.
            seed = seed * 1103515245 + 12345;
            const int v = int((seed >> 16) % 6) * 40;
            // Six values of v and seven of blue make at most 42 colours. They fit a GIF palette
            // without loss, so the comparison can be exact.
            image.setPixel(x, y, qRgb(v, 255 - v, (x * y) % 7 * 30));
        }
    QImage read;
    ASSERT_TRUE(read.loadFromData(gifBytes(image), "GIF"));
    EXPECT_TRUE(read.convertToFormat(QImage::Format_RGB32) == image);
}

// Presses the cancel button of the first progress window that shows.
class CancelOnShow : public QObject
{
public:
    QString label;
    QString button;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* dialog = qobject_cast<QProgressDialog*>(watched);
        // The button text doubles as the mark that a window was already handled, so a later one is
        // left alone.
        if (dialog && event->type() == QEvent::Show && button.isEmpty()) {
            label = dialog->labelText();
            if (auto* cancel = dialog->findChild<QPushButton*>()) {
                // The text is taken before the click, which may close the window and also sets the
                // mark first.
                button = cancel->text();
                cancel->click();
            }
        }
        // The event is only watched, and the window still receives it.
        return false;
    }
};

TEST_F(OutputTest, ALongRunShowsItsProgressAndCanBeCancelled)
{
    addRows(3000);
    const int delay = progressDelay();
    progressDelay() = 0;
    // Cancelled as soon as the window shows.
    CancelOnShow watch;
    // A filter on the application sees the events of windows that are created later, inside the
    // run.
    qApp->installEventFilter(&watch);
    const QString pdf = dir.filePath("iptal.pdf");
    printToPdf(pdf);
    ReportRun job(&service);
    // The result is kept for later so that the filter and the delay are put back before anything
    // is checked.
    const bool printed = run(pageDesign(), ReportOutput::Print, job);
    qApp->removeEventFilter(&watch);
    progressDelay() = delay;
    EXPECT_EQ(watch.label, QStringLiteral("Rapor hazırlanıyor..."));
    EXPECT_EQ(watch.button, QStringLiteral("İptal"));
    EXPECT_FALSE(printed);
    EXPECT_TRUE(job.preparedPages().isEmpty());
    EXPECT_FALSE(QFile::exists(pdf));
    // Cancelling is no error: the run answers false but shows no message, unlike a print that
    // cannot start.
    EXPECT_TRUE(boxes.texts().isEmpty());
}

} // namespace
} // namespace zv::reports
