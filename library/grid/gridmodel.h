#pragma once

#include "library/grid/gridcolumn.h"
#include "platform/data/datasettablemodel.h"

#include <QVector>

namespace zv::grid {

// The table a data grid shows: the data set table model, whose rows (the
// records of the data source, fetched as the view scrolls) it keeps, with the
// grid's columns in place of the visible fields. Until
// the columns are set from outside (customized()), they follow the data set:
// one per visible field, titled with the field's display label, rebuilt whenever
// the data set is opened or its fields change. Set columns stay as they are; a
// column whose field the data set lacks shows empty cells.
class GridModel : public data::DataSetTableModel
{
    Q_OBJECT

public:
    explicit GridModel(QObject* parent = nullptr);

    const GridColumns& columns() const { return m_columns; }
    void setColumns(const GridColumns& columns);
    // Records a width the user gave a column in the view.
    void setColumnWidth(int column, int width);
    bool customized() const { return m_customized; }
    // The font of columns without a font of their own (the grid's font).
    const GridFont& defaultFont() const { return m_defaultFont; }
    void setDefaultFont(const GridFont& font);

    // The field a column shows (nullptr when the data set lacks it).
    data::Field* fieldAt(int column) const override;
    QString titleAt(int column) const;
    GridFont fontAt(int column) const { return m_columns[column].font.value_or(m_defaultFont); }
    GridFont titleFontAt(int column) const { return m_columns[column].titleFont.value_or(m_defaultFont); }

    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

signals:
    // The columns were replaced or rebuilt: widths and visibility apply anew.
    void columnsChanged();

protected:
    void resetColumns() override;

private:
    void bindFields();
    // The cells' fonts per column, made once for every cell the view paints.
    void makeFonts();
    GridColumns defaultColumns() const;

    GridColumns m_columns;
    // Per column the index of its field in the data set, -1 when there is none.
    QVector<int> m_fieldIndexes;
    // Per column the font of its cells (a QFont), made when the columns or the
    // default font change.
    QVector<QVariant> m_fonts;
    GridFont m_defaultFont;
    bool m_customized = false;
};

} // namespace zv::grid
