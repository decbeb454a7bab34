/*
 * Runs the grid's exports to text, HTML and workbook and reads the written files back from disk to
 * compare them with exact contents. ExportFixture supplies a small edited table, a grid with one
 * hidden column and a status bar; ExceleAktar() or HTMLyeAktar() walks the rows, writes the file
 * under the fixture's stem and hands it to the desktop, where FileCatcher notes the path. The walk
 * uses the same data set as the grid, so the tests also check that record, controls, scroll
 * handler and status bar are as before. The last test paints the progress bar on its own.
 */
#include "gridfixture.h"

#include "library/controls/kvprogress.h"
#include "library/grid/gridexport.h"
#include "platform/data/memtable.h"
#include "platform/text/cp1254.h"
#include "platform/widgets/messagebox.h"
#include "tests/support/filebytes.h"
#include "tests/support/scoped.h"
#include "tests/support/urlcatcher.h"
#include "tests/support/messageboxes.h"

#include <QDeadlineTimer>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QThread>
#include <QLabel>
#include <QMap>
#include <QProcess>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using zv::TKVRXDBGrid;
using zv::test::GridTable;
using zv::test::readFileBytes;

// Takes the files that the desktop would open; the test's desktop has a
// program for text and HTML, and none for spreadsheets.
class FileCatcher : public QObject
{
    Q_OBJECT

public:
    FileCatcher()
    {
        // Qt calls the handler by its slot name, so open() must stay a slot of a Q_OBJECT class,
        // and the file must include its moc output at the end.
        QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open");
        // No program is registered for tab-separated text, so a text export falls back on the one
        // for text/plain and reaches open().
        desktop.registerApplication(QStringLiteral("zv-test-viewer.desktop"), QStringLiteral("/bin/true %u"),
                                    {QStringLiteral("text/plain"), QStringLiteral("text/html")});
    }
    // The handler is set for the whole process, so it has to be taken back before the object it
    // points to is gone.
    ~FileCatcher() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
    QStringList opened;
    zv::test::TestDesktop desktop;

public slots:
    void open(const QUrl& url) { opened.append(url.toLocalFile()); }
};

zv::grid::GridColumn column(const char* field, const char* title)
{
    zv::grid::GridColumn c;
    c.fieldName = QString::fromUtf8(field);
    c.titleCaption = QString::fromUtf8(title);
    return c;
}

// A grid of three columns over the fixture table, with values that the exports
// must treat: a line break, double quotes, HTML signs and blanks.
struct ExportFixture
{
    GridTable data{3};
    // The form is the Qt parent of the grid and the status bar, yet all three are members.
    // Declared after the form, the two are destroyed first and leave its list of children, so the
    // form does not delete them a second time.
    QWidget form;
    TKVRXDBGrid grid{&form};
    QStatusBar statusBar{&form};
    // The labels are owned by the status bar, which deletes them.
    QLabel* first = new QLabel(QStringLiteral("Kayıt"), &statusBar);
    QLabel* count = new QLabel(QStringLiteral("3"), &statusBar);
    QTemporaryDir dir;
    FileCatcher desktop;
    int scrolled = 0;

    ExportFixture()
    {
        // Fills ADI row by row; a value has to be posted before the table moves on. The first one
        // holds double quotes and a CR LF.
        data.table.first();
        data.table.edit();
        data.table.fieldByName(QStringLiteral("ADI")).setValue(QStringLiteral("Ali \"Can\"\r\nVeli"));
        data.table.post();
        data.table.next();
        data.table.edit();
        // "&", "<" and ">" are for the HTML escaping; "~" and "!" are for the Azeri export, which
        // turns them into letters.
        data.table.fieldByName(QStringLiteral("ADI")).setValue(QStringLiteral("A&B <c> ~!"));
        data.table.post();
        data.table.next();
        data.table.edit();
        // A single blank must survive: it stays a blank in the text and the workbook and becomes
        // "&nbsp" in the HTML.
        data.table.fieldByName(QStringLiteral("ADI")).setValue(QStringLiteral(" "));
        data.table.post();
        data.table.first();
        // The text and HTML exports still write 10.5 for the first amount; the workbook carries
        // this format as a number format on the cell.
        data.table.fieldByName(QStringLiteral("TUTAR")).setDisplayFormat(QStringLiteral(",0.00"));
        grid.setDataSource(&data.source);
        zv::grid::GridColumns columns{column("KOD", "Kod"), column("ADI", "Adı Soyadı"), column("TARIH", "Tarih"),
                                      column("TUTAR", "Tutar"), column("ONAY", "Onay")};
        // The hidden TARIH must be missing from the exports, so TUTAR becomes the third column and
        // ONAY the fourth.
        columns[2].visible = false;
        columns[4].alignment = Qt::AlignHCenter;
        grid.setColumns(columns);
        grid.setStatusBar(&statusBar);
        statusBar.resize(600, 22);
        // Set last, so that the moves made while filling the table are not counted.
        data.table.afterScroll = [this](zv::data::DataSet&) { ++scrolled; };
    }
    // The TEMP folder does not exist yet; the export has to create it.
    QString stem() const { return dir.filePath(QStringLiteral("TEMP/Temp")); }
};

QByteArray crlfLines(const QStringList& lines)
{
    // join() puts CR LF between the lines only, so the one that ends the last line is added here.
    return zv::text::toCp1254(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}

TEST(GridExport, TextExportWritesTitlesAndCleanedRowsAndOpensTheFile)
{
    ExportFixture f;
    // Standing on the second row makes a return to the old record distinguishable from a stop at
    // the first or last one.
    f.data.table.next();
    // The move just made was counted as well, so the count starts again before the export.
    f.scrolled = 0;
    f.grid.ExceleAktar(f.stem(), 1);
    const QString path = f.stem() + QStringLiteral("1.txt");
    // Cleaning drops the double quotes and turns the line break into one blank, so the first name
    // becomes "Ali Can Veli". HTML signs and the lone blank pass unchanged, as tabs and CR LF are
    // what separates cells and rows here.
    EXPECT_EQ(readFileBytes(path),
              crlfLines({
                  QStringLiteral("Kod\tAdı Soyadı\tTutar\tOnay"),
                  QStringLiteral("1\tAli Can Veli\t10.5\t0"),
                  QStringLiteral("2\tA&B <c> ~!\t21\t0"),
                  QStringLiteral("3\t \t31.5\t0"),
              }));
    EXPECT_EQ(f.desktop.opened, QStringList{path});
    // Back on the row the user stood on, controls back, the handler back and
    // called once.
    EXPECT_EQ(f.data.table.recNo(), 2);
    EXPECT_EQ(f.grid.currentIndex().row(), 1);
    EXPECT_FALSE(f.data.table.controlsDisabled());
    EXPECT_EQ(f.scrolled, 1);
    // The bar is looked for among the children, so hiding it would not be enough: it has to be
    // deleted.
    EXPECT_TRUE(f.statusBar.findChildren<zv::TKVProgress*>().isEmpty());

    // A file that cannot be written moves the number on.
    QFile::remove(path);
    // A folder under the file's name makes opening it fail whatever rights the user has, so the
    // export goes on from "Temp1.txt" to "Temp2.txt".
    QDir().mkpath(path);
    f.grid.ExceleAktar(f.stem(), 1);
    EXPECT_TRUE(QFile::exists(f.stem() + QStringLiteral("2.txt")));
}

// The contents of a file, empty when there is none.
QString fileText(const QString& path)
{
    QFile file(path);
    // The text is empty as long as the file is missing, which lets a caller poll for a file that
    // another process has still to write.
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// "Excel' e Aktar" hands its tab-separated text to the desktop's spreadsheet
// program, not to the program for text; where the desktop has nothing to open
// an export with, the user is told so, with the file's name.
TEST(GridExport, TheTextExportOpensInTheSpreadsheetProgramOrSaysWhyNot)
{
    ExportFixture f;
    const QString marker = f.dir.filePath(QStringLiteral("hesap-tablosu"));
    const QString program = f.dir.filePath(QStringLiteral("hesaptablosu.sh"));
    {
        // The inner block closes the script before it is run; until then its text may still be in
        // the buffer, and a file open for writing may be refused as a program.
        QFile script(program);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        // The script writes its first argument to the marker file. arg() replaces "%1" alone; the
        // "%s" meant for printf stays, as it has no digit.
        script.write(QStringLiteral("#!/bin/sh\nprintf '%s' \"$1\" > '%1'\n").arg(marker).toUtf8());
    }
    QFile::setPermissions(program, QFile::permissions(program) | QFileDevice::ExeOwner);
    // The fixture's program for text/plain is still registered, so the export has to prefer the
    // program for the more exact type.
    f.desktop.desktop.registerApplication(QStringLiteral("zv-test-calc.desktop"), program + QStringLiteral(" %U"),
                                          {QStringLiteral("text/tab-separated-values")});
    f.grid.ExceleAktar(f.stem(), 1);
    const QString path = f.stem() + QStringLiteral("1.txt");
    // The program runs as a process of its own and may finish after the export returns. The loop
    // compares the whole path, so a half-written marker counts as not ready, and after ten seconds
    // the check below fails instead of hanging.
    const QDeadlineTimer deadline(10000);
    while (fileText(marker) != path && !deadline.hasExpired())
        QThread::msleep(20);
    EXPECT_EQ(fileText(marker), path);
    EXPECT_TRUE(f.desktop.opened.isEmpty()) << "handed to the program for text";

    QStringList told;
    {
        const zv::test::MessageBoxRecorder boxes;
        // A desktop without a single registered program. It and the recorder last to the end of
        // the block, so the texts are copied out before that.
        const zv::test::TestDesktop bare;
        f.grid.ExceleAktar(f.stem(), 1);
        f.grid.HTMLyeAktar(f.stem());
        told = boxes.texts();
    }
    EXPECT_TRUE(f.desktop.opened.isEmpty());
    ASSERT_EQ(told.size(), 2);
    // The name is still "Temp1.txt": a file left by an earlier export is written over, and the
    // number moves on only when writing fails.
    EXPECT_EQ(told[0],
              QStringLiteral("\"%1\" dosyası açılamadı: bu bilgisayarda bu türdeki dosyaları açacak bir "
                             "program tanımlı değil.")
                  .arg(QDir::toNativeSeparators(path)));
    EXPECT_TRUE(told[1].startsWith(
        QStringLiteral("\"%1\" dosyası açılamadı").arg(QDir::toNativeSeparators(f.stem() + QStringLiteral(".html")))))
        << told[1].toStdString();
}

// Every export leaves the list on the row the user stood on.
TEST(GridExport, EveryExportKeepsTheCurrentRow)
{
    ExportFixture f;
    // The fixture's desktop has no program for workbooks, so mode 2 ends in a message; the
    // recorder takes it.
    const zv::test::MessageBoxRecorder boxes;
    f.data.table.next();
    // Mode 1 writes the text file, mode 2 the workbook. Each export starts from the record the one
    // before it left, so a lost position would show in the later checks too.
    for (const int mode : {1, 2}) {
        f.grid.ExceleAktar(f.stem(), mode);
        EXPECT_EQ(f.data.table.recNo(), 2) << mode;
    }
    f.grid.HTMLyeAktar(f.stem());
    EXPECT_EQ(f.data.table.recNo(), 2);
}

// A stock desktop whose text handler is a terminal program (vi), with no
// terminal to run it in: the export says it did not open, naming the file.
TEST(GridExport, AnExportNothingCanShowIsSaid)
{
    ExportFixture f;
    // Names a terminal that cannot be found, so that a program needing one cannot be started.
    const zv::test::ScopedEnv noTerminal("TERMINAL", "zv-no-such-terminal");
    // The program takes all three types of the text and HTML exports, so the refusal comes from
    // the missing terminal and not from an unknown type. The last argument marks it as a terminal
    // program.
    zv::test::TestDesktop stock;
    stock.registerApplication(
        QStringLiteral("zv-test-vi.desktop"), QStringLiteral("/bin/true %F"),
        {QStringLiteral("text/plain"), QStringLiteral("text/html"), QStringLiteral("text/tab-separated-values")}, true);
    const zv::test::MessageBoxRecorder boxes;
    f.grid.ExceleAktar(f.stem(), 1);
    EXPECT_TRUE(f.desktop.opened.isEmpty());
    ASSERT_EQ(boxes.texts().size(), 1);
    EXPECT_EQ(boxes.texts()[0],
              QStringLiteral("\"%1\" dosyası açılamadı: bu bilgisayarda bu türdeki dosyaları açacak bir "
                             "program tanımlı değil.")
                  .arg(QDir::toNativeSeparators(f.stem() + QStringLiteral("1.txt"))));
}

TEST(GridExport, FailedExportGivesUpAndLeavesTheGridUsable)
{
    ExportFixture f;
    // The stem's folder cannot exist: a file stands where it should be.
    const QString blocker = f.dir.filePath(QStringLiteral("dosya"));
    zv::test::writeFileBytes(blocker, "x");
    // Both exports report the failure by throwing, so the clean-up checked below has to happen on
    // the way out of an exception as well.
    EXPECT_THROW(f.grid.ExceleAktar(blocker + QStringLiteral("/Temp"), 1), std::runtime_error);
    EXPECT_THROW(f.grid.HTMLyeAktar(blocker + QStringLiteral("/Temp")), std::runtime_error);
    EXPECT_FALSE(f.data.table.controlsDisabled());
    // The export takes the scroll handler away while it walks, so it must be put back even when no
    // file could be made.
    ASSERT_TRUE(bool(f.data.table.afterScroll));
    EXPECT_TRUE(f.statusBar.findChildren<zv::TKVProgress*>().isEmpty());
    EXPECT_TRUE(f.first->isVisible() || !f.form.isVisible());
    EXPECT_TRUE(f.desktop.opened.isEmpty());
}

TEST(GridExport, ProgressBarFollowsTheRowsWhileTheExportRuns)
{
    ExportFixture f;
    // A child widget counts as visible only when its window is shown, which the check on the label
    // after the export depends on.
    f.form.show();
    QList<double> positions;
    QString statement;
    double max = -1;
    // Each row's display text is read while the bar stands on the status bar.
    f.data.table.fieldByName(QStringLiteral("KOD")).getText = [&](const zv::data::Field& field, bool) {
        const auto bars = f.statusBar.findChildren<zv::TKVProgress*>();
        // Reads made while no bar stands are passed over, and a position is noted only when it
        // changes, as the text of one row may be read more than once.
        if (bars.size() == 1 && (positions.isEmpty() || positions.last() != bars.first()->Position())) {
            positions.append(bars.first()->Position());
            statement = bars.first()->Statement();
            max = bars.first()->Max();
            // The bar begins at 230 and ends 2 short of the right edge: at a width of 600 it is
            // 368 wide and reaches 598.
            EXPECT_EQ(bars.first()->geometry(), QRect(230, 2, f.statusBar.width() - 232, f.statusBar.height() - 2));
        }
        return field.asString();
    };
    f.grid.HTMLyeAktar(f.stem());
    // While a row is read the bar shows the number of rows already done: 0, 1 and 2 for three
    // rows. The full 3 comes after the last read, so it is not seen here.
    EXPECT_EQ(positions, (QList<double>{0, 1, 2}));
    EXPECT_EQ(statement, QStringLiteral("HTML e Aktarılıyor... "));
    EXPECT_EQ(max, 3);
    EXPECT_TRUE(f.first->isVisible());

    // Without a status bar the export runs without a bar.
    f.grid.setStatusBar(nullptr);
    // The hook stays in place and would note a position again if a bar appeared, so the old ones
    // are cleared first.
    positions.clear();
    f.grid.ExceleAktar(f.stem(), 1);
    EXPECT_TRUE(positions.isEmpty());
    EXPECT_TRUE(QFile::exists(f.stem() + QStringLiteral("1.txt")));
}

// Nothing runs inside an export: a timer that comes due while the rows are
// walked (as a click would) waits until the export has ended, so it can never
// move or close the data set under the walk.
TEST(GridExport, ATimerThatComesDueDuringAnExportRunsOnlyAfterIt)
{
    ExportFixture f;
    f.form.show();
    bool walking = false;
    int rows = 0;
    int firedInside = 0;
    int fired = 0;
    QTimer timer;
    // With an interval of 0 the timer is due on every pass of the event loop, so a single pass
    // inside the export would let it fire.
    timer.setInterval(0);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        ++fired;
        firedInside += walking ? 1 : 0;
    });
    f.data.table.fieldByName(QStringLiteral("KOD")).getText = [&](const zv::data::Field& field, bool) {
        // The shown grid may read the same text when it paints; only reads made during the export
        // count.
        if (walking)
            ++rows;
        return field.asString();
    };
    for (const bool html : {true, false}) {
        SCOPED_TRACE(html ? "HTML" : "text");
        // Started before the walk, so that the timer is already waiting while the rows are read.
        timer.start();
        walking = true;
        if (html)
            f.grid.HTMLyeAktar(f.stem());
        else
            f.grid.ExceleAktar(f.stem(), 1);
        walking = false;
        EXPECT_GE(rows, 3);
        EXPECT_EQ(firedInside, 0);
        // The timer must fire once events run again, which shows that it was held back and not
        // lost.
        const int before = fired;
        EXPECT_TRUE(QTest::qWaitFor([&] { return fired > before; }, 10000));
        timer.stop();
    }
}

TEST(GridExport, HtmlExportEscapesValuesAndAligns)
{
    ExportFixture f;
    f.grid.HTMLyeAktar(f.stem());
    const QString path = f.stem() + QStringLiteral(".html");
    const QString text = zv::text::fromCp1254(readFileBytes(path));
    // The first row's value holds a CR LF, so that row takes entries 7 and 8, and the CR LF after
    // the last line gives an empty entry 12.
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    // Thirteen lines: a line break inside a value stays in the HTML text.
    ASSERT_EQ(lines.size(), 13);
    EXPECT_EQ(lines[0], QStringLiteral("<HTML>"));
    // The character set the bytes are in, so that a browser shows the Turkish letters.
    EXPECT_EQ(lines[1],
              QStringLiteral("<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=windows-1254\">"));
    EXPECT_EQ(lines[3], QStringLiteral("<title>Rapor</title>"));
    // Blanks in the titles become "&nbsp" as they do in the values, and the hidden Tarih has no
    // cell.
    EXPECT_EQ(lines[6],
              QStringLiteral("<TR style=\"BACKGROUND=silver; color:black\"><TD><strong>Kod</strong></TD>"
                             "<TD><strong>Adı&nbspSoyadı</strong></TD><TD><strong>Tutar</strong></TD>"
                             "<TD><strong>Onay</strong></TD></TR>"));
    // The numbers are aligned to the right without the fixture asking for it; ONAY is centred
    // because its column says so. The double quotes are dropped here too.
    EXPECT_EQ(lines[7], QStringLiteral("<TR><TD class=ALIGNRIGHT>1</TD><TD>Ali&nbspCan"));
    EXPECT_EQ(lines[8], QStringLiteral("Veli</TD><TD class=ALIGNRIGHT>10.5</TD><TD class=ALIGNCENTER>0</TD></TR>"));
    // The signs have to be escaped before the blanks are replaced; the other way round the "&" of
    // "&nbsp" would itself become "&amp;".
    EXPECT_EQ(lines[9],
              QStringLiteral("<TR><TD class=ALIGNRIGHT>2</TD><TD>A&amp;B&nbsp&lt;c&gt;&nbsp~!</TD>"
                             "<TD class=ALIGNRIGHT>21</TD><TD class=ALIGNCENTER>0</TD></TR>"));
    EXPECT_EQ(lines[10],
              QStringLiteral("<TR><TD class=ALIGNRIGHT>3</TD><TD>&nbsp</TD>"
                             "<TD class=ALIGNRIGHT>31.5</TD><TD class=ALIGNCENTER>0</TD></TR>"));
    EXPECT_EQ(lines[11], QStringLiteral("</TABLE> </BODY> </HTML>"));
    EXPECT_EQ(lines[12], QString()); // the last line ends with CR LF too
    EXPECT_EQ(f.desktop.opened, QStringList{path});

    // Azeri: UTF-16 LE after FF FE, "~" and "!" as their letters.
    f.grid.setAzerice(true);
    // Writes over the same file, so the bytes must be read again. The character set named in the
    // META line changes with the encoding.
    f.grid.HTMLyeAktar(f.stem());
    const QByteArray bytes = readFileBytes(path);
    ASSERT_TRUE(bytes.startsWith("\xFF\xFE"));
    // Skips the two bytes of the mark and halves the rest, as a UTF-16 unit takes two bytes. The
    // units are read in the machine's own order, which fits FF FE on a little-endian one.
    const QString wide =
        QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData() + 2), (bytes.size() - 2) / 2);
    EXPECT_TRUE(wide.contains(QStringLiteral("&nbspƏə</TD>"))) << wide.toStdString();
    EXPECT_TRUE(wide.startsWith(QStringLiteral("<HTML>\r\n<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; "
                                               "charset=utf-16\">\r\n")));
}

// The cells of the first sheet of a workbook, by cell name, read from its XML.
QMap<QString, QString> sheetCells(const QString& path)
{
    // A workbook is a zip archive; "unzip -p" writes the one entry to standard output, so the test
    // needs that program on the path.
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), path, QStringLiteral("xl/worksheets/sheet1.xml")});
    EXPECT_TRUE(unzip.waitForFinished(10000));
    QXmlStreamReader xml(unzip.readAllStandardOutput());
    QMap<QString, QString> cells;
    // The name stands on the "c" element and the value in a "v" or "t" inside it, so the name is
    // kept until the value comes. A cell without a value gets no entry in the map. "_x000D_" is
    // the workbook format's escape for a carriage return.
    QString cell;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("c"))
            cell = xml.attributes().value(QStringLiteral("r")).toString();
        else if (xml.isStartElement() && (xml.name() == QLatin1String("v") || xml.name() == QLatin1String("t")))
            cells[cell] = xml.readElementText().replace(QStringLiteral("_x000D_"), QStringLiteral("\r"));
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return cells;
}

TEST(GridExport, WorkbookHoldsTheSameCells)
{
    ExportFixture f;
    // Makes the last amount zero, so that C4 must stay empty, and leaves the table on row 3, where
    // the export has to return.
    f.data.table.last();
    f.data.table.edit();
    f.data.table.fieldByName(QStringLiteral("TUTAR")).setValue(0.0);
    f.data.table.post();
    // The workbook goes to the desktop's program for workbooks.
    f.desktop.desktop.registerApplication(
        QStringLiteral("zv-test-workbook.desktop"), QStringLiteral("/bin/true %u"),
        {QStringLiteral("application/vnd.openxmlformats-officedocument.spreadsheetml.sheet")});
    f.grid.ExceleAktar(f.stem(), 2);
    // Workbook names start from 0, those of the text export from 1.
    const QString path = f.stem() + QStringLiteral("0.xlsx");
    EXPECT_EQ(f.desktop.opened, QStringList{path});
    const QMap<QString, QString> cells = sheetCells(path);
    // Unlike the text export, the workbook keeps the double quotes and the line break of B2.
    const QMap<QString, QString> expected{
        {QStringLiteral("A1"), QStringLiteral("Kod")},
        {QStringLiteral("B1"), QStringLiteral("Adı Soyadı")},
        {QStringLiteral("C1"), QStringLiteral("Tutar")},
        {QStringLiteral("D1"), QStringLiteral("Onay")},
        {QStringLiteral("A2"), QStringLiteral("1")},
        {QStringLiteral("B2"), QStringLiteral("Ali \"Can\"\r\nVeli")},
        {QStringLiteral("C2"), QStringLiteral("10.5")},
        {QStringLiteral("A3"), QStringLiteral("2")},
        {QStringLiteral("B3"), QStringLiteral("A&B <c> ~!")},
        {QStringLiteral("C3"), QStringLiteral("21")},
        {QStringLiteral("A4"), QStringLiteral("3")},
        {QStringLiteral("B4"), QStringLiteral(" ")},
    };
    EXPECT_EQ(cells, expected); // zeros (C4, the flags) stay empty
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), path, QStringLiteral("xl/worksheets/sheet1.xml")});
    ASSERT_TRUE(unzip.waitForFinished(10000));
    // The longest text of column B is the first name: 9 signs, 2 for the CR LF and 4 for "Veli"
    // make 15, so the width is 17 and the fraction. Columns A, C and D are set by their titles,
    // with 3, 5 and 4 signs.
    const QByteArray sheet = unzip.readAllStandardOutput();
    // Columns sized to their longest text plus two; the titles bold and
    // centred (style 1), the amounts in the "0.00" number format (style 2).
    EXPECT_TRUE(sheet.contains("<cols><col min=\"1\" max=\"1\" width=\"5.7109375\" customWidth=\"1\"/>"
                               "<col min=\"2\" max=\"2\" width=\"17.7109375\" customWidth=\"1\"/>"
                               "<col min=\"3\" max=\"3\" width=\"7.7109375\" customWidth=\"1\"/>"
                               "<col min=\"4\" max=\"4\" width=\"6.7109375\" customWidth=\"1\"/></cols>"))
        << sheet.toStdString();
    // A cell without a style attribute is kept with an empty string, while a cell that was not
    // written at all has no key, so the comparison tells the two apart.
    QMap<QString, QString> styles;
    QXmlStreamReader xml(sheet);
    while (!xml.atEnd())
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("c"))
            styles[xml.attributes().value(QStringLiteral("r")).toString()] =
                xml.attributes().value(QStringLiteral("s")).toString();
    const QMap<QString, QString> expectedStyles{
        {QStringLiteral("A1"), QStringLiteral("1")}, {QStringLiteral("B1"), QStringLiteral("1")},
        {QStringLiteral("C1"), QStringLiteral("1")}, {QStringLiteral("D1"), QStringLiteral("1")},
        {QStringLiteral("A2"), QString()},           {QStringLiteral("B2"), QString()},
        {QStringLiteral("C2"), QStringLiteral("2")}, {QStringLiteral("A3"), QString()},
        {QStringLiteral("B3"), QString()},           {QStringLiteral("C3"), QStringLiteral("2")},
        {QStringLiteral("A4"), QString()},           {QStringLiteral("B4"), QString()},
    };
    EXPECT_EQ(styles, expectedStyles);
    QProcess unzipStyles;
    unzipStyles.start(QStringLiteral("unzip"), {QStringLiteral("-p"), path, QStringLiteral("xl/styles.xml")});
    ASSERT_TRUE(unzipStyles.waitForFinished(10000));
    const QByteArray stylesXml = unzipStyles.readAllStandardOutput();
    EXPECT_TRUE(stylesXml.contains("formatCode=\"0.00\"")) << stylesXml.toStdString();
    EXPECT_TRUE(stylesXml.contains("<b/>")) << stylesXml.toStdString();
    EXPECT_TRUE(stylesXml.contains("<alignment horizontal=\"center\"/>")) << stylesXml.toStdString();
    EXPECT_EQ(f.data.table.recNo(), 3);
    // The part before ";" is used and its thousands comma dropped. Without decimals, as in ",0",
    // no number format results.
    EXPECT_EQ(zv::grid::xlsxNumberFormat(QStringLiteral(",0.00;-,0.00")), QStringLiteral("0.00"));
    EXPECT_EQ(zv::grid::xlsxNumberFormat(QStringLiteral(",0")), QString());
}

// The widths of a workbook's columns (without the two signs added to each), read from its XML.
QList<int> sheetWidths(const QString& path)
{
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), path, QStringLiteral("xl/worksheets/sheet1.xml")});
    EXPECT_TRUE(unzip.waitForFinished(10000));
    QXmlStreamReader xml(unzip.readAllStandardOutput());
    QList<int> widths;
    while (!xml.atEnd())
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("col"))
            widths.append(int(xml.attributes().value(QStringLiteral("width")).toDouble()) - 2);
    return widths;
}

// A numeric column is as wide as the longest text the data set shows for its
// values (negative, fractions, very large, through a display hook), as if each
// were written out.
TEST(GridExport, WorkbookNumberColumnsFitTheirShownTexts)
{
    zv::data::MemTable table;
    table.addField(QStringLiteral("F"), zv::data::FieldType::Float);
    table.addField(QStringLiteral("L"), zv::data::FieldType::LargeInt);
    table.addField(QStringLiteral("I"), zv::data::FieldType::Integer);
    // The hook makes the shown text longer than the number: 1.0 becomes "<1.000>", 7 signs instead
    // of 1.
    table.addField(QStringLiteral("H"), zv::data::FieldType::Float).getText = [](const zv::data::Field& field, bool) {
        return QStringLiteral("<%1>").arg(field.asFloat(), 0, 'f', 3);
    };
    table.open();
    const QList<QList<QVariant>> rows{
        {-0.0, QVariant(), -7, 1.0},
        {-12.0, qlonglong(-9223372036854775807LL - 1), -2147483647 - 1, 123456.0},
        {0.5, qlonglong(9223372036854775807LL), 0, -2.0},
        {1e15, qlonglong(0), 5, QVariant()},
        {999999999999999.0, qlonglong(-5), 2147483647, 0.25},
        {-99999999999999.0, qlonglong(42), 1, 3.0},
        {1e20, qlonglong(7), 2, 4.0},
        {2.5e-7, qlonglong(8), 3, 5.0},
        {123.456, qlonglong(9), 4, 6.0},
    };
    // Each title is one sign long, so a column is never narrower than 1.
    QList<int> longest(4, 1); // the titles' length
    for (const QList<QVariant>& values : rows) {
        table.append();
        for (int c = 0; c < 4; ++c)
            table.field(c).setValue(values[c]);
        table.post();
        for (int c = 0; c < 4; ++c)
            longest[c] = std::max(longest[c], int(table.field(c).displayText().size()));
    }
    // One value at a time, so that each longest text is the one that counts.
    for (int shown = 0; shown < int(rows.size()); ++shown) {
        zv::data::MemTable one;
        one.addField(QStringLiteral("F"), zv::data::FieldType::Float);
        one.open();
        one.append();
        one.field(0).setValue(rows[shown][0]);
        one.post();
        one.first();
        // A new folder for each value, removed at the end of the round, so no workbook is read
        // twice.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("one.xlsx"));
        zv::grid::writeXlsx(path, {{QStringLiteral("F"), &one.field(0)}}, one, {});
        EXPECT_EQ(sheetWidths(path), QList<int>{std::max(1, int(one.field(0).displayText().size()))})
            << rows[shown][0].toDouble();
    }
    // The appends left the table on its last row, so it goes back to the first before the export.
    table.first();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("all.xlsx"));
    QList<zv::grid::ExportColumn> columns;
    for (int c = 0; c < 4; ++c)
        columns.append({table.field(c).name(), &table.field(c)});
    zv::grid::writeXlsx(path, columns, table, {});
    EXPECT_EQ(sheetWidths(path), longest);
}

TEST(TKVProgress, PercentTextAndFill)
{
    zv::TKVProgress bar;
    EXPECT_EQ(bar.size(), QSize(100, 35));
    bar.setStatement(QStringLiteral("Excel e Aktarılıyor... "));
    bar.setMax(8);
    bar.setPosition(3);
    // 3 of 8 is 37.5 percent, rounded to 38.
    EXPECT_EQ(bar.GetPosition(), 38);
    // Two blanks stand before the percentage: one ends the statement, the other comes from the
    // bar.
    EXPECT_EQ(bar.text(), QStringLiteral("Excel e Aktarılıyor...  %38"));
    bar.setShowPosition(true);
    EXPECT_EQ(bar.text(), QStringLiteral("Excel e Aktarılıyor...  (3/8) %38"));
    // Positions outside 0 to 8 are refused and not drawn to the nearest end, so 3 stays.
    bar.setPosition(-1);
    bar.setPosition(9);
    EXPECT_EQ(bar.Position(), 3);
    // With a maximum of 0 the percentage is 0, with no division by it.
    bar.setMax(0);
    EXPECT_EQ(bar.GetPosition(), 0);

    // Left to right for kvVertical, bottom up for kvHorizontal.
    bar.setShowText(false);
    bar.setBorderStyle(zv::TKVProgress::bsNone);
    // The maximum has to be raised before the position: 50 would lie outside a range that ends at
    // 0.
    bar.setMax(100);
    bar.setPosition(50);
    // At half of 100 pixels the border between the colours lies near 50, so the points at 10 and
    // 90 are well clear of it.
    const QImage across = bar.grab().toImage();
    EXPECT_EQ(across.pixelColor(10, 17), QColor(0, 0, 255));
    EXPECT_EQ(across.pixelColor(90, 17), QColor(Qt::white));
    bar.setOriention(zv::TKVProgress::kvHorizontal);
    const QImage upward = bar.grab().toImage();
    EXPECT_EQ(upward.pixelColor(50, 30), QColor(0, 0, 255));
    EXPECT_EQ(upward.pixelColor(50, 3), QColor(Qt::white));

    // With both pictures they stand in for the colours.
    QImage back(10, 10, QImage::Format_RGB32);
    back.fill(Qt::red);
    QImage fore(10, 10, QImage::Format_RGB32);
    fore.fill(Qt::green);
    // The left part now shows the fore picture and the rest the back picture, with the position
    // still at half.
    bar.setBackImage(back);
    bar.setForeImage(fore);
    bar.setOriention(zv::TKVProgress::kvVertical);
    const QImage pictures = bar.grab().toImage();
    EXPECT_EQ(pictures.pixelColor(10, 17), QColor(Qt::green));
    EXPECT_EQ(pictures.pixelColor(90, 17), QColor(Qt::red));
    // Takes the size of the picture alone; the orientation stays as it was set.
    bar.fitToImage(QImage(20, 60, QImage::Format_RGB32));
    EXPECT_EQ(bar.size(), QSize(20, 60));
    EXPECT_EQ(bar.Oriention(), zv::TKVProgress::kvVertical);
}

} // namespace

#include "export_test.moc"
