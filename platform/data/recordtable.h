#pragma once

#include "platform/data/field.h"
#include "platform/fb/statement.h"

#include <QString>
#include <QStringList>

#include <span>

namespace zv::fb {
class Transaction;
}

namespace zv::data {

class DataSet;
class EditableDataSet;

// One column of a record table: its name, the field type and size (strings)
// the data set holds it in, the label a list shows (UTF-8; none keeps the
// name), and whether a record needs a value.
struct TableColumn
{
    const char* name;
    FieldType type;
    int size = 0;
    const char* label = nullptr;
    bool required = false;
};

// A table whose rows are edited one record at a time: its name, its columns,
// the key column that finds a row, and the generator its new keys come from
// (empty when none). It is the one place the statements that store a record
// are built from:
//   insert  INSERT INTO T (A, B, ...) VALUES (:A, :B, ...)
//   modify  UPDATE T SET A = :A, B = :B, ... WHERE KEY = :OLD_KEY
//   delete  DELETE FROM T WHERE KEY = :OLD_KEY
//   refresh SELECT A, B, ... FROM T WHERE KEY = :KEY
// The columns are the ones given, in their order: a data set that leaves a
// column out (a large one in a list) never writes it.
class RecordTable
{
public:
    RecordTable(QString table, std::span<const TableColumn> columns, QString key, QString generator = {});

    const QString& table() const { return m_table; }
    const QString& key() const { return m_key; }
    const QString& generator() const { return m_generator; }
    std::span<const TableColumn> columns() const { return m_columns; }
    QStringList columnNames() const;

    QString insertSql() const;
    QString modifySql() const;
    QString deleteSql() const;
    QString refreshSql() const;

    // The fields of the columns, in their order, each with its required flag,
    // its label and its origin (table.column).
    void addFields(DataSet& dataSet) const;
    // The fields, the insert, modify, delete and refresh statements, and the
    // select statement (every row of the table unless another is given).
    void setUp(EditableDataSet& dataSet, const QString& select = {}) const;

private:
    QString m_table;
    std::span<const TableColumn> m_columns;
    QString m_key;
    QString m_generator;
};

// The new keys of a table, drawn from its generator (GEN_ID(generator, 1)) by
// one statement prepared on first use in the transaction, which starts when
// needed. A failure is raised as the engine reported it, with its codes.
class NewKeys
{
public:
    NewKeys(fb::Transaction& transaction, const QString& generator);

    qint64 next();

private:
    fb::Statement m_statement;
    QString m_sql;
};

} // namespace zv::data
