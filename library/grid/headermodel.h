#pragma once

#include "library/grid/gridmodel.h"

#include <QAbstractTableModel>
#include <QList>
#include <QVariant>

namespace zv::grid {

// The columns of a grid's model as the grid's header shows them: their count
// and, passed on, their titles with their fonts and colours. The grid's model
// is reset whenever its data set is opened again, and a reset of the header's
// model lays the whole header out again and repaints it; this model is reset
// only when what the header shows changed (follow()), so that a new list of
// rows under the same columns leaves the header as it is.
class HeaderModel : public QAbstractTableModel
{
public:
    explicit HeaderModel(const GridModel& columns, QObject* parent = nullptr);

    // Takes the columns as the grid's model now has them; resets when their
    // count or what a title shows differs from what the header shows.
    void follow();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    // What the header draws and measures of every column.
    QList<QVariant> shown() const;

    const GridModel& m_columns;
    int m_count = 0;
    QList<QVariant> m_shown;
};

} // namespace zv::grid
