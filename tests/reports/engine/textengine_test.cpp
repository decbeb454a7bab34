/*
 * Runs a small report through the text engine and compares the result with exact lines and printer
 * bytes. The fixture fills a seven-row table and builds a report of bands and labels over it; each
 * test adjusts that report, then calls prepare, which yields the laid-out pages. Those pages are
 * checked as plain text, where Turkish letters survive, or passed to escpBytes, which gives the
 * ESC/P stream with plain ASCII letters. Changes to the report or table must come before prepare,
 * since the layout is made there.
 */
#include "reports/engine/textengine.h"

#include "platform/data/memtable.h"
#include "tests/support/children.h"

#include <gtest/gtest.h>

namespace zv::reports {
namespace {

using zv::test::add;

TZRBand* band(TZReport* r, const QString& name, TZRBand::Kind kind)
{
    auto* b = add<TZRBand>(r, name);
    b->m_bandType = kind;
    return b;
}

// Left and width are character columns counted from the left margin. A right-justified label at 12
// with width 10 ends at column 22, so the eight characters of "1.000,25" start at column 14.
template <typename T>
T* label(TZRBand* b, const QString& name, int left, int width)
{
    auto* l = add<T>(b, name);
    l->m_left = left;
    l->m_width = width;
    return l;
}

// SetUp runs anew for every test, so a test may change margins, bands or rows without affecting
// the others. Tests reach the parts through findChild by object name, so renaming one here breaks
// those lookups.
class TextEngineTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        table.addField("AD", data::FieldType::String, 10);
        table.addField("TUTAR", data::FieldType::Float);
        table.open();
        // Seven rows are one more than page one can hold: of 8 lines, the header and footer take
        // two, leaving six for details. The seventh row forces a second page.
        for (int i = 1; i <= 7; ++i) {
            table.append();
            table.fieldByName("AD").setValue(QString::fromUtf8("Ürün%1").arg(i));
            table.fieldByName("TUTAR").setValue(i * 1000.25);
            table.post();
        }
        rep = add<TZReport>(&stage, "Report1");
        rep->m_height = 8;
        rep->m_dataSet = &table;
        auto* header = label<TZRLabel>(band(rep, "Baslik", TZRBand::zbtPageHeader), "LBaslik", 0, 10);
        header->m_caption = "BASLIK";
        header->m_fontStyles = TextStyles::zfsBold;
        auto* detail = band(rep, "Detay", TZRBand::zbtDetail);
        auto* name = add<TZRField>(rep, "gfield_Ad");
        name->m_dataSet = &table;
        name->m_dataField = "AD";
        label<TZRLabel>(detail, "Ad", 0, 10)->m_variable = name;
        auto* amount = add<TZRField>(rep, "gfield_Tutar");
        amount->m_dataSet = &table;
        amount->m_dataField = "TUTAR";
        amount->m_mask = "#,##0.00";
        auto* amountLabel = label<TZRLabel>(detail, "Tutar", 12, 10);
        amountLabel->m_variable = amount;
        amountLabel->m_alignment = TextAlign::taRightJustify;
        auto* summary = band(rep, "Ozet", TZRBand::zbtSummary);
        label<TZRLabel>(summary, "LToplam", 0, 6)->m_caption = "TOPLAM";
        // The aggregator sums the amount field over the rows: 1000.25 times 28 (1 + 2 + ... + 7)
        // gives 28.007,00 in the summary.
        auto* total = add<TZRAggregator>(rep, "gfield_TotalToplam");
        total->m_variable = amount;
        total->m_mask = "#,##0.00";
        auto* totalLabel = label<TZRTotalLabel>(summary, "Toplam", 12, 10);
        totalLabel->m_variable = total;
        totalLabel->m_alignment = TextAlign::taRightJustify;
        auto* page = label<TZRSystemLabel>(band(rep, "Alt", TZRBand::zbtPageFooter), "Sayfa", 70, 3);
        page->m_kind = TZRSystemLabel::zsPageNumber;
        page->m_format = "S:";
    }

    QObject stage;
    data::MemTable table;
    TZReport* rep = nullptr;
};

TEST_F(TextEngineTest, BytesOfAFixtureMatchTheExpectedStream)
{
    TextEngine engine;
    const TextPages pages = engine.prepare({rep});
    ASSERT_EQ(pages.size(), 2);
    // The literals are split because a hex escape takes every hex digit that follows: "\x1BE"
    // would be read as one escape, not as ESC and the letter E. ESC E and ESC F switch bold on and
    // off.
    const QByteArray bold = "\x1B"
                            "E"
                            "BASLIK"
                            "\x1B"
                            "F\r\n";
    QByteArray expected = QByteArray("\x1B@\x1B"
                                     "C\x08",
                                     5);
    expected += bold;
    const char* amounts[] = {"1.000,25", "2.000,50", "3.000,75", "4.001,00", "5.001,25", "6.001,50"};
    // "Urun1" fills five columns and the amount starts at column 14, hence nine spaces between
    // them.
    for (int i = 0; i < 6; ++i)
        expected += QByteArray("Urun") + QByteArray::number(i + 1) + QByteArray(9, ' ') + amounts[i] + "\r\n";
    expected += QByteArray(70, ' ') + "S:1\r\n\x0C";
    expected += bold;
    expected += QByteArray("Urun7") + QByteArray(9, ' ') + "7.001,75\r\n";
    expected += QByteArray("TOPLAM") + QByteArray(7, ' ') + "28.007,00\r\n";
    expected += "\r\n\r\n\r\n\r\n";
    expected += QByteArray(70, ' ') + "S:2\r\n\x0C";
    EXPECT_EQ(escpBytes(pages, rep->m_width, rep->m_height), expected);
    EXPECT_TRUE(pages[0].text().contains(QString::fromUtf8("Ürün1")));
}

TEST_F(TextEngineTest, MarginsMoveLabelsAndShortenThePage)
{
    // Two columns on the left and right, one line at the top and the bottom:
    // four detail rows fit on the 8-line page instead of six.
    rep->m_marginLeft = 2;
    rep->m_marginTop = 1;
    rep->m_marginRight = 2;
    rep->m_marginBottom = 1;
    // With the left margin the label starts at column 72 and would end at 82. The text is
    // justified to its full width first, giving "  1.000,25", and then cut at column 78, which
    // leaves "  1.00".
    rep->findChild<TZRLabel*>("Tutar")->m_left = 70; // reaches into the right margin
    TextEngine engine;
    const TextPages pages = engine.prepare({rep});
    ASSERT_EQ(pages.size(), 2);
    const QStringList lines = pages[0].text().split(QLatin1Char('\n'));
    EXPECT_TRUE(lines.value(0).trimmed().isEmpty());
    EXPECT_TRUE(lines.value(1).startsWith("  BASLIK"));
    EXPECT_TRUE(lines.value(2).startsWith(QString::fromUtf8("  Ürün1")));
    EXPECT_TRUE(lines.value(5).startsWith(QString::fromUtf8("  Ürün4")));
    // The amount stops where the right margin begins (column 78 of 80).
    EXPECT_EQ(lines.value(2).mid(72), "  1.00  ");
    // The footer stands on the line above the bottom margin.
    EXPECT_EQ(lines.value(6).mid(72, 3), "S:1");
    EXPECT_LE(lines.size(), 7);
    EXPECT_TRUE(pages[1].text().split(QLatin1Char('\n')).value(2).startsWith(QString::fromUtf8("  Ürün5")));
}

TEST_F(TextEngineTest, WideReportsAreCondensedAndLongPagesGoInInches)
{
    struct Case
    {
        int width;
        int height;
        QByteArray start;
        QByteArray end;
    };
    // Byte 0x0F turns condensed print on for the 160-column report, and 0x12 turns it off before
    // the form feed. Page length goes in lines up to 127; 132 lines become a zero byte and 22
    // inches, at six lines per inch. That zero byte is why the array lengths are explicit: without
    // one the literal would end there.
    const QList<Case> cases = {
        {80, 66,
         QByteArray("\x1B@\x1B"
                    "C\x42",
                    5),
         QByteArray("\r\n\x0C")},
        {160, 66,
         QByteArray("\x1B@\x1B"
                    "C\x42\x0F",
                    6),
         QByteArray("\r\n\x12\x0C")},
        {80, 127,
         QByteArray("\x1B@\x1B"
                    "C\x7F",
                    5),
         QByteArray("\r\n\x0C")},
        {80, 132,
         QByteArray("\x1B@\x1B"
                    "C\x00\x16",
                    6),
         QByteArray("\r\n\x0C")},
    };
    // All seven rows fit on one page at these heights, so exactly one form feed is expected.
    for (const Case& k : cases) {
        rep->m_width = k.width;
        rep->m_height = k.height;
        TextEngine engine;
        const QByteArray bytes = escpBytes(engine.prepare({rep}), k.width, k.height);
        EXPECT_TRUE(bytes.startsWith(k.start)) << k.width << "x" << k.height;
        EXPECT_TRUE(bytes.endsWith(k.end)) << k.width << "x" << k.height;
        EXPECT_EQ(bytes.count('\x0C'), 1);
    }
}

TEST_F(TextEngineTest, LabelsKnowTheLastPageAndCondensedLabelsSwitch)
{
    TextEngine engine;
    QList<bool> lastSeen;
    // The handler is found by the name in the label's m_beforePrint. It runs for each page in both
    // passes, and setting print to false drops the label on page one although its text was
    // replaced.
    engine.labelHandlers["Son"] = [&](TZRCustomLabel&, QString& text, bool& print) {
        lastSeen << engine.lastPage();
        print = engine.lastPage();
        text = QString::fromUtf8("ŞİMDİ");
    };
    auto* page = rep->findChild<TZRSystemLabel*>("Sayfa");
    page->m_beforePrint = "Son";
    page->m_fontStyles = TextStyles::zfsCondensed;
    // The replacement text has five letters, so the original width of 3 would be too narrow.
    page->m_width = 5;
    const TextPages pages = engine.prepare({rep});
    // The counting pass knows no page count yet; the second knows the last page.
    EXPECT_EQ(lastSeen, QList<bool>({false, false, false, true}));
    const QByteArray bytes = escpBytes(pages, 80, 8);
    EXPECT_TRUE(bytes.contains(QByteArray(70, ' ') + "\x0FSIMDI\x12\r\n\x0C"));
    EXPECT_EQ(bytes.count("SIMDI"), 1);
    EXPECT_EQ(textPreviewPages(pages, 80).size(), 2);
}

} // namespace
} // namespace zv::reports

namespace zv::reports {
namespace {

TEST_F(TextEngineTest, GroupsAndChildBandsFollowTheirRows)
{
    // Forty lines keep everything on one page, and with the page header, footer and summary
    // disabled only group, detail and child lines remain.
    rep->m_height = 40;
    rep->findChild<TZRBand*>("Baslik")->m_enabled = false;
    rep->findChild<TZRBand*>("Alt")->m_enabled = false;
    rep->findChild<TZRBand*>("Ozet")->m_enabled = false;
    // Filling the table left the cursor on the last row, so it must go back first. Rows 1 to 4 get
    // 1.0 and rows 5 to 7 get 2.0, which makes the group expression change once and yields two
    // groups.
    table.first();
    for (int i = 0; i < 7; ++i, table.next()) {
        table.edit();
        table.fieldByName("TUTAR").setValue(i < 4 ? 1.0 : 2.0);
        table.post();
    }
    auto* group = add<TZRGroup>(rep, "Grup");
    group->m_expression = "TUTAR";
    label<TZRLabel>(group, "GrupBasi", 0, 5)->m_caption = "GRUP";
    auto* footer = add<TZRBand>(rep, "GrupSonu");
    footer->m_bandType = TZRBand::zbtGroupFooter;
    group->m_footerBand = footer;
    label<TZRLabel>(footer, "GrupSonuL", 0, 5)->m_caption = "BITTI";
    auto* child = add<TZRChildBand>(rep, "Cocuk");
    child->m_parentBand = rep->findChild<TZRBand*>("Detay");
    label<TZRLabel>(child, "CocukL", 2, 5)->m_caption = "-";
    TextEngine engine;
    const TextPages pages = engine.prepare({rep});
    ASSERT_EQ(pages.size(), 1);
    QStringList lines = pages[0].text().split('\n');
    // Trimming removes the child label's indent and turns blank lines into empty strings, which
    // removeAll then drops.
    for (QString& l : lines)
        l = l.trimmed();
    lines.removeAll(QString());
    // Two groups each add a header and a footer, and each of the seven rows prints a detail and a
    // child line: 18 in all. The first group's header and eight row lines fill indexes 0 to 8, so
    // its footer is at 9.
    EXPECT_EQ(lines.size(), 2 + 7 * 2 + 2);
    EXPECT_EQ(lines.mid(0, 3), QStringList({"GRUP", QString::fromUtf8("Ürün1             1,00"), "-"}));
    EXPECT_EQ(lines.mid(9, 3), QStringList({"BITTI", "GRUP", QString::fromUtf8("Ürün5             2,00")}));
    EXPECT_EQ(lines.last(), "BITTI");
}

} // namespace
} // namespace zv::reports
