#pragma once

#include <QDialog>
#include <QString>

#include <functional>
#include <memory>

namespace Ui {
class TDatabaseEditorF;
}

class QTableView;

namespace zv::data {
class DataSet;
class DataSetTableModel;
class DataSource;
} // namespace zv::data

// The field chooser: a group, one of its data sets and, in field mode, one of
// the data set's fields, from the report service's field list.
namespace zv::reports::designer {

class DataChooserTables;

class TDatabaseEditorF : public QDialog
{
    Q_OBJECT
public:
    enum class Mode { Table, Field };

    TDatabaseEditorF(DataChooserTables& tables, const QStringList& fieldList, Mode mode, const QString& group,
                     const QString& table, const QString& field,
                     const std::function<QString(const QString&)>& translate, QWidget* parent = nullptr);
    ~TDatabaseEditorF() override;

    bool chosen() const { return m_chosen; }
    const QString& group() const { return m_group; }
    const QString& table() const { return m_table; }
    const QString& field() const { return m_field; }

    void TamamClick();
    void TemizleClick();
    // Moves to the first field whose caption begins with the text (case ignored).
    void Search(const QString& text);

private:
    void bind(QTableView* view, data::DataSetTableModel*& model, data::DataSource& source, const QStringList& shown,
              const QStringList& labels);
    static void locate(data::DataSet& table, const char* field, const QString& value);

    std::unique_ptr<Ui::TDatabaseEditorF> ui;
    DataChooserTables& m_tables;
    data::DataSetTableModel* m_groups = nullptr;
    data::DataSetTableModel* m_sets = nullptr;
    data::DataSetTableModel* m_fields = nullptr;
    bool m_chosen = false;
    QString m_group, m_table, m_field;
};

} // namespace zv::reports::designer
