#include "platform/data/recordtable.h"

#include "platform/data/dataerror.h"
#include "platform/data/editabledataset.h"
#include "platform/fb/error.h"
#include "platform/fb/sqllexer.h"

#include <utility>

namespace zv::data {

namespace {

const QString kSeparator = QStringLiteral(", ");

} // namespace

RecordTable::RecordTable(QString table, std::span<const TableColumn> columns, QString key, QString generator)
    : m_table(std::move(table))
    , m_columns(columns)
    , m_key(std::move(key))
    , m_generator(std::move(generator))
{
    if (!columnNames().contains(m_key))
        throw DataError(QStringLiteral("%1: the key %2 is not among the columns").arg(m_table, m_key));
}

QStringList RecordTable::columnNames() const
{
    QStringList names;
    names.reserve(qsizetype(m_columns.size()));
    for (const TableColumn& column : m_columns)
        names << QLatin1String(column.name);
    return names;
}

QString RecordTable::insertSql() const
{
    const QStringList names = columnNames();
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (:%3)")
        .arg(m_table, names.join(kSeparator), names.join(QStringLiteral(", :")));
}

QString RecordTable::modifySql() const
{
    QStringList assignments;
    for (const QString& name : columnNames())
        assignments << name + QStringLiteral(" = :") + name;
    return QStringLiteral("UPDATE %1 SET %2 WHERE %3 = :OLD_%3").arg(m_table, assignments.join(kSeparator), m_key);
}

QString RecordTable::deleteSql() const
{
    return QStringLiteral("DELETE FROM %1 WHERE %2 = :OLD_%2").arg(m_table, m_key);
}

QString RecordTable::refreshSql() const
{
    return QStringLiteral("SELECT %1 FROM %2 WHERE %3 = :%3").arg(columnNames().join(kSeparator), m_table, m_key);
}

void RecordTable::addFields(DataSet& dataSet) const
{
    for (const TableColumn& column : m_columns) {
        Field& field = dataSet.addField(QLatin1String(column.name), column.type, column.size);
        field.setRequired(column.required);
        field.setOrigin(m_table + QLatin1Char('.') + field.name());
        if (column.label)
            field.setDisplayLabel(QString::fromUtf8(column.label));
    }
}

void RecordTable::setUp(EditableDataSet& dataSet, const QString& select) const
{
    addFields(dataSet);
    dataSet.setSelectSql(select.isEmpty() ? QStringLiteral("SELECT * FROM ") + m_table : select);
    dataSet.setInsertSql(insertSql());
    dataSet.setModifySql(modifySql());
    dataSet.setDeleteSql(deleteSql());
    dataSet.setRefreshSql(refreshSql());
}

NewKeys::NewKeys(fb::Transaction& transaction, const QString& generator)
    : m_statement(transaction)
{
    if (!fb::sqllexer::isPlainIdentifier(generator))
        throw fb::Error(QStringLiteral("generator ") + generator, QStringLiteral("not a valid generator name"));
    m_sql = QStringLiteral("SELECT GEN_ID(%1, 1) FROM RDB$DATABASE").arg(generator);
}

qint64 NewKeys::next()
{
    if (!m_statement.prepared())
        m_statement.prepare(m_sql, fb::ParamStyle::Positional);
    m_statement.execute();
    const QVariant key = m_statement.fetch() ? m_statement.value(0) : QVariant();
    m_statement.close();
    return key.toLongLong();
}

} // namespace zv::data
