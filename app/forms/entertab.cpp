#include "app/forms/entertab.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWidget>

#include <algorithm>

namespace zv::forms {
namespace {

constexpr QChar kEnter = u'\r';

// The combo box the focus is in, when it is one (its line edit included).
QComboBox* comboOf(QWidget* active)
{
    if (auto* combo = qobject_cast<QComboBox*>(active))
        return combo;
    auto* combo = qobject_cast<QComboBox*>(active->parentWidget());
    return combo && combo->lineEdit() == active ? combo : nullptr;
}

bool listIsOpen(const QComboBox* combo)
{
    return combo && combo->view() && combo->view()->isVisible();
}

// A button inside the control that a Tab would land on before the next control.
bool hasFocusableButton(const QWidget* control)
{
    const auto buttons = control->findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly);
    return std::any_of(buttons.begin(), buttons.end(), [control](const QAbstractButton* button) {
        return button->isEnabled() && button->isVisibleTo(control) && button->width() > 0
            && (button->focusPolicy() & Qt::TabFocus);
    });
}

void postTab(QWidget* receiver)
{
    // The event queue owns a posted event and deletes it once delivered.
    QCoreApplication::postEvent(receiver, new QKeyEvent(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier));
}

} // namespace

void FormEnterTab(QWidget* form, QChar& key)
{
    QWidget* active = form ? form->focusWidget() : nullptr;
    if (!active)
        return;
    QComboBox* combo = comboOf(active);
    if (!listIsOpen(combo))
        key = QChar();
    if (hasFocusableButton(active))
        postTab(active);
    if (combo && combo->lineEdit())
        combo->lineEdit()->selectAll();
    postTab(active);
}

void KisayolCubuguTusu(QWidget* form, QChar& key)
{
    if (key == u'\'')
        key = QChar();
    else if (key == kEnter)
        FormEnterTab(form, key);
}

} // namespace zv::forms
