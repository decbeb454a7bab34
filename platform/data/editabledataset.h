#pragma once

#include "platform/data/sqldataset.h"

#include <exception>
#include <functional>

namespace zv::data {

// An editable data set over SQL: the select statement gives the rows, and the
// insert, modify and delete statements store the changes of one record. Their
// parameters take the record's values: ":NAME" the current value of field NAME,
// ":OLD_NAME" its value before the edit (":NEW_NAME" is the current value too);
// other names take the values set with setParam().
//
// Each statement is prepared once and executed again for every record. With
// autoCommit on (the default) the transaction commits retaining after each
// stored insert, change and delete, and rolls back retaining after a cancel.
// A change counts as stored only once that commit succeeded: when the commit
// fails, the transaction rolls back retaining (the change is not left behind
// in it), the error is raised and the record stays in its edit or insert state
// with its values, ready to be stored again.
//
// This is the one place where a store and its commit meet: forms keep
// autoCommit on and never commit a record's change by hand.
//
// refresh() re-reads the current record with the refresh statement (keyed by
// ":NAME" of the current values), or reopens the data set when there is none.
class EditableDataSet : public SqlDataSet
{
    Q_OBJECT

public:
    explicit EditableDataSet(QObject* parent = nullptr);
    explicit EditableDataSet(fb::Transaction& transaction, QObject* parent = nullptr);
    ~EditableDataSet() override;

    QStringList& selectSql() { return selectText().lines(); }
    QStringList& insertSql() { return m_insert.lines(); }
    QStringList& modifySql() { return m_modify.lines(); }
    QStringList& deleteSql() { return m_delete.lines(); }
    QStringList& refreshSql() { return m_refresh.lines(); }
    void setSelectSql(const QString& text) { selectText().set(text); }
    void setInsertSql(const QString& text) { m_insert.set(text); }
    void setModifySql(const QString& text) { m_modify.set(text); }
    void setDeleteSql(const QString& text) { m_delete.set(text); }
    void setRefreshSql(const QString& text) { m_refresh.set(text); }

    bool autoCommit() const { return m_autoCommit; }
    void setAutoCommit(bool autoCommit) { m_autoCommit = autoCommit; }

    // Called when storing a record's insert, change or delete fails, before the
    // error is raised: with the error and whether it was the commit that failed
    // (the transaction has been rolled back retaining then). The handler may
    // throw an exception of its own in place of the error.
    std::function<void(EditableDataSet&, const std::exception& error, bool commitFailed)> onStoreError;

    // With autoCommit: called after a record's statement has run and before its
    // commit, in the same transaction, so that what it writes is stored by the
    // same commit (one commit per save) and rolled back with it when the commit
    // fails. Not called when the statement failed. When it throws, the
    // transaction is rolled back retaining (nothing of the save is stored) and
    // the error goes through onStoreError as a failed commit's.
    std::function<void(EditableDataSet&)> beforeCommit;

signals:
    // A record's insert, change or delete was stored (and committed, with
    // autoCommit).
    void stored();

protected:
    void openSource() override;
    void storeInsert(int row, const Row& record) override;
    void storeUpdate(int row, const Row& oldRecord, const Row& newRecord) override;
    void storeDelete(int row, const Row& record) override;
    void storeCancel() override;
    void refreshSource() override;

private:
    // Where one parameter of a statement takes its value from.
    struct ParamSource
    {
        enum class Kind { Current, Old, Given } kind = Kind::Given;
        int field = -1;
        QString name;
    };
    struct Bound
    {
        QVector<ParamSource> sources;
        quint64 openCount = 0;
    };

    fb::Statement& run(SqlText& text, Bound& bound, const Values& current, const Values& old, const char* kind);
    QVector<ParamSource> bind(const fb::Statement& statement) const;
    void checkOneRow(fb::Statement& statement, const char* kind) const;
    // Runs the statement of a store, then commits retaining (with autoCommit);
    // failures go through onStoreError.
    void store(const std::function<void()>& statement);

    SqlText m_insert;
    SqlText m_modify;
    SqlText m_delete;
    SqlText m_refresh;
    Bound m_insertParams;
    Bound m_modifyParams;
    Bound m_deleteParams;
    Bound m_refreshParams;
    quint64 m_openCount = 0;
    bool m_autoCommit = true;
};

} // namespace zv::data
