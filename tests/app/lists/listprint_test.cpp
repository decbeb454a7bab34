// The shipped list and analysis print designs with the program's own
// transaction type names, long customer names, installation numbers and large
// amounts: every text prints whole inside its own box and no word of the PDF
// stands over another.
#include "app/forms/defaulttypes.h"

#include "reports/design/krdfile.h"
#include "reports/design/shipped.h"
#include "reports/service/kvrapor.h"
#include "reports/service/reportrun.h"

#include "platform/data/field.h"
#include "platform/data/memtable.h"

#include "tests/reports/engine/pdftext.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QTemporaryDir>

#include <memory>
#include <vector>

namespace zv::reports {
namespace {

using data::FieldType;
using data::MemTable;

// Words of a length: the words repeated and cut to length signs, ending in a sign that is no blank.
QString ofLength(const char* words, int length)
{
    // Repeating the words length times gives at least length signs for any words that are not
    // empty, so the cut comes out exactly as long as asked: "MK-2026-" with 20 gives
    // "MK-2026-MK-2026-MK-2".
    QString text = QString::fromUtf8(words).repeated(length).left(length);
    // The cut can fall right behind a word; the blank there becomes a Z, so the last place of the
    // text holds a sign that can be seen in print and compared.
    if (text.endsWith(' '))
        text[length - 1] = 'Z';
    return text;
}

// Takes out blanks and line breaks alike, so a text that wraps in its box compares equal to the
// words read back from the PDF. The text comes by value because remove changes it in place.
QString withoutBlanks(QString text)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    return text.remove(blanks);
}

// Installation numbers as the shipped types' masks give them, and the longest
// ones a type without a mask takes: one word of fifty signs, and a name-like one.
const QStringList kTesisatNolari = {QStringLiteral("(0542) 123 45 67"), QStringLiteral("1234-5678-9012-3456"),
                                    QStringLiteral("123.45.67.89.01"),  QStringLiteral("123 456 7890"),
                                    ofLength("40098712345", 50),        ofLength("İĞÜŞÖÇ-", 50)};
// Two names fill the 100 signs that table() gives its fields, one of them without a single blank
// to wrap at; the short one stands between them.
const QStringList kAdlar = {ofLength("Abdülkadir Şükrü Gümüşoğlu İğdeli Çağatay Öztürkmen ", 100),
                            QString::fromUtf8("Ayşe Yılmaz"), ofLength("MWMWMWMWMWMWMWMWMWMWMWMW", 100)};

// A test fills memory tables under the names its design asks for, then calls printsWhole, which
// runs the design over them and compares the PDF with the prepared pages. The tables must be
// filled before that call, since the service fetches them by name through OnGetDataSet.
class ListPrintTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure here keeps the test body from running without a directory to write to.
        ASSERT_TRUE(dir.isValid());
        // The handler looks the name up at the time of the call, so tables added later in a test
        // are found too. For an unknown name it leaves ds as it came.
        service.OnGetDataSet = [this](TKvRapor&, const QString& name, data::DataSet*& ds) {
            if (auto it = tables.find(name); it != tables.end())
                ds = it->second.get();
        };
        MemTable& genel = table("GENEL", {{"KISAADI", FieldType::String}});
        genel.append();
        genel.fieldByName("KISAADI").setValue(ofLength("ÇAĞLAR TAHSİLAT VE FATURA ÖDEME MERKEZİ ", 50));
        genel.post();
    }

    // Gives back an open, empty table that the fixture owns. The reference stays good while other
    // tables are added, but a second call with the same name destroys the first table.
    MemTable& table(const QString& name, const QList<QPair<QString, FieldType>>& fields)
    {
        auto t = std::make_unique<MemTable>();
        for (const auto& [field, type] : fields)
            t->addField(field, type, 100);
        t->open();
        // The reference is taken before the move, which leaves t empty.
        MemTable& made = *t;
        tables[name] = std::move(t);
        return made;
    }

    // Runs the shipped design into a PDF and checks every text item of its
    // pages against the PDF's words.
    void printsWhole(const QString& fileName)
    {
        // Design and PDF are named after the design, so two runs in one test do not overwrite each
        // other's files.
        const QString path = dir.filePath(fileName);
        {
            // The stage outlives the writing of the design built on it. A name that matches no
            // shipped design writes no file here.
            QObject stage;
            for (const ShippedDesign& shipped : shippedDesigns())
                if (shipped.fileName == fileName)
                    writeDesignFile(path, shipped.build(&stage));
        }
        service.OutputFileName = dir.filePath(fileName + ".pdf");
        ReportRun run(&service);
        run.FileName = path;
        // A failed ASSERT leaves only this helper: the calling test goes on with its next
        // statement.
        ASSERT_TRUE(run.prepare()) << fileName.toStdString();
        ASSERT_TRUE(run.writePdf(service.OutputFileName));
        const QList<zv::test::PdfWord> words = zv::test::pdfWords(service.OutputFileName);
        ASSERT_FALSE(words.isEmpty());

        // Counts the compared texts, so that a run whose pages hold no text to compare fails
        // instead of passing unnoticed.
        int texts = 0;
        for (qsizetype page = 0; page < run.preparedPages().size(); ++page)
            for (const PageItem& item : run.preparedPages()[page].items) {
                if (item.kind != PageItem::Text || withoutBlanks(item.text).isEmpty())
                    continue;
                ++texts;
                // Design pixels (96 to the inch) to PDF points (72), with half a point to spare.
                const QRectF box(item.rect.topLeft() * 0.75, item.rect.size() * 0.75);
                // An item of 200 by 16 pixels at 40, 20 has a box of 150 by 12 points at 30, 15
                // and a room of 151 by 13 at 29.5, 14.5.
                const QRectF room = box.adjusted(-0.5, -0.5, 0.5, 0.5);
                // Joins the words that lie wholly in the room, in the order pdfWords gives them. A
                // word that sticks out is left out, and a neighbour's word that strays in is
                // added; either way the comparison below fails.
                QString inside;
                for (const zv::test::PdfWord& w : words)
                    if (w.page == page && room.contains(w.box))
                        inside += w.text;
                EXPECT_EQ(withoutBlanks(inside), withoutBlanks(item.text))
                    << fileName.toStdString() << " page " << page << " box " << box.x() << "," << box.y() << " "
                    << box.width() << "x" << box.height();
            }
        EXPECT_GT(texts, 0);

        // No word stands over another (a touch of less than a point is the
        // lines' own spacing).
        for (qsizetype i = 0; i < words.size(); ++i)
            for (qsizetype j = i + 1; j < words.size(); ++j) {
                if (words[i].page != words[j].page)
                    continue;
                // Words that lie apart give an empty rectangle, which passes. An overlap 30 wide
                // and 0.8 high passes as well; one 3 wide and 2 high fails.
                const QRectF both = words[i].box.intersected(words[j].box);
                EXPECT_FALSE(both.width() > 1 && both.height() > 1)
                    << fileName.toStdString() << ": \"" << words[i].text.toStdString() << "\" over \""
                    << words[j].text.toStdString() << "\"";
            }
    }

    // Declared first and so destroyed last: the directory and the files in it go after the service
    // and the tables.
    QTemporaryDir dir;
    TKvRapor service;
    std::map<QString, std::unique_ptr<MemTable>> tables;
};

TEST_F(ListPrintTest, TheTransactionListPrintsEveryFieldWhole)
{
    MemTable& list = table("ISLEMLISTESI",
                           {{"TARIH", FieldType::Date},
                            {"ISLEMTURU", FieldType::String},
                            {"MAKBUZ_NO", FieldType::String},
                            {"ADI_SOYADI", FieldType::String},
                            {"TESISAT_NO", FieldType::String},
                            {"TUTAR_ANA", FieldType::Float},
                            {"TUTAR_UCRET", FieldType::Float},
                            {"TUTAR_KOMISYON", FieldType::Float},
                            {"TUTAR_TOPLAM", FieldType::Float}});
    // Picks the sample values by remainder: odd rows take the long receipt number, names repeat
    // after three rows and installation numbers after six. Row 5 thus has the long forms of all
    // three.
    int row = 0;
    for (const forms::VarsayilanIslemTuru& tur : forms::VarsayilanIslemTurleri()) {
        list.append();
        list.fieldByName("TARIH").setValue(QDate(2026, 12, 14));
        list.fieldByName("ISLEMTURU").setValue(tur.tanim);
        list.fieldByName("MAKBUZ_NO").setValue(row % 2 ? ofLength("MK-2026-", 20) : QStringLiteral("MK0001/A"));
        list.fieldByName("ADI_SOYADI").setValue(kAdlar[row % kAdlar.size()]);
        list.fieldByName("TESISAT_NO").setValue(kTesisatNolari[row % kTesisatNolari.size()]);
        list.fieldByName("TUTAR_ANA").setValue(12345678.9 + row);
        list.fieldByName("TUTAR_UCRET").setValue(1234567.5);
        list.fieldByName("TUTAR_KOMISYON").setValue(765432.25);
        // The sum of the three amounts above: 12345678.9 + 1234567.5 + 765432.25 = 14345678.65,
        // and row is added to both sides.
        list.fieldByName("TUTAR_TOPLAM").setValue(14345678.65 + row);
        list.post();
        ++row;
    }
    MemTable& total = table("ISLEMLISTESITOPLAM",
                            {{"FATURA_TUTARI", FieldType::Float},
                             {"ISLEM_UCRETI", FieldType::Float},
                             {"KOMISYON", FieldType::Float},
                             {"GENEL_TOPLAM", FieldType::Float}});
    total.append();
    for (const char* f : {"FATURA_TUTARI", "ISLEM_UCRETI", "KOMISYON", "GENEL_TOPLAM"})
        total.fieldByName(f).setValue(987654321.99);
    total.post();
    // The list's window keeps the row its user stood on: the run walks the
    // rows and goes back to it.
    list.setRecNo(4);
    printsWhole(QStringLiteral("IslemListesi.krd"));
    // Checked after both the preparing and the writing of the PDF, as either could move the
    // table's row.
    EXPECT_EQ(list.recNo(), 4);
}

TEST_F(ListPrintTest, BothAnalysesPrintEveryFieldWhole)
{
    // The names serve the rows and the totals alike, so both tables get the same amount fields.
    const QStringList sums = {"TUTAR_ANA",          "TUTAR_UCRET",          "TUTAR_KOMISYON", "TUTAR_TOPLAM",
                              "TUTAR_TAHSILEDILDI", "TUTAR_TAHSILEDILMEDI", "TUTAR_ODENDI",   "TUTAR_ODENMEDI"};
    QList<QPair<QString, FieldType>> fields = {{"ISLEM_TURU", FieldType::String}, {"SAYI_ISLEM", FieldType::Integer}};
    QList<QPair<QString, FieldType>> totalFields = {{"SAYI_ISLEM", FieldType::Integer}};
    for (const QString& s : sums) {
        fields.append({s, FieldType::Float});
        totalFields.append({s, FieldType::Float});
    }
    MemTable& analysis = table("ISLEMANALIZI", fields);
    for (const forms::VarsayilanIslemTuru& tur : forms::VarsayilanIslemTurleri()) {
        analysis.append();
        analysis.fieldByName("ISLEM_TURU").setValue(tur.tanim);
        analysis.fieldByName("SAYI_ISLEM").setValue(123456);
        // Negative amounts need room for the minus sign besides their digits.
        for (const QString& s : sums)
            analysis.fieldByName(s).setValue(-98765432.1);
        analysis.post();
    }
    MemTable& total = table("ISLEMANALIZITOPLAM", totalFields);
    total.append();
    for (const QString& s : sums)
        total.fieldByName(s).setValue(-987654321.99);
    total.post();
    printsWhole(QStringLiteral("IslemAnalizi.krd"));

    // The first analysis is already printed by now; its tables stay in the map under their own
    // names and do not get in the way of this one.
    MemTable& odmTah = table("ODMTAHANALIZI",
                             {{"ACIKLAMA", FieldType::String},
                              {"SAYI_TAHSILAT", FieldType::Integer},
                              {"TUTAR_TAHSILAT", FieldType::Float},
                              {"SAYI_ODEME", FieldType::Integer},
                              {"TUTAR_ODEME", FieldType::Float}});
    // Here the customer names stand in the description column, so the two of 100 signs test its
    // wrapping and its width.
    for (const QString& name : kAdlar) {
        odmTah.append();
        odmTah.fieldByName("ACIKLAMA").setValue(name);
        odmTah.fieldByName("SAYI_TAHSILAT").setValue(1234567);
        odmTah.fieldByName("TUTAR_TAHSILAT").setValue(-98765432.1);
        odmTah.fieldByName("SAYI_ODEME").setValue(1234567);
        odmTah.fieldByName("TUTAR_ODEME").setValue(-98765432.1);
        odmTah.post();
    }
    MemTable& odmTahTotal =
        table("ODMTAHANALIZITOPLAM", {{"TUTAR_TAHSILAT", FieldType::Float}, {"TUTAR_ODEME", FieldType::Float}});
    odmTahTotal.append();
    odmTahTotal.fieldByName("TUTAR_TAHSILAT").setValue(-987654321.99);
    odmTahTotal.fieldByName("TUTAR_ODEME").setValue(-987654321.99);
    odmTahTotal.post();
    printsWhole(QStringLiteral("OdmTahAnalizi.krd"));
}

} // namespace
} // namespace zv::reports
