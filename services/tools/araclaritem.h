#pragma once

#include <QList>
#include <QString>

namespace zv::tools {

// One entry of the tools menu: its caption, hint, picture index, shortcut (as
// text, "Ctrl+F10") and the program it starts.
struct TAraclarItem
{
    QString Caption;
    QString Hint;
    int ImageIndex = -1;
    QString ShortCut;
    QString FileName;

    bool operator==(const TAraclarItem&) const = default;
};

// An ordered list of entries that owns them. Add appends a new entry and answers
// it; indexes follow the list order.
class TAraclarItems
{
public:
    int Count() const { return int(m_items.size()); }
    bool isEmpty() const { return m_items.isEmpty(); }
    TAraclarItem& Items(int index) { return m_items[index]; }
    const TAraclarItem& Items(int index) const { return m_items.at(index); }
    TAraclarItem& Add();
    void Delete(int index) { m_items.removeAt(index); }
    void Clear() { m_items.clear(); }
    // The caption, or "Item %d" with the index when the caption is empty.
    QString DisplayName(int index) const;

    const QList<TAraclarItem>& list() const { return m_items; }

private:
    QList<TAraclarItem> m_items;
};

} // namespace zv::tools
