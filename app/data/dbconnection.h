#pragma once

#include "platform/fb/attachment.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <initializer_list>

namespace zv::fb {
class Transaction;
}
namespace zv::data {
class DataSet;
}

namespace zv::app {

// A named database connection of the data module: the file and the parameters
// (user_name, password, lc_ctype) that the login fills in, the attachment made
// from them, and the transactions and data sets that live on it. Opening never
// asks for a login; closing ends everything that lives on the connection first.
class DbConnection : public QObject
{
    Q_OBJECT

public:
    explicit DbConnection(const QString& name, QObject* parent = nullptr);
    ~DbConnection() override;

    // The database name (a path, or "host[/port]:path") and the parameters.
    fb::ConnectParams params;

    fb::Attachment& attachment() { return m_attachment; }
    bool connected() const { return m_attachment.connected(); }

    // Attaches with params unless connected, then runs afterConnect.
    void open();
    // Tells closing() first, then closes the data sets, commits the active
    // transactions and detaches. Nothing else happens when not connected.
    void close();

    // Registers what lives on this connection, so that close() can end it.
    void addTransaction(fb::Transaction* transaction);
    void addDataSet(data::DataSet* dataSet);
    // Forgets what was registered (a form's own transaction when it goes away).
    void removeTransaction(fb::Transaction* transaction);
    void removeDataSet(data::DataSet* dataSet);
    // The data sets registered on this connection.
    const QList<data::DataSet*>& dataSets() const { return m_dataSets; }

    // Runs after every successful attach.
    std::function<void()> afterConnect;

signals:
    // close() has begun: the attachments of their own that windows made with
    // these parameters (a worker's) go too, so that nothing of this program
    // holds the database afterwards (a restore or a maintenance needs it free).
    void closing();

private:
    fb::Attachment m_attachment;
    QList<fb::Transaction*> m_transactions;
    QList<data::DataSet*> m_dataSets;
};

// A window's own transaction and data sets on a connection, registered for as
// long as this object lives: closing the connection (the program's close, a
// lost connection) then ends them too instead of failing on a transaction that
// is still active. Declare it after the members it names.
class ConnectionUse
{
public:
    ConnectionUse(DbConnection& connection, fb::Transaction* transaction,
                  std::initializer_list<data::DataSet*> dataSets = {});
    ~ConnectionUse();
    ConnectionUse(const ConnectionUse&) = delete;
    ConnectionUse& operator=(const ConnectionUse&) = delete;

private:
    QPointer<DbConnection> m_connection;
    fb::Transaction* m_transaction;
    QList<data::DataSet*> m_dataSets;
};

} // namespace zv::app
