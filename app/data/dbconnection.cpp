#include "app/data/dbconnection.h"

#include "platform/data/dataset.h"
#include "platform/fb/transaction.h"

#include <exception>

namespace zv::app {

DbConnection::DbConnection(const QString& name, QObject* parent)
    : QObject(parent)
{
    setObjectName(name);
}

DbConnection::~DbConnection() = default;

void DbConnection::open()
{
    if (connected())
        return;
    m_attachment.attach(params);
    if (afterConnect)
        afterConnect();
}

void DbConnection::close()
{
    emit closing();
    if (!connected())
        return;
    for (data::DataSet* dataSet : std::as_const(m_dataSets))
        dataSet->close();
    // Everything posted was committed retaining already; what a caller ran in a
    // transaction without committing is kept, as a normal end of the work. A
    // commit that fails (a lost connection) is rolled back so that the detach
    // still happens; the first failure is reported once everything is closed.
    std::exception_ptr failure;
    for (fb::Transaction* transaction : std::as_const(m_transactions)) {
        try {
            transaction->commit();
        } catch (...) {
            if (!failure)
                failure = std::current_exception();
            transaction->rollbackQuietly();
        }
    }
    try {
        m_attachment.detach();
    } catch (...) {
        if (!failure)
            failure = std::current_exception();
    }
    if (failure)
        std::rethrow_exception(failure);
}

void DbConnection::addTransaction(fb::Transaction* transaction)
{
    m_transactions.append(transaction);
}

void DbConnection::addDataSet(data::DataSet* dataSet)
{
    m_dataSets.append(dataSet);
}

void DbConnection::removeTransaction(fb::Transaction* transaction)
{
    m_transactions.removeAll(transaction);
}

void DbConnection::removeDataSet(data::DataSet* dataSet)
{
    m_dataSets.removeAll(dataSet);
}

ConnectionUse::ConnectionUse(DbConnection& connection, fb::Transaction* transaction,
                             std::initializer_list<data::DataSet*> dataSets)
    : m_connection(&connection)
    , m_transaction(transaction)
    , m_dataSets(dataSets)
{
    if (m_transaction)
        connection.addTransaction(m_transaction);
    for (data::DataSet* dataSet : std::as_const(m_dataSets))
        connection.addDataSet(dataSet);
}

ConnectionUse::~ConnectionUse()
{
    if (!m_connection)
        return;
    for (data::DataSet* dataSet : std::as_const(m_dataSets))
        m_connection->removeDataSet(dataSet);
    if (m_transaction)
        m_connection->removeTransaction(m_transaction);
}

} // namespace zv::app
