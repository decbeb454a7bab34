#include "library/grid/celleditors.h"

#include "library/grid/kvrxdbgrid.h"
#include "platform/core/guard.h"

#include <QCalendarWidget>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>

namespace zv {
namespace {

// The date that stands for an empty value: the edit's minimum, shown blank.
const QDate kBlankDate(100, 1, 1);

// Gives the focus back to the grid and hands it a key.
void sendToGrid(TKVRXDBGrid* grid, int key)
{
    grid->setFocus(Qt::OtherFocusReason);
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(grid, &press);
}

// The keys both in-cell editors share: Up and Down move the grid's record,
// Enter moves the grid to its next column (when allowed). Answers whether the
// key was used.
bool passToGrid(TKVRXDBGrid* grid, const QKeyEvent& event, bool enterAllowed)
{
    if (!grid || (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return false;
    switch (event.key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
        sendToGrid(grid, event.key());
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (!enterAllowed)
            return false;
        sendToGrid(grid, Qt::Key_Tab);
        return true;
    default:
        return false;
    }
}

// A Tab press (also with Shift), which the editors take as Enter instead of
// moving the focus away and leaving the editor over the grid.
bool isPlainTab(const QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<const QKeyEvent*>(event);
    return (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)
        && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
}

void pressEnter(QWidget* widget)
{
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &enter);
}

} // namespace

// ---- TKvDGDateEdit --------------------------------------------------------

TKvDGDateEdit::TKvDGDateEdit(QWidget* parent)
    : TKvDateEdit(parent)
    , m_link(new data::FieldDataLink(this))
{
    setBlankDate(kBlankDate);
    connect(m_link, &data::FieldDataLink::dataChanged, this, &TKvDGDateEdit::showField);
    connect(m_link, &data::FieldDataLink::editingChanged, this, &TKvDGDateEdit::showReadOnly);
    connect(this, &QDateEdit::dateChanged, this, &TKvDGDateEdit::userChanged);
    m_link->onUpdateData = [this] {
        if (data::Field* f = m_link->field())
            f->setValue(shownDate().isValid() ? QVariant(shownDate()) : QVariant());
    };
}

QDate TKvDGDateEdit::shownDate() const
{
    return dateOrNull();
}

void TKvDGDateEdit::showField()
{
    if (m_entering)
        return;
    const data::Field* f = m_link->field();
    QDate value;
    if (f)
        zv::guarded([&] { value = f->asDate(); });
    const QSignalBlocker quiet(this);
    if (!showsDate(value))
        setDateOrBlank(value);
    showReadOnly();
}

bool TKvDGDateEdit::showsDate(const QDate& value) const
{
    // The box shows the date already, as its own format writes it: setting it
    // again would only write and draw the same text anew.
    const QDate shown = value.isValid() ? value : blankDate();
    if (isTyping() || date() != shown)
        return false;
    return lineEdit()->displayText() == (shown == blankDate() ? specialValueText() : textFromDateTime(dateTime()));
}

void TKvDGDateEdit::showReadOnly()
{
    // A spin box draws itself anew at every setReadOnly, also an unchanged one.
    const bool readOnly = !m_link->canModify();
    if (isReadOnly() != readOnly)
        setReadOnly(readOnly);
}

void TKvDGDateEdit::userChanged()
{
    if (!m_link->editing()) {
        const QDate typed = date();
        if (!data::beginUserEdit(*m_link, m_entering)) {
            showField();
            return;
        }
        if (date() != typed) {
            const QSignalBlocker quiet(this);
            setDate(typed);
        }
    }
    m_link->setModified();
}

bool TKvDGDateEdit::calendarDropped() const
{
    const QCalendarWidget* calendar = calendarWidget();
    return calendar && calendar->window()->isVisible();
}

bool TKvDGDateEdit::event(QEvent* event)
{
    if (isPlainTab(event)) {
        pressEnter(this);
        return true;
    }
    return TKvDateEdit::event(event);
}

void TKvDGDateEdit::keyPressEvent(QKeyEvent* event)
{
    if (passToGrid(m_grid, *event, !calendarDropped()))
        return;
    TKvDateEdit::keyPressEvent(event);
}

void TKvDGDateEdit::focusOutEvent(QFocusEvent* event)
{
    TKvDateEdit::focusOutEvent(event);
    if (m_link->isModified() && zv::guarded([&] { m_link->updateRecord(); }))
        showField();
}

// ---- TKvDGCheckBox --------------------------------------------------------

TKvDGCheckBox::TKvDGCheckBox(QWidget* parent)
    : data::DBCheckBox(parent)
{
    setCheckedValue(QStringLiteral("1"));
    setUncheckedValue(QStringLiteral("0"));
    connect(this, &QAbstractButton::clicked, this, &TKvDGCheckBox::showStateCaption);
}

void TKvDGCheckBox::showStateCaption()
{
    const qsizetype semicolon = m_caption2.indexOf(QLatin1Char(';'));
    if (semicolon >= 0)
        setText(isChecked() ? m_caption2.left(semicolon) : m_caption2.mid(semicolon + 1));
}

bool TKvDGCheckBox::event(QEvent* event)
{
    if (isPlainTab(event)) {
        pressEnter(this);
        return true;
    }
    return data::DBCheckBox::event(event);
}

void TKvDGCheckBox::keyPressEvent(QKeyEvent* event)
{
    if (passToGrid(m_grid, *event, true))
        return;
    if (event->key() == Qt::Key_Left || event->key() == Qt::Key_Right) {
        event->accept();
        return;
    }
    data::DBCheckBox::keyPressEvent(event);
}

} // namespace zv
