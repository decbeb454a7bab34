#include "platform/data/dbcombobox.h"

#include "platform/core/guard.h"

#include <QFocusEvent>
#include <QSignalBlocker>

#include <cmath>

namespace zv::data {

DBComboBox::DBComboBox(QWidget* parent)
    : QComboBox(parent)
    , DataAware(new FieldDataLink(this))
{
    setEditable(false);
    connect(&dataLink(), &FieldDataLink::dataChanged, this, &DBComboBox::showField);
    connect(this, &QComboBox::activated, this, &DBComboBox::picked);
    dataLink().onUpdateData = [this] {
        if (Field* f = dataLink().field())
            f->setAsString(selectedValue());
    };
}

void DBComboBox::setValues(const QStringList& values)
{
    m_values = values;
    showField();
}

void DBComboBox::setItemsValues(const QStringList& items, const QStringList& values)
{
    const QSignalBlocker quiet(this);
    QComboBox::clear();
    addItems(items);
    m_values = values;
    showField();
}

void DBComboBox::clearItems()
{
    const QSignalBlocker quiet(this);
    QComboBox::clear();
    m_values.clear();
    setCurrentIndex(-1);
}

QString DBComboBox::selectedValue() const
{
    const int index = currentIndex();
    return index >= 0 && index < m_values.size() ? m_values[index] : QString();
}

int DBComboBox::indexOfValue(const QVariant& value, bool numeric) const
{
    if (!value.isValid())
        return -1;
    if (numeric) {
        const double wanted = value.toDouble();
        for (int i = 0; i < m_values.size() && i < count(); ++i) {
            bool ok = false;
            const double candidate = m_values[i].trimmed().toDouble(&ok);
            if (ok && candidate == wanted)
                return i;
        }
        return -1;
    }
    const QString wanted = value.toString();
    for (int i = 0; i < m_values.size() && i < count(); ++i)
        if (m_values[i] == wanted)
            return i;
    return -1;
}

void DBComboBox::selectValue(const QVariant& value)
{
    bool ok = false;
    value.toDouble(&ok);
    const QSignalBlocker quiet(this);
    setCurrentIndex(indexOfValue(value, ok && value.typeId() != QMetaType::QString));
}

void DBComboBox::showField()
{
    if (m_entering)
        return;
    const Field* f = dataLink().field();
    int index = -1;
    if (f)
        zv::guarded([&] { index = indexOfValue(f->value(), isNumeric(f->dataType())); });
    const QSignalBlocker quiet(this);
    setCurrentIndex(index);
}

void DBComboBox::picked(int index)
{
    if (!beginUserEdit(dataLink(), m_entering)) {
        showField();
        return;
    }
    {
        const QSignalBlocker quiet(this);
        setCurrentIndex(index);
    }
    dataLink().setModified();
    if (!zv::guarded([&] { dataLink().updateRecord(); })) {
        showField();
        return;
    }
    emit userChanged();
}

void DBComboBox::focusInEvent(QFocusEvent* event)
{
    // The focus coming back from the box's own list is no entering: refilling
    // the items then would drop the item just picked before it is taken.
    if (event->reason() != Qt::PopupFocusReason)
        emit entered();
    QComboBox::focusInEvent(event);
}

} // namespace zv::data
