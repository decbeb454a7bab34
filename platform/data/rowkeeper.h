#pragma once

#include "platform/data/dataset.h"

namespace zv::data {

// Keeps a data set's current row and its controls still while code walks its
// rows: the controls do not follow the walk, and the row the set stood on is
// current again afterwards (when the set is still open and the row still
// there), also when the walk ends with an error.
class RowKeeper
{
public:
    explicit RowKeeper(DataSet& dataSet)
        : m_dataSet(dataSet)
        , m_row(dataSet.bookmark())
    {
        m_dataSet.disableControls();
    }

    ~RowKeeper()
    {
        if (m_dataSet.active() && m_dataSet.bookmarkValid(m_row))
            m_dataSet.gotoBookmark(m_row);
        m_dataSet.enableControls();
    }

    RowKeeper(const RowKeeper&) = delete;
    RowKeeper& operator=(const RowKeeper&) = delete;

private:
    DataSet& m_dataSet;
    const Bookmark m_row;
};

} // namespace zv::data
