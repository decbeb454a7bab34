#pragma once

#include "platform/data/dataaware.h"

#include <QGroupBox>
#include <QStringList>

class QButtonGroup;
class QRadioButton;

namespace zv::data {

// A framed group of radio buttons bound to one field: each button stands for a
// value of its own, and the field holds the value of the chosen button. A field
// value that no button has shows none chosen. Choosing a button puts the data
// set into edit and writes its value at once.
class DBRadioGroup
    : public QGroupBox
    , public DataAware
{
    Q_OBJECT
    Q_PROPERTY(QString dataField READ dataField WRITE setDataField)
    Q_PROPERTY(bool dataReadOnly READ dataReadOnly WRITE setDataReadOnly)
    Q_PROPERTY(QStringList items READ items WRITE setItems)
    Q_PROPERTY(QStringList values READ values WRITE setValues)
    Q_PROPERTY(int columns READ columns WRITE setColumns)

public:
    explicit DBRadioGroup(QWidget* parent = nullptr);

    // The buttons' captions, one button each, in order.
    const QStringList& items() const { return m_items; }
    void setItems(const QStringList& items);
    // The buttons' values in button order; a button without one stands for its caption.
    const QStringList& values() const { return m_values; }
    void setValues(const QStringList& values);
    int columns() const { return m_columns; }
    void setColumns(int columns);

    // The chosen button, -1 when none is.
    int itemIndex() const;
    QRadioButton* button(int index) const;

signals:
    // The user chose a button; the field holds its value already.
    void userChanged();

private:
    void rebuild();
    void showField();
    void chosen(int index);
    QString valueOf(int index) const;

    QButtonGroup* m_group;
    QStringList m_items;
    QStringList m_values;
    int m_columns = 1;
    bool m_entering = false;
    bool m_showing = false;
};

} // namespace zv::data
