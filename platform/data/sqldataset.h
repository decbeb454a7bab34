#pragma once

#include "platform/data/dataset.h"

#include <QHash>
#include <QStringList>

#include <memory>
#include <vector>

namespace zv::fb {
class Statement;
class Transaction;
struct Column;
} // namespace zv::fb

namespace zv::data {

// One SQL text of a data set, kept as lines (joined with CR LF when the
// statement is built) together with its prepared statement: a statement is
// prepared on first use and used again as long as the text and the transaction
// stay the same on the same connection.
class SqlText
{
public:
    SqlText();
    ~SqlText();
    SqlText(const SqlText&) = delete;
    SqlText& operator=(const SqlText&) = delete;

    QStringList& lines() { return m_lines; }
    const QStringList& lines() const { return m_lines; }
    void set(const QStringList& lines) { m_lines = lines; }
    void set(const QString& text) { m_lines = QStringList{text}; }
    QString text() const { return m_lines.join(QStringLiteral("\r\n")); }
    bool isEmpty() const { return text().trimmed().isEmpty(); }
    // The prepared statement for the current text on transaction; prepares anew
    // when either changed. prepared() tells whether it did.
    fb::Statement& statement(fb::Transaction& transaction, bool* prepared = nullptr);
    void release();

private:
    QStringList m_lines;
    QString m_preparedText;
    std::unique_ptr<fb::Statement> m_statement;
};

// A data set whose rows come from a SELECT on a Firebird transaction it is given
// (started on demand). Rows are fetched one at a time as the data set moves or
// a grid asks for them; nothing reads the whole result at open. Parameters of
// the select (":NAME") take the values set with setParam(); a parameter never
// set is NULL.
class SqlDataSet : public DataSet
{
    Q_OBJECT

public:
    explicit SqlDataSet(QObject* parent = nullptr);
    ~SqlDataSet() override;

    fb::Transaction* transaction() const { return m_transaction; }
    // Throws DataError while the data set is open.
    void setTransaction(fb::Transaction* transaction);

    void setParam(const QString& name, const QVariant& value);
    QVariant param(const QString& name) const;
    void clearParams() { m_params.clear(); }

    // The lines of the select statement, as the program built them.
    const QStringList& selectLines() const { return m_select.lines(); }

protected:
    SqlText& selectText() { return m_select; }
    const SqlText& selectText() const { return m_select; }
    fb::Transaction& checkedTransaction() const;
    void openSource() override;
    // The step of openSource() that executes the prepared select, its
    // parameters set; a subclass may run it elsewhere or fetch ahead with it.
    virtual void executeSelect(fb::Statement& statement);
    void closeSource() override;
    bool fetchRow(Values& values) override;
    // Writes the columns of the record straight into packed when their fields
    // are of the types it holds, the texts as the message buffer holds them. A
    // subclass that reads its records elsewhere (its own fetchRow()) is served
    // by fetchRow() while this data set's cursor is not open.
    Fetched fetchRecord(PackedRecordWriter& packed, Values& values) override;
    // The value set with setParam() for a parameter name, if any.
    const QVariant* paramValue(const QString& name) const;
    static Column columnOf(const fb::Column& column);

private:
    fb::Transaction* m_transaction = nullptr;
    SqlText m_select;
    fb::Statement* m_cursor = nullptr;
    // Set at open: which columns are texts read into text fields (copied as
    // bytes when fetchRecord() packs the columns directly).
    std::vector<bool> m_textColumns;
    QHash<QString, QVariant> m_params;
};

} // namespace zv::data
