/*
 * Stands between a grid's model and its header views and resets them only when the titles or their
 * number really differ. follow() compares a fresh snapshot from shown() with the one kept in
 * m_shown. It is not connected to the grid model's reset, so the owner must call it after the
 * columns change; only changes of header data arrive by signal.
 */
#include "library/grid/headermodel.h"

namespace zv::grid {
namespace {

// The roles a header draws a section's title with and measures it by.
constexpr int kShownRoles[] = {Qt::DisplayRole,       Qt::FontRole,       Qt::ForegroundRole, Qt::BackgroundRole,
                               Qt::TextAlignmentRole, Qt::DecorationRole, Qt::SizeHintRole};

} // namespace

HeaderModel::HeaderModel(const GridModel& columns, QObject* parent)
    : QAbstractTableModel(parent)
    , m_columns(columns)
{
    follow();
    // A title that changes in place (the grid's font) is passed on as such.
    connect(&columns, &QAbstractItemModel::headerDataChanged, this,
            [this](Qt::Orientation orientation, int first, int last) {
                if (orientation != Qt::Horizontal || m_count != m_columns.columnCount()) {
                    follow();
                    return;
                }
                // The snapshot is renewed before the signal is passed on; otherwise the next
                // follow() would find a difference and reset the header after all.
                m_shown = shown();
                emit headerDataChanged(orientation, first, last);
            });
}

void HeaderModel::follow()
{
    const int count = m_columns.columnCount();
    QList<QVariant> now = shown();
    if (count == m_count && now == m_shown)
        return;
    beginResetModel();
    m_count = count;
    m_shown = std::move(now);
    endResetModel();
}

// The values lie flat, seven roles for each section, so 3 columns give 21. A role missing from
// kShownRoles can change without follow() noticing.
QList<QVariant> HeaderModel::shown() const
{
    QList<QVariant> values;
    const int count = m_columns.columnCount();
    values.reserve(count * qsizetype(std::size(kShownRoles)));
    for (int section = 0; section < count; ++section)
        for (const int role : kShownRoles)
            values.append(m_columns.headerData(section, Qt::Horizontal, role));
    return values;
}

int HeaderModel::rowCount(const QModelIndex&) const
{
    return 0;
}

int HeaderModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_count;
}

QVariant HeaderModel::data(const QModelIndex&, int) const
{
    return {};
}

QVariant HeaderModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= m_count)
        return QAbstractTableModel::headerData(section, orientation, role);
    // The value is read live from the grid's model; only the count is the remembered one.
    return m_columns.headerData(section, orientation, role);
}

} // namespace zv::grid
