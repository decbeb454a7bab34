#include "platform/stream/componentstream.h"
#include "platform/stream/references.h"

#include <gtest/gtest.h>

#include <QObject>
#include <QPointer>
#include <QVariant>
#include <QtEndian>

namespace zv::stream {
namespace {

// A stream built byte by byte, the way a writer of the format lays it out.
class Bytes
{
public:
    Bytes& raw(const QByteArray& b)
    {
        m_out.append(b);
        return *this;
    }
    Bytes& u8(int b)
    {
        m_out.append(char(b));
        return *this;
    }
    template <typename T>
    Bytes& le(T v)
    {
        char buf[sizeof(T)];
        qToLittleEndian<T>(v, buf);
        m_out.append(buf, sizeof(T));
        return *this;
    }
    Bytes& sstr(const QByteArray& s) { return u8(int(s.size())).raw(s); }
    QByteArray bytes() const { return m_out; }

private:
    QByteArray m_out;
};

QByteArray fixture()
{
    Bytes b;
    b.raw("TPF0").sstr("TQuickRep").sstr("Report1");
    b.sstr("Tag").u8(2).u8(0x9C);                            // Int8 -100
    b.sstr("Left").u8(3).le<qint16>(1200);                   // Int16
    b.sstr("Big").u8(4).le<qint32>(70000);                   // Int32
    b.sstr("Huge").u8(19).le<qint64>(Q_INT64_C(5000000000)); // Int64
    b.sstr("Zoom").u8(5).raw(doubleToExtended(2.5));         // Extended
    b.sstr("Caption").u8(6).sstr("\xDE"
                                 "ube");                                         // String, cp1254 "Şube"
    b.sstr("Alignment").u8(7).sstr("taCenter");                                  // Ident
    b.sstr("Enabled").u8(8).sstr("Visible").u8(9);                               // False, True
    b.sstr("Picture.Data").u8(10).le<qint32>(3).raw("\x01\x02\x03");             // Binary
    b.sstr("Font.Style").u8(11).sstr("fsBold").sstr("fsItalic").u8(0);           // Set
    b.sstr("Long").u8(12).le<qint32>(2).raw("ab");                               // LString
    b.sstr("DataSet").u8(13);                                                    // Nil
    b.sstr("Ratio").u8(15).le<quint32>(0x3FC00000);                              // Single 1.5
    b.sstr("Amount").u8(16).le<qint64>(123450000);                               // Currency 12345
    b.sstr("When").u8(17).le<quint64>(0x40E5F54000000000ULL);                    // Date 44970
    b.sstr("Wide").u8(18).le<qint32>(2).le<quint16>(0x0259).le<quint16>(0x0041); // WString "əA"
    b.sstr("Utf").u8(20).le<qint32>(2).raw("\xC3\xA7");                          // UTF-8 "ç"
    b.sstr("Exact").u8(21).le<quint64>(0x3FF8000000000000ULL);                   // Double 1.5
    b.sstr("Lines.Strings").u8(1).u8(6).sstr("a").u8(6).sstr("b").u8(0);         // List
    // Collection: one item with an order number, one without.
    b.sstr("Columns")
        .u8(14)
        .u8(2)
        .u8(7)
        .u8(1)
        .sstr("Width")
        .u8(2)
        .u8(40)
        .u8(0)
        .u8(1)
        .sstr("Width")
        .u8(2)
        .u8(50)
        .u8(0)
        .u8(0);
    b.sstr("BeforePrint").u8(7).sstr("MQRBeforePrint"); // event as method name
    b.u8(0);                                            // end of properties
    // A child with the child-position flags, then one plain child with a child.
    b.u8(0xF2).u8(2).u8(1).sstr("TQRBand").sstr("Detail").sstr("Master").u8(7).sstr("Report1").u8(0);
    b.sstr("TQRLabel").sstr("L1").u8(0).u8(0); // no properties, no children
    b.u8(0);                                   // end of Detail's children
    b.u8(0);                                   // end of Report1's children
    return b.bytes();
}

TEST(ComponentStream, ReadsEveryValueTypeAndWritesTheSameBytes)
{
    const QByteArray data = fixture();
    qsizetype offset = 0;
    const Component c = readComponent(data, offset);
    EXPECT_EQ(offset, data.size());
    EXPECT_EQ(c.className, "TQuickRep");
    EXPECT_EQ(c.name, "Report1");
    EXPECT_EQ(c.find("Tag")->value.toInteger(), -100);
    EXPECT_EQ(c.find("Left")->value.toInteger(), 1200);
    EXPECT_EQ(c.find("Big")->value.toInteger(), 70000);
    EXPECT_EQ(c.find("Huge")->value.toInteger(), Q_INT64_C(5000000000));
    EXPECT_DOUBLE_EQ(c.find("Zoom")->value.real(), 2.5);
    EXPECT_EQ(c.find("Caption")->value.string(), QString::fromUtf8("Şube"));
    EXPECT_EQ(c.find("Alignment")->value.type, ValueType::Ident);
    EXPECT_EQ(c.find("Alignment")->value.string(), "taCenter");
    EXPECT_FALSE(c.find("Enabled")->value.toBool());
    EXPECT_TRUE(c.find("Visible")->value.toBool());
    EXPECT_EQ(c.find("Picture.Data")->value.bytes, QByteArray("\x01\x02\x03"));
    EXPECT_EQ(c.find("Font.Style")->value.names, QStringList({"fsBold", "fsItalic"}));
    EXPECT_EQ(c.find("Long")->value.string(), "ab");
    EXPECT_EQ(c.find("DataSet")->value.type, ValueType::Nil);
    EXPECT_DOUBLE_EQ(c.find("Ratio")->value.real(), 1.5);
    EXPECT_DOUBLE_EQ(c.find("Amount")->value.real(), 12345.0);
    EXPECT_DOUBLE_EQ(c.find("When")->value.real(), 44970.0);
    EXPECT_EQ(c.find("Wide")->value.string(), QString::fromUtf8("əA"));
    EXPECT_EQ(c.find("Utf")->value.string(), QString::fromUtf8("ç"));
    EXPECT_DOUBLE_EQ(c.find("Exact")->value.real(), 1.5);
    ASSERT_EQ(c.find("Lines.Strings")->value.list.size(), 2);
    EXPECT_EQ(c.find("Lines.Strings")->value.list[1].string(), "b");
    const Value& columns = c.find("Columns")->value;
    ASSERT_EQ(columns.items.size(), 2);
    ASSERT_TRUE(columns.items[0].order.has_value());
    EXPECT_EQ(columns.items[0].order->toInteger(), 7);
    EXPECT_FALSE(columns.items[1].order.has_value());
    EXPECT_EQ(columns.items[1].properties[0].value.toInteger(), 50);
    EXPECT_EQ(c.find("BeforePrint")->value.string(), "MQRBeforePrint");
    ASSERT_EQ(c.children.size(), 1u);
    EXPECT_EQ(c.children[0].flags, std::optional<quint8>(0xF2));
    EXPECT_EQ(c.children[0].childPos->toInteger(), 1);
    ASSERT_EQ(c.children[0].children.size(), 1u);
    EXPECT_EQ(c.children[0].children[0].name, "L1");

    EXPECT_EQ(writeComponent(c), data);
}

TEST(ComponentStream, RefusesEveryTruncationAndForeignBytes)
{
    const QByteArray data = fixture();
    for (qsizetype cut = 0; cut < data.size(); ++cut) {
        qsizetype offset = 0;
        EXPECT_THROW(readComponent(data.left(cut), offset), StreamError) << "cut at " << cut;
    }
    qsizetype offset = 0;
    EXPECT_THROW(readComponent(QByteArray("object Form1: TForm1\r\nend\r\n"), offset), StreamError);
    QByteArray badTag = data;
    badTag[4 + 1 + 9 + 1 + 7 + 1 + 3] = char(99); // the value type of "Tag"
    offset = 0;
    EXPECT_THROW(readComponent(badTag, offset), StreamError);
}

TEST(ComponentStream, WriterPicksTheSmallestTags)
{
    struct Case
    {
        qint64 value;
        ValueType type;
    };
    for (const Case& k : {Case{0, ValueType::Int8}, Case{-128, ValueType::Int8}, Case{128, ValueType::Int16},
                          Case{-32769, ValueType::Int32}, Case{Q_INT64_C(1) << 40, ValueType::Int64}})
        EXPECT_EQ(Value::fromInteger(k.value).type, k.type) << k.value;
    EXPECT_EQ(Value::fromString(QString::fromUtf8("Çağ")).type, ValueType::String);
    EXPECT_EQ(Value::fromString(QString::fromUtf8("Çağ")).bytes,
              QByteArray("\xC7"
                         "a\xF0"));
    EXPECT_EQ(Value::fromString(QString::fromUtf8("ə")).type, ValueType::WString);
    EXPECT_EQ(Value::fromString(QString(300, 'x')).type, ValueType::LString);
}

TEST(ComponentStream, ExtendedFloatsConvertBothWays)
{
    // 1.0 is mantissa 0x8000000000000000 with exponent 16383.
    const QByteArray one = doubleToExtended(1.0);
    EXPECT_EQ(one.toHex(), QByteArray("0000000000000080ff3f"));
    for (double v : {0.0, 1.0, -2.75, 210.0, 1e-5, 123456.789, 297.0})
        EXPECT_EQ(extendedToDouble(doubleToExtended(v)), v);
}

TEST(ReferenceFixups, ResolvesNamesAfterLoadingAndReportsMissingOnes)
{
    QObject root;
    root.setObjectName("Report1");
    auto* owner = new QObject(&root);
    owner->setObjectName("Sub");
    owner->setProperty("Master", QVariant::fromValue<QObject*>(nullptr));
    ReferenceFixups fixups;
    fixups.add(owner, "Master", "report1");
    fixups.add(owner, "Other", "Nowhere");
    auto* later = new QObject(&root);
    later->setObjectName("Late");
    fixups.add(owner, "Link", "Late");
    EXPECT_EQ(fixups.resolve(&root), QStringList({"Nowhere"}));
    EXPECT_EQ(owner->property("Master").value<QObject*>(), &root);
    EXPECT_EQ(owner->property("Link").value<QObject*>(), later);
}

} // namespace
} // namespace zv::stream
