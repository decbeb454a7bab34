#include "reports/engine/expression.h"
#include "reports/engine/pageengine.h"
#include "reports/model/kvcontrols.h"

#include "platform/data/memtable.h"

#include "tests/reports/engine/pdftext.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace zv::reports {
namespace {

template <typename T> T* add(QObject* parent, const QString& name)
{
    auto* c = new T(parent);
    c->setObjectName(name);
    return c;
}

TQRBand* band(TQuickRep* rep, const QString& name, TQRBand::Kind kind, int height)
{
    auto* b = add<TQRBand>(rep, name);
    b->m_bandType = kind;
    b->m_height = height;
    return b;
}

TQRLabel* label(TQRBand* b, const QString& name, const QString& caption, int left = 0)
{
    auto* l = add<TQRLabel>(b, name);
    l->m_caption = caption;
    l->m_left = left;
    l->m_width = 300;
    return l;
}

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
        number->m_text = "Sayfa ";
        auto* detail = band(rep, "Detay", TQRBand::rbDetail, 40);
        auto* name = add<TQRDBText>(detail, "DAd");
        name->m_dataSet = &table;
        name->m_dataField = "AD";
        auto* group = add<TQRGroup>(rep, "Grup");
        group->m_expression = "GRUP";
        group->m_height = 20;
        label(group, "LGrup", "GRUPBASI");
        group->m_footerBand = band(rep, "GrupSonu", TQRBand::rbGroupFooter, 20);
        auto* groupSum = add<TQRExpr>(group->m_footerBand, "GrupToplam");
        groupSum->m_expression = "SUM(TUTAR)";
        groupSum->m_resetAfterPrint = true;
        groupSum->m_mask = "#,##0.00";
        auto* summary = band(rep, "Ozet", TQRBand::rbSummary, 30);
        auto* total = add<TQRExpr>(summary, "Toplam");
        total->m_expression = "'TOPLAM ' + COUNT()";
        summaryBand = summary;
    }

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
    EXPECT_TRUE(first.startsWith("SAYFABASI|RAPOR BASLIGI|GRUPBASI|Satir1|Satir2")) << first.toStdString();
    EXPECT_TRUE(first.endsWith("Sayfa 1"));
    const QString second = allText(pages, 1);
    EXPECT_FALSE(second.contains("RAPOR BASLIGI"));
    // Group A: 1.5 * (1 + ... + 25) = 487.5; group B: 1.5 * (26 + ... + 40) = 742.5.
    EXPECT_TRUE((first + second).contains("487,50|GRUPBASI"));
    EXPECT_TRUE(second.contains("742,50|TOPLAM 40|Sayfa 2")) << second.toStdString();
}

TEST_F(PageEngineTest, HandlersHideBandsChangeHeightsAndStartPages)
{
    PageEngine engine;
    int rows = 0;
    engine.beforePrintHandlers["Detay"] = [&](TQRBand& b, bool& print) {
        print = table.fieldByName("AD").asString() != "Satir3";
        b.m_height = 10;
    };
    engine.afterPrintHandlers["Sonra"] = [&](TQRBand&, bool printed) {
        if (printed && ++rows % 10 == 0)
            engine.newPage();
    };
    auto* detail = rep->bandOf(TQRBand::rbDetail);
    detail->m_beforePrint = "Detay";
    detail->m_afterPrint = "Sonra";
    const Pages pages = engine.prepare({rep});
    EXPECT_EQ(rows, 39);
    EXPECT_FALSE(allText(pages, 0).contains("Satir3|"));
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
    label(band(second, "B2", TQRBand::rbTitle, 20), "L2", QString::fromUtf8("İkinci rapor şöyle"));
    PageEngine engine;
    const Pages pages = engine.prepare({rep, second});
    ASSERT_EQ(pages.size(), 3);
    EXPECT_TRUE(allText(pages, 2).endsWith("|3"));

    QTemporaryDir dir;
    const QString pdf = dir.filePath("r.pdf");
    ASSERT_TRUE(savePdf(pages, pdf, 150));
    const QString text = zv::test::pdfText(pdf);
    EXPECT_EQ(text.count('\f'), 3);
    EXPECT_TRUE(text.contains(QString::fromUtf8("İkinci rapor şöyle")));
    EXPECT_TRUE(text.contains("Satir40"));
    const QImage image = pageImage(pages[0], 96);
    EXPECT_EQ(image.width(), 794);
}

TEST(PageDrawing, ShapesTakeTheirPenAndBrushAndFramesTheirSides)
{
    QObject stage;
    auto* rep = add<TQuickRep>(&stage, "Report1");
    rep->m_frameDrawTop = true;
    auto* title = band(rep, "Baslik", TQRBand::rbTitle, 100);
    title->m_frameDrawBottom = true;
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
    box->m_penStyle = PenStyles::psClear;
    auto* caption = label(title, "Yazi", "ABC", 200);
    caption->m_frameDrawLeft = caption->m_frameDrawRight = true;
    caption->m_frameWidth = 2;

    PageEngine engine;
    const Pages pages = engine.prepare({rep});
    ASSERT_EQ(pages.size(), 1);
    const double left = mmToPixels(10), top = mmToPixels(10);
    QList<PageItem> lines;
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
    const auto at = [&](QPointF from, QPointF to) {
        for (const PageItem& l : lines)
            if (l.rect.topLeft() == from && l.rect.bottomRight() == to)
                return &l;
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
    EXPECT_EQ(lines.size(), 6);

    // The cross-hatched box shows both its blue lines and the paper between them.
    const QImage image = pageImage(pages[0], 96);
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
    const auto resolve = [](const QString& n) { return n == "X" ? QVariant(4.0) : QVariant(); };
    EXPECT_DOUBLE_EQ(Expression("1 + 2 * (X - 1)").evaluate(resolve).toDouble(), 7.0);
    EXPECT_EQ(Expression("'a''b' + 'c'").evaluate(resolve).toString(), "a'bc");
    EXPECT_EQ(Expression("1 +").evaluate(resolve).toString(), "1 +");
    Expression sum("SUM(X) / COUNT()");
    sum.feed(resolve);
    sum.feed(resolve);
    EXPECT_DOUBLE_EQ(sum.evaluate(resolve).toDouble(), 4.0);
    sum.reset();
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
    sub->m_master = r;
    sub->m_dataSet = &table;
    sub->m_height = 10;
    auto* name = add<TQRDBText>(sub, "SubAd");
    name->m_dataSet = &table;
    name->m_dataField = "AD";
    sub->m_headerBand = band(r, "AltBas", TQRBand::rbGroupHeader, 10);
    label(sub->m_headerBand, "LAltBas", "ALTBAS");
    sub->m_footerBand = band(r, "AltSon", TQRBand::rbGroupFooter, 10);
    label(sub->m_footerBand, "LAltSon", "ALTSON");
    table.setRecNo(1);
    // Only three rows in the sub-detail's data set keep the page short.
    while (table.recordCount() > 3) {
        table.last();
        table.remove();
    }
    PageEngine engine;
    const Pages pages = engine.prepare({r});
    ASSERT_EQ(pages.size(), 1);
    EXPECT_EQ(allText(pages, 0), "1|COCUK|ALTBAS|Satir1|Satir2|Satir3|ALTSON|2|COCUK|ALTBAS|Satir1|Satir2|Satir3|ALTSON");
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
    db->setDataField("YOK");
    db->m_caption = "SON BASLIK";
    PageEngine engine;
    const Pages pages = engine.prepare({r});
    ASSERT_EQ(pages.size(), 1);
    const PageItem& item = pages[0].items[0];
    EXPECT_EQ(item.text, "YUKARI");
    EXPECT_EQ(item.escapement, 900);
    // Auto-sized upright: taller than wide.
    EXPECT_GT(up->m_height, up->m_width);
    EXPECT_EQ(item.start, QPointF(0, up->m_height - 2));
    EXPECT_EQ(pages[0].items[1].text, "SON BASLIK");
    db->setDataField("AD");
    table.first();
    EXPECT_EQ(engine.prepare({r})[0].items[1].text, "Satir1");
    const QImage image = pageImage(pages[0], 96);
    EXPECT_FALSE(image.isNull());
}

} // namespace
} // namespace zv::reports
