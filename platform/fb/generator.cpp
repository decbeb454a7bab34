#include "platform/fb/generator.h"

#include "platform/fb/error.h"
#include "platform/fb/sqllexer.h"
#include "platform/fb/statement.h"

namespace zv::fb {

QVariant singleValue(Transaction& transaction, const QString& sql)
{
    Statement statement(transaction, sql, ParamStyle::Positional);
    return singleValue(statement);
}

QVariant singleValue(Statement& statement)
{
    statement.execute();
    const QVariant value = statement.fetch() ? statement.value(0) : QVariant();
    statement.close();
    return value;
}

qlonglong generatorValue(Transaction& transaction, const QString& generator, int step)
{
    if (!sqllexer::isPlainIdentifier(generator))
        throw Error(QStringLiteral("generator ") + generator, QStringLiteral("not a valid generator name"));
    return singleValue(transaction, QStringLiteral("SELECT GEN_ID(%1, %2) FROM RDB$DATABASE").arg(generator).arg(step))
        .toLongLong();
}

QDateTime serverTimestamp(Transaction& transaction)
{
    return singleValue(transaction, QStringLiteral("SELECT CURRENT_TIMESTAMP FROM RDB$DATABASE")).toDateTime();
}

} // namespace zv::fb
