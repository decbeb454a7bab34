#pragma once

#include "platform/data/datasource.h"

#include <QAbstractTableModel>
#include <QPointer>
#include <QVector>

namespace zv::data {

// A grid's view of a data source: one column per visible field (header: its
// display label), one row per buffered record. Display text goes through the
// fields' text hooks; the edit role gives the value. The model never reads the
// whole source: a view asks canFetchMore()/fetchMore() as it scrolls to the end
// and the data set fetches the next batch.
// A grid with columns of its own derives from it: the rows and the following of
// the data source stay here; it sets its columns in resetColumns() and answers
// fieldAt(), columnCount(), data() and headerData() for them.
class DataSetTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit DataSetTableModel(QObject* parent = nullptr);

    DataSource* dataSource() const { return m_source; }
    void setDataSource(DataSource* source);
    // Rows fetched by one fetchMore() (default 100).
    int fetchBatch() const { return m_fetchBatch; }
    void setFetchBatch(int rows) { m_fetchBatch = qMax(1, rows); }

    // The data set while the data source is active, else nullptr.
    DataSet* activeDataSet() const;
    // A field's cell in a row: the display text, through the field's text hooks
    // (a failure there gives an empty text and never reaches the view's paint
    // event), or the value for the edit role; nothing for other roles.
    static QVariant fieldData(const Field& field, int row, int role);

    // The field shown in a column, and the column of a field (-1 when hidden).
    virtual Field* fieldAt(int column) const;
    int columnOf(const QString& fieldName) const;
    // The data set's current record as a row of this model (-1 for none).
    int currentRow() const;
    // Makes a row the data set's current record (posting a pending edit first,
    // as any move does).
    void setCurrentRow(int row);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

signals:
    void currentRowChanged(int row);

protected:
    // Sets the columns anew while the model resets (the data set was opened,
    // closed or its fields changed): by default one per visible field.
    virtual void resetColumns();

private:
    void rebuild();
    void insertRows(int first, int count);
    void removeRows(int first, int count);
    void changeRow(int row);

    QPointer<DataSource> m_source;
    QVector<int> m_columns;
    int m_rowCount = 0;
    int m_fetchBatch = 100;
};

} // namespace zv::data
