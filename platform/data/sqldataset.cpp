#include "platform/data/sqldataset.h"

#include "platform/data/dataerror.h"
#include "platform/fb/statement.h"
#include "platform/fb/transaction.h"

namespace zv::data {

namespace {

constexpr short kCharsetUnicodeFss = 3;
constexpr short kCharsetUtf8 = 4;

int bytesPerChar(int charset)
{
    if (charset == kCharsetUtf8)
        return 4;
    return charset == kCharsetUnicodeFss ? 3 : 1;
}

FieldType typeOf(const fb::Column& column)
{
    switch (column.sqlType) {
    case SQL_TEXT:
    case SQL_VARYING:
        return FieldType::String;
    case SQL_SHORT:
        return column.scale < 0 ? FieldType::Float : FieldType::SmallInt;
    case SQL_LONG:
        return column.scale < 0 ? FieldType::Float : FieldType::Integer;
    case SQL_INT64:
        return column.scale < 0 ? FieldType::Float : FieldType::LargeInt;
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        return FieldType::Float;
    case SQL_TYPE_DATE:
        return FieldType::Date;
    case SQL_TYPE_TIME:
        return FieldType::Time;
    case SQL_TIMESTAMP:
        return FieldType::DateTime;
    case SQL_BOOLEAN:
        return FieldType::Boolean;
    case SQL_BLOB:
        return column.subType == 1 ? FieldType::Memo : FieldType::Blob;
    default:
        return FieldType::String;
    }
}

} // namespace

// ---- SqlText -----------------------------------------------------------------

SqlText::SqlText() = default;
SqlText::~SqlText() = default;

fb::Statement& SqlText::statement(fb::Transaction& transaction, bool* prepared)
{
    const QString sql = text();
    const bool fresh = !m_statement || m_preparedText != sql || &m_statement->transaction() != &transaction
        || !m_statement->onCurrentConnection();
    if (fresh) {
        m_statement.reset();
        auto statement = std::make_unique<fb::Statement>(transaction);
        statement->prepare(sql);
        m_statement = std::move(statement);
        m_preparedText = sql;
    }
    if (prepared)
        *prepared = fresh;
    return *m_statement;
}

void SqlText::release()
{
    m_statement.reset();
    m_preparedText.clear();
}

// ---- SqlDataSet --------------------------------------------------------------

SqlDataSet::SqlDataSet(QObject* parent)
    : DataSet(parent)
{}

SqlDataSet::~SqlDataSet()
{
    shutdown();
}

void SqlDataSet::setTransaction(fb::Transaction* transaction)
{
    if (active())
        throw DataError(QStringLiteral("%1: cannot change the transaction of an open dataset").arg(dataSetName()));
    m_transaction = transaction;
}

fb::Transaction& SqlDataSet::checkedTransaction() const
{
    if (!m_transaction)
        throw DataError(QStringLiteral("%1: no transaction").arg(dataSetName()));
    return *m_transaction;
}

void SqlDataSet::setParam(const QString& name, const QVariant& value)
{
    m_params.insert(name.toUpper(), value);
}

QVariant SqlDataSet::param(const QString& name) const
{
    return m_params.value(name.toUpper());
}

const QVariant* SqlDataSet::paramValue(const QString& name) const
{
    const auto it = m_params.constFind(name.toUpper());
    return it == m_params.cend() ? nullptr : &*it;
}

void SqlDataSet::executeSelect(fb::Statement& statement)
{
    statement.execute();
}

DataSet::Column SqlDataSet::columnOf(const fb::Column& column)
{
    Column result;
    result.name = column.name;
    result.type = typeOf(column);
    if (result.type == FieldType::String)
        result.size = column.length / bytesPerChar(column.subType);
    if (!column.relation.isEmpty() && !column.fieldName.isEmpty())
        result.origin = column.relation + QLatin1Char('.') + column.fieldName;
    return result;
}

void SqlDataSet::openSource()
{
    if (m_select.isEmpty())
        throw DataError(QStringLiteral("%1: no SQL statement").arg(dataSetName()));
    fb::Statement& statement = m_select.statement(checkedTransaction());
    const QStringList names = statement.paramNames();
    for (int i = 0; i < names.size(); ++i) {
        const QVariant* value = paramValue(names[i]);
        statement.setParam(i, value ? *value : QVariant());
    }
    executeSelect(statement);
    m_cursor = &statement;
    QVector<Column> columns;
    columns.reserve(statement.columnCount());
    for (const fb::Column& column : statement.columns())
        columns.append(columnOf(column));
    bindColumns(columns);
    m_textColumns.assign(std::size_t(columns.size()), false);
    for (int c = 0; c < columns.size(); ++c) {
        const int type = statement.columns()[std::size_t(c)].sqlType;
        const int index = fieldIndexOfColumn(c);
        m_textColumns[std::size_t(c)] =
            (type == SQL_TEXT || type == SQL_VARYING) && index >= 0 && field(index).dataType() == FieldType::String;
    }
}

void SqlDataSet::closeSource()
{
    if (m_cursor) {
        fb::Statement* cursor = m_cursor;
        m_cursor = nullptr;
        cursor->close();
    }
}

bool SqlDataSet::fetchRow(Values& values)
{
    if (!m_cursor || !m_cursor->fetch())
        return false;
    const int count = m_cursor->columnCount();
    for (int c = 0; c < count; ++c)
        storeColumn(values, c, m_cursor->value(c));
    return true;
}

DataSet::Fetched SqlDataSet::fetchRecord(PackedRecordWriter& packed, Values& values)
{
    if (!m_cursor || !fieldsPack())
        return DataSet::fetchRecord(packed, values);
    if (!m_cursor->fetch())
        return Fetched::None;
    // The values go in field order; a calculated field is NULL until its
    // record is read.
    const bool utf8 = m_cursor->textIsUtf8();
    const int fields = fieldCount();
    for (int f = 0; f < fields; ++f) {
        const int c = columnOfField(f);
        if (c < 0) {
            packed.add(QVariant());
            continue;
        }
        if (m_textColumns[std::size_t(c)] && packed.addText(m_cursor->textBytes(c), utf8))
            continue;
        if (!packed.add(columnValue(c, m_cursor->value(c)))) {
            // A value a packed record does not hold: the record is kept as values.
            const int count = m_cursor->columnCount();
            for (int k = 0; k < count; ++k)
                storeColumn(values, k, m_cursor->value(k));
            return Fetched::Values;
        }
    }
    return Fetched::Packed;
}

} // namespace zv::data
