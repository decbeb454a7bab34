#include "platform/data/dbcheckbox.h"

#include "platform/core/guard.h"

#include <QFocusEvent>

namespace zv::data {

DBCheckBox::DBCheckBox(QWidget* parent)
    : QCheckBox(parent)
    , DataAware(new FieldDataLink(this))
{
    connect(&dataLink(), &FieldDataLink::dataChanged, this, &DBCheckBox::showField);
    dataLink().onUpdateData = [this] {
        if (Field* f = dataLink().field())
            f->setValue(isChecked() ? m_checkedValue : m_uncheckedValue);
    };
}

void DBCheckBox::setCheckedValue(const QVariant& value)
{
    m_checkedValue = value;
    showField();
}

bool DBCheckBox::fieldIsChecked(const Field& field) const
{
    const QVariant value = field.value();
    if (!value.isValid())
        return false;
    bool checked = false;
    zv::guarded([&] { checked = convertValue(field.dataType(), m_checkedValue, field.name()) == value; });
    return checked;
}

void DBCheckBox::showField()
{
    if (m_entering)
        return;
    const Field* f = dataLink().field();
    setChecked(f && fieldIsChecked(*f));
}

void DBCheckBox::nextCheckState()
{
    if (!beginUserEdit(dataLink(), m_entering)) {
        showField();
        return;
    }
    QCheckBox::nextCheckState();
    dataLink().setModified();
}

void DBCheckBox::focusOutEvent(QFocusEvent* event)
{
    QCheckBox::focusOutEvent(event);
    if (dataLink().isModified() && zv::guarded([&] { dataLink().updateRecord(); }))
        showField();
}

} // namespace zv::data
