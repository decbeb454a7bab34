#pragma once

#include <QComboBox>
#include <QHash>
#include <QMetaObject>
#include <QPointer>
#include <QString>

#include <vector>

namespace zv::filters {

// The rows of a combo box's items by their texts, for finding the item that a
// typed text names as QComboBox::findText() finds it (the first item whose
// text equals the text, with or without regard to case), without reading every
// item again each time: a box of tens of thousands of names is read once, and
// again only after its items changed.
class ComboTextIndex
{
public:
    explicit ComboTextIndex(QComboBox& box);
    ~ComboTextIndex();
    ComboTextIndex(const ComboTextIndex&) = delete;
    ComboTextIndex& operator=(const ComboTextIndex&) = delete;

    // The first row whose text equals the text; -1 when none does.
    int find(const QString& text, Qt::CaseSensitivity sensitivity);

private:
    void build(Qt::CaseSensitivity sensitivity);
    void forget();
    void watch(QAbstractItemModel* model);

    QComboBox& m_box;
    QPointer<QAbstractItemModel> m_model;
    std::vector<QMetaObject::Connection> m_watching;
    QHash<QString, int> m_rows;
    bool m_built = false;
    Qt::CaseSensitivity m_sensitivity = Qt::CaseSensitive;
    int m_column = 0;
    QPersistentModelIndex m_root;
};

} // namespace zv::filters
