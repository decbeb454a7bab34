/*
 * Counts the rows that would clash with a field's value by writing one SELECT COUNT(*) as text,
 * and reads the server's clock. The count takes table and column from the field's origin, looks up
 * the table's primary key in the system tables so that the record being edited can be left out,
 * and runs in the data set's own transaction. Values enter the statement as literals, so each goes
 * through a helper that writes it by its data type.
 */
#include "app/forms/recordchecks.h"

#include "app/data/recordhelpers.h"
#include "app/session/loginstate.h"

#include "platform/data/dataerror.h"
#include "platform/data/dataset.h"
#include "platform/data/field.h"
#include "platform/data/sqldataset.h"
#include "platform/fb/attachment.h"
#include "platform/fb/generator.h"
#include "platform/fb/sqllexer.h"
#include "platform/fb/statement.h"
#include "platform/fb/transaction.h"

#include <QHash>
#include <QPair>

namespace zv::forms {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

QString tirnakla(const QString& value)
{
    return fb::sqllexer::stringLiteral(value);
}

bool metinAlani(const data::Field& field)
{
    return field.dataType() == data::FieldType::String || field.dataType() == data::FieldType::Memo;
}

// The value of a field that is not text, as it stands in a condition: numbers
// bare, dates and times as quoted literals the engine reads.
QString degerMetni(const data::Field& field)
{
    switch (field.dataType()) {
    case data::FieldType::Date:
    case data::FieldType::Time:
    case data::FieldType::DateTime:
        return tirnakla(field.asString());
    default:
        return field.isNull() ? QStringLiteral("NULL") : field.asString();
    }
}

QString anahtarKolonu(fb::Transaction& transaction, const QString& table)
{
    // A table's primary key does not change while the program is connected:
    // it is looked up once per connection and table, not on every save.
    static QHash<QPair<quint64, QString>, QString> bilinenler;
    // The connection's id is part of the key, so an answer found on one connection is not used for
    // another.
    const QPair<quint64, QString> anahtar(transaction.attachment().connectionId(), table);
    if (const auto bilinen = bilinenler.constFind(anahtar); bilinen != bilinenler.constEnd())
        return *bilinen;
    const QString sql =
        QStringLiteral(
            " SELECT RDB$INDEX_SEGMENTS.RDB$FIELD_NAME FROM RDB$RELATION_CONSTRAINTS LEFT JOIN "
            "RDB$INDEX_SEGMENTS ON(RDB$INDEX_SEGMENTS.RDB$INDEX_NAME =RDB$RELATION_CONSTRAINTS.RDB$INDEX_NAME) "
            "WHERE RDB$RELATION_CONSTRAINTS.RDB$CONSTRAINT_TYPE=")
        + tirnakla(QStringLiteral("PRIMARY KEY")) + QStringLiteral(" AND RDB$RELATION_CONSTRAINTS.RDB$RELATION_NAME=")
        + tirnakla(table);
    // System tables store names padded with blanks; untrimmed, the name would not match a field of
    // the data set.
    const QString kolon = fb::singleValue(transaction, sql).toString().trimmed();
    // An empty answer is not kept, so the next call for that table asks again.
    if (!kolon.isEmpty())
        bilinenler.insert(anahtar, kolon);
    return kolon;
}

} // namespace

int AyniDegerSay(const data::Field& field, const QString& extraCondition)
{
    QString origin = field.origin();
    // RDB$RELATION_NAME holds names without quotes, so "ISLEM"."MAKBUZ_NO" has to become
    // ISLEM.MAKBUZ_NO before it is split at the first dot. An origin without a dot leaves the
    // column empty and raises the error below.
    origin.remove(QLatin1Char('"'));
    const qsizetype dot = origin.indexOf(QLatin1Char('.'));
    const QString table = dot < 0 ? origin : origin.left(dot);
    const QString column = dot < 0 ? QString() : origin.mid(dot + 1);
    if (table.isEmpty() || column.isEmpty())
        throw data::DataError(QStringLiteral("AyniDegerSay: %1 alanının tablosu bilinmiyor").arg(field.name()));

    const auto* dataSet = qobject_cast<const data::SqlDataSet*>(&field.dataSet());
    if (!dataSet || !dataSet->transaction())
        throw data::DataError(QStringLiteral("AyniDegerSay: %1 bir SQL veri kümesinin alanı değil").arg(field.name()));
    fb::Transaction& transaction = *dataSet->transaction();

    const QString keyColumn = anahtarKolonu(transaction, table);
    const data::Field* keyField = field.dataSet().findField(keyColumn);
    // When the data set does not carry the key column, 0 stands in for the key, and the exclusion
    // then leaves out only a row whose key is 0.
    const QString keyValue = app::anahtarMetni(keyField ? keyField->asFloat() : 0.0);

    QStringList lines;
    lines << QStringLiteral("SELECT COUNT(*) FROM ") + table;
    if (metinAlani(field)) {
        // Both sides are upper-cased: the column by the engine, the value here by Turkish rules.
        // For MAKBUZ_NO holding "a7" the line reads WHERE UPPER(MAKBUZ_NO)='A7', and a collation
        // is put after the literal.
        QString condition = QStringLiteral(" WHERE UPPER(") + column + QStringLiteral(")=")
            + tirnakla(app::TurkceBuyukHarf(field.asString()));
        if (!session::oturum().VeritabaniCollate.trimmed().isEmpty())
            condition += QStringLiteral(" COLLATE ") + session::oturum().VeritabaniCollate.trimmed();
        lines << condition;
    } else {
        // A null number gives column=NULL, which is true for no row, so the count is 0.
        lines << QStringLiteral(" WHERE ") + column + QLatin1Char('=') + degerMetni(field);
    }
    lines << QStringLiteral(" AND ") + keyColumn + QStringLiteral("<>") + keyValue;
    // Joined without parentheses: a condition containing OR must bring its own, or it would escape
    // the ANDs before it.
    if (!extraCondition.isEmpty())
        lines << QStringLiteral(" AND ") + extraCondition;

    fb::Statement query(transaction, lines.join(kCrLf), fb::ParamStyle::Positional);
    query.execute();
    const int count = query.fetch() ? query.value(0).toInt() : 0;
    query.close();
    return count;
}

QDateTime SunucuZamaniAl(fb::Transaction& transaction)
{
    transaction.ensureStarted();
    return fb::serverTimestamp(transaction);
}

} // namespace zv::forms
