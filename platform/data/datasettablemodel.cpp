#include "platform/data/datasettablemodel.h"

#include "platform/core/guard.h"

namespace zv::data {

DataSetTableModel::DataSetTableModel(QObject* parent)
    : QAbstractTableModel(parent)
{}

void DataSetTableModel::setDataSource(DataSource* source)
{
    if (m_source == source)
        return;
    if (m_source)
        disconnect(m_source, nullptr, this, nullptr);
    m_source = source;
    if (m_source) {
        connect(m_source, &DataSource::reset, this, &DataSetTableModel::rebuild);
        connect(m_source, &DataSource::layoutChanged, this, &DataSetTableModel::rebuild);
        connect(m_source, &DataSource::rowsInserted, this, &DataSetTableModel::insertRows);
        connect(m_source, &DataSource::rowsRemoved, this, &DataSetTableModel::removeRows);
        connect(m_source, &DataSource::rowChanged, this, &DataSetTableModel::changeRow);
        connect(m_source, &DataSource::recordChanged, this, [this] { changeRow(currentRow()); });
        connect(m_source, &DataSource::currentRowChanged, this, &DataSetTableModel::currentRowChanged);
        connect(m_source, &QObject::destroyed, this, &DataSetTableModel::rebuild);
    }
    rebuild();
}

DataSet* DataSetTableModel::activeDataSet() const
{
    return m_source && m_source->active() ? m_source->dataSet() : nullptr;
}

void DataSetTableModel::rebuild()
{
    beginResetModel();
    const DataSet* ds = activeDataSet();
    m_rowCount = ds ? ds->recordCount() : 0;
    resetColumns();
    endResetModel();
    emit currentRowChanged(currentRow());
}

void DataSetTableModel::resetColumns()
{
    m_columns.clear();
    if (const DataSet* ds = activeDataSet())
        for (const Field* field : ds->fields())
            if (field->visible())
                m_columns.append(field->index());
}

void DataSetTableModel::insertRows(int first, int count)
{
    if (first < 0 || first > m_rowCount || count <= 0) {
        rebuild();
        return;
    }
    beginInsertRows({}, first, first + count - 1);
    m_rowCount += count;
    endInsertRows();
}

void DataSetTableModel::removeRows(int first, int count)
{
    if (first < 0 || first + count > m_rowCount || count <= 0) {
        rebuild();
        return;
    }
    beginRemoveRows({}, first, first + count - 1);
    m_rowCount -= count;
    endRemoveRows();
}

void DataSetTableModel::changeRow(int row)
{
    if (row >= 0 && row < m_rowCount && columnCount() > 0)
        emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

Field* DataSetTableModel::fieldAt(int column) const
{
    DataSet* ds = activeDataSet();
    if (!ds || column < 0 || column >= m_columns.size() || m_columns[column] >= ds->fieldCount())
        return nullptr;
    return &ds->field(m_columns[column]);
}

int DataSetTableModel::columnOf(const QString& fieldName) const
{
    for (int c = 0; c < columnCount(); ++c)
        if (const Field* field = fieldAt(c); field && field->name().compare(fieldName, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

int DataSetTableModel::currentRow() const
{
    const DataSet* ds = activeDataSet();
    return ds ? ds->currentRow() : -1;
}

void DataSetTableModel::setCurrentRow(int row)
{
    DataSet* ds = activeDataSet();
    if (ds && row >= 0 && row < m_rowCount && row != ds->currentRow())
        ds->moveBy(row - ds->currentRow());
}

int DataSetTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_rowCount;
}

int DataSetTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant DataSetTableModel::data(const QModelIndex& index, int role) const
{
    const Field* field = fieldAt(index.column());
    if (!field || index.row() >= m_rowCount)
        return {};
    if (role == Qt::TextAlignmentRole)
        return isNumeric(field->dataType()) ? QVariant(int(Qt::AlignRight | Qt::AlignVCenter)) : QVariant();
    return fieldData(*field, index.row(), role);
}

QVariant DataSetTableModel::fieldData(const Field& field, int row, int role)
{
    const DataSet& ds = field.dataSet();
    switch (role) {
    case Qt::DisplayRole: {
        // The text hooks are the program's code; a failure there must not reach
        // the view's paint event.
        QString text;
        zv::guarded([&] { text = ds.displayTextAt(row, field.index()); });
        return text;
    }
    case Qt::EditRole:
        return ds.valueAt(row, field.index());
    default:
        return {};
    }
}

QVariant DataSetTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        if (const Field* field = fieldAt(section))
            return field->displayLabel();
    return QAbstractTableModel::headerData(section, orientation, role);
}

bool DataSetTableModel::canFetchMore(const QModelIndex& parent) const
{
    const DataSet* ds = activeDataSet();
    return !parent.isValid() && ds && !ds->allFetched();
}

void DataSetTableModel::fetchMore(const QModelIndex& parent)
{
    if (DataSet* ds = activeDataSet(); ds && !parent.isValid())
        zv::guarded([&] { ds->fetchMore(m_fetchBatch); });
}

} // namespace zv::data
