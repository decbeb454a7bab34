#pragma once

#include "platform/data/dataset.h"

#include <functional>
#include <vector>

namespace zv::data {

// A table held in memory: its fields are defined with addField() before it is
// opened; it opens empty and closing it discards its rows. An optional filter
// hides rows while filtered() is on; it is asked with the fields reading the
// row in question and is applied when switched on, when set and on refresh().
class MemTable : public DataSet
{
    Q_OBJECT

public:
    using Filter = std::function<bool(const DataSet&)>;

    explicit MemTable(QObject* parent = nullptr);
    ~MemTable() override;

    void setFilter(Filter filter);
    void setFiltered(bool filtered);
    bool filtered() const { return m_filtered; }
    // Deletes every row (an edit in progress is dropped); no delete events.
    void emptyTable();
    // All rows, the ones the filter hides included.
    int totalRowCount() const { return int(m_store.size()); }

protected:
    void openSource() override;
    void closeSource() override;
    bool fetchRow(Values& values) override;
    void storeInsert(int row, const Row& record) override;
    void storeUpdate(int row, const Row& oldRecord, const Row& newRecord) override;
    void storeDelete(int row, const Row& record) override;
    void refreshSource() override;

private:
    std::vector<Row>::iterator find(quint64 id);
    void applyFilter();

    std::vector<Row> m_store;
    Filter m_filter;
    bool m_filtered = false;
};

} // namespace zv::data
