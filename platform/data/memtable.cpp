#include "platform/data/memtable.h"

#include "platform/data/dataerror.h"

#include <algorithm>

namespace zv::data {

MemTable::MemTable(QObject* parent)
    : DataSet(parent)
{}

MemTable::~MemTable()
{
    shutdown();
}

void MemTable::setFilter(Filter filter)
{
    m_filter = std::move(filter);
    if (m_filtered && active())
        applyFilter();
}

void MemTable::setFiltered(bool filtered)
{
    if (m_filtered == filtered)
        return;
    m_filtered = filtered;
    if (active())
        applyFilter();
}

void MemTable::emptyTable()
{
    if (!active())
        return;
    if (editing())
        cancel();
    m_store.clear();
    resetRows({}, true);
    if (notifying())
        emit dataSetReset();
}

void MemTable::openSource()
{
    m_store.clear();
    resetRows({}, true);
}

void MemTable::closeSource()
{
    m_store.clear();
}

bool MemTable::fetchRow(Values&)
{
    // Every visible row is in the buffer from the start.
    return false;
}

std::vector<Row>::iterator MemTable::find(quint64 id)
{
    const auto it = std::find_if(m_store.begin(), m_store.end(), [id](const Row& row) { return row.id == id; });
    if (it == m_store.end())
        throw DataError(QStringLiteral("%1: Record not found").arg(dataSetName()));
    return it;
}

void MemTable::storeInsert(int row, const Row& record)
{
    // The new record sits in the buffer already; it goes into the store before
    // the record that follows it there.
    const auto& buffer = rows();
    const auto position = std::size_t(row) + 1 < buffer.size() ? find(buffer[std::size_t(row) + 1].id) : m_store.end();
    m_store.insert(position, record);
}

void MemTable::storeUpdate(int, const Row&, const Row& newRecord)
{
    find(newRecord.id)->values = newRecord.values;
}

void MemTable::storeDelete(int, const Row& record)
{
    m_store.erase(find(record.id));
}

void MemTable::refreshSource()
{
    applyFilter();
}

void MemTable::applyFilter()
{
    checkBrowseMode();
    std::vector<Row> visible;
    visible.reserve(m_store.size());
    const bool filtering = m_filtered && m_filter;
    for (const Row& row : m_store)
        if (!filtering || testRow(row.values, m_filter))
            visible.push_back(row);
    resetRows(std::move(visible), true);
    if (notifying())
        emit dataSetReset();
}

} // namespace zv::data
