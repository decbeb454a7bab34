#pragma once

#include "platform/data/sqldataset.h"

namespace zv::data {

// A read-only data set over one SELECT. The program builds the text line by
// line: query.sql() << "SELECT * FROM T" << "WHERE A=:A"; a changed text is
// prepared at the next open, an unchanged one is executed again as it is.
class Query : public SqlDataSet
{
    Q_OBJECT

public:
    explicit Query(QObject* parent = nullptr)
        : SqlDataSet(parent)
    {}
    explicit Query(fb::Transaction& transaction, QObject* parent = nullptr)
        : SqlDataSet(parent)
    {
        setTransaction(&transaction);
    }

    QStringList& sql() { return selectText().lines(); }
    const QStringList& sql() const { return selectText().lines(); }
    void setSql(const QString& text) { selectText().set(text); }
    void setSql(const QStringList& lines) { selectText().set(lines); }

    bool canModify() const override { return false; }

protected:
    // Never reached: insert, edit and delete refuse a read-only data set first.
    void storeInsert(int, const Row&) override { checkCanModify(DataErrorCode::InsertReadOnly); }
    void storeUpdate(int, const Row&, const Row&) override { checkCanModify(DataErrorCode::EditReadOnly); }
    void storeDelete(int, const Row&) override { checkCanModify(DataErrorCode::DeleteReadOnly); }
};

} // namespace zv::data
