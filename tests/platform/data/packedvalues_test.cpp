// The packed form of a buffered record gives back exactly the values it took.
#include "platform/data/packedvalues.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QTime>

#include <cmath>
#include <limits>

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

} // namespace
