#pragma once

#include "platform/data/dataaware.h"

#include <QComboBox>
#include <QStringList>

namespace zv::data {

// A drop-down list bound to one field: each item has a value of its own (a
// code or a record key), and the field holds the value of the chosen item. A
// field value that no item has shows no selection. Picking an item puts the
// data set into edit and writes the value at once; userChanged() follows, so a
// form can react to the user's choice only (not to the record moving).
class DBComboBox
    : public QComboBox
    , public DataAware
{
    Q_OBJECT
    Q_PROPERTY(QString dataField READ dataField WRITE setDataField)
    Q_PROPERTY(bool dataReadOnly READ dataReadOnly WRITE setDataReadOnly)
    Q_PROPERTY(QStringList values READ values WRITE setValues)

public:
    explicit DBComboBox(QWidget* parent = nullptr);

    // The items' values, one per item in item order.
    const QStringList& values() const { return m_values; }
    void setValues(const QStringList& values);
    // Replaces the items and their values; the field's value is shown again.
    void setItemsValues(const QStringList& items, const QStringList& values);
    // No items, no values, no selection.
    void clearItems();
    // The value of the selected item; empty without a selection.
    QString selectedValue() const;
    // Selects the item of a value (no selection when none has it) without
    // touching the field.
    void selectValue(const QVariant& value);

signals:
    // The user picked an item; the field holds its value already.
    void userChanged();
    // The control got the focus (the form may refill the items first); not
    // when the focus comes back from the box's own drop-down list.
    void entered();

protected:
    void focusInEvent(QFocusEvent* event) override;

private:
    void showField();
    void picked(int index);
    int indexOfValue(const QVariant& value, bool numeric) const;

    QStringList m_values;
    bool m_entering = false;
};

} // namespace zv::data
