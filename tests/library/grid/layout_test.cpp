/*
 * Checks how a grid's column layout is written to a .kgr text file, read back, and converted from
 * the older file of fixed-size binary records. Most tests write a file into a temporary folder,
 * load it into a grid over the fixture table, and look at the columns, the cell data or the bytes
 * saved again. Loading and saving accept a name ending in .ini and work on the .kgr file beside
 * it; an old .ini file is removed once it is dealt with. The last tests scroll a grid sideways to
 * see that its frozen columns stay put.
 */
#include "gridfixture.h"

#include "library/grid/colourtext.h"
#include "platform/core/damagedfiles.h"
#include "platform/text/cp1254.h"
#include "tests/support/filebytes.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPalette>
#include <QScopeGuard>
#include <QScrollBar>
#include <QtEndian>
#include <gtest/gtest.h>

namespace {

using zv::TKVRXDBGrid;
using zv::grid::GridColumn;
using zv::grid::GridFont;
using zv::test::columnOf;
using zv::test::fieldOrder;
using zv::test::GridTable;
using zv::test::readFileBytes;
using zv::test::writeFileBytes;

QByteArray crlf(const char* lines)
{
    // The literals are UTF-8 with plain \n, while the layout files are in code page 1254 with
    // \r\n. A literal that already held \r\n would come out as \r\r\n.
    return zv::text::toCp1254(QString::fromUtf8(lines)).replace("\n", "\r\n");
}

// The grid is declared after the data it shows, so it is destroyed first. The temporary folder and
// the files in it go with the object, which gives each test a folder of its own.
struct GridOverTable
{
    GridTable data;
    TKVRXDBGrid grid;
    QTemporaryDir dir;

    GridOverTable() { grid.setDataSource(&data.source); }
    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
};

TEST(GridColumns, FollowTheVisibleFieldsUnderTheirLabels)
{
    GridOverTable g;
    EXPECT_EQ(g.grid.model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Adı"));
    // Hiding the field takes its column out of the grid. TUTAR is the last one, so ADI stays at
    // index 1 for the check below.
    g.data.table.fieldByName(QStringLiteral("TUTAR")).setVisible(false);
    EXPECT_EQ(fieldOrder(g.grid), QStringList({"KOD", "ADI", "TARIH", "ONAY"}));
    EXPECT_EQ(g.grid.model()->index(2, 1).data().toString(), QStringLiteral("Müşteri 3"));
}

// A date column laid out narrower than a date (the widths of the forms were
// measured in a smaller font) still shows its dates whole; the layout keeps
// the width it was given.
TEST(GridColumns, ADateColumnIsNeverNarrowerThanItsDates)
{
    GridOverTable g;
    const int tarih = columnOf(g.grid, QStringLiteral("TARIH"));
    zv::grid::GridColumns columns = g.grid.columns();
    columns[tarih].width = 20;
    g.grid.setColumns(columns);
    const QString shown = g.grid.model()->index(0, tarih).data().toString();
    ASSERT_FALSE(shown.isEmpty());
    // Strictly greater, as the cell needs some room beside the text; the width of 20 set above is
    // kept in the column and not used on the screen.
    EXPECT_GT(g.grid.columnWidth(tarih), g.grid.fontMetrics().horizontalAdvance(shown));
    EXPECT_EQ(g.grid.columns()[tarih].width, 20);
}

TEST(GridLayoutFile, SavedLayoutLoadsBackIntoTheSameBytes)
{
    GridOverTable saved;
    zv::grid::GridColumns columns = saved.grid.columns();
    // Puts TUTAR first, giving TUTAR, KOD, ADI, TARIH, ONAY. The indexes below count in this new
    // order: 1 is KOD, 2 is ADI and 3 is TARIH.
    columns.move(4, 0);
    columns[1].colour = 0x00E3FFD7;
    columns[1].width = 91;
    columns[2].visible = false;
    GridFont font;
    font.name = QStringLiteral("Şık Yazı");
    font.size = 11;
    font.style = zv::grid::StyleBold | zv::grid::StyleStrikeOut;
    font.colour = 0x000000FF;
    columns[3].font = font;
    saved.grid.setColumns(columns);
    saved.grid.setFixedCols(2);
    saved.grid.YerlesimKaydet(saved.path("Form_Grid.ini"));
    // The name passed in ended in .ini, yet the layout is found under .kgr.
    const QByteArray first = readFileBytes(saved.path("Form_Grid.kgr"));

    EXPECT_TRUE(first.contains(crlf("[TUTAR]\nINDEX=0\nCOLOR=clWindow\nVISIBLE=1\n")));
    // Colours that have a name are written by it, here 0x000000FF as clRed; the next check has one
    // without a name, written as $ and eight hex digits. The Turkish letters show that the file is
    // in code page 1254.
    EXPECT_TRUE(first.contains(zv::text::toCp1254(QStringLiteral("FONT_NAME=Şık Yazı\r\nFONT_COLOR=clRed\r\n"))));
    EXPECT_TRUE(first.contains(crlf("COLOR=$00E3FFD7\n")));
    EXPECT_TRUE(first.endsWith(crlf("[SELFGRID]\nFIXEDCOLS=2\n")));

    GridOverTable loaded;
    // Neither file exists in this folder yet, so loading has to leave the five columns as they
    // are.
    loaded.grid.YerlesimYukle(loaded.path("Form_Grid.ini"));
    EXPECT_EQ(loaded.grid.columns().size(), 5);
    writeFileBytes(loaded.path("Form_Grid.kgr"), first);
    loaded.grid.YerlesimYukle(loaded.path("Form_Grid.ini"));
    loaded.grid.YerlesimKaydet(loaded.path("Again.kgr"));
    // Comparing bytes covers everything the file holds, including order, colours, fonts and the
    // fixed columns. The checks further down make sure that the grid really took the values over.
    EXPECT_EQ(readFileBytes(loaded.path("Again.kgr")), first);
    loaded.grid.YerlesimKaydet(loaded.path("Again.kgr"));
    EXPECT_EQ(readFileBytes(loaded.path("Again.kgr")), first) << "saving twice";
    EXPECT_EQ(fieldOrder(loaded.grid), fieldOrder(saved.grid));
    EXPECT_TRUE(loaded.grid.isColumnHidden(2));
    EXPECT_EQ(loaded.grid.columnWidth(1), 91);
    // QFont::family() returns the name that was asked for, so the font need not be installed.
    EXPECT_EQ(loaded.grid.columnFont(3).toQFont().family(), QStringLiteral("Şık Yazı"));
    EXPECT_TRUE(loaded.grid.columnFont(3).toQFont().strikeOut());
}

TEST(GridLayoutFile, SavingKeepsTheSectionsOfOtherFields)
{
    GridOverTable g;
    // ESKI is no field of the table, so its section has to come through both saves below untouched
    // and still stand first.
    writeFileBytes(g.path("L.kgr"), crlf("[ESKI]\nINDEX=7\n"));
    g.grid.YerlesimKaydet(g.path("L.kgr"));
    zv::grid::GridColumns fewer = g.grid.columns();
    fewer.removeLast();
    g.grid.setColumns(fewer);
    g.grid.YerlesimKaydet(g.path("L.kgr"));
    const QByteArray bytes = readFileBytes(g.path("L.kgr"));
    EXPECT_TRUE(bytes.startsWith(crlf("[ESKI]\nINDEX=7\n")));
    // The first save wrote TUTAR with index 4. The second one had four columns and no TUTAR, so
    // this section can only come from the first.
    EXPECT_TRUE(bytes.contains(crlf("[TUTAR]\nINDEX=4\n"))) << "a removed column's section stays";
}

struct LoadCase
{
    const char* name;
    const char* file;
    // Empty when the order is expected to stay as it was before loading.
    QStringList order;
    QStringList hidden;
    // Just the widths worth checking. A hidden column is left out, since QTableView reports its
    // width as 0.
    QList<std::pair<QString, int>> widths;
    int fixedCols;
};

// Found by googletest through its name and signature; without it a failing case would be printed
// as raw bytes.
void PrintTo(const LoadCase& c, std::ostream* os)
{
    *os << c.name;
}

class LoadingALayout : public ::testing::TestWithParam<LoadCase>
{};

TEST_P(LoadingALayout, AppliesTheSectionsToTheirColumns)
{
    const LoadCase& c = GetParam();
    GridOverTable g;
    const QStringList before = fieldOrder(g.grid);
    writeFileBytes(g.path("L.kgr"), crlf(c.file));
    g.grid.YerlesimYukle(g.path("L.ini"));

    EXPECT_EQ(fieldOrder(g.grid), c.order.isEmpty() ? before : c.order);
    // Goes through the fields the grid shows, so a column hidden by mistake fails as well as one
    // that was not hidden.
    for (const QString& field : fieldOrder(g.grid))
        EXPECT_EQ(g.grid.isColumnHidden(columnOf(g.grid, field)), c.hidden.contains(field)) << field.toStdString();
    for (const auto& [field, width] : c.widths)
        EXPECT_EQ(g.grid.columnWidth(columnOf(g.grid, field)), width) << field.toStdString();
    EXPECT_EQ(g.grid.fixedCols(), c.fixedCols);
    // Loading by the .ini name must read the .kgr file without leaving an .ini file behind.
    EXPECT_FALSE(QFile::exists(g.path("L.ini")));
}

// An index past the end, such as 99 among five columns, puts the column last. Section names are
// matched by case, so [adi] does not touch ADI. In the damaged case KOD gets its width of 111
// before the bad colour is met; the width of 222 and FIXEDCOLS=1 come after it and are not
// applied, so fixedCols stays 0. The case names become test names and may hold letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, LoadingALayout,
    ::testing::Values(
        LoadCase{"ReversedSectionsReverseTheColumns",
                 "[TUTAR]\n[ONAY]\n[TARIH]\n[ADI]\n[KOD]\n",
                 {"TUTAR", "ONAY", "TARIH", "ADI", "KOD"},
                 {},
                 {},
                 0},
        LoadCase{"IndexPastTheEndPutsTheColumnLast",
                 "[KOD]\nINDEX=99\n",
                 {"ADI", "TARIH", "ONAY", "TUTAR", "KOD"},
                 {},
                 {},
                 0},
        LoadCase{"UnknownAndOtherwiseSpelledSectionsAreSkipped",
                 "[YOK]\nINDEX=0\n[adi]\nINDEX=4\nVISIBLE=0\n[]\nINDEX=3\n",
                 {},
                 {},
                 {},
                 0},
        LoadCase{"VisibilityWidthsAndFixedColumns",
                 "[ADI]\nINDEX=1\nVISIBLE=0\nWIDTH=40\n[TUTAR]\nINDEX=4\nWIDTH=150\n[SELFGRID]\nFIXEDCOLS=2\n",
                 {},
                 {"ADI"},
                 {{"TUTAR", 150}},
                 2},
        LoadCase{"ADamagedColourEndsTheReading",
                 "[KOD]\nINDEX=0\nWIDTH=111\n[ADI]\nINDEX=1\nCOLOR=mavi\nWIDTH=222\n[SELFGRID]\nFIXEDCOLS=1\n",
                 {},
                 {},
                 {{"KOD", 111}},
                 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GridLayoutFile, MissingFontKeysGiveReadableDefaults)
{
    GridOverTable g;
    // KOD has a section without any font key, and ADI has a text colour alone, so the two columns
    // show the default and the stored value side by side.
    writeFileBytes(g.path("L.kgr"), crlf("[KOD]\nINDEX=0\n[ADI]\nINDEX=1\nFONT_COLOR=clWindow\n"));
    g.grid.YerlesimYukle(g.path("L.kgr"));

    const GridFont font = g.grid.columnFont(0);
    EXPECT_EQ(font.name, QStringLiteral("MS Sans Serif"));
    EXPECT_EQ(font.size, 8);
    EXPECT_EQ(font.style, 0);
    // Without FONT_COLOR the text is in the window text colour, not in the
    // window colour it would vanish against.
    const QModelIndex cell = g.grid.model()->index(0, 0);
    const QColor text = cell.data(Qt::ForegroundRole).value<QColor>();
    EXPECT_EQ(text, QGuiApplication::palette().color(QPalette::Text));
    EXPECT_NE(text, cell.data(Qt::BackgroundRole).value<QColor>());
    // A stored window colour is still taken as it stands.
    EXPECT_EQ(g.grid.model()->index(0, 1).data(Qt::ForegroundRole).value<QColor>(),
              QGuiApplication::palette().color(QPalette::Base));
}

// A damaged layout file (a value no colour, a folder in its place) is noted
// once as it is read and passed over; the grid goes on with its columns. A
// sound file notes nothing.
TEST(GridLayoutFile, ADamagedFileIsNotedOnceAndTheGridGoesOn)
{
    const struct
    {
        const char* name;
        const char* file; // nullptr: a folder stands in the file's place
        // How many notes loading is expected to make.
        int notes;
    } cases[] = {
        {"sound", "[ADI]\nINDEX=0\nWIDTH=77\n", 0},
        {"colour", "[ADI]\nINDEX=0\nCOLOR=mavi\n", 1},
        {"folder", nullptr, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GridOverTable g;
        const QString file = g.path("L.kgr");
        if (c.file)
            writeFileBytes(file, crlf(c.file));
        else
            ASSERT_TRUE(QDir().mkpath(file));
        QStringList notes;
        const zv::DamagedFileLog previous = zv::setDamagedFileLog(
            [&notes](const QString& path, const QString& what) { notes << path + QStringLiteral(": ") + what; });
        // Puts the earlier log back even when an ASSERT leaves the test early. The log set above
        // writes into the local `notes`, and the guard, being declared later, runs before that
        // list is destroyed.
        const auto restore = qScopeGuard([&previous] { zv::setDamagedFileLog(previous); });
        const QStringList before = fieldOrder(g.grid);
        g.grid.YerlesimYukle(g.path("L.ini"));

        // Has to be an ASSERT, since notes[0] is read below.
        ASSERT_EQ(notes.size(), c.notes) << notes.join(u'\n').toStdString();
        if (c.notes > 0)
            EXPECT_TRUE(notes[0].startsWith(file + QStringLiteral(": "))) << notes[0].toStdString();
        // Compares the number of columns and not their order, because INDEX=0 can move ADI to the
        // front.
        EXPECT_EQ(fieldOrder(g.grid).size(), before.size());
    }
}

// ---- old fixed-record layouts -------------------------------------------

void putShortString(QByteArray& record, int at, const QString& text)
{
    // Writes a length byte followed by the text. Arial at 0 gives a 5 in byte 0 and letters in
    // bytes 1 to 5; the bytes after them keep their filler. The text replaces as many bytes as it
    // has, so the record keeps its size. The strings have 51 bytes of room at 64, 115 and 185, so
    // more than 50 bytes of text would run into the next value.
    const QByteArray bytes = zv::text::toCp1254(text);
    record[at] = char(bytes.size());
    record.replace(at + 1, bytes.size(), bytes);
}

void putInt(QByteArray& record, int at, qint32 value)
{
    qToLittleEndian(value, record.data() + at);
}

QByteArray oldRecord(const QString& field, const QString& title, int width, bool visible, qint32 colour)
{
    // Filled with a value other than zero, so that a reader which takes in the gaps or the rest of
    // a short string gives a wrong result. Byte 55, between the style at 54 and the colour at 56,
    // is such a gap.
    QByteArray record(zv::grid::kOldLayoutRecordSize, '\xEE');
    putShortString(record, 0, QStringLiteral("Arial"));
    qToLittleEndian<quint16>(10, record.data() + 52);
    record[54] = char(zv::grid::StyleBold);
    putInt(record, 56, 0x00FF0000);
    // The literal does not fit a signed int, so it is cast to keep its bits. The conversion test
    // expects it back as kClBtnFace.
    putInt(record, 60, qint32(0xFF00000F));
    putShortString(record, 64, title);
    putShortString(record, 115, QStringLiteral("Tahoma"));
    qToLittleEndian<quint16>(9, record.data() + 166);
    putInt(record, 168, 0x00008000);
    record[172] = char(zv::grid::StyleItalic | zv::grid::StyleUnderline);
    putInt(record, 176, colour);
    putInt(record, 180, width);
    record[184] = visible ? 1 : 0;
    // The field name is what ties the record to a column; the conversion test relies on it to get
    // the columns in the order of the records.
    putShortString(record, 185, field);
    record[236] = 1;
    record[237] = 1;
    return record;
}

TEST(OldGridLayout, RecordsForEveryColumnAreConvertedIntoALayoutFile)
{
    GridOverTable g;
    const QStringList fields{"TUTAR", "KOD", "ADI", "TARIH", "ONAY"};
    QByteArray file;
    // Record 2 is ADI, with the title "Başlık 2", width 50 + 2 = 52, and the one record marked as
    // not visible. The checks below follow this column.
    for (int i = 0; i < fields.size(); ++i)
        file += oldRecord(fields[i], QStringLiteral("Başlık %1").arg(i), 50 + i, i != 2, 0x00E3FFD7);
    writeFileBytes(g.path("Form_Grid.ini"), file);

    g.grid.YerlesimYukle(g.path("Form_Grid.ini"));

    EXPECT_FALSE(QFile::exists(g.path("Form_Grid.ini")));
    EXPECT_EQ(fieldOrder(g.grid), fields);
    const GridColumn& column = g.grid.columns().at(2);
    EXPECT_EQ(column.titleCaption, QStringLiteral("Başlık 2"));
    EXPECT_EQ(g.grid.model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Başlık 2"));
    EXPECT_EQ(column.width, 52);
    EXPECT_TRUE(g.grid.isColumnHidden(2));
    // Taken from KOD at index 1, with width 50 + 1 = 51, as the hidden ADI has no width on the
    // screen.
    EXPECT_EQ(g.grid.columnWidth(1), 51);
    EXPECT_EQ(column.colour, 0x00E3FFD7);
    EXPECT_EQ(column.font, (GridFont{"Tahoma", 9, zv::grid::StyleItalic | zv::grid::StyleUnderline, 0x00008000}));
    EXPECT_EQ(column.titleFont, (GridFont{"Arial", 10, zv::grid::StyleBold, 0x00FF0000}));
    EXPECT_EQ(column.titleColour, zv::grid::kClBtnFace);
    EXPECT_TRUE(column.readOnly);
    EXPECT_EQ(column.buttonStyle, zv::grid::ButtonStyle::Ellipsis);
    // The values also have to reach the new file, where 0x00008000 gets its name clGreen and the
    // style is split into one key for each flag.
    EXPECT_TRUE(readFileBytes(g.path("Form_Grid.kgr"))
                    .contains(crlf("[ADI]\nINDEX=2\nCOLOR=$00E3FFD7\nVISIBLE=0\nWIDTH=52\nFONT_NAME=Tahoma\n"
                                   "FONT_COLOR=clGreen\nFONT_SIZE=9\nFONT_BOLD=0\nFONT_ITALIC=1\n"
                                   "FONT_UNDERLINE=1\nFONT_STRIKEOUT=0\n")));
}

TEST(OldGridLayout, AFileWithTheWrongRecordCountIsReplacedByTheCurrentLayout)
{
    GridOverTable g;
    QByteArray file;
    // Three records against five columns. Had they been applied, KOD would be hidden, 10 wide and
    // titled X.
    for (int i = 0; i < 3; ++i)
        file += oldRecord(QStringLiteral("KOD"), QStringLiteral("X"), 10, false, 0);
    writeFileBytes(g.path("Form_Grid.ini"), file);
    const zv::grid::GridColumns before = g.grid.columns();

    g.grid.YerlesimYukle(g.path("Form_Grid.ini"));
    // Saves the layout the grid has after loading, as the pattern for the file that replaced the
    // old one.
    g.grid.YerlesimKaydet(g.path("Current.kgr"));

    EXPECT_FALSE(QFile::exists(g.path("Form_Grid.ini")));
    EXPECT_EQ(g.grid.columns().size(), before.size());
    EXPECT_EQ(fieldOrder(g.grid), QStringList({"KOD", "ADI", "TARIH", "ONAY", "TUTAR"}));
    EXPECT_EQ(readFileBytes(g.path("Form_Grid.kgr")), readFileBytes(g.path("Current.kgr")));
}

TEST(OldGridLayout, AnEmptyFileOnAGridWithoutColumnsLeavesItFollowingItsDataSet)
{
    GridOverTable g;
    // With the table closed the grid has no columns, so an empty file of zero records matches
    // their number.
    g.data.table.close();
    ASSERT_TRUE(g.grid.columns().isEmpty());
    writeFileBytes(g.path("Form_Grid.ini"), QByteArray());

    g.grid.YerlesimYukle(g.path("Form_Grid.ini"));
    g.data.table.open();

    EXPECT_FALSE(QFile::exists(g.path("Form_Grid.ini")));
    EXPECT_TRUE(QFile::exists(g.path("Form_Grid.kgr")));
    // The columns come from the table opened after loading, so the empty layout must not have
    // fixed the grid to having none.
    EXPECT_EQ(fieldOrder(g.grid), QStringList({"KOD", "ADI", "TARIH", "ONAY", "TUTAR"}));
}

// ---- frozen columns -----------------------------------------------------

class FrozenColumns : public ::testing::TestWithParam<int>
{};

TEST_P(FrozenColumns, StayInSightWhenTheGridScrollsSideways)
{
    const int fixedCols = GetParam();
    GridOverTable g;
    writeFileBytes(g.path("L.kgr"),
                   crlf("[KOD]\nINDEX=0\nCOLOR=clRed\nWIDTH=120\n[ADI]\nINDEX=1\nWIDTH=120\n"
                        "[TARIH]\nINDEX=2\nWIDTH=120\n[ONAY]\nINDEX=3\nWIDTH=120\n"
                        "[TUTAR]\nINDEX=4\nWIDTH=120\n[SELFGRID]\nFIXEDCOLS=")
                       + QByteArray::number(fixedCols) + "\r\n");
    g.grid.YerlesimYukle(g.path("L.kgr"));
    ASSERT_EQ(g.grid.fixedCols(), fixedCols);
    g.grid.resize(300, 200);
    g.grid.show();
    // The scroll bar gets its range when the shown grid is laid out, so the events have to run
    // before maximum() is read. Five columns of 120 make 600 pixels in a grid 300 wide, which
    // leaves plenty to scroll.
    QCoreApplication::processEvents();

    QScrollBar* sideways = g.grid.horizontalScrollBar();
    ASSERT_GT(sideways->maximum(), 0);
    sideways->setValue(sideways->maximum());
    QCoreApplication::processEvents();

    const QImage shot = g.grid.grab().toImage();
    const QPoint topLeft = g.grid.viewport()->mapTo(&g.grid, QPoint(0, 0));
    const int secondRowMiddle = g.grid.rowViewportPosition(1) + g.grid.rowHeight(1) / 2;
    // Four pixels in from the left edge, halfway down the second row. At the far right of the
    // scroll range KOD, the red column, is out of sight unless it is frozen.
    const QColor atLeftEdge = shot.pixelColor(topLeft + QPoint(4, secondRowMiddle));
    EXPECT_EQ(atLeftEdge == QColor(Qt::red), fixedCols > 0);
    // Moving into the scrolled columns never leaves the focused cell under the frozen ones.
    g.grid.setCurrentIndex(g.grid.model()->index(1, 1));
    // The cell is in ADI, the first column after the frozen one. With one frozen column of 120 its
    // left edge has to be at 120 or more, and with none at 0 or more.
    EXPECT_GE(g.grid.visualRect(g.grid.currentIndex()).left(), 120 * fixedCols);
}

// The count 0 is the counter-check: the red must then be gone, which shows that the scrolling
// really moved KOD away.
INSTANTIATE_TEST_SUITE_P(Counts, FrozenColumns, ::testing::Values(0, 1));

} // namespace
