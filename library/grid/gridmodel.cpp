/*
 * Answers a view's questions about cells and headers from a list of column settings laid over the
 * records of a data set. Whenever the list changes as a whole, bindFields runs after it: it
 * resolves the field names to indexes and has makeFonts build the fonts, so that data() needs no
 * search by name for a cell. m_fieldIndexes and m_fonts run parallel to m_columns, and a change to
 * the columns or the default font must renew what depends on it.
 */
#include "library/grid/gridmodel.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPalette>

#include <algorithm>

namespace zv::grid {
namespace {

using data::FieldType;

// Signs a default column makes room for, by the field's type.
int displayChars(const data::Field& field)
{
    // A text field's size is held between 4 and 30 signs: a size of 2 gives 4, a size of 100 gives
    // 30.
    switch (field.dataType()) {
    case FieldType::String:
    case FieldType::Memo:
        return std::clamp(field.size(), 4, 30);
    case FieldType::SmallInt:
        return 6;
    case FieldType::Integer:
        return 11;
    case FieldType::LargeInt:
        return 15;
    case FieldType::Float:
        return 12;
    case FieldType::Boolean:
        return 5;
    case FieldType::Date:
        return 10;
    case FieldType::Time:
        return 8;
    case FieldType::DateTime:
        return 19;
    case FieldType::Blob:
        return 10;
    }
    return 10;
}

QColor paletteColour(QPalette::ColorRole role)
{
    return QGuiApplication::palette().color(role);
}

} // namespace

GridModel::GridModel(QObject* parent)
    : data::DataSetTableModel(parent)
{
    // Every reset, the data set's or setColumns()', gives the view new columns.
    connect(this, &GridModel::modelReset, this, &GridModel::columnsChanged);
}

// Once the columns are customized only the binding is renewed, since the same field names may now
// stand at other indexes or be gone.
void GridModel::resetColumns()
{
    if (!m_customized)
        m_columns = defaultColumns();
    bindFields();
}

// The fields are bound before endResetModel(), because the views read the model again, and
// columnsChanged goes out, as soon as the reset ends. Even an empty list counts as customized and
// is not replaced by default columns.
void GridModel::setColumns(const GridColumns& columns)
{
    beginResetModel();
    m_columns = columns;
    m_customized = true;
    bindFields();
    endResetModel();
}

// One changed width is enough to stop the columns from following the data set. An unchanged width
// returns early and leaves them following it. No signal is sent, as the width comes from the view.
void GridModel::setColumnWidth(int column, int width)
{
    if (column < 0 || column >= m_columns.size() || m_columns[column].width == width)
        return;
    m_columns[column].width = width;
    m_customized = true;
}

void GridModel::setDefaultFont(const GridFont& font)
{
    if (m_defaultFont == font)
        return;
    m_defaultFont = font;
    makeFonts();
    // The number of columns stays the same, so change signals do instead of a reset. HeaderModel
    // listens to the header's signal to renew what it remembers. Widths already computed for
    // default columns are not measured again here.
    if (!m_columns.isEmpty()) {
        emit dataChanged(index(0, 0), index(std::max(rowCount() - 1, 0), columnCount() - 1));
        emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
    }
}

void GridModel::bindFields()
{
    m_fieldIndexes.clear();
    const data::DataSet* ds = activeDataSet();
    for (const GridColumn& column : std::as_const(m_columns)) {
        const data::Field* field = ds && !column.fieldName.isEmpty() ? ds->findField(column.fieldName) : nullptr;
        // A column without a field still gets an entry, -1, or the indexes after it would shift to
        // the wrong columns.
        m_fieldIndexes.append(field ? field->index() : -1);
    }
    makeFonts();
}

void GridModel::makeFonts()
{
    m_fonts.clear();
    m_fonts.reserve(m_columns.size());
    for (int i = 0; i < m_columns.size(); ++i)
        m_fonts.append(QVariant(fontAt(i).toQFont()));
}

GridColumns GridModel::defaultColumns() const
{
    GridColumns columns;
    const data::DataSet* ds = activeDataSet();
    if (!ds)
        return columns;
    const QFontMetrics metrics(m_defaultFont.toQFont());
    for (const data::Field* field : ds->fields()) {
        if (!field->visible())
            continue;
        GridColumn column;
        column.fieldName = field->name();
        // The wider of the room for the values and the title, plus 8 pixels. With a digit 7 pixels
        // wide, an Integer field needs 11 * 7 = 77; a label of 90 pixels wins, and the width
        // becomes 98.
        column.width = std::max(metrics.horizontalAdvance(QLatin1Char('0')) * displayChars(*field),
                                metrics.horizontalAdvance(field->displayLabel()))
            + 8;
        columns.append(column);
    }
    return columns;
}

data::Field* GridModel::fieldAt(int column) const
{
    data::DataSet* ds = activeDataSet();
    if (!ds || column < 0 || column >= m_fieldIndexes.size())
        return nullptr;
    const int fieldIndex = m_fieldIndexes[column];
    // The index was taken at the last bindFields(), so it is checked against the fields the data
    // set has now.
    return fieldIndex >= 0 && fieldIndex < ds->fieldCount() ? &ds->field(fieldIndex) : nullptr;
}

QString GridModel::titleAt(int column) const
{
    if (column < 0 || column >= m_columns.size())
        return {};
    // The column's own caption comes first, then the field's display label, and the bare field
    // name when the data set lacks the field.
    if (!m_columns[column].titleCaption.isEmpty())
        return m_columns[column].titleCaption;
    const data::Field* field = fieldAt(column);
    return field ? field->displayLabel() : m_columns[column].fieldName;
}

int GridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant GridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount())
        return {};
    const int column = index.column();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole: {
        const data::Field* field = fieldAt(column);
        // A column without a field shows an empty text but has no value to edit.
        if (!field)
            return role == Qt::DisplayRole ? QVariant(QString()) : QVariant();
        return data::DataSetTableModel::fieldData(*field, index.row(), role);
    }
    case Qt::FontRole:
        return column < m_fonts.size() ? m_fonts.at(column) : QVariant(fontAt(column).toQFont());
    case Qt::ForegroundRole:
        return fontAt(column).textColour();
    case Qt::BackgroundRole:
        return colourOf(m_columns[column].colour, paletteColour(QPalette::Base));
    case Qt::TextAlignmentRole: {
        // An alignment set on the column wins over the one by type, which puts numbers to the
        // right and the rest to the left. Both are centred vertically.
        if (const auto& alignment = m_columns[column].alignment)
            return QVariant(int(*alignment | Qt::AlignVCenter));
        const data::Field* field = fieldAt(column);
        return field && data::isNumeric(field->dataType()) ? QVariant(int(Qt::AlignRight | Qt::AlignVCenter))
                                                           : QVariant(int(Qt::AlignLeft | Qt::AlignVCenter));
    }
    default:
        return {};
    }
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount())
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (role) {
    case Qt::DisplayRole:
        return titleAt(section);
    case Qt::FontRole:
        return titleFontAt(section).toQFont();
    case Qt::ForegroundRole:
        return titleFontAt(section).textColour();
    case Qt::BackgroundRole:
        return colourOf(m_columns[section].titleColour, paletteColour(QPalette::Button));
    // Alignment is among the roles left unanswered, so the header view falls back to its own
    // default alignment.
    default:
        return {};
    }
}

} // namespace zv::grid
