/*
 * Runs report designs from a .krd file to prepared pages, a PDF, printer bytes or a preview window
 * and compares what comes out with exact texts, pictures and page counts. A test builds components
 * on a temporary stage, writes them to a design file, and a ReportRun reads that file back, so
 * saving and loading are exercised along with the layout. The run gets its data, parameters,
 * copies and printer through the events of a TKvRapor; the fixture answers data set questions from
 * a table of names that a test fills before the run. Handlers and data sets therefore have to be
 * in place before prepare or outputReport is called. The scanning test also needs the programs
 * pdftoppm and ZXingReader on the machine.
 */
#include "reports/design/krdfile.h"
#include "reports/design/shipped.h"
#include "reports/forms/dizaynpreviewf.h"
#include "reports/forms/runwindows.h"
#include "reports/model/barcodes.h"
#include "reports/model/kvcontrols.h"
#include "reports/model/zreport.h"
#include "reports/service/kvrapor.h"
#include "reports/service/reportrun.h"

#include "platform/core/damagedfiles.h"
#include "platform/data/memtable.h"
#include "platform/text/cp1254.h"
#include "platform/widgets/messagebox.h"

#include "tests/reports/engine/pdftext.h"
#include "tests/support/children.h"
#include "tests/support/messageboxes.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QApplication>
#include <QTimer>
#include <QTemporaryDir>

namespace zv::reports {
namespace {

using data::FieldType;
using data::MemTable;

using zv::test::add;

using Messages = zv::test::MessageBoxRecorder;

// Gives the table one posted receipt row. Tests that need other values go through edit, setValue
// and post on that row, so the table stays at a single record and the receipt at a single page.
void fillReceipt(MemTable& t)
{
    // Fields are added while the table is still closed; the row can be appended once open has been
    // called.
    for (const auto& [name, type] : QList<QPair<QString, FieldType>>{{"ISLEM_TURU", FieldType::String},
                                                                     {"TARIH", FieldType::Date},
                                                                     {"SAAT", FieldType::String},
                                                                     {"MAKBUZ_NO", FieldType::String},
                                                                     {"ADI_SOYADI", FieldType::String},
                                                                     {"TESISAT_NO", FieldType::String},
                                                                     {"FATURA_NO", FieldType::String},
                                                                     {"TUTAR_ANA", FieldType::Float},
                                                                     {"TUTAR_UCRET", FieldType::Float},
                                                                     {"TUTAR_KOMISYON", FieldType::Float},
                                                                     {"TUTAR_TOPLAM", FieldType::Float},
                                                                     {"MAKBUZ_ACIKLAMA", FieldType::String}})
        t.addField(name, type, 60);
    t.open();
    t.append();
    t.fieldByName("ISLEM_TURU").setValue(QString::fromUtf8("Elektrik Faturası"));
    t.fieldByName("TARIH").setValue(QDate(2026, 12, 12));
    t.fieldByName("SAAT").setValue("14:35");
    t.fieldByName("MAKBUZ_NO").setValue("20417");
    t.fieldByName("ADI_SOYADI").setValue(QString::fromUtf8("Ayşe Yılmaz"));
    t.fieldByName("TESISAT_NO").setValue("4009871");
    t.fieldByName("FATURA_NO").setValue("F-88213");
    // The four amounts add up: 1234.5 + 2.0 + 0.75 = 1237.25. They also show the Turkish number
    // form, because 1234.5 has to come out as 1.234,50 with a dot for thousands and a padded
    // second decimal.
    t.fieldByName("TUTAR_ANA").setValue(1234.5);
    t.fieldByName("TUTAR_UCRET").setValue(2.0);
    t.fieldByName("TUTAR_KOMISYON").setValue(0.75);
    t.fieldByName("TUTAR_TOPLAM").setValue(1237.25);
    t.fieldByName("MAKBUZ_ACIKLAMA").setValue(QString::fromUtf8("Kasım dönemi"));
    t.post();
}

// Holds what a run needs around it: a temporary folder, the service whose events feed the run, and
// the data sets it may hand out. Derived fixtures add their own table to sets after calling this
// SetUp.
class RunTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        genel.addField("KISAADI", FieldType::String, 40);
        genel.open();
        genel.append();
        genel.fieldByName("KISAADI").setValue(QString::fromUtf8("Çağlar Tahsilat"));
        genel.post();
        // The handler looks in sets at the moment it is asked, so a test can add or replace a
        // table after SetUp. A name that is not in sets leaves ds untouched, which counts as no
        // answer, but it is still written to asked.
        service.OnGetDataSet = [this](TKvRapor&, const QString& name, data::DataSet*& ds) {
            asked << name;
            if (sets.contains(name))
                ds = sets.value(name);
        };
        // The company table is registered for each test, so designs that print the company name
        // find it without further work. A test that wants a missing data set uses another name.
        sets["GENEL"] = &genel;
    }

    // Lays the design out without a window; given a PDF file, writes the
    // pages there too.
    void runDesign(ReportRun& run, const QString& design, const QString& pdf = {})
    {
        // The file name has to be set before prepare, which reads the design from it. When prepare
        // answers false no PDF is written, and the caller finds out through refused, not through a
        // failure here.
        run.FileName = design;
        if (run.prepare() && !pdf.isEmpty())
            EXPECT_TRUE(run.writePdf(pdf)) << pdf.toStdString();
    }

    // Writes a design built on a stage and answers its path.
    QString write(const QString& name, const std::function<void(QObject*)>& build)
    {
        // The stage owns the components that build hangs under it and takes them away when this
        // function ends, so the file must be written before the return. The run later sees nothing
        // of these objects except what the file holds.
        QObject stage;
        build(&stage);
        const QString path = dir.filePath(name);
        writeDesignFile(path, stageComponents(&stage));
        return path;
    }

    // Answers the non-empty texts in the order in which the page holds its items. The expected
    // lists in the tests therefore check the print order of bands and controls too, not just the
    // words.
    QStringList pageTexts(const Page& page) const
    {
        QStringList out;
        for (const PageItem& item : page.items)
            if (item.kind == PageItem::Text && !item.text.isEmpty())
                out << item.text;
        return out;
    }

    QTemporaryDir dir;
    MemTable genel;
    TKvRapor service;
    // The pointers are borrowed. A table put here has to live until the last run that may ask for
    // it is over.
    QHash<QString, data::DataSet*> sets;
    // Holds the names in the order of the questions, repeated ones included, so tests can count
    // how often a run came back for the same data set.
    QStringList asked;
};

// Takes the receipt through the whole path: layout, copies, PDF text, and the barcode both as
// drawn pixels and as stored in the PDF.
TEST_F(RunTest, ReceiptRendersToPdfAndImage)
{
    MemTable receipt;
    fillReceipt(receipt);
    sets["ISLEMMAKBUZU"] = &receipt;
    const QString design = write("IslemMakbuzu.krd", [](QObject* s) { islemMakbuzuDesign(s); });
    service.OutputFileName = dir.filePath("makbuz.pdf");
    // Answers 2 where the defined value is 1, so a run that ignored the event would show up in
    // both the job's copies and the printer's copy count below.
    service.OnGetPrinterCopies = [](TKvRapor&, int& copies) { copies = 2; };
    // The run opens no window, not even a hidden one.
    const qsizetype windowsBefore = QApplication::topLevelWidgets().size();
    // Starts at -1, a count no window list can have. If the print event did not fire, the
    // comparison with windowsBefore would fail instead of passing by chance.
    qsizetype windowsDuring = -1;
    service.OnBeforeReportPrint = [&](TKvRapor&, QObject*) { windowsDuring = QApplication::topLevelWidgets().size(); };

    ReportRun run(&service);
    runDesign(run, design, service.OutputFileName);
    ASSERT_FALSE(run.refused());
    EXPECT_EQ(windowsDuring, windowsBefore);
    ASSERT_EQ(run.preparedPages().size(), 1);
    EXPECT_EQ(run.preparedPageCount(), 1);
    EXPECT_TRUE(asked.contains("ISLEMMAKBUZU"));
    EXPECT_EQ(run.jobCopies(), 2);
    EXPECT_EQ(run.jobPrinter()->copyCount(), 2);
    // The stage is empty again after the run.
    EXPECT_TRUE(run.stage()->findChildren<ReportComponent*>().isEmpty());

    const QString text = zv::test::pdfText(service.OutputFileName);
    // The extracted text has one form feed per page, so a single one confirms in the written file
    // what preparedPages said about the layout.
    EXPECT_EQ(text.count('\f'), 1);
    for (const char* expected : {"Çağlar Tahsilat", "İŞLEM MAKBUZU", "20417", "Ayşe Yılmaz", "Elektrik Faturası",
                                 "1.234,50", "1.237,25", "0,75", "Kasım dönemi", "12.12.2026"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();

    // The page as an image, for a look; the barcode twin is drawn on it.
    const QImage image = pageImage(run.preparedPages().first(), 96);
    // At 96 dots to the inch a sheet of 210 by 148 mm gives 210 / 25.4 * 96 = 793.7 and 148 / 25.4
    // * 96 = 559.4, rounded to 794 by 559.
    EXPECT_EQ(image.size(), QSize(794, 559));
    image.save(QDir::temp().filePath("zelvanor_makbuz.png"));
    bool twin = false;
    for (const PageItem& item : run.preparedPages().first().items) {
        if (item.kind != PageItem::Image || item.image.isNull())
            continue;
        twin = true;
        // The bars are one bit per pixel, black as colour 0: the form a PDF
        // keeps as it is instead of compressing the picture as a photo.
        EXPECT_EQ(item.image.format(), QImage::Format_Mono);
        // In a one-bit picture the colours come from a table of two entries, so the format alone
        // does not say which bit value is black; entry 0 has to be checked as well.
        EXPECT_EQ(item.image.color(0), qRgb(0, 0, 0));
        int dark = 0;
        // Item rectangles are in pixels of 96 to the inch, the same scale as the image, so they
        // can be used as they are. Cutting them to the image keeps pixel from being called outside
        // it.
        const QRect bars = item.rect.toRect().intersected(image.rect());
        for (int y = bars.top(); y <= bars.bottom(); ++y)
            for (int x = bars.left(); x <= bars.right(); ++x)
                dark += qGray(image.pixel(x, y)) < 128;
        // Bars and gaps share the area, so the dark part has to lie between a fifth and four
        // fifths. An empty box fails the lower bound and a solid block the upper one.
        EXPECT_GT(dark, bars.width() * bars.height() / 5);
        EXPECT_LT(dark, bars.width() * bars.height() * 4 / 5);
    }
    // The checks in the loop run just for pictures that were found. Without this line a receipt
    // with no barcode at all would pass.
    EXPECT_TRUE(twin);
    QFile pdf(service.OutputFileName);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    const QByteArray bytes = pdf.readAll();
    // Looks at the raw bytes of the file, since the dictionary that describes a picture stands
    // outside its compressed data and can be searched as plain text.
    EXPECT_TRUE(bytes.contains("/BitsPerComponent 1")) << "the bars are not a one-bit picture";
    // DCTDecode is the PDF name of the JPEG filter, which would blur the sharp edges of the bars.
    EXPECT_FALSE(bytes.contains("/DCTDecode")) << "a picture went in as a photo";
}

// A caller hands the run its data sets by name and may choose the copies: the
// run reads what it was given and asks the service's events only for the
// rest, every time it is prepared.
TEST_F(RunTest, ARunReadsTheDataSetsGivenByNameAndAsksTheServiceOnlyForTheRest)
{
    MemTable receipt;
    fillReceipt(receipt);
    // What the service would answer for the same name: never read.
    MemTable other;
    fillReceipt(other);
    // The two tables differ in the customer's name alone, so the name found in the PDF tells which
    // of them the run read.
    other.edit();
    other.fieldByName("ADI_SOYADI").setValue("Başka Biri");
    other.post();
    sets["ISLEMMAKBUZU"] = &other;
    int copiesAsked = 0;
    service.OnGetPrinterCopies = [&](TKvRapor&, int& copies) {
        ++copiesAsked;
        copies = 5;
    };
    const QString design = write("IslemMakbuzu.krd", [](QObject* s) { islemMakbuzuDesign(s); });
    // One way to choose the copies: what the caller sets on the run, how many times the service is
    // then asked in each pass, and the number the job must end up with.
    struct Case
    {
        std::optional<int> given;
        int asked;
        int copies;
    };
    // With 3 given the service is not asked and the job has 3 copies. With nothing given it is
    // asked once per pass and its 5 is taken.
    for (const Case& c : {Case{3, 0, 3}, Case{std::nullopt, 1, 5}}) {
        asked.clear();
        copiesAsked = 0;
        ReportRun run(&service);
        // The table is given once, before the first pass, and has to hold for the second pass as
        // well.
        run.give("ISLEMMAKBUZU", receipt);
        run.Copies = c.given;
        // The same run is prepared twice. This shows that the given data set and copies survive a
        // prepare, and that answers from the service are fetched again instead of being kept from
        // the first pass.
        for (int pass = 0; pass < 2; ++pass) {
            const QString pdf = dir.filePath(QStringLiteral("verilen%1.pdf").arg(pass));
            runDesign(run, design, pdf);
            ASSERT_FALSE(run.refused()) << c.given.value_or(0);
            const QString text = zv::test::pdfText(pdf);
            EXPECT_TRUE(text.contains(QString::fromUtf8("Ayşe Yılmaz"))) << text.toStdString();
            EXPECT_FALSE(text.contains(QString::fromUtf8("Başka Biri"))) << text.toStdString();
        }
        // One question for GENEL in each of the two passes and none for ISLEMMAKBUZU, although the
        // service has an answer ready for that name.
        EXPECT_EQ(asked, QStringList({"GENEL", "GENEL"})) << c.given.value_or(0);
        // Two passes give 2 * 0 = 0 questions when the caller chose the copies and 2 * 1 = 2 when
        // it did not.
        EXPECT_EQ(copiesAsked, 2 * c.asked) << c.given.value_or(0);
        EXPECT_EQ(run.jobCopies(), c.copies) << c.given.value_or(0);
        EXPECT_EQ(run.jobPrinter()->copyCount(), c.copies) << c.given.value_or(0);
    }
}

// Checks the long description in two ways, because either could pass alone: by measuring the text
// against its box, and by looking for its last word in the PDF.
TEST_F(RunTest, TheLongestReceiptDescriptionPrintsWhole)
{
    MemTable receipt;
    fillReceipt(receipt);
    receipt.edit();
    // 250 signs, the most the description holds, ending in a word of its own.
    QString description =
        QString::fromUtf8("Kasım dönemi elektrik faturası ödemesi ").repeated(7).left(242) + " SONKELIME";
    receipt.fieldByName("MAKBUZ_ACIKLAMA").setValue(description);
    receipt.post();
    sets["ISLEMMAKBUZU"] = &receipt;
    const QString design = write("IslemMakbuzu.krd", [](QObject* s) { islemMakbuzuDesign(s); });
    service.OutputFileName = dir.filePath("uzun.pdf");
    ReportRun run(&service);
    runDesign(run, design, service.OutputFileName);
    ASSERT_EQ(run.preparedPages().size(), 1);
    for (const PageItem& item : run.preparedPages().first().items)
        if (item.text == description) {
            // Measures how tall the text gets when it is wrapped at the width of its own box with
            // practically unlimited height. A result above the box height would mean that the last
            // lines are cut off.
            const QRectF needed = QFontMetricsF(item.font).boundingRect(
                QRectF(QPointF(0, 0), QSizeF(item.rect.width(), 1e6)), item.alignment | Qt::TextWordWrap, item.text);
            EXPECT_LE(needed.height(), item.rect.height());
        }
    // Also covers the case in which no item carries the full description; the loop above would
    // then have compared nothing.
    EXPECT_TRUE(zv::test::pdfText(service.OutputFileName).contains("SONKELIME"));
}

// Words of a length: the words repeated and cut to length signs, ending in a sign that is no blank.
QString ofLength(const char* words, int length)
{
    // Repeating the words length times gives at least length signs as long as words is not empty,
    // so the cut ends at exactly the wanted length.
    QString text = QString::fromUtf8(words).repeated(length).left(length);
    // A blank at the end would not come back from the PDF, whose words are compared without outer
    // blanks. Putting a letter in its place keeps the full length visible in the check.
    if (text.endsWith(' '))
        text[length - 1] = 'Z';
    return text;
}

// Every field of the shipped receipt, at the full length of its column, prints
// whole inside its box on one page: the PDF's text layer holds each value's
// words, in order, inside the rectangle the field was given.
TEST_F(RunTest, TheShippedReceiptPrintsEveryFieldWholeInsideItsBox)
{
    MemTable receipt;
    fillReceipt(receipt);
    // The mix covers both kinds of wrapping: names and descriptions can break at blanks, while
    // FATURA_NO is a run of 50 signs without one and has to fit as a single piece. The wide
    // letters M and W make the narrow columns harder to fit.
    const QList<QPair<QString, QString>> values = {
        {"ADI_SOYADI", ofLength("Abdülkadir Şükrü Gümüşoğlu İğdeli Çağatay Öztürkmen ", 100)},
        {"ISLEM_TURU", ofLength("Doğalgaz Abonelik Güvence Bedeli Ödemesi ", 100)},
        {"FATURA_NO", ofLength("WMFTR0987654321", 50)},
        {"TESISAT_NO", ofLength("İĞÜŞÖÇ-", 50)},
        {"MAKBUZ_NO", ofLength("MWMW-2026-", 20)},
        {"MAKBUZ_ACIKLAMA", ofLength("Kasım dönemi elektrik faturası ödemesi ", 250)},
    };
    receipt.edit();
    for (const auto& [name, value] : values)
        receipt.fieldByName(name).setValue(value);
    receipt.post();
    genel.edit();
    const QString company = ofLength("ÇAĞLAR TAHSİLAT VE FATURA ÖDEME MERKEZİ ", 50);
    genel.fieldByName("KISAADI").setValue(company);
    genel.post();
    sets["ISLEMMAKBUZU"] = &receipt;
    const QString design = write("IslemMakbuzu.krd", [](QObject* s) { islemMakbuzuDesign(s); });
    service.OutputFileName = dir.filePath("tam.pdf");
    ReportRun run(&service);
    runDesign(run, design, service.OutputFileName);
    ASSERT_EQ(run.preparedPages().size(), 1);
    const QList<zv::test::PdfWord> words = zv::test::pdfWords(service.OutputFileName);
    ASSERT_FALSE(words.isEmpty());
    // Pages are counted from zero here, so any word with another number has spilled onto a second
    // page.
    for (const zv::test::PdfWord& w : words)
        EXPECT_EQ(w.page, 0) << w.text.toStdString();

    // The company name comes from GENEL and not from the receipt table, so it is added for the
    // comparison alone and not set through the loop above.
    QList<QPair<QString, QString>> expected = values;
    expected.append({"KISAADI", company});
    for (const auto& [name, value] : expected) {
        // The item is found by its complete text. A value that was shortened on its way to the
        // page would match nothing and stop the test here with the field's name.
        const PageItem* item = nullptr;
        for (const PageItem& i : run.preparedPages().first().items)
            if (i.kind == PageItem::Text && i.text == value)
                item = &i;
        ASSERT_TRUE(item) << name.toStdString();
        // Design pixels (96 to the inch) to PDF points (72), with half a point to spare.
        const QRectF box(item->rect.topLeft() * 0.75, item->rect.size() * 0.75);
        const QRectF room = box.adjusted(-0.5, -0.5, 0.5, 0.5);
        QStringList inside;
        // A word counts when its whole box lies inside the room. One that sticks out over an edge
        // is left out, and the joined text below then misses it.
        for (const zv::test::PdfWord& w : words)
            if (room.contains(w.box))
                inside << w.text;
        // The pieces are joined with one blank, so a value without blanks has to come back as a
        // single word; if it were split over two lines it would gain a blank and differ.
        // simplified brings the expected value to the same single blanks.
        EXPECT_EQ(inside.join(' '), value.simplified())
            << name.toStdString() << " box " << box.x() << "," << box.y() << " " << box.width() << "x" << box.height();
    }
}

// The bytes that a scanner reads from the barcode of a PDF's first page
// (ZXingReader on the page at 300 dots to the inch; it follows Code 128's
// shifts to the upper half of the byte range, which zbarimg drops); empty
// when it finds none.
QByteArray scannedBarcode(const QString& pdf)
{
    // With -singlefile pdftoppm adds no page number and writes exactly stem plus .png, the name
    // that the scanner is given afterwards.
    const QString stem = pdf + QStringLiteral("-sayfa");
    QProcess render;
    render.start(QStringLiteral("pdftoppm"),
                 {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-png"), QStringLiteral("-singlefile"),
                  pdf, stem});
    // A failed step is answered as text in place of the barcode's bytes. It equals no expected
    // number, so the comparison in the test fails and shows the reason.
    if (!render.waitForFinished(60000) || render.exitCode() != 0)
        return "pdftoppm failed";
    QProcess scan;
    // At the page's own scale: the reader of Debian 12 stops on an assertion
    // when it also tries the page scaled down.
    scan.start(QStringLiteral("ZXingReader"),
               {QStringLiteral("-norotate"), QStringLiteral("-noscale"), QStringLiteral("-bytes"),
                stem + QStringLiteral(".png")});
    // Just the time limit is treated as a failure. The exit code is not looked at, so a page
    // without a readable barcode comes back as empty bytes, which the Code 39 case relies on.
    if (!scan.waitForFinished(60000))
        return "ZXingReader failed";
    return scan.readAllStandardOutput();
}

// A receipt number with a Turkish letter: the bars carry its code-page-1254
// bytes, which a scanner on a Turkish system reads back as the same number. A
// kind that cannot carry the letter prints no bars and says why in the error log.
TEST_F(RunTest, TheReceiptBarcodeCarriesItsNumberInTheTurkishCodePage)
{
    MemTable receipt;
    fillReceipt(receipt);
    // The row is changed before it is offered to the service; both prints below read this same
    // number.
    receipt.edit();
    const QString number = QString::fromUtf8("Ş-1001");
    receipt.fieldByName("MAKBUZ_NO").setValue(number);
    receipt.post();
    sets["ISLEMMAKBUZU"] = &receipt;
    QStringList logged;
    service.OnLogError = [&](TKvRapor&, const QString& line) { logged << line; };
    // Prints the receipt with the given barcode kind and answers the PDF's path. Each kind gets
    // its own design and PDF name, so the second print cannot be mistaken for the first.
    const auto print = [&](const QString& name, TStBarCode::Kind kind) {
        const QString design = write(name + ".krd", [kind](QObject* s) {
            islemMakbuzuDesign(s);
            // The shipped design is taken as it is and just the kind of its barcode is changed,
            // before the file is written. findChild searches through the bands, so the barcode
            // need not hang directly under the stage.
            s->findChild<TStBarCode*>()->m_type = kind;
        });
        service.OutputFileName = dir.filePath(name + ".pdf");
        ReportRun run(&service);
        runDesign(run, design, service.OutputFileName);
        EXPECT_FALSE(run.refused());
        return service.OutputFileName;
    };

    const QString code128 = print("kod128", TStBarCode::bcCode128);
    // In code page 1254 the letter Ş is the single byte DE, so the bars must carry de2d31303031
    // for Ş-1001. The comparison is made in hexadecimal so that a failure shows readable bytes.
    EXPECT_EQ(scannedBarcode(code128).toHex(), text::toCp1254(number).toHex());
    EXPECT_TRUE(zv::test::pdfText(code128).contains(number)) << "the code under the bars";
    EXPECT_TRUE(logged.isEmpty()) << logged.join('\n').toStdString();

    // Code 39 has no sign for Ş. The print itself still succeeds, as the check inside the lambda
    // demands; what is missing is the bars.
    const QString code39 = print("kod39", TStBarCode::bcCode39);
    EXPECT_EQ(scannedBarcode(code39), QByteArray());
    // The log was empty after the Code 128 print, so this one line belongs to Code 39. The size is
    // asserted first because first must not be called on an empty list.
    ASSERT_EQ(logged.size(), 1);
    EXPECT_TRUE(logged.first().contains("StDbBarCodeMakbuz")) << logged.first().toStdString();
    EXPECT_TRUE(logged.first().contains(number)) << logged.first().toStdString();
}

// A data-bound barcode as the designer adds it (EAN-13) under receipt numbers
// with letters: each prints as a crossed-out box instead of nothing, and the
// run tells the user once, naming the barcode, the number and why; numbers the
// kind takes print their bars and nobody is told anything.
TEST_F(RunTest, ABarcodeThatCannotPrintItsNumberIsMarkedAndTheUserToldOnce)
{
    // One table serves both cases. Its rows are replaced in the loop while the design file and the
    // entry in sets stay the same.
    MemTable rows;
    rows.addField("MAKBUZ_NO", FieldType::String, 20);
    rows.open();
    const auto design = write("Barkod.krd", [](QObject* s) {
        auto* rep = add<TQuickRep>(s, "Report1");
        rep->m_hint = "DATASET=MAKBUZLAR";
        auto* detail = add<TQRBand>(rep, "DetailBand1");
        detail->m_bandType = TQRBand::rbDetail;
        detail->m_height = 90;
        auto* code = add<TStDbBarCode>(detail, "StDbBarCode1");
        // Hints hold one KEY=VALUE entry per line, separated by CR and LF. The barcode finds its
        // value through DATASET and DATAFIELD; its kind is not set here and stays at what a new
        // component has.
        code->m_hint = "GRUPADI=ISLEMLER\r\nDATASET=MAKBUZLAR\r\nDATAFIELD=MAKBUZ_NO";
        code->m_width = 225;
        code->m_height = 75;
    });
    sets["MAKBUZLAR"] = &rows;
    // The dark share of each barcode picture the pages hold.
    const auto inked = [](const ReportRun& run) {
        QList<double> shares;
        for (const Page& page : run.preparedPages())
            for (const PageItem& item : page.items)
                if (item.kind == PageItem::Image && !item.image.isNull()) {
                    // The picture may be stored with one bit per pixel; converting it first lets
                    // grey values be read the same way from any format.
                    const QImage picture = item.image.convertToFormat(QImage::Format_RGB32);
                    qsizetype dark = 0;
                    for (int y = 0; y < picture.height(); ++y)
                        for (int x = 0; x < picture.width(); ++x)
                            dark += qGray(picture.pixel(x, y)) < 128;
                    shares << double(dark) / (picture.width() * picture.height());
                }
        return shares;
    };
    struct Case
    {
        QStringList numbers;
        bool told;
    };
    // The letters in MK0001/A cannot be coded in EAN-13. The second case has 12 digits, which is
    // the payload of an EAN-13 code before its check digit.
    for (const Case& c : {Case{{"MK0001/A", "MK0002/A", "MK0003/A"}, true}, Case{{"869123456789"}, false}}) {
        // Empties the table record by record. The cursor is put on the first row each time, so it
        // does not matter where the previous run left it.
        while (!rows.isEmpty()) {
            rows.first();
            rows.remove();
        }
        for (const QString& number : c.numbers) {
            rows.append();
            rows.fieldByName("MAKBUZ_NO").setValue(number);
            rows.post();
        }
        // A fresh recorder for each case, so the message of the first cannot be counted in the
        // second. It has to exist before the run that may open a message box.
        Messages messages;
        service.OutputFileName = dir.filePath("barkod.pdf");
        ReportRun run(&service);
        run.FileName = design;
        // Goes through outputReport and not through runDesign, because telling the user belongs to
        // that path. The result must be true in both cases: a barcode that cannot be printed does
        // not stop the report.
        ASSERT_TRUE(outputReport(run, ReportOutput::PDF));
        const QList<double> shares = inked(run);
        // One picture per row, also for rows whose number was refused; the crossed-out box is a
        // picture like the bars are.
        ASSERT_EQ(shares.size(), c.numbers.size());
        // One dark pixel in a hundred is enough to tell thin crossing lines from an empty box. The
        // bound is low on purpose of covering both, and says nothing about which of the two was
        // drawn.
        for (const double share : shares)
            EXPECT_GT(share, 0.01) << c.numbers.first().toStdString() << ": the box is blank";
        if (!c.told) {
            EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join('\n').toStdString();
            continue;
        }
        // Three refused rows lead to a single message.
        ASSERT_EQ(messages.texts().size(), 1) << messages.texts().join('\n').toStdString();
        const QString text = messages.texts().first();
        for (const char* expected : {"Barkod", "StDbBarCode1", "EAN_13", "rakam"})
            EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();
        // One number of the barcode, not every row's.
        qsizetype named = 0;
        // Counts how many of the case's numbers the message names; a hit adds 1. With three
        // refused rows the sum must still be 1.
        for (const QString& number : c.numbers)
            named += text.contains(number);
        EXPECT_EQ(named, 1) << text.toStdString();
    }
}

// An invoice page: HAREKETALANIYUKSEKLIK 150 mm for HAREKETSAYISI 15 rows.
QString invoiceDesign(QObject* stage, const QString& count, const QString& area)
{
    // Builds the page with the two values under test passed as text, so that words and negative
    // numbers can be written into the hint just as a user could leave them there.
    auto* rep = add<TQuickRep>(stage, "Report1");
    rep->m_hint =
        "DATASET=KALEMLER\r\nHAREKETBASLANGIC=60\r\nHAREKETALANIYUKSEKLIK=" + area + "\r\nHAREKETSAYISI=" + count;
    auto* title = add<TQRBand>(rep, "Baslik");
    title->m_height = 100;
    auto* detail = add<TQRBand>(rep, "Detay");
    detail->m_bandType = TQRBand::rbDetail;
    detail->m_height = 20;
    auto* text = add<TQRDBText>(detail, "Kalem");
    text->m_hint = "DATASET=KALEMLER\r\nDATAFIELD=AD";
    return {};
}

// Adds a table of invoice lines long enough to fill several pages and a helper that counts the
// lines on each of them.
class InvoiceTest : public RunTest
{
protected:
    void SetUp() override
    {
        RunTest::SetUp();
        items.addField("AD", FieldType::String, 20);
        items.open();
        // 31 rows leave one over for both page sizes used here: 15 + 15 + 1 and 10 + 10 + 10 + 1.
        // A short last page shows that the break falls after a full page and not somewhere else.
        for (int i = 1; i <= 31; ++i) {
            items.append();
            items.fieldByName("AD").setValue(QStringLiteral("K%1").arg(i));
            items.post();
        }
        sets["KALEMLER"] = &items;
    }

    // Writes the design again under the same name for each call, so the file holds the count and
    // area of the current case. The result has one entry per page.
    QList<int> rowsPerPage(const QString& count, const QString& area)
    {
        const QString design = write("Fatura.krd", [&](QObject* s) { invoiceDesign(s, count, area); });
        ReportRun run(&service);
        runDesign(run, design);
        QList<int> rows;
        // Counts just texts made of K and digits. Anything else on the page stays out of the
        // count.
        for (const Page& page : run.preparedPages())
            rows << int(pageTexts(page).filter(QRegularExpression("^K\\d+$")).size());
        return rows;
    }

    MemTable items;
};

TEST_F(InvoiceTest, RowsBreakAfterEveryFifteenthButNotTheLast)
{
    EXPECT_EQ(rowsPerPage("15", "150"), QList<int>({15, 15, 1}));
    // 150 mm / 15 rows = 10 mm rows, held in tenths of a millimetre.
    EXPECT_EQ(ReportRun::faturaSatirYuksekligi(), 100);
}

TEST_F(InvoiceTest, ACountBelowOneOrAnEmptyAreaTakesTheDefaults)
{
    struct Case
    {
        const char* count;
        const char* area;
        int height;
        QList<int> rows;
    };
    // A count of 0, -3 or x becomes 10 rows, and an area of 0 or -1 becomes 100 mm. In tenths of a
    // millimetre this gives 150 / 10 = 15 mm as 150, 50 / 10 as 50, 100 / 10 as 100, and 100 / 15
    // = 6.67 mm rounded to 67.
    for (const Case& k : {Case{"0", "150", 150, {10, 10, 10, 1}}, Case{"-3", "50", 50, {10, 10, 10, 1}},
                          Case{"x", "0", 100, {10, 10, 10, 1}}, Case{"15", "-1", 67, {15, 15, 1}}}) {
        EXPECT_EQ(rowsPerPage(k.count, k.area), k.rows) << k.count << " " << k.area;
        // The row height is read through a static method and belongs to the run just made, so this
        // line has to follow rowsPerPage and cannot be moved before it.
        EXPECT_EQ(ReportRun::faturaSatirYuksekligi(), k.height) << k.count << " " << k.area;
    }
}

// The list design needs a data set that sets does not hold. The run must end with one message and
// leave no pages, no file, no components on the stage and the same default printer.
TEST_F(RunTest, AMissingDataSetRefusesTheRunAndChangesNothing)
{
    Messages messages;
    const QString defaultPrinter = QPrinterInfo::defaultPrinterName();
    const QString design = write("Liste.krd", [](QObject* s) { islemListesiDesign(s); });
    int printerCalls = 0;
    // Answers with a printer number different from anything the test relies on. The count shows
    // that the question was really put, so the unchanged default printer below means something.
    service.OnGetPrinterIndex = [&](TKvRapor&, int& index) {
        ++printerCalls;
        index = 5;
    };
    ReportRun run(&service);
    run.FileName = design;
    service.OutputFileName = dir.filePath("liste.pdf");
    EXPECT_FALSE(outputReport(run, ReportOutput::PDF));
    EXPECT_TRUE(run.refused());
    EXPECT_EQ(messages.texts(), QStringList({"Bu raporu yazdirmak icin uygun raporlama formunda degilsiniz"}));
    EXPECT_TRUE(run.preparedPages().isEmpty());
    EXPECT_FALSE(QFile::exists(service.OutputFileName));
    EXPECT_TRUE(run.stage()->findChildren<ReportComponent*>().isEmpty());
    // The printer asked for belongs to this run's job only.
    EXPECT_EQ(printerCalls, 1);
    // The name was taken before the run. A run that switched the default printer to answer the
    // event would leave a different name here.
    EXPECT_EQ(QPrinterInfo::defaultPrinterName(), defaultPrinter);
}

TEST_F(RunTest, AHandlerThatDoesNotAnswerGetsNoEarlierAnswer)
{
    Messages messages;
    MemTable receipt;
    fillReceipt(receipt);
    // Answers only the first question of each run.
    int calls = 0;
    // Replaces the fixture's handler. The second question is left without an answer, and ds must
    // then arrive empty instead of still pointing to the receipt.
    service.OnGetDataSet = [&](TKvRapor&, const QString&, data::DataSet*& ds) {
        if (calls++ == 0)
            ds = &receipt;
    };
    // Keeps the value as it arrives, before the handler changes it. The start value unset tells a
    // parameter that was not asked from one that arrived empty.
    QString lastParam = "unset";
    service.OnGetParam = [&](TKvRapor&, QObject*&, const QString& name, QString& value) {
        lastParam = value;
        if (name == "FIRMALOGO")
            value = "LOGO";
    };
    // The receipt also has the field TESISAT_NO, so if the first answer were reused for
    // ISLEMLISTESI the binding would succeed and the run would not be refused.
    const QString design = write("Iki.krd", [](QObject* s) {
        auto* rep = add<TQuickRep>(s, "Report1");
        auto* b = add<TQRBand>(rep, "B");
        add<TQRDBText>(b, "A")->m_hint = "DATASET=ISLEMMAKBUZU\r\nDATAFIELD=ADI_SOYADI";
        add<TQRDBText>(b, "C")->m_hint = "DATASET=ISLEMLISTESI\r\nDATAFIELD=TESISAT_NO";
        add<TQRLabel>(b, "P1")->m_hint = "PARAMETRE=FIRMALOGO";
        add<TQRLabel>(b, "P2")->m_hint = "PARAMETRE=CARIRESIM";
    });
    ReportRun run(&service);
    runDesign(run, design);
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(run.refused());
    // FIRMALOGO was answered with LOGO and CARIRESIM comes after it. An empty text here means that
    // the earlier answer was cleared before the second question.
    EXPECT_EQ(lastParam, "");
    // A run without its windows shows nothing.
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join('\n').toStdString();
}

TEST_F(RunTest, EachRunAsksForEachDataSetOnce)
{
    MemTable receipt;
    fillReceipt(receipt);
    sets["ISLEMMAKBUZU"] = &receipt;
    // The receipt binds many controls and its barcode to the one row; a name
    // no one answers is not asked again either.
    const QString design = write("IslemMakbuzu.krd", [](QObject* s) { islemMakbuzuDesign(s); });
    // Two controls name the same missing data set, so a run that did not remember the missing
    // answer would ask twice.
    const QString unanswered = write("Yok.krd", [](QObject* s) {
        auto* b = add<TQRBand>(add<TQuickRep>(s, "Report1"), "B");
        add<TQRDBText>(b, "A")->m_hint = "DATASET=YOK\r\nDATAFIELD=AD";
        add<TQRDBText>(b, "C")->m_hint = "DATASET=YOK\r\nDATAFIELD=SOYAD";
    });
    // asked is not cleared between the rounds, so the counts must grow by one each time: 1 after
    // the first round and 2 after the second. The memory of answers thus belongs to one run and is
    // not carried into the next.
    for (int runs = 1; runs <= 2; ++runs) {
        ReportRun run(&service);
        runDesign(run, design);
        EXPECT_FALSE(run.refused());
        EXPECT_EQ(asked.count("ISLEMMAKBUZU"), runs);
        ReportRun refused(&service);
        runDesign(refused, unanswered);
        EXPECT_TRUE(refused.refused());
        EXPECT_EQ(asked.count("YOK"), runs);
    }
}

// One page brings together the ways in which hints, tags and special columns change what is
// printed. The expected texts depend on the order in which the controls are added to their bands.
TEST_F(RunTest, BindsMasksTagsRowStylingAndPageOptions)
{
    MemTable rows;
    rows.addField("AD", FieldType::String, 20);
    rows.addField("TUTAR", FieldType::Float);
    rows.addField("QR_EK", FieldType::String, 80);
    rows.addField("QR_SATIRIPTAL", FieldType::Boolean);
    rows.open();
    // QR_EK carries styling for its row as KEY=VALUE items, each closed by a bar. Kiraz has no
    // closing bar, so its italic is not applied, and Gizli is the row to be left out.
    const QList<QPair<QString, QString>> data = {
        {"Elma", "COLOR=clRed|FONT.STYLE=BOLD|"}, {"Armut", ""}, {"Kiraz", "FONT.STYLE=ITALIC"}, {"Gizli", ""}};
    for (const auto& [name, ek] : data) {
        rows.append();
        rows.fieldByName("AD").setValue(name);
        rows.fieldByName("TUTAR").setValue(1500.5);
        rows.fieldByName("QR_EK").setValue(ek);
        // A true value here takes the row out of the output, so of the four rows three are
        // printed, styled and passed to the label event.
        rows.fieldByName("QR_SATIRIPTAL").setValue(name == "Gizli");
        rows.post();
    }
    sets["SATIRLAR"] = &rows;
    // The mask has three decimals, so 1500.5 must come out as 1.500,500. With two decimals the
    // expression's use of this setting could not be told from a common default.
    service.Hassasiyet = "#,##0.000";
    // Answers FIRMALOGO alone. The label bound to CARIRESIM gets nothing and prints ERROR.
    service.OnGetParam = [](TKvRapor&, QObject*&, const QString& name, QString& value) {
        if (name == "FIRMALOGO")
            value = "Logo metni";
    };
    QStringList printed;
    // The event comes for other labels as well, so the name is checked and just the values of the
    // control Ad are kept.
    service.OnLabelPrint = [&](TKvRapor&, QObject* label, QString& value) {
        if (label->objectName() == "Ad")
            printed << value;
    };
    const QString design = write("Satirlar.krd", [](QObject* s) {
        auto* rep = add<TQuickRep>(s, "Report1");
        rep->m_hint = "DATASET=SATIRLAR";
        auto* title = add<TQRBand>(rep, "Baslik");
        add<TQRLabel>(title, "Param")->m_hint = "PARAMETRE=FIRMALOGO";
        add<TQRLabel>(title, "Yok")->m_hint = "PARAMETRE=CARIRESIM";
        auto* second = add<TQRDBText>(title, "Ikinci");
        second->m_hint = "DATASET=SATIRLAR\r\nDATAFIELD=AD";
        // A tag of -2 binds the control to the second record instead of the current one, so the
        // title shows Armut although printing starts at Elma.
        second->m_tag = -2;
        auto* first = add<TQRLabel>(title, "IlkSayfa");
        first->m_caption = "ILK";
        // Option 1 prints on the last page. The report has one page, which is both first and last,
        // so the text appears.
        first->m_hint = "PRINTOPTION=1";
        auto* detail = add<TQRBand>(rep, "Detay");
        detail->m_bandType = TQRBand::rbDetail;
        auto* name = add<TQRDBText>(detail, "Ad");
        name->m_hint = "DATASET=SATIRLAR\r\nDATAFIELD=AD";
        auto* letter = add<TQRDBText>(detail, "Harf");
        letter->m_hint = "DATASET=SATIRLAR\r\nDATAFIELD=AD";
        // A tag of 3 prints the third letter of the value: m from Elma, m from Armut, r from
        // Kiraz.
        letter->m_tag = 3;
        auto* expr = add<TQRExpr>(detail, "Tutar");
        expr->m_expression = "TUTAR";
    });
    ReportRun run(&service);
    runDesign(run, design);
    ASSERT_EQ(run.preparedPages().size(), 1);
    const Page& page = run.preparedPages().first();
    const QStringList texts = pageTexts(page);
    EXPECT_EQ(texts.mid(0, 4), QStringList({"Logo metni", "ERROR", "Armut", "ILK"}));
    EXPECT_EQ(texts.mid(4),
              QStringList({"Elma", "m", "1.500,500", "Armut", "m", "1.500,500", "Kiraz", "r", "1.500,500"}));
    // The counting pass and the output pass each print the labels.
    EXPECT_EQ(printed, QStringList({"Elma", "Armut", "Kiraz", "Elma", "Armut", "Kiraz"}));
    // Row styling: the first row red and bold; the second keeps the colour but not the bold.
    QList<const PageItem*> names;
    QList<const PageItem*> fills;
    // Collects the name texts and the coloured backgrounds in page order, so that the entries can
    // be matched to the rows by position.
    for (const PageItem& item : page.items) {
        if (item.kind == PageItem::Text && (item.text == "Elma" || item.text == "Armut" || item.text == "Kiraz"))
            names << &item;
        if (item.kind == PageItem::Fill)
            fills << &item;
    }
    names.removeFirst(); // the title's second-record text
    // The styling checks below use fixed positions, so the sizes are asserted before any entry is
    // read.
    ASSERT_EQ(names.size(), 3);
    EXPECT_TRUE(names[0]->font.bold());
    EXPECT_FALSE(names[1]->font.bold());
    EXPECT_FALSE(names[2]->font.italic()); // its item lacks the closing "|"
    ASSERT_EQ(fills.size(), 3);
    EXPECT_EQ(fills[1]->background, QColor(Qt::red));
}

// Prints a report made of characters for a line printer. The table and the design file are used
// twice to show that a run leaves nothing behind that changes the next one.
TEST_F(RunTest, TextReportRunsTwiceWithFieldVariablesAndTotals)
{
    MemTable rows;
    rows.addField("AD", FieldType::String, 20);
    rows.addField("TUTAR", FieldType::Float);
    rows.addField("SAAT", FieldType::String, 8);
    rows.open();
    for (int i = 1; i <= 3; ++i) {
        rows.append();
        rows.fieldByName("AD").setValue(QString::fromUtf8("Şeker %1").arg(i));
        rows.fieldByName("TUTAR").setValue(i * 10.0);
        rows.fieldByName("SAAT").setValue("09:1" + QString::number(i));
        rows.post();
    }
    // The format is set on the field after the rows are posted and counts for printing: 10 appears
    // as 10,00.
    rows.fieldByName("TUTAR").setDisplayFormat("#,##0.00");
    sets["SATIRLAR"] = &rows;
    const QString design = write("Metin.krd", [](QObject* s) {
        auto* page = add<TQuickRep>(s, "Report1");
        add<TQRLabel>(add<TQRBand>(page, "B"), "Grafik")->m_caption = "GRAFIK";
        // The design holds both a page report and a text report; this checked box makes the run
        // put out the text report.
        add<TCheckBox>(s, "CheckZReport")->m_checked = true;
        auto* rep = add<TZReport>(s, "Report2");
        rep->m_hint = "DATASET=SATIRLAR";
        // Width and height are in characters and lines here, not in pixels. The height of 10 comes
        // back as the byte 0A in the printer's page length command.
        rep->m_width = 40;
        rep->m_height = 10;
        auto* detail = add<TZRBand>(rep, "Detay");
        auto* name = add<TZRLabel>(detail, "Ad");
        name->m_hint = "DATASET=SATIRLAR\r\nDATAFIELD=AD";
        auto* amount = add<TZRLabel>(detail, "Tutar");
        amount->m_hint = "DATASET=SATIRLAR\r\nDATAFIELD=TUTAR";
        // The amount is set to the right and ends in column 29; the time starts in column 30,
        // which leaves one blank between them.
        amount->m_left = 15;
        amount->m_alignment = TextAlign::taRightJustify;
        auto* time = add<TZRLabel>(detail, "Saat");
        time->m_hint = "DATASET=SATIRLAR\r\nDATAFIELD=SAAT";
        time->m_left = 30;
        auto* summary = add<TZRBand>(rep, "Ozet");
        summary->m_bandType = TZRBand::zbtSummary;
        auto* total = add<TZRTotalLabel>(summary, "Toplam");
        total->m_hint = "DATASET=SATIRLAR\r\nDATAFIELD=TUTAR";
        total->m_left = 15;
        total->m_alignment = TextAlign::taRightJustify;
    });
    // Two new runs read the same table, whose cursor stays where the first one left it. The total
    // must be 60,00 both times, so neither the position nor the sum may carry over.
    for (int round = 0; round < 2; ++round) {
        ReportRun run(&service);
        runDesign(run, design);
        ASSERT_FALSE(run.refused());
        EXPECT_TRUE(run.preparedPages().isEmpty()); // the page report is not output
        ASSERT_EQ(run.preparedTextPages().size(), 1);
        const QByteArray bytes = run.textBytes();
        // The bytes are ESC @ to reset the printer and ESC C 10 to set the page length to ten
        // lines. The literal is split because C is a hexadecimal digit and would otherwise be read
        // as part of the escape before it.
        EXPECT_TRUE(bytes.startsWith(QByteArray("\x1B@\x1B"
                                                "C\x0A",
                                                5)));
        // Ş is printed as S. Seven signs of the name, 17 blanks and five signs of the amount fill
        // 29 columns; after one blank the time follows.
        EXPECT_TRUE(bytes.contains("Seker 1                 10,00 09:11\r\n")) << bytes.toStdString();
        EXPECT_TRUE(bytes.contains("Seker 3                 30,00 09:13\r\n"));
        // The total is 10 + 20 + 30 and stands under the amounts: 24 blanks and five signs end in
        // the same column 29.
        EXPECT_TRUE(bytes.contains(QByteArray(24, ' ') + "60,00\r\n"));
        // The last page also ends with a form feed, so the printer moves on to a new page after
        // the report.
        EXPECT_TRUE(bytes.endsWith("\x0C"));
    }
}

// A folder in place of the design a slot names (its default line or the
// default design) is noted once as a damaged file; a design file, even one
// not there yet, is not.
TEST(KvRapor, AFolderInPlaceOfTheDesignIsNoted)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir().mkpath(dir.filePath("Klasor.krd")));
    const QString slot = dir.filePath("slot.ini");
    // Each case says what the slot file holds, which default design is passed in, and which path
    // has to be noted. The three cover a folder as the default, a folder in the slot's line, and a
    // design that does not exist.
    const struct
    {
        QByteArray slotText; // empty: no slot file
        QString defaultReport;
        QString noted; // empty: nothing noted
    } cases[] = {
        {{}, dir.filePath("Klasor.krd"), dir.filePath("Klasor.krd")},
        {"[def]" + dir.filePath("Klasor.krd").toUtf8() + "|K\r\n", dir.filePath("V.krd"), dir.filePath("Klasor.krd")},
        {{}, dir.filePath("Yok.krd"), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.defaultReport.toStdString());
        // A slot file written for an earlier case would still be there and decide the result of a
        // case that wants none.
        QFile::remove(slot);
        if (!c.slotText.isEmpty()) {
            QFile f(slot);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.slotText);
        }
        QStringList notes;
        // The log is shared by the whole program, so the function's answer, the log set before, is
        // kept in order to be put back.
        const DamagedFileLog previous = setDamagedFileLog(
            [&notes](const QString& path, const QString& what) { notes << path + QStringLiteral(": ") + what; });
        // Runs when the round is left, also when an ASSERT returns early. Without it the program
        // would keep a log that writes to a list which no longer exists.
        const auto restore = qScopeGuard([&previous] { setDamagedFileLog(previous); });
        TKvRapor service;
        QString file;
        service.RaporDosyasiBul(slot, c.defaultReport, file, false);

        // Asserted and not merely expected, because the lines below read notes[0].
        ASSERT_EQ(notes.size(), c.noted.isEmpty() ? 0 : 1) << notes.join(u'\n').toStdString();
        if (!c.noted.isEmpty()) {
            // Noting the folder does not change the answer: the path is still handed back as the
            // one the slot named.
            EXPECT_EQ(file, c.noted);
            EXPECT_TRUE(notes[0].startsWith(c.noted + QStringLiteral(": "))) << notes[0].toStdString();
        }
    }
}

TEST(KvRapor, ResolvesSlotsPrintersAndCopies)
{
    QTemporaryDir dir;
    TKvRapor service;
    // Writes the text to one fixed file and answers its path. The QFile closes when the lambda
    // returns, so the content is on disk before the service reads it; each call replaces the
    // earlier content.
    const auto slot = [&](const QByteArray& text) {
        const QString path = dir.filePath("slot.ini");
        QFile f(path);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(text);
        return path;
    };
    QString file;
    // Without a slot file the default is taken as it was passed in.
    service.RaporDosyasiBul(dir.filePath("yok.ini"), "Varsayilan.krd", file, false);
    EXPECT_EQ(file, "Varsayilan.krd");
    // The first line marked with [def] wins: not a.krd, which stands earlier without the mark, and
    // not c.krd, which comes later with it. The file name ends at the first bar.
    service.RaporDosyasiBul(slot("a.krd|A\r\n[def]b.krd|B|C\r\n[def]c.krd|C\r\n[*]COPY=2\r\n"), "V.krd", file, false);
    EXPECT_EQ(file, "b.krd");
    // A slot file with designs but no [def] line also leads to the default; the first design in
    // the list is not taken in its place.
    service.RaporDosyasiBul(slot("a.krd|A\r\n[*]PRINTER=\r\n"), "V.krd", file, false);
    EXPECT_EQ(file, "V.krd");
    // With the picker asked for, "Aktif Raporu Tasarla" still takes the [def] line.
    service.RaporDosyasiBul(slot("[def]d.krd|D\r\n[*]RAPORSECENEKLERINIGOSTER\r\n"), "V.krd", file, true);
    EXPECT_EQ(file, "d.krd");

    // The number of copies falls back to 1 for a missing file, an empty value and a word that is
    // not a number. Just the readable 3 is taken over.
    EXPECT_EQ(service.KopyaSayisiOku(dir.filePath("yok.ini")), 1);
    EXPECT_EQ(service.KopyaSayisiOku(slot("[*]COPY=3\r\n")), 3);
    EXPECT_EQ(service.KopyaSayisiOku(slot("[*]COPY=iki\r\n")), 1);
    EXPECT_EQ(service.KopyaSayisiOku(slot("[*]COPY=\r\n")), 1);
    // A printer name that the system does not know is treated like no name at all: both give the
    // current printer.
    EXPECT_EQ(service.YaziciNoOku(slot("[*]PRINTER=Artik Yok\r\n")), TKvRapor::currentPrinterIndex());
    EXPECT_EQ(service.YaziciNoOku(dir.filePath("yok.ini")), TKvRapor::currentPrinterIndex());

    // Every call starts from the defined values, whatever the last answer was.
    QList<int> arrived;
    // Writes down the value that arrives and then answers with another. If the 4 were kept for the
    // next call, the second entry in arrived would be 4 and not 1.
    service.OnGetPrinterCopies = [&](TKvRapor&, int& copies) {
        arrived << copies;
        copies = 4;
    };
    EXPECT_EQ(service.getPrinterCopies(), 4);
    EXPECT_EQ(service.getPrinterCopies(), 4);
    EXPECT_EQ(arrived, QList<int>({1, 1}));
}

} // namespace
} // namespace zv::reports

namespace zv::reports {
namespace {

// Adds five rows R1 to R5 that differ in the columns steering the output: R2 has BAS set and R4
// carries a page break command. The same table serves barcode lists, label sheets and the preview.
class RowsTest : public RunTest
{
protected:
    void SetUp() override
    {
        RunTest::SetUp();
        rows.addField("AD", FieldType::String, 20);
        rows.addField("KOD", FieldType::String, 20);
        rows.addField("BAS", FieldType::Boolean);
        rows.addField("QR_KOMUT", FieldType::String, 10);
        rows.open();
        for (int i = 1; i <= 5; ++i) {
            rows.append();
            rows.fieldByName("AD").setValue(QStringLiteral("R%1").arg(i));
            rows.fieldByName("KOD").setValue(QStringLiteral("%1").arg(1000 + i));
            rows.fieldByName("BAS").setValue(i == 2);
            // The command stands on the fourth row, so a report that obeys it prints R1 to R3 on
            // the first page and R4 and R5 on the second.
            rows.fieldByName("QR_KOMUT").setValue(i == 4 ? "NEWPAGE" : "");
            rows.post();
        }
        sets["SATIRLAR"] = &rows;
    }

    // The run is kept in the fixture because a reference to it is answered. The next call replaces
    // it, and references from the call before must not be used after that.
    const ReportRun& run(const QString& design)
    {
        m_run = std::make_unique<ReportRun>(&service);
        runDesign(*m_run, design);
        return *m_run;
    }

    // Counts pictures that really hold image data; an item of the kind Image with an empty picture
    // is left out.
    static int images(const Page& page)
    {
        int n = 0;
        for (const PageItem& item : page.items)
            n += item.kind == PageItem::Image && !item.image.isNull();
        return n;
    }

    MemTable rows;
    std::unique_ptr<ReportRun> m_run;
};

TEST_F(RowsTest, BarcodeRowsPrintUnlessBasAndNewPageCommandsBreak)
{
    QStringList sql;
    // Records which memos are asked about and fills them with one word, so the page text shows
    // that the answer was printed.
    service.OnGetSQLContent = [&](TKvRapor&, TQRMemo*& memo) {
        sql << memo->objectName();
        memo->m_lines = {"SORGU"};
    };
    QStringList before;
    service.OnBeforeReportPrint = [&](TKvRapor&, QObject* component) { before << component->objectName(); };
    const QString design = write("Barkod.krd", [](QObject* s) {
        auto* rep = add<TQuickRep>(s, "Report1");
        rep->m_hint = "DATASET=SATIRLAR";
        auto* title = add<TQRBand>(rep, "Baslik");
        add<TQRMemo>(title, "Sorgu");
        // This memo must not be asked about; the expected list of asked memos below names Sorgu
        // alone.
        add<TQRMemo>(title, "Dpst_TQRMemo");
        auto* first = add<TQRLabel>(title, "SadeceIlk");
        first->m_caption = "ILK";
        first->m_hint = "PRINTOPTION=0";
        auto* footer = add<TQRBand>(rep, "Alt");
        footer->m_bandType = TQRBand::rbPageFooter;
        auto* notFirst = add<TQRLabel>(footer, "IlkDegil");
        notFirst->m_caption = "DEVAM";
        // Options 2 and 3 leave out the first and the last page. On a report of one page neither
        // label may appear, while option 0 above, the first page, does.
        notFirst->m_hint = "PRINTOPTION=2";
        auto* notLast = add<TQRLabel>(footer, "SonDegil");
        notLast->m_caption = "SURER";
        notLast->m_hint = "PRINTOPTION=3";
        auto* detail = add<TQRBand>(rep, "Detay");
        detail->m_bandType = TQRBand::rbDetail;
        add<TQRDBText>(detail, "Ad")->m_hint = "DATASET=SATIRLAR\r\nDATAFIELD=AD";
        auto* code = add<TStDbBarCode>(detail, "Kod");
        code->m_hint = "DATASET=SATIRLAR\r\nDATAFIELD=KOD";
        code->m_type = TStBarCode::bcCode39;
    });
    const ReportRun& r = run(design);
    ASSERT_FALSE(r.refused());
    EXPECT_EQ(sql, QStringList({"Sorgu"}));
    EXPECT_EQ(before, QStringList({"Report1"}));
    // With barcodes the detail band takes the barcode handler alone, so the
    // row command of the fourth row does not break the page.
    ASSERT_EQ(r.preparedPages().size(), 1);
    // R2 is missing in the text too, not just among the barcodes. DEVAM and SURER are absent
    // because the single page is the first and the last at once.
    EXPECT_EQ(pageTexts(r.preparedPages()[0]), QStringList({"SORGU", "ILK", "R1", "R3", "R4", "R5"}));
    EXPECT_EQ(images(r.preparedPages()[0]), 4); // the row with BAS set prints no barcode
}

// One label control stands for each column of the sheet, and the records are dealt to them from
// left to right. A record that is not to be printed still uses up its place.
TEST_F(RowsTest, LabelSheetsFillTheirColumnsAndDisableTheRest)
{
    const QString design = write("Etiket.krd", [](QObject* s) {
        auto* rep = add<TQuickRep>(s, "Report1");
        rep->m_columns = 2;
        auto* sheet = add<TQRSubDetail>(rep, "Etiketler");
        sheet->m_hint = "DATASET=SATIRLAR";
        sheet->m_master = rep;
        // The handler is bound by its name, as it would stand in a design file, and connects this
        // band to the code that deals the records to the labels.
        sheet->m_beforePrint = "MQrEtiketDetayBeforePrint";
        for (int column = 0; column < 2; ++column) {
            auto* label = add<TQRLabel>(sheet, QStringLiteral("Etiket%1").arg(column));
            label->m_caption = QStringLiteral("SUTUN%1").arg(column);
            // The number tells the label which column it belongs to, counted from 0.
            label->m_helpContext = column;
        }
    });
    // R1 goes to column 0, R2 leaves column 1 empty, R3 and R4 fill the second line and R5 stands
    // alone in the third. That gives SUTUN0, SUTUN0, SUTUN1, SUTUN0.
    const ReportRun& r = run(design);
    ASSERT_EQ(r.preparedPages().size(), 1);
    // Five records over two columns: R2 (BAS) leaves its column empty, and the
    // third sheet row has one label.
    EXPECT_EQ(pageTexts(r.preparedPages()[0]), QStringList({"SUTUN0", "SUTUN0", "SUTUN1", "SUTUN0"}));
}

// Rows of different height in two columns make it hard to know the number of pages beforehand. The
// footer labels for the last page depend on that number, so a wrong count puts them on the wrong
// page.
TEST_F(RunTest, StretchingRowsInColumnsCountTheirPagesAsTheyPrintThem)
{
    MemTable notes;
    notes.addField("NOT", FieldType::String, 1000);
    notes.open();
    // The length changes with i % 4: 0, 6, 12 or 18 repeats of the words. Every fourth note is
    // just its number, so short and tall rows alternate.
    for (int i = 1; i <= 100; ++i) {
        notes.append();
        notes.fieldByName("NOT").setValue(QStringLiteral("N%1 ").arg(i)
                                          + QString("satır satır satır ").repeated(i % 4 * 6));
        notes.post();
    }
    sets["NOTLAR"] = &notes;
    const QString design = write("Notlar.krd", [](QObject* s) {
        auto* rep = add<TQuickRep>(s, "Report1");
        rep->m_hint = "DATASET=NOTLAR";
        rep->m_columns = 2;
        rep->m_columnSpace = 6;
        auto* detail = add<TQRBand>(rep, "Detay");
        detail->m_bandType = TQRBand::rbDetail;
        detail->m_height = 20;
        auto* note = add<TQRDBText>(detail, "Not");
        note->m_hint = "DATASET=NOTLAR\r\nDATAFIELD=NOT";
        note->m_width = 250;
        // Lets the control grow with its wrapped text, and the row with it; the band height of 20
        // is what a short note takes.
        note->m_autoStretch = true;
        note->m_wordWrap = true;
        auto* footer = add<TQRBand>(rep, "Alt");
        footer->m_bandType = TQRBand::rbPageFooter;
        for (const auto& [option, caption] : QList<QPair<QString, QString>>{{"1", "SON"}, {"3", "SURER"}}) {
            auto* label = add<TQRLabel>(footer, caption);
            label->m_caption = caption;
            label->m_hint = "PRINTOPTION=" + option;
        }
    });
    ReportRun r(&service);
    runDesign(r, design);
    const Pages& pages = r.preparedPages();
    // With fewer pages there would be no page between the first and the last, where a wrong count
    // could show.
    ASSERT_GE(pages.size(), 3);
    EXPECT_EQ(r.preparedPageCount(), pages.size());
    int printed = 0;
    for (const Page& page : pages)
        printed += int(pageTexts(page).filter(QRegularExpression("^N\\d+ ")).size());
    // Each note starts with its number and is counted once, so a row lost or printed twice at a
    // column or page break changes the sum.
    EXPECT_EQ(printed, 100);
    for (qsizetype p = 0; p < pages.size(); ++p) {
        const QStringList texts = pageTexts(pages[p]);
        const bool last = p + 1 == pages.size();
        // SON must stand on the last page alone and SURER on the others, which holds just when the
        // counting pass arrived at the same number of pages as the output.
        EXPECT_EQ(texts.contains("SON"), last) << p;
        EXPECT_EQ(texts.contains("SURER"), !last) << p;
    }
    // The column gap comes back from the design file: the second column
    // starts a column's width and 6 mm to the right of the first.
    const double width = (mmToPixels(190) - mmToPixels(6)) / 2;
    // Collects the different left edges of the notes on the first page. All rows of a column share
    // one edge, so two columns must give two values.
    QList<double> lefts;
    for (const PageItem& item : pages[0].items)
        if (item.text.startsWith('N') && !lefts.contains(item.rect.left()))
            lefts << item.rect.left();
    ASSERT_EQ(lefts.size(), 2);
    // In millimetres a column is (190 - 6) / 2 = 92 wide, so the second one starts 92 + 6 = 98 to
    // the right of the first.
    EXPECT_DOUBLE_EQ(lefts[1] - lefts[0], width + mmToPixels(6));
}

TEST_F(RowsTest, PreviewShowsThePagesInAWindow)
{
    const QString design = write("Liste.krd", [](QObject* s) {
        auto* rep = add<TQuickRep>(s, "Report1");
        rep->m_hint = "DATASET=SATIRLAR";
        auto* detail = add<TQRBand>(rep, "Detay");
        detail->m_bandType = TQRBand::rbDetail;
        add<TQRDBText>(detail, "Ad")->m_hint = "DATASET=SATIRLAR\r\nDATAFIELD=AD";
        auto* footer = add<TQRBand>(rep, "Alt");
        footer->m_bandType = TQRBand::rbPageFooter;
        // The options by page: 0 the first, 1 the last, 2 all but the first, 3 all but the last, 4
        // each one.
        const QList<QPair<QString, QString>> options = {
            {"0", "ILK"}, {"1", "SON"}, {"2", "DEVAM"}, {"3", "SURER"}, {"4", "HEP"}};
        for (const auto& [option, caption] : options) {
            auto* label = add<TQRLabel>(footer, caption);
            label->m_caption = caption;
            label->m_hint = "PRINTOPTION=" + option;
        }
    });
    Pages shown;
    // Has to be queued before the preview opens, because outputReport comes back after the window
    // is closed. The timer fires while the window is open, copies its pages and closes it; without
    // that the test would wait for a user.
    QTimer::singleShot(0, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* preview = qobject_cast<TDizaynPreviewF*>(w); preview && preview->isVisible()) {
                shown = preview->preparedPages();
                preview->reject();
            }
    });
    m_run = std::make_unique<ReportRun>(&service);
    m_run->FileName = design;
    EXPECT_TRUE(outputReport(*m_run, ReportOutput::Preview));
    // Also shows that the timer found a visible preview window; otherwise shown would still be
    // empty.
    EXPECT_EQ(shown.size(), 2);
    ASSERT_EQ(m_run->preparedPages().size(), 2); // the fourth row starts a page
    // Page one is the first and not the last, so it takes options 0, 3 and 4. Page two is the last
    // and not the first, so it takes 1, 2 and 4.
    EXPECT_EQ(pageTexts(m_run->preparedPages()[0]), QStringList({"R1", "R2", "R3", "ILK", "SURER", "HEP"}));
    EXPECT_EQ(pageTexts(m_run->preparedPages()[1]), QStringList({"R4", "R5", "SON", "DEVAM", "HEP"}));
}

} // namespace
} // namespace zv::reports

namespace zv::reports {
namespace {

TEST_F(RunTest, ATruncatedDesignEndsTheRunWithItsMessage)
{
    const QString design = write("IslemMakbuzu.krd", [](QObject* s) { islemMakbuzuDesign(s); });
    QFile file(design);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // Keeps the first third of a valid file, so the reader meets a proper beginning and then runs
    // out of data. The file is closed before the run opens it.
    file.resize(file.size() / 3);
    file.close();
    service.OutputFileName = dir.filePath("yok.pdf");
    ReportRun run(&service);
    run.FileName = design;
    // prepare is called directly because this failure is an exception and not a refused run.
    // Reaching the line after it means that the broken file was accepted.
    try {
        run.prepare();
        ADD_FAILURE() << "a truncated design ran";
    } catch (const DesignError& e) {
        EXPECT_EQ(e.message(), design + " bir rapor tasarımı değil ya da eksik; okunamadı.");
    }
    // The error comes before the first data set is asked for, so a broken design causes no work on
    // the caller's side and leaves neither a PDF nor components behind.
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_FALSE(QFile::exists(service.OutputFileName));
    EXPECT_TRUE(run.stage()->findChildren<ReportComponent*>().isEmpty());
}

} // namespace
} // namespace zv::reports

namespace zv::reports {
namespace {

// Every shipped design runs against data sets holding the fields it names.
TEST_F(RunTest, EveryShippedDesignRunsAgainstItsDataSets)
{
    for (const ShippedDesign& shipped : shippedDesigns()) {
        // A new stage for each design, so components of the one before cannot get into its file.
        QObject stage;
        const QList<ReportComponent*> components = shipped.build(&stage);
        QHash<QString, QStringList> fields;
        // Reads from the design itself which fields it needs of which data set. The tables built
        // from this list fit a changed design without a change here.
        for (ReportComponent* c : components.first()->allComponents())
            if (!c->hintValue("DATASET").isEmpty() && !c->hintValue("DATAFIELD").isEmpty())
                fields[c->hintValue("DATASET")] << c->hintValue("DATAFIELD");
        std::vector<std::unique_ptr<MemTable>> tables;
        // The entries still point to tables of the previous round, which are gone by now. The
        // fixture's company table is dropped as well and replaced by a made-up one if the design
        // names it.
        sets.clear();
        for (auto it = fields.cbegin(); it != fields.cend(); ++it) {
            auto table = std::make_unique<MemTable>();
            // A field bound to several controls stands in the list several times, but may be added
            // to the table once.
            for (const QString& f : it.value())
                if (!table->findField(f))
                    table->addField(
                        f, f.startsWith("TUTAR") || f.contains("TOPLAM") ? FieldType::Float : FieldType::String, 40);
            table->open();
            // The receipt prints one page per row.
            const int rows = shipped.fileName == "IslemMakbuzu.krd" ? 1 : 3;
            for (int row = 0; row < rows; ++row) {
                table->append();
                // Amounts are 1000.5 times the row number counted from 1, so the first row prints
                // as 1.000,50, the text looked for in each PDF. Other fields get their own name
                // and the row number, for example AD0.
                for (const QString& f : it.value())
                    table->fieldByName(f).setValue(f.startsWith("TUTAR") || f.contains("TOPLAM")
                                                       ? QVariant(1000.5 * (row + 1))
                                                       : QVariant(f + QString::number(row)));
                table->post();
            }
            // The plain pointer stays valid when the owner is moved into tables in the next line,
            // because the move passes on ownership and leaves the table where it is.
            sets[it.key()] = table.get();
            tables.push_back(std::move(table));
        }
        const QString path = dir.filePath(shipped.fileName);
        writeDesignFile(path, components);
        service.OutputFileName = dir.filePath(shipped.fileName + ".pdf");
        ReportRun run(&service);
        runDesign(run, path, service.OutputFileName);
        ASSERT_FALSE(run.refused()) << shipped.fileName.toStdString();
        // Three rows, or one for the receipt, have to fit on a single page in each shipped design.
        ASSERT_EQ(run.preparedPages().size(), 1) << shipped.fileName.toStdString();
        const QString text = zv::test::pdfText(service.OutputFileName);
        EXPECT_TRUE(text.contains("1.000,50")) << shipped.fileName.toStdString() << "\n" << text.toStdString();
        pageImage(run.preparedPages().first(), 96)
            .save(QDir::temp().filePath("zelvanor_" + QFileInfo(shipped.fileName).baseName() + ".png"));
    }
}

} // namespace
} // namespace zv::reports
