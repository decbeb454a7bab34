#pragma once

#include <QKeySequence>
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

    // The key of ShortCut, read with the program's key names ("PgDn"); a text
    // in Qt's own spelling ("PgDown") still reads.
    QKeySequence shortcutKey() const;
    // Sets ShortCut to the key's text in the program's key names; a key they
    // cannot name keeps Qt's spelling rather than being lost.
    void setShortcutKey(const QKeySequence& key);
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
