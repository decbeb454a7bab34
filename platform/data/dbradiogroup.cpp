#include "platform/data/dbradiogroup.h"

#include "platform/core/guard.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QRadioButton>
#include <QScopedValueRollback>

namespace zv::data {

DBRadioGroup::DBRadioGroup(QWidget* parent)
    : QGroupBox(parent)
    , DataAware(new FieldDataLink(this))
    , m_group(new QButtonGroup(this))
{
    setLayout(new QGridLayout);
    connect(&dataLink(), &FieldDataLink::dataChanged, this, &DBRadioGroup::showField);
    connect(m_group, &QButtonGroup::idClicked, this, &DBRadioGroup::chosen);
    dataLink().onUpdateData = [this] {
        Field* f = dataLink().field();
        const int index = itemIndex();
        if (f && index >= 0)
            f->setValue(valueOf(index));
    };
}

void DBRadioGroup::setItems(const QStringList& items)
{
    m_items = items;
    rebuild();
}

void DBRadioGroup::setValues(const QStringList& values)
{
    m_values = values;
    showField();
}

void DBRadioGroup::setColumns(int columns)
{
    m_columns = qMax(1, columns);
    rebuild();
}

int DBRadioGroup::itemIndex() const
{
    return m_group->checkedId();
}

QRadioButton* DBRadioGroup::button(int index) const
{
    return qobject_cast<QRadioButton*>(m_group->button(index));
}

QString DBRadioGroup::valueOf(int index) const
{
    return index < m_values.size() ? m_values.at(index) : m_items.value(index);
}

void DBRadioGroup::rebuild()
{
    for (QAbstractButton* old : m_group->buttons()) {
        m_group->removeButton(old);
        delete old;
    }
    auto* grid = static_cast<QGridLayout*>(layout());
    const int perColumn = (int(m_items.size()) + m_columns - 1) / m_columns;
    for (int i = 0; i < m_items.size(); ++i) {
        auto* radio = new QRadioButton(m_items.at(i), this);
        radio->setObjectName(objectName() + QStringLiteral("_") + QString::number(i));
        m_group->addButton(radio, i);
        grid->addWidget(radio, perColumn ? i % perColumn : i, perColumn ? i / perColumn : 0);
    }
    showField();
}

void DBRadioGroup::showField()
{
    if (m_entering)
        return;
    const QScopedValueRollback<bool> showing(m_showing, true);
    int found = -1;
    if (const Field* f = dataLink().field()) {
        // Compared as text, so that a button whose value the field's type cannot
        // hold simply never matches.
        zv::guarded([&] {
            if (f->isNull())
                return;
            const QString value = f->asString();
            for (int i = 0; i < m_items.size() && found < 0; ++i)
                if (valueOf(i) == value)
                    found = i;
        });
    }
    // An exclusive group cannot show "none chosen" while a button is checked.
    m_group->setExclusive(false);
    for (QAbstractButton* b : m_group->buttons())
        b->setChecked(m_group->id(b) == found);
    m_group->setExclusive(true);
}

void DBRadioGroup::chosen(int index)
{
    if (m_showing)
        return;
    if (!beginUserEdit(dataLink(), m_entering)) {
        showField();
        return;
    }
    m_group->button(index)->setChecked(true);
    dataLink().setModified();
    if (zv::guarded([&] { dataLink().updateRecord(); }))
        emit userChanged();
    else
        showField();
}

} // namespace zv::data
