// The packed form of a buffered record gives back exactly the values it took.
#include "platform/data/packedvalues.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QTime>

#include <cmath>
#include <limits>

using zv::data::PackedArena;
using zv::data::PackedValues;

namespace {

// Same type and same value; a null text stays null, an empty one empty.
void expectSame(const QVariant& got, const QVariant& want, int index)
{
    SCOPED_TRACE(index);
    ASSERT_EQ(got.isValid(), want.isValid());
    if (!want.isValid())
        return;
    ASSERT_EQ(got.metaType(), want.metaType());
    if (want.typeId() == QMetaType::QString) {
        EXPECT_EQ(got.toString().isNull(), want.toString().isNull());
    }
    if (want.typeId() == QMetaType::Double && std::isnan(want.toDouble())) {
        EXPECT_TRUE(std::isnan(got.toDouble()));
        return;
    }
    if (want.typeId() == QMetaType::Double) {
        EXPECT_EQ(std::signbit(got.toDouble()), std::signbit(want.toDouble()));
    }
    EXPECT_EQ(got, want);
}

TEST(PackedValues, GiveBackEveryValueWithItsTypeAndNullness)
{
    const QVector<QVariant> values = {
        QVariant(),
        QVariant(true),
        QVariant(false),
        QVariant(0),
        QVariant(std::numeric_limits<int>::min()),
        QVariant(qlonglong(std::numeric_limits<qlonglong>::max())),
        QVariant(103.5),
        QVariant(-0.0),
        QVariant(std::numeric_limits<double>::quiet_NaN()),
        QVariant(QString()),
        QVariant(QStringLiteral("")),
        QVariant(QStringLiteral("S00500000")),
        QVariant(QStringLiteral("MÜŞTERİ 12347 ığüşöç")),
        QVariant(QString(QChar(0xD83D)) + QChar(0xDE00)),
        QVariant(QStringLiteral("çok\r\nsatırlı\0metin")),
        QVariant(QString(70000, QLatin1Char('a')).left(65535)),
        QVariant(QDate(2024, 5, 10)),
        QVariant(QDate(1, 1, 1)),
        QVariant(QDate()),
        QVariant(QTime(23, 59, 59, 999)),
        QVariant(QTime(0, 0)),
        QVariant(QTime()),
    };
    PackedValues packed;
    ASSERT_TRUE(packed.pack(values));
    const QVector<QVariant> back = packed.unpack();
    ASSERT_EQ(back.size(), values.size());
    for (int i = 0; i < values.size(); ++i) {
        expectSame(back[i], values[i], i);
        expectSame(packed.at(i), values[i], i);
    }
    EXPECT_FALSE(packed.at(int(values.size())).isValid());
    EXPECT_FALSE(packed.at(-1).isValid());

    // A copy is a block of its own with the same values.
    PackedValues copy = packed;
    packed.clear();
    for (int i = 0; i < values.size(); ++i)
        expectSame(copy.at(i), values[i], i);
}

TEST(PackedValues, ARecordWithATypeTheyDoNotHoldStaysUnpacked)
{
    for (const QVariant& other : {QVariant(QByteArray("\x01\x02", 2)), QVariant(QDateTime(QDate(2024, 1, 1), QTime())),
                                  QVariant(QString(70000, QLatin1Char('b')))}) {
        PackedValues packed;
        EXPECT_FALSE(packed.pack({QVariant(1), other}));
        EXPECT_TRUE(packed.isEmpty());
    }
}

TEST(PackedValues, AListRecordTakesAFewHundredBytes)
{
    QVector<QVariant> values;
    for (int i = 0; i < 12; ++i)
        values << QVariant(double(i) * 1.5);
    for (int i = 0; i < 12; ++i)
        values << QVariant(QStringLiteral("MÜŞTERİ %1").arg(i));
    for (int i = 0; i < 12; ++i)
        values << QVariant();
    values << QVariant(QDate(2024, 5, 10)) << QVariant(QTime(10, 0));
    PackedValues packed;
    ASSERT_TRUE(packed.pack(values));
    EXPECT_LT(packed.byteSize(), std::size_t(values.size() * 32 / 3));
}

// Records packed into an arena keep their values while the arena grows by
// many chunks (and takes a block larger than a chunk), while the records move
// about in their vector, and in copies made of them, which outlive the arena.
TEST(PackedValues, RecordsInAnArenaKeepTheirValuesWhileItGrowsAndMoves)
{
    const auto record = [](int i) {
        const int width = i == 777 ? 40000 : i % 50;
        return QVector<QVariant>{QVariant(i),
                                 QVariant(QStringLiteral("MÜŞTERİ %1 ").arg(i) + QString(width, QLatin1Char('x'))),
                                 i % 3 == 0 ? QVariant() : QVariant(i * 0.25), QVariant(QDate(2024, 1, 1).addDays(i))};
    };
    constexpr int kRecords = 30000;
    std::vector<PackedValues> copies;
    {
        PackedArena arena;
        std::vector<PackedValues> records;
        for (int i = 0; i < kRecords; ++i) {
            PackedValues packed;
            ASSERT_TRUE(packed.pack(record(i), &arena));
            records.push_back(std::move(packed));
        }
        EXPECT_GT(arena.capacity(), std::size_t(2) << 20);
        records.erase(records.begin() + 10, records.begin() + 20);
        records.insert(records.begin() + 10, PackedValues());
        ASSERT_EQ(records.size(), std::size_t(kRecords - 9));
        EXPECT_TRUE(records[10].isEmpty());
        for (int i = 0; i < kRecords; ++i) {
            const int at = i < 10 ? i : i < 20 ? -1 : i - 9;
            if (at < 0)
                continue;
            SCOPED_TRACE(i);
            const QVector<QVariant> want = record(i);
            const QVector<QVariant> got = records[std::size_t(at)].unpack();
            ASSERT_EQ(got.size(), want.size());
            for (int v = 0; v < want.size(); ++v)
                expectSame(got[v], want[v], v);
        }
        copies.push_back(records[0]);
        copies.push_back(records[777 - 9]);
        PackedValues moved = std::move(records[1]);
        EXPECT_TRUE(records[1].isEmpty());
        EXPECT_EQ(moved.at(0), QVariant(1));
    }
    EXPECT_EQ(copies[0].unpack(), record(0));
    EXPECT_EQ(copies[1].unpack(), record(777));
}

// A text written by its bytes reads back as the text those bytes decode to;
// the ones it does not take (empty, not ASCII in a one-byte character set) are
// left to be added as values.
TEST(PackedValues, TextsWrittenAsBytesReadBackDecoded)
{
    const QByteArray turkish = QStringLiteral("MÜŞTERİ ığüşöç").toUtf8();
    zv::data::PackedRecordWriter writer;
    writer.start();
    EXPECT_TRUE(writer.addText(QByteArrayView("S00500000"), false));
    EXPECT_TRUE(writer.addText(turkish, true));
    EXPECT_FALSE(writer.addText(turkish, false));
    EXPECT_FALSE(writer.addText(QByteArrayView(""), true));
    EXPECT_TRUE(writer.add(QVariant(7)));
    PackedValues packed;
    writer.finish(packed, nullptr);
    const QVector<QVariant> values = packed.unpack();
    ASSERT_EQ(values.size(), 3);
    expectSame(values[0], QVariant(QStringLiteral("S00500000")), 0);
    expectSame(values[1], QVariant(QStringLiteral("MÜŞTERİ ığüşöç")), 1);
    expectSame(values[2], QVariant(7), 2);
    expectSame(packed.at(1), values[1], 1);
}

} // namespace
