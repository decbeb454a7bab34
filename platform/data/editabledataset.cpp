#include "platform/data/editabledataset.h"

#include "platform/data/dataerror.h"
#include "platform/fb/statement.h"
#include "platform/fb/transaction.h"

namespace zv::data {

namespace {

const QString kOldPrefix = QStringLiteral("OLD_");
const QString kNewPrefix = QStringLiteral("NEW_");

} // namespace

EditableDataSet::EditableDataSet(QObject* parent)
    : SqlDataSet(parent)
{}

EditableDataSet::EditableDataSet(fb::Transaction& transaction, QObject* parent)
    : SqlDataSet(parent)
{
    setTransaction(&transaction);
}

EditableDataSet::~EditableDataSet()
{
    shutdown();
}

void EditableDataSet::openSource()
{
    SqlDataSet::openSource();
    ++m_openCount;
}

QVector<EditableDataSet::ParamSource> EditableDataSet::bind(const fb::Statement& statement) const
{
    QVector<ParamSource> sources;
    for (const QString& name : statement.paramNames()) {
        ParamSource source;
        source.name = name;
        if (const Field* field = findField(name)) {
            source.kind = ParamSource::Kind::Current;
            source.field = field->index();
        } else if (name.startsWith(kOldPrefix, Qt::CaseInsensitive)
                   || name.startsWith(kNewPrefix, Qt::CaseInsensitive)) {
            const Field* field = findField(name.mid(kOldPrefix.size()));
            if (field) {
                const bool old = name.startsWith(kOldPrefix, Qt::CaseInsensitive);
                source.kind = old ? ParamSource::Kind::Old : ParamSource::Kind::Current;
                source.field = field->index();
            }
        }
        if (source.field < 0 && !paramValue(name))
            throw DataError(QStringLiteral("%1: no field or value for parameter '%2'").arg(dataSetName(), name));
        sources.append(source);
    }
    return sources;
}

fb::Statement& EditableDataSet::run(SqlText& text, Bound& bound, const Values& current, const Values& old,
                                    const char* kind)
{
    if (text.isEmpty())
        throw DataError(QStringLiteral("%1: no %2 statement").arg(dataSetName(), QLatin1String(kind)));
    bool fresh = false;
    fb::Statement& statement = text.statement(checkedTransaction(), &fresh);
    if (fresh || bound.openCount != m_openCount) {
        bound.sources = bind(statement);
        bound.openCount = m_openCount;
    }
    for (int i = 0; i < bound.sources.size(); ++i) {
        const ParamSource& source = bound.sources[i];
        switch (source.kind) {
        case ParamSource::Kind::Current:
            statement.setParam(i, current.value(source.field));
            break;
        case ParamSource::Kind::Old:
            statement.setParam(i, old.value(source.field));
            break;
        case ParamSource::Kind::Given: {
            const QVariant* value = paramValue(source.name);
            statement.setParam(i, value ? *value : QVariant());
            break;
        }
        }
    }
    statement.execute();
    return statement;
}

void EditableDataSet::checkOneRow(fb::Statement& statement, const char* kind) const
{
    // A change or delete that finds no row would otherwise pass for stored:
    // another user deleted the row or changed its key meanwhile.
    const int type = statement.statementType();
    if ((type == isc_info_sql_stmt_update || type == isc_info_sql_stmt_delete) && statement.rowsAffected() == 0)
        throw DataError(QStringLiteral("%1: the %2 statement found no row; the record was changed or deleted "
                                       "by another user")
                            .arg(dataSetName(), QLatin1String(kind)));
}

void EditableDataSet::store(const std::function<void()>& statement)
{
    try {
        statement();
    } catch (const std::exception& error) {
        if (onStoreError)
            onStoreError(*this, error, false);
        throw;
    }
    if (!m_autoCommit) {
        emit stored();
        return;
    }
    fb::Transaction& transaction = checkedTransaction();
    try {
        if (beforeCommit) {
            try {
                beforeCommit(*this);
            } catch (...) {
                fb::rollbackRetainingQuietly(transaction);
                throw;
            }
        }
        // A change left behind in the transaction would be stored unseen by a
        // later commit, and storing the record again would meet it.
        fb::commitRetainingOrRollback(transaction);
    } catch (const std::exception& error) {
        if (onStoreError)
            onStoreError(*this, error, true);
        throw;
    }
    emit stored();
}

void EditableDataSet::storeInsert(int, const Row& record)
{
    store([&] { run(m_insert, m_insertParams, record.values, Values(record.values.size()), "insert"); });
}

void EditableDataSet::storeUpdate(int, const Row& oldRecord, const Row& newRecord)
{
    store([&] { checkOneRow(run(m_modify, m_modifyParams, newRecord.values, oldRecord.values, "modify"), "modify"); });
}

void EditableDataSet::storeDelete(int, const Row& record)
{
    store([&] { checkOneRow(run(m_delete, m_deleteParams, record.values, record.values, "delete"), "delete"); });
}

void EditableDataSet::storeCancel()
{
    fb::Transaction* transaction = this->transaction();
    if (m_autoCommit && transaction && transaction->active())
        transaction->rollbackRetaining();
}

void EditableDataSet::refreshSource()
{
    const int row = currentRow();
    if (m_refresh.isEmpty() || row < 0) {
        SqlDataSet::refreshSource();
        return;
    }
    Values& values = rowAt(row).values;
    fb::Statement& statement = run(m_refresh, m_refreshParams, values, values, "refresh");
    if (statement.fetch()) {
        for (int c = 0; c < statement.columnCount(); ++c)
            if (const Field* field = findField(statement.columns()[std::size_t(c)].name); field && !field->calculated())
                values[field->index()] = convertValue(field->dataType(), statement.value(c), field->name());
        calculateFields(values);
    }
    statement.close();
    if (notifying()) {
        emit rowChanged(row);
        emit recordChanged(nullptr);
    }
}

} // namespace zv::data
