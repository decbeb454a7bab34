/*
 * Builds small reports in memory, lays them out with PageEngine and checks the resulting page
 * items: their texts, order, positions, fonts and pens. The fixtures fill a MemTable and hang
 * bands and controls on a TQuickRep; a test then adds its handlers or extra controls and calls
 * prepare, which returns the pages. Those pages are compared directly or passed on to savePdf and
 * pageImage to check the written and painted output. Controls point at the tables rather than
 * holding the rows, so rows, handlers and properties must be in place before prepare runs.
 * Expression is also tested alone, without a report, and so is the mapping of font names.
 */
#include "reports/engine/expression.h"
#include "reports/engine/pageengine.h"
#include "reports/model/kvcontrols.h"
#include "reports/model/printfonts.h"

#include "platform/data/memtable.h"

#include "tests/reports/engine/pdftext.h"
#include "tests/support/children.h"

#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace zv::reports {
namespace {

using zv::test::add;

// Handles the plain band kinds, whose role lies only in m_bandType. Groups, child bands and
// sub-details have classes of their own and are added directly by the tests.
TQRBand* band(TQuickRep* rep, const QString& name, TQRBand::Kind kind, int height)
{
    auto* b = add<TQRBand>(rep, name);
    b->m_bandType = kind;
    b->m_height = height;
    return b;
}

// Leaves the top and height at the control's defaults. The frame test relies on both the fixed
// width of 300 and the default height of 17: a label at left 200 must end at 500 and 17 below its
// top.
TQRLabel* label(TQRBand* b, const QString& name, const QString& caption, int left = 0)
{
    auto* l = add<TQRLabel>(b, name);
    l->m_caption = caption;
    l->m_left = left;
    l->m_width = 300;
    return l;
}

// Supplies a report that uses the common band kinds together, over 40 rows in two groups. Tests
// that need a different layout add a second report under their own QObject and borrow only the
// table, because changing the shared report would shift the page breaks others count on.
class PageEngineTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        table.addField("GRUP", data::FieldType::String, 10);
        table.addField("AD", data::FieldType::String, 20);
        table.addField("TUTAR", data::FieldType::Float);
        table.open();
        for (int i = 1; i <= 40; ++i) {
            table.append();
            // Rows 1 to 25 form group A and rows 26 to 40 group B. The rows of a group must lie
            // next to each other, since a group ends when its expression changes from one row to
            // the next.
            table.fieldByName("GRUP").setValue(i <= 25 ? "A" : "B");
            table.fieldByName("AD").setValue(QStringLiteral("Satir%1").arg(i));
            table.fieldByName("TUTAR").setValue(i * 1.5);
            table.post();
        }
        rep = add<TQuickRep>(&stage, "Report1");
        rep->m_dataSet = &table;
        label(band(rep, "Baslik", TQRBand::rbTitle, 40), "LBaslik", "RAPOR BASLIGI");
        label(band(rep, "SayfaBasi", TQRBand::rbPageHeader, 20), "LSayfaBasi", "SAYFABASI");
        auto* footer = band(rep, "SayfaSonu", TQRBand::rbPageFooter, 20);
        auto* number = add<TQRSysData>(footer, "Sayfa");
        number->m_data = TQRSysData::qrsPageNumber;
        // The text goes in front of the number, giving "Sayfa 1". The composite test leaves it
        // empty and gets the bare number.
        number->m_text = "Sayfa ";
        auto* detail = band(rep, "Detay", TQRBand::rbDetail, 40);
        auto* name = add<TQRDBText>(detail, "DAd");
        name->m_dataSet = &table;
        name->m_dataField = "AD";
        auto* group = add<TQRGroup>(rep, "Grup");
        // The expression is just the field name, so its value changes once, between rows 25 and
        // 26, and the report gets two group headers and two footers.
        group->m_expression = "GRUP";
        group->m_height = 20;
        label(group, "LGrup", "GRUPBASI");
        group->m_footerBand = band(rep, "GrupSonu", TQRBand::rbGroupFooter, 20);
        auto* groupSum = add<TQRExpr>(group->m_footerBand, "GrupToplam");
        groupSum->m_expression = "SUM(TUTAR)";
        // Without the reset the second footer would carry on from the first and show 487.5 + 742.5
        // = 1230 instead of 742.5.
        groupSum->m_resetAfterPrint = true;
        groupSum->m_mask = "#,##0.00";
        auto* summary = band(rep, "Ozet", TQRBand::rbSummary, 30);
        auto* total = add<TQRExpr>(summary, "Toplam");
        // Adding a number to a text joins them, so 40 rows give "TOPLAM 40". This count has no
        // reset after print and runs over both groups.
        total->m_expression = "'TOPLAM ' + COUNT()";
        summaryBand = summary;
    }

    // Joins the texts in item order, so one comparison checks both the content and the order in
    // which bands were printed. Lines, fills and rectangles are left out. The page index isn't
    // checked, so tests assert the page count first.
    QString allText(const Pages& pages, int page) const
    {
        QStringList texts;
        for (const PageItem& item : pages[page].items)
            if (item.kind == PageItem::Text)
                texts << item.text;
        return texts.join('|');
    }

    QObject stage;
    data::MemTable table;
    TQuickRep* rep = nullptr;
    TQRBand* summaryBand = nullptr;
};

TEST_F(PageEngineTest, LaysOutBandsGroupsTotalsAndPageNumbers)
{
    PageEngine engine;
    const Pages pages = engine.prepare({rep});
    // 297 mm less 20 mm of margins is 1047 pixels; less header and footer 1007;
    // the title, 40 rows of 40, two group headers and footers and the summary
    // need about 1790.
    ASSERT_EQ(pages.size(), 2);
    const QString first = allText(pages, 0);
    // The page header comes before the title. The title (40), the group header (20) and 23 rows of
    // 40 take 980 of the 1007 pixels, so row 24 no longer fits and group A ends on the second
    // page.
    EXPECT_TRUE(first.startsWith("SAYFABASI|RAPOR BASLIGI|GRUPBASI|Satir1|Satir2")) << first.toStdString();
    EXPECT_TRUE(first.endsWith("Sayfa 1"));
    const QString second = allText(pages, 1);
    EXPECT_FALSE(second.contains("RAPOR BASLIGI"));
    // Group A: 1.5 * (1 + ... + 25) = 487.5; group B: 1.5 * (26 + ... + 40) = 742.5.
    EXPECT_TRUE((first + second).contains("487,50|GRUPBASI"));
    // The last group footer, the summary and the page footer close the report in this order.
    // Checking them as one string also proves that nothing is printed between them.
    EXPECT_TRUE(second.contains("742,50|TOPLAM 40|Sayfa 2")) << second.toStdString();
}

TEST_F(PageEngineTest, HandlersHideBandsChangeHeightsAndStartPages)
{
    PageEngine engine;
    int rows = 0;
    // The handlers are looked up by the names stored in the band's m_beforePrint and m_afterPrint.
    // They capture the table, the counter and the engine by reference, so these must outlive
    // prepare. The table stands on the row being printed when the handler runs, which is how it
    // can pick out Satir3.
    engine.beforePrintHandlers["Detay"] = [&](TQRBand& b, bool& print) {
        print = table.fieldByName("AD").asString() != "Satir3";
        b.m_height = 10;
    };
    // Also called for a band that was not printed, with printed false. The test on printed comes
    // first so that the hidden row does not advance the counter.
    engine.afterPrintHandlers["Sonra"] = [&](TQRBand&, bool printed) {
        if (printed && ++rows % 10 == 0)
            engine.newPage();
    };
    auto* detail = rep->bandOf(TQRBand::rbDetail);
    detail->m_beforePrint = "Detay";
    detail->m_afterPrint = "Sonra";
    const Pages pages = engine.prepare({rep});
    // 40 rows less the hidden one. A count of 40 would mean that the hidden band was reported as
    // printed.
    EXPECT_EQ(rows, 39);
    // The separator after the 3 keeps the search from matching a longer name such as Satir30.
    EXPECT_FALSE(allText(pages, 0).contains("Satir3|"));
    // Breaks follow printed rows 10, 20 and 30, and the last 9 rows fill the fourth page. As
    // Satir3 is skipped, the tenth printed row is Satir11 and the second page begins its rows with
    // Satir12.
    ASSERT_EQ(pages.size(), 4);
    EXPECT_TRUE(allText(pages, 1).contains("|Satir12|"));
    EXPECT_TRUE(allText(pages, 0).contains("|Satir11|"));
}

TEST_F(PageEngineTest, CompositeNumbersPagesOnAndWritesPdf)
{
    QObject other;
    auto* second = add<TQuickRep>(&other, "Report2");
    auto* footer = band(second, "Alt", TQRBand::rbPageFooter, 20);
    add<TQRSysData>(footer, "No")->m_data = TQRSysData::qrsPageNumber;
    // This report has no data set, yet its title must still print once. The Turkish letters check
    // that the text can be read back from the PDF and not merely seen.
    label(band(second, "B2", TQRBand::rbTitle, 20), "L2", QString::fromUtf8("İkinci rapor şöyle"));
    PageEngine engine;
    const Pages pages = engine.prepare({rep, second});
    ASSERT_EQ(pages.size(), 3);
    // The first report takes pages 1 and 2, so the second one's only page has to be numbered 3 and
    // not start again at 1.
    EXPECT_TRUE(allText(pages, 2).endsWith("|3"));

    QTemporaryDir dir;
    const QString pdf = dir.filePath("r.pdf");
    ASSERT_TRUE(savePdf(pages, pdf, 150));
    const QString text = zv::test::pdfText(pdf);
    // The text extraction ends each page with a form feed, so counting them counts the pages in
    // the PDF.
    EXPECT_EQ(text.count('\f'), 3);
    EXPECT_TRUE(text.contains(QString::fromUtf8("İkinci rapor şöyle")));
    EXPECT_TRUE(text.contains("Satir40"));
    const QImage image = pageImage(pages[0], 96);
    // A4 is 210 mm wide: 210 / 25.4 * 96 = 793.7, rounded to 794.
    EXPECT_EQ(image.width(), 794);
}

TEST(PageDrawing, ShapesTakeTheirPenAndBrushAndFramesTheirSides)
{
    QObject stage;
    auto* rep = add<TQuickRep>(&stage, "Report1");
    rep->m_frameDrawTop = true;
    auto* title = band(rep, "Baslik", TQRBand::rbTitle, 100);
    title->m_frameDrawBottom = true;
    // Colours are stored with blue in the high byte and red in the low one, the reverse of the
    // usual RGB notation.
    title->m_frameColor = 0x0000FF; // red
    auto* pair = add<TQRShape>(title, "Cizgiler");
    pair->m_left = 10;
    pair->m_top = 10;
    pair->m_width = 40;
    pair->m_height = 20;
    pair->m_shape = TQRShape::qrsTopAndBottom;
    pair->m_penStyle = PenStyles::psDash;
    auto* box = add<TQRShape>(title, "Kutu");
    box->m_left = 100;
    box->m_top = 10;
    box->m_width = 60;
    box->m_height = 60;
    box->m_brushColor = 0xFF0000; // blue
    box->m_brushStyle = BrushStyles::bsCross;
    // With no outline, the blue pixels counted later can come only from the hatching.
    box->m_penStyle = PenStyles::psClear;
    auto* caption = label(title, "Yazi", "ABC", 200);
    caption->m_frameDrawLeft = caption->m_frameDrawRight = true;
    caption->m_frameWidth = 2;

    PageEngine engine;
    const Pages pages = engine.prepare({rep});
    ASSERT_EQ(pages.size(), 1);
    const double left = mmToPixels(10), top = mmToPixels(10);
    QList<PageItem> lines;
    // Points into pages, which is const and lives to the end of the test. The lines, in contrast,
    // are copied into a list of their own.
    const PageItem* fill = nullptr;
    for (const PageItem& item : pages[0].items) {
        if (item.kind == PageItem::Line)
            lines << item;
        if (item.kind == PageItem::Rectangle)
            fill = &item;
    }
    ASSERT_TRUE(fill);
    EXPECT_EQ(fill->brushStyle, Qt::CrossPattern);
    EXPECT_EQ(fill->penStyle, Qt::NoPen);
    // Finds a line by its exact end points. A line is stored as a rectangle without width or
    // height, whose top left and bottom right corners are its two ends. QPointF compares
    // approximately, so the rounding in the sums below does no harm. The result points into the
    // lines list, which must not change while it is used.
    const auto at = [&](QPointF from, QPointF to) {
        for (const PageItem& l : lines)
            if (l.rect.topLeft() == from && l.rect.bottomRight() == to)
                return &l;
        // The cast gives both return statements the same type, without which the lambda's return
        // type could not be deduced.
        return static_cast<const PageItem*>(nullptr);
    };
    // The page's top frame line along its margins, the band's bottom line in red.
    EXPECT_TRUE(at({left, top}, {left + mmToPixels(190), top}));
    const PageItem* bandLine = at({left, top + 100}, {left + mmToPixels(190), top + 100});
    ASSERT_TRUE(bandLine);
    EXPECT_EQ(bandLine->color, QColor(Qt::red));
    // Two dashed lines on the shape's top and bottom edge, no rectangle.
    const PageItem* upper = at({left + 10, top + 10}, {left + 50, top + 10});
    ASSERT_TRUE(upper);
    EXPECT_EQ(upper->penStyle, Qt::DashLine);
    EXPECT_TRUE(at({left + 10, top + 30}, {left + 50, top + 30}));
    // The label's left and right frame lines, 2 pixels wide.
    const PageItem* side = at({left + 200, top}, {left + 200, top + 17});
    ASSERT_TRUE(side);
    EXPECT_EQ(side->penWidth, 2);
    EXPECT_TRUE(at({left + 500, top}, {left + 500, top + 17}));
    // One line for the page frame, one for the band, two for the shape and two for the label. The
    // total catches frame sides drawn without being asked for.
    EXPECT_EQ(lines.size(), 6);

    // The cross-hatched box shows both its blue lines and the paper between them.
    const QImage image = pageImage(pages[0], 96);
    // The sampled area is 50 by 50 pixels, 5 inside the box on each side, so 2500 pixels in all.
    // The limits are loose because the hatching's exact pixels depend on how it is painted: a
    // solid fill fails the white count and an empty box the blue one.
    int blue = 0, white = 0;
    for (int y = int(top) + 15; y < int(top) + 65; ++y)
        for (int x = int(left) + 105; x < int(left) + 155; ++x) {
            const QColor c = image.pixelColor(x, y);
            blue += c.blue() > 200 && c.red() < 100;
            white += c == QColor(Qt::white);
        }
    EXPECT_GT(blue, 100);
    EXPECT_GT(white, 1000);
}

TEST(Expression, EvaluatesArithmeticTextsAndAggregates)
{
    // Stands in for the data set: X is always 4 and any other name gives an invalid value.
    const auto resolve = [](const QString& n) { return n == "X" ? QVariant(4.0) : QVariant(); };
    EXPECT_DOUBLE_EQ(Expression("1 + 2 * (X - 1)").evaluate(resolve).toDouble(), 7.0);
    // A doubled quote inside a quoted text stands for one quote.
    EXPECT_EQ(Expression("'a''b' + 'c'").evaluate(resolve).toString(), "a'bc");
    // An expression that cannot be parsed comes back as its own text instead of an error or an
    // empty value.
    EXPECT_EQ(Expression("1 +").evaluate(resolve).toString(), "1 +");
    Expression sum("SUM(X) / COUNT()");
    // Each feed adds the current row to the aggregates, and evaluate only reads them. Two feeds of
    // 4 give 8 / 2 = 4.
    sum.feed(resolve);
    sum.feed(resolve);
    EXPECT_DOUBLE_EQ(sum.evaluate(resolve).toDouble(), 4.0);
    sum.reset();
    // After the reset both the sum and the count are zero. The division must then yield 0, not
    // infinity or NaN.
    EXPECT_DOUBLE_EQ(sum.evaluate(resolve).toDouble(), 0.0);
}

} // namespace
} // namespace zv::reports

namespace zv::reports {
namespace {

TEST_F(PageEngineTest, ChildBandsAndSubDetailsFollowTheirBands)
{
    QObject other;
    auto* r = add<TQuickRep>(&other, "Report3");
    data::MemTable master;
    master.addField("NO", data::FieldType::Integer);
    master.open();
    for (int i = 1; i <= 2; ++i) {
        master.append();
        master.fieldByName("NO").setValue(i);
        master.post();
    }
    r->m_dataSet = &master;
    auto* detail = band(r, "Detay", TQRBand::rbDetail, 20);
    auto* no = add<TQRDBText>(detail, "No");
    no->m_dataSet = &master;
    no->m_dataField = "NO";
    auto* child = add<TQRChildBand>(r, "Cocuk");
    child->m_parentBand = detail;
    child->m_height = 10;
    label(child, "LCocuk", "COCUK");
    auto* sub = add<TQRSubDetail>(r, "Alt");
    // The sub-detail runs through its own data set once for every row of its master, so it has to
    // go back to the first row each time. The second run of Satir1 to Satir3 in the expected text
    // proves this.
    sub->m_master = r;
    sub->m_dataSet = &table;
    sub->m_height = 10;
    auto* name = add<TQRDBText>(sub, "SubAd");
    name->m_dataSet = &table;
    name->m_dataField = "AD";
    // Header and footer are tied to the sub-detail by these pointers and frame each run of its
    // rows, so they print once per master row.
    sub->m_headerBand = band(r, "AltBas", TQRBand::rbGroupHeader, 10);
    label(sub->m_headerBand, "LAltBas", "ALTBAS");
    sub->m_footerBand = band(r, "AltSon", TQRBand::rbGroupFooter, 10);
    label(sub->m_footerBand, "LAltSon", "ALTSON");
    table.setRecNo(1);
    // Only three rows in the sub-detail's data set keep the page short.
    while (table.recordCount() > 3) {
        // Removing from the end keeps rows 1 to 3, whose names the expected text relies on.
        table.last();
        table.remove();
    }
    PageEngine engine;
    const Pages pages = engine.prepare({r});
    ASSERT_EQ(pages.size(), 1);
    EXPECT_EQ(allText(pages, 0),
              "1|COCUK|ALTBAS|Satir1|Satir2|Satir3|ALTSON|2|COCUK|ALTBAS|Satir1|Satir2|Satir3|ALTSON");
}

TEST_F(PageEngineTest, RotatedLabelsAutoSizeAndDataTextsKeepTheirLastCaption)
{
    QObject other;
    auto* r = add<TQuickRep>(&other, "Report4");
    auto* title = band(r, "Baslik", TQRBand::rbTitle, 200);
    auto* up = add<TKvQrLabel>(title, "Dikey");
    up->m_caption = "YUKARI";
    up->setDirection(TKvQrLabel::fldDownUp);
    auto* db = add<TKvQrDBText>(title, "DikeyAlan");
    db->m_dataSet = &table;
    // The table has no such field. The control must then print the caption it already holds, which
    // is set after this call so that it is the last one given.
    db->setDataField("YOK");
    db->m_caption = "SON BASLIK";
    PageEngine engine;
    const Pages pages = engine.prepare({r});
    ASSERT_EQ(pages.size(), 1);
    const PageItem& item = pages[0].items[0];
    EXPECT_EQ(item.text, "YUKARI");
    // Escapements are in tenths of a degree, counter-clockwise, so upward text has 900.
    EXPECT_EQ(item.escapement, 900);
    // Auto-sized upright: taller than wide.
    EXPECT_GT(up->m_height, up->m_width);
    // Upward text begins at the bottom of its box, here 2 pixels above the edge. The height is
    // read after prepare because the expected start depends on the auto-sized value.
    EXPECT_EQ(item.start, QPointF(0, up->m_height - 2));
    EXPECT_EQ(pages[0].items[1].text, "SON BASLIK");
    db->setDataField("AD");
    // This report has no data set to step through, so the text shows whichever row is current.
    // Moving to the first row makes that Satir1.
    table.first();
    EXPECT_EQ(engine.prepare({r})[0].items[1].text, "Satir1");
    const QImage image = pageImage(pages[0], 96);
    EXPECT_FALSE(image.isNull());
}

TEST_F(PageEngineTest, AnEscapementSetOnItsOwnTurnsALeftToRightLabel)
{
    QObject other;
    auto* r = add<TQuickRep>(&other, "Report5");
    auto* title = band(r, "Baslik", TQRBand::rbTitle, 200);
    // This variable hides the helper function of the same name for the rest of the test.
    auto* label = add<TKvQrLabel>(title, "Egik");
    label->m_caption = "EGIK";
    // Sets the angle, 45 degrees, without going through setDirection. The direction stays left to
    // right, and the engine must still use the angle instead of deriving 0 from the direction.
    label->m_escapment = 450;
    ASSERT_EQ(label->direction(), TKvQrLabel::fldLeftRight);
    PageEngine engine;
    const Pages pages = engine.prepare({r});
    ASSERT_EQ(pages.size(), 1);
    const PageItem& item = pages[0].items[0];
    EXPECT_EQ(item.escapement, 450);
    EXPECT_EQ(item.start, QPointF(0, 0));
}

} // namespace
} // namespace zv::reports

namespace zv::reports {
namespace {

// The items of a page whose text matches a pattern, in page order.
QList<PageItem> itemsMatching(const Page& page, const QString& pattern)
{
    // The group keeps a pattern with alternatives inside both anchors. Matching the whole text
    // keeps a page number or a longer text from passing for a row name.
    const QRegularExpression re(QStringLiteral("^(?:%1)$").arg(pattern));
    QList<PageItem> out;
    for (const PageItem& item : page.items)
        if (item.kind == PageItem::Text && re.match(item.text).hasMatch())
            out << item;
    return out;
}

// A list on A4 with 10 mm margins and a page footer of 20 pixels: a detail
// band 24 high holds a name and, 2 below its top, a note 17 high that
// stretches; a title holds a stretching memo of eight lines.
class StretchTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        rows.addField("AD", data::FieldType::String, 10);
        rows.addField("NOT", data::FieldType::String, 2000);
        rows.open();
        const QString longNote = QString("uzun bir açıklama metni ").repeated(12);
        for (int i = 1; i <= 60; ++i) {
            rows.append();
            rows.fieldByName("AD").setValue(QStringLiteral("Satir%1").arg(i));
            // Rows 3, 13, 23, 33, 43 and 53 get the long note, six in all, and the others a single
            // short word. The long rows are spread out so that grown bands meet the page breaks at
            // different places.
            rows.fieldByName("NOT").setValue(i % 10 == 3 ? longNote : QStringLiteral("kısa"));
            rows.post();
        }
        rep = add<TQuickRep>(&stage, "Report1");
        rep->m_dataSet = &rows;
        auto* title = band(rep, "Baslik", TQRBand::rbTitle, 30);
        memo = add<TQRMemo>(title, "Aciklama");
        memo->m_top = 5;
        memo->m_width = 400;
        memo->m_autoStretch = true;
        memo->m_lines = {"1", "2", "3", "4", "5", "6", "7", "8"};
        auto* footer = band(rep, "Alt", TQRBand::rbPageFooter, 20);
        add<TQRSysData>(footer, "No")->m_data = TQRSysData::qrsPageNumber;
        detail = band(rep, "Detay", TQRBand::rbDetail, 24);
        // Only the detail band has a colour, so each fill on a page is the background of one row
        // and shows how tall that band became.
        detail->m_color = 0xE0E0E0;
        auto* name = add<TQRDBText>(detail, "Ad");
        name->m_dataSet = &rows;
        name->m_dataField = "AD";
        name->m_top = 2;
        name->m_width = 80;
        note = add<TQRDBText>(detail, "Not");
        note->m_dataSet = &rows;
        note->m_dataField = "NOT";
        note->m_left = 100;
        note->m_top = 2;
        note->m_width = 200;
        note->m_autoStretch = true;
        note->m_wordWrap = true;
    }

    QObject stage;
    data::MemTable rows;
    TQuickRep* rep = nullptr;
    TQRBand* detail = nullptr;
    TQRMemo* memo = nullptr;
    TQRDBText* note = nullptr;
};

TEST_F(StretchTest, BandsGrowToTheirTextsAndPagesBreakOnTheGrownHeight)
{
    PageEngine engine;
    // A print handler that lengthens a text grows the band further.
    engine.labelHandlers["Uzat"] = [this](TQRCustomLabel&, QString& text) {
        if (rows.fieldByName("AD").asString() == "Satir5")
            text += "\nek satır\nek satır";
    };
    note->m_onPrint = "Uzat";
    const Pages pages = engine.prepare({rep});

    const double top = mmToPixels(10);
    // The lowest point a row may reach: the page height less the bottom margin and the page
    // footer.
    const double limit = mmToPixels(297 - 10) - 20;
    struct Row
    {
        int page;
        double y;
        double height;
        QString note;
    };
    QList<Row> all;
    for (int p = 0; p < pages.size(); ++p) {
        const QList<PageItem> names = itemsMatching(pages[p], "Satir\\d+");
        QList<PageItem> notes;
        QList<PageItem> fills;
        for (const PageItem& item : pages[p].items) {
            // Notes are recognised by their left edge, 100 pixels inside the margin, because their
            // text varies. Names and the memo start at the margin itself.
            if (item.kind == PageItem::Text && qFuzzyCompare(item.rect.left(), mmToPixels(10) + 100))
                notes << item;
            if (item.kind == PageItem::Fill)
                fills << item;
        }
        // The three lists are matched by index below, which holds only if each row left exactly
        // one name, one note and one fill, in the same order.
        ASSERT_EQ(names.size(), notes.size());
        ASSERT_EQ(names.size(), fills.size());
        for (qsizetype i = 0; i < names.size(); ++i) {
            // The band is as tall as the note plus the room it had above and below.
            const double height = notes[i].rect.height() + 7;
            // The note's normal height of 17 starts 2 below the top of a band of 24, which leaves
            // 5 under it. Those 2 + 5 = 7 pixels must stay when the note grows.
            EXPECT_DOUBLE_EQ(fills[i].rect.height(), height) << names[i].text.toStdString();
            EXPECT_DOUBLE_EQ(names[i].rect.top(), fills[i].rect.top() + 2);
            all.append({p, fills[i].rect.top(), height, notes[i].text});
        }
    }
    ASSERT_EQ(all.size(), 60);
    // Eight memo lines grow the title: the first row starts under them.
    const PageItem memoItem = pages[0].items.first();
    ASSERT_EQ(memoItem.text, "1\n2\n3\n4\n5\n6\n7\n8");
    EXPECT_GT(memoItem.rect.height(), 8 * 9);
    // The memo begins 5 below the top of a title 30 high and is normally 17 high, so 30 - 5 - 17 =
    // 8 pixels remain under it after it has grown.
    EXPECT_DOUBLE_EQ(all[0].y, top + 5 + memoItem.rect.height() + 8);

    int longRows = 0;
    for (qsizetype i = 0; i < all.size(); ++i) {
        const Row& r = all[i];
        if (r.note.startsWith("uzun")) {
            ++longRows;
            EXPECT_GT(r.height, 4 * 17.0);
        } else if (r.note.contains("ek satır")) {
            EXPECT_GT(r.height, 3 * 12.0);
        } else {
            // A note that fits on one line must leave the band at its designed height. This also
            // shows that the growth of a long row is not carried over to the next one.
            EXPECT_DOUBLE_EQ(r.height, 24.0);
        }
        // Nothing runs past the page footer.
        EXPECT_LE(r.y + r.height, limit + 1e-6) << i;
        if (i + 1 == all.size())
            break;
        const Row& next = all[i + 1];
        if (next.page == r.page) {
            // Bands follow each other without overlapping.
            EXPECT_DOUBLE_EQ(next.y, r.y + r.height) << i;
        } else {
            // A page breaks only for a band that no longer fits.
            EXPECT_EQ(next.page, r.page + 1);
            // Adding the next row's grown height to the end of this one must pass the limit. A
            // break decided on the designed height of 24 would let a long row run into the footer.
            EXPECT_GT(r.y + r.height + next.height, limit) << i;
            // There is no page header here, so the first row of a new page sits right at the top
            // margin.
            EXPECT_DOUBLE_EQ(next.y, top);
        }
    }
    EXPECT_EQ(longRows, 6);
    EXPECT_EQ(all.last().page + 1, pages.size());
    EXPECT_EQ(pages.size(), 3);
}

// Three columns 5 mm apart on A4 with 10 mm margins: a page header of 20, a
// column header of 20, rows of 40 and a page footer of 20 leave 24 rows a
// column.
TEST_F(PageEngineTest, ColumnsFillDownThenAcrossUnderTheirHeaders)
{
    QObject other;
    auto* r = add<TQuickRep>(&other, "Kolonlu");
    r->m_dataSet = &table;
    r->m_columns = 3;
    r->m_columnSpace = 5;
    // Extends the fixture's 40 rows to 90, enough to fill three columns and start a second page.
    // The other fields stay unset because this report does not print them.
    for (int i = 41; i <= 90; ++i) {
        table.append();
        table.fieldByName("AD").setValue(QStringLiteral("Satir%1").arg(i));
        table.post();
    }
    label(band(r, "Ust", TQRBand::rbPageHeader, 20), "LUst", "SAYFABASI");
    label(band(r, "KolonBasi", TQRBand::rbColumnHeader, 20), "LKolon", "KOLON");
    add<TQRSysData>(band(r, "Alt", TQRBand::rbPageFooter, 20), "No")->m_data = TQRSysData::qrsPageNumber;
    auto* detail = band(r, "Detay", TQRBand::rbDetail, 40);
    detail->m_color = 0xE0E0E0;
    auto* name = add<TQRDBText>(detail, "Ad");
    name->m_dataSet = &table;
    name->m_dataField = "AD";
    name->m_left = 4;
    label(band(r, "Ozet", TQRBand::rbSummary, 30), "LOzet", "OZET");

    PageEngine engine;
    const Pages pages = engine.prepare({r});
    ASSERT_EQ(pages.size(), 2);
    const double left = mmToPixels(10);
    const double gap = mmToPixels(5);
    // Only the gaps between columns count, so three columns have two: (718.1 - 37.8) / 3 is about
    // 226.8 pixels each.
    const double width = (mmToPixels(190) - 2 * gap) / 3;
    // The top margin plus the page header and the column header, 20 pixels each.
    const double firstRow = mmToPixels(10) + 40;
    for (int p = 0; p < 2; ++p) {
        // A column header opens every column that gets rows: three on the
        // first page, one on the second.
        const QList<PageItem> headers = itemsMatching(pages[p], "KOLON");
        ASSERT_EQ(headers.size(), p == 0 ? 3 : 1) << p;
        for (int c = 0; c < headers.size(); ++c) {
            EXPECT_DOUBLE_EQ(headers[c].rect.left(), left + c * (width + gap));
            EXPECT_DOUBLE_EQ(headers[c].rect.top(), mmToPixels(10) + 20);
        }
        // value(0) gives a default item when nothing matches, so a missing header fails the
        // comparison instead of reading past the list.
        EXPECT_DOUBLE_EQ(itemsMatching(pages[p], "SAYFABASI").value(0).rect.left(), left);
    }
    const QList<PageItem> first = itemsMatching(pages[0], "Satir\\d+");
    ASSERT_EQ(first.size(), 72);
    // The whole division picks the column and the remainder the row. For i = 30 this is column 1,
    // row 6, so Satir31 must stand there, 240 pixels below the first row.
    for (int i = 0; i < 72; ++i) {
        EXPECT_EQ(first[i].text, QStringLiteral("Satir%1").arg(i + 1));
        EXPECT_DOUBLE_EQ(first[i].rect.left(), left + (i / 24) * (width + gap) + 4) << i;
        EXPECT_DOUBLE_EQ(first[i].rect.top(), firstRow + (i % 24) * 40) << i;
    }
    for (const PageItem& item : pages[0].items) {
        if (item.kind == PageItem::Fill) {
            EXPECT_DOUBLE_EQ(item.rect.width(), width);
        }
    }
    const QList<PageItem> second = itemsMatching(pages[1], "Satir\\d+");
    // 90 rows less the 72 of the first page. They fit in the first column, so the others stay
    // empty and get no header.
    ASSERT_EQ(second.size(), 18);
    EXPECT_EQ(second.first().text, "Satir73");
    EXPECT_DOUBLE_EQ(second.last().rect.top(), firstRow + 17 * 40);
    // The summary spans the page under the lowest column.
    const PageItem summary = itemsMatching(pages[1], "OZET").value(0);
    EXPECT_DOUBLE_EQ(summary.rect.left(), left);
    // The 18 rows of the first column reach lowest, so the summary starts directly after them.
    EXPECT_DOUBLE_EQ(summary.rect.top(), firstRow + 18 * 40);
    EXPECT_EQ(allText(pages, 1).section('|', -1), "2");
}

// Designs name Windows fonts; whatever else the machine has (other sans,
// serif and typewriter families that the system's matching could pick for
// them), they print in the metric-compatible Liberation families, and the
// same text takes the same room.
TEST(PrintFonts, WindowsNamesPrintInTheLiberationFamilies)
{
    // Fonts are looked up on the machine itself, so the test needs a running QGuiApplication and
    // the fonts asserted below. It stops there if they are missing, since any later result would
    // depend on the system's own substitutes.
    const QStringList installed = QFontDatabase::families();
    // Other families that the system could choose for these names are there.
    ASSERT_TRUE(installed.contains("DejaVu Sans") || installed.contains("Nimbus Sans"));
    for (const char* liberation : {"Liberation Sans", "Liberation Serif", "Liberation Mono"})
        ASSERT_TRUE(installed.contains(liberation)) << liberation << " is not installed (fonts-liberation2)";

    const QList<QPair<QString, QString>> cases = {
        {"Arial", "Liberation Sans"},   {"Tahoma", "Liberation Sans"},           {"MS Sans Serif", "Liberation Sans"},
        {"Verdana", "Liberation Sans"}, {"Times New Roman", "Liberation Serif"}, {"Courier New", "Liberation Mono"},
    };
    const QString sample = QString::fromUtf8("Ayşe Yılmaz Gümüşoğlu 1.234,50 İĞÜŞÖÇ");
    for (const auto& [design, family] : cases) {
        QObject stage;
        auto* rep = add<TQuickRep>(&stage, "Report1");
        auto* title = band(rep, "Baslik", TQRBand::rbTitle, 40);
        title->m_fontName = design;
        title->m_fontSize = 9;
        auto* own = label(title, "Kendi", sample);
        // The two labels cover both ways to a font: this one uses its own name and size, the other
        // leaves its font to the band.
        own->m_parentFont = false;
        own->m_fontName = design;
        own->m_fontSize = 10;
        label(title, "Banttan", sample + " ");
        PageEngine engine;
        const Pages pages = engine.prepare({rep});
        ASSERT_EQ(pages.size(), 1);
        int texts = 0;
        for (const PageItem& item : pages[0].items) {
            if (item.kind != PageItem::Text)
                continue;
            ++texts;
            EXPECT_EQ(QFontInfo(item.font).family(), family) << design.toStdString();
            QFont reference(family);
            // The size is taken from the printed item, so the width comparison depends on the
            // family alone. It catches a font that reports the right family but measures
            // differently.
            reference.setPixelSize(item.font.pixelSize());
            EXPECT_EQ(QFontMetricsF(item.font).horizontalAdvance(item.text),
                      QFontMetricsF(reference).horizontalAdvance(item.text))
                << design.toStdString();
        }
        // Guards against a loop that checks nothing because no text was printed.
        EXPECT_EQ(texts, 2);
    }
    // The designer keeps the Windows name for a Liberation family chosen in its dialog.
    EXPECT_EQ(designFamily("Liberation Sans"), "Arial");
    // The way back cannot restore every name: Arial, Tahoma, MS Sans Serif and Verdana all print
    // in Liberation Sans, which returns only as Arial.
    EXPECT_EQ(designFamily("Liberation Serif"), "Times New Roman");
    EXPECT_EQ(designFamily("Liberation Mono"), "Courier New");
    // A family outside the mapping is kept as it is.
    EXPECT_EQ(designFamily("DejaVu Sans"), "DejaVu Sans");
}

} // namespace
} // namespace zv::reports
