#include "platform/fb/error.h"
#include "platform/fb/statement.h"
#include "tests/support/fbtestdb.h"

#include <gtest/gtest.h>

#include <QDateTime>

#include <cmath>

using zv::fb::Statement;
using zv::test::TestDatabase;

namespace {

// Stores value in a one-column table of the given type and reads it back.
QVariant roundTrip(TestDatabase& db, const QString& type, const QVariant& value)
{
    db.execute(QStringLiteral("RECREATE TABLE V (X %1)").arg(type));
    Statement insert(db.transaction(), QStringLiteral("INSERT INTO V (X) VALUES (:X)"));
    insert.setParam(QStringLiteral("X"), value);
    insert.execute();
    Statement select(db.transaction(), QStringLiteral("SELECT X FROM V"));
    select.execute();
    EXPECT_TRUE(select.fetch());
    const QVariant result = select.value(0);
    EXPECT_FALSE(select.fetch());
    db.transaction().commit();
    return result;
}

struct TypeCase
{
    const char* type;
    QVariant in;
    QVariant out;
};

} // namespace

TEST(FbValues, EveryColumnTypeRoundTripsWithItsQtType)
{
    TestDatabase db;
    const QByteArray binary("\x00\x01\xFF\x80zeros\x00", 10);
    const QString longText = QString(70000, QLatin1Char('x')) + QStringLiteral("İş");
    const TypeCase cases[] = {
        {"SMALLINT", -32768, -32768},
        {"INTEGER", 2147483647, 2147483647},
        {"BIGINT", qlonglong(9007199254740993LL), qlonglong(9007199254740993LL)},
        {"DOUBLE PRECISION", 0.1, 0.1},
        {"FLOAT", 0.5, 0.5},
        {"NUMERIC(15,2)", 1234.56, 1234.56},
        {"NUMERIC(4,1)", -12.3, -12.3},
        {"DECIMAL(18,4)", 12345678901234.5678, 12345678901234.5678},
        {"NUMERIC(15,2)", 1.005, 1.01}, // rounded as the decimal it reads as
        {"INTEGER", 2.5, 3},
        {"CHAR(6)", QStringLiteral("ab"), QStringLiteral("ab    ")},
        {"VARCHAR(10)", QStringLiteral(""), QStringLiteral("")},
        {"VARCHAR(10)", QStringLiteral("a'b:c"), QStringLiteral("a'b:c")},
        {"DATE", QDate(1858, 11, 17), QDate(1858, 11, 17)},
        {"DATE", QDate(2011, 1, 5), QDate(2011, 1, 5)},
        {"TIME", QTime(23, 59, 58, 123), QTime(23, 59, 58, 123)},
        {"TIMESTAMP", QDateTime(QDate(2024, 2, 29), QTime(9, 5, 0, 7)),
         QDateTime(QDate(2024, 2, 29), QTime(9, 5, 0, 7))},
        {"TIMESTAMP", QDate(2020, 5, 1), QDateTime(QDate(2020, 5, 1), QTime(0, 0))},
        {"BOOLEAN", true, true},
        {"BLOB SUB_TYPE TEXT", longText, longText},
        {"BLOB SUB_TYPE BINARY", binary, binary},
        {"BLOB SUB_TYPE BINARY", QByteArray(""), QByteArray("")},
    };
    for (const TypeCase& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.in.toString().left(30).toStdString());
        const QVariant out = roundTrip(db, QString::fromLatin1(c.type), c.in);
        EXPECT_EQ(out.typeId(), c.out.typeId());
        EXPECT_EQ(out, c.out);
    }
}

TEST(FbValues, NullAndNullValuesOfEveryTypeStoreNull)
{
    TestDatabase db;
    const char* types[] = {"INTEGER", "BIGINT", "NUMERIC(15,2)", "DOUBLE PRECISION",   "VARCHAR(5)", "CHAR(3)",
                           "DATE",    "TIME",   "TIMESTAMP",     "BLOB SUB_TYPE TEXT", "BLOB",       "BOOLEAN"};
    const QVariant nulls[] = {QVariant(),        QVariant(QString()),   QVariant(QByteArray()),
                              QVariant(QDate()), QVariant(QDateTime()), QVariant(QMetaType::fromType<int>())};
    for (const char* type : types) {
        for (const QVariant& null : nulls) {
            SCOPED_TRACE(std::string(type) + " " + (null.isValid() ? null.typeName() : "invalid"));
            const QVariant out = roundTrip(db, QString::fromLatin1(type), null);
            EXPECT_FALSE(out.isValid());
        }
    }
}

TEST(FbValues, TextGivenForNumbersAndDatesIsParsed)
{
    TestDatabase db;
    const TypeCase cases[] = {
        {"NUMERIC(15,2)", QStringLiteral("12,5"), 12.5},
        {"NUMERIC(15,2)", QStringLiteral(" 7.25 "), 7.25},
        {"INTEGER", QStringLiteral("42"), 42},
        {"DOUBLE PRECISION", QStringLiteral("3,75"), 3.75},
        {"DATE", QStringLiteral("5.Jan.2011"), QDate(2011, 1, 5)},
        {"DATE", QStringLiteral("2011-01-05"), QDate(2011, 1, 5)},
        {"TIMESTAMP", QStringLiteral("5.Jan.2011 9.5.0"), QDateTime(QDate(2011, 1, 5), QTime(9, 5))},
        {"VARCHAR(20)", 12.5, QStringLiteral("12.5")},
        {"VARCHAR(20)", QDate(2011, 1, 5), QStringLiteral("2011-01-05")},
    };
    for (const TypeCase& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.in.toString().toStdString());
        EXPECT_EQ(roundTrip(db, QString::fromLatin1(c.type), c.in), c.out);
    }
}

TEST(FbValues, BadValuesAreRefusedByTheEngine)
{
    TestDatabase db;
    struct BadCase
    {
        const char* type;
        QVariant in;
        long code;
    };
    const BadCase cases[] = {
        {"SMALLINT", 40000, isc_arith_except},
        {"NUMERIC(4,1)", 12345.0, isc_arith_except},
        {"VARCHAR(3)", QStringLiteral("abcd"), isc_arith_except},
        {"INTEGER", QStringLiteral("on iki"), isc_convert_error},
        {"DATE", QStringLiteral("32.13.2011"), isc_convert_error},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.in.toString().toStdString());
        try {
            roundTrip(db, QString::fromLatin1(c.type), c.in);
            ADD_FAILURE() << "no error";
        } catch (const zv::fb::Error& error) {
            EXPECT_TRUE(error.hasCode(c.code)) << error.what();
            EXPECT_EQ(error.context(), QStringLiteral("execute"));
        }
        db.transaction().rollback();
    }
}

TEST(FbValues, TurkishTextRoundTripsThroughWin1254Columns)
{
    TestDatabase db;
    const QString turkish = QStringLiteral("İıŞşĞğÇçÖöÜü");
    for (const char* type : {"VARCHAR(12)", "CHAR(12)", "BLOB SUB_TYPE TEXT"}) {
        SCOPED_TRACE(type);
        EXPECT_EQ(roundTrip(db, QString::fromLatin1(type), turkish), turkish);
    }
    // The engine itself sees Turkish letters, not bytes: upper case under the Turkish collation.
    Statement upper(db.transaction(),
                    QStringLiteral("SELECT UPPER(CAST(:T AS VARCHAR(12)) COLLATE PXW_TURK) FROM RDB$DATABASE"));
    upper.setParam(QStringLiteral("T"), QStringLiteral("ışığa"));
    upper.execute();
    ASSERT_TRUE(upper.fetch());
    EXPECT_EQ(upper.value(0), QStringLiteral("IŞIĞA"));
}

TEST(FbValues, TurkishCollationSortsInAlphabetOrder)
{
    TestDatabase db;
    db.execute(QStringLiteral("CREATE TABLE N (AD VARCHAR(20) COLLATE PXW_TURK)"));
    const QStringList alphabetical = {QStringLiteral("Cem"),    QStringLiteral("Ceren"), QStringLiteral("Çelik"),
                                      QStringLiteral("Gül"),    QStringLiteral("Ğ"),     QStringLiteral("Hakan"),
                                      QStringLiteral("Irmak"),  QStringLiteral("Işık"),  QStringLiteral("İlker"),
                                      QStringLiteral("İsmail"), QStringLiteral("Oya"),   QStringLiteral("Ömer"),
                                      QStringLiteral("Sema"),   QStringLiteral("Şule"),  QStringLiteral("Ural"),
                                      QStringLiteral("Ümit"),   QStringLiteral("Zeki")};
    Statement insert(db.transaction(), QStringLiteral("INSERT INTO N VALUES (?)"));
    for (qsizetype i = alphabetical.size() - 1; i >= 0; i -= 2) { // every other name, then the rest
        insert.setParam(0, alphabetical[i]);
        insert.execute();
    }
    for (qsizetype i = alphabetical.size() - 2; i >= 0; i -= 2) {
        insert.setParam(0, alphabetical[i]);
        insert.execute();
    }
    Statement select(db.transaction(), QStringLiteral("SELECT AD FROM N ORDER BY AD"));
    select.execute();
    QStringList sorted;
    while (select.fetch())
        sorted << select.value(0).toString();
    EXPECT_EQ(sorted, alphabetical);
}

TEST(FbValues, ColumnsDescribeNamesOriginsAndTypes)
{
    TestDatabase db;
    db.execute(QStringLiteral("CREATE TABLE ISLEM (BLKODU DOUBLE PRECISION NOT NULL, TUTAR NUMERIC(15,2), "
                              "ACIKLAMA VARCHAR(40))"));
    Statement select(db.transaction(),
                     QStringLiteral("SELECT I.BLKODU, I.TUTAR AS MIKTAR, I.ACIKLAMA, COUNT(*) FROM ISLEM I "
                                    "GROUP BY 1, 2, 3"));
    const auto& columns = select.columns();
    ASSERT_EQ(columns.size(), 4u);
    EXPECT_EQ(columns[0].name, QStringLiteral("BLKODU"));
    EXPECT_EQ(columns[0].relation, QStringLiteral("ISLEM"));
    EXPECT_FALSE(columns[0].nullable);
    EXPECT_EQ(columns[0].sqlType, SQL_DOUBLE);
    EXPECT_EQ(columns[1].name, QStringLiteral("MIKTAR"));
    EXPECT_EQ(columns[1].fieldName, QStringLiteral("TUTAR"));
    EXPECT_EQ(columns[1].scale, -2);
    EXPECT_TRUE(columns[1].nullable);
    EXPECT_EQ(columns[2].sqlType, SQL_VARYING);
    EXPECT_EQ(columns[2].length, 40);
    EXPECT_EQ(columns[3].name, QStringLiteral("COUNT"));
    EXPECT_TRUE(columns[3].relation.isEmpty());
    EXPECT_EQ(select.columnIndex(QStringLiteral("miktar")), 1);
    EXPECT_TRUE(select.isSelect());
}

TEST(FbValues, TheEngineReadsBoundValuesAsMeant)
{
    TestDatabase db;
    const struct
    {
        const char* type;
        QVariant in;
        const char* engineText;
    } cases[] = {
        {"TIMESTAMP", QDateTime(QDate(2024, 2, 29), QTime(9, 5, 0, 7)), "2024-02-29 09:05:00.0070"},
        {"DATE", QDate(1999, 12, 31), "1999-12-31"},
        {"TIME", QTime(23, 59, 58, 123), "23:59:58.1230"},
        {"NUMERIC(15,2)", -1234.5, "-1234.50"},
        {"BIGINT", qlonglong(-9007199254740993LL), "-9007199254740993"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        Statement select(db.transaction(),
                         QStringLiteral("SELECT CAST(CAST(? AS %1) AS VARCHAR(30)) FROM RDB$DATABASE").arg(c.type));
        select.setParam(0, c.in);
        select.execute();
        ASSERT_TRUE(select.fetch());
        EXPECT_EQ(select.value(0), QString::fromLatin1(c.engineText));
    }
}
