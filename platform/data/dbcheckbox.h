#pragma once

#include "platform/data/dataaware.h"

#include <QCheckBox>
#include <QVariant>

namespace zv::data {

// A check box bound to one field: ticked while the field holds checkedValue
// (default 1), unticked otherwise. A click puts the data set into edit; the new
// value is written when the box loses the focus and before a post.
class DBCheckBox
    : public QCheckBox
    , public DataAware
{
    Q_OBJECT
    Q_PROPERTY(QString dataField READ dataField WRITE setDataField)
    Q_PROPERTY(bool dataReadOnly READ dataReadOnly WRITE setDataReadOnly)
    Q_PROPERTY(QVariant checkedValue READ checkedValue WRITE setCheckedValue)
    Q_PROPERTY(QVariant uncheckedValue READ uncheckedValue WRITE setUncheckedValue)

public:
    explicit DBCheckBox(QWidget* parent = nullptr);

    const QVariant& checkedValue() const { return m_checkedValue; }
    void setCheckedValue(const QVariant& value);
    const QVariant& uncheckedValue() const { return m_uncheckedValue; }
    void setUncheckedValue(const QVariant& value) { m_uncheckedValue = value; }

protected:
    void nextCheckState() override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void showField();
    bool fieldIsChecked(const Field& field) const;

    QVariant m_checkedValue = 1;
    QVariant m_uncheckedValue = 0;
    bool m_entering = false;
};

} // namespace zv::data
