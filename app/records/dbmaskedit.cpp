#include "app/records/dbmaskedit.h"

#include "platform/core/guard.h"

#include <QFocusEvent>
#include <QMouseEvent>
#include <QTimer>

namespace zv::records {

DBMaskEdit::DBMaskEdit(QWidget* parent)
    : data::DBLineEdit(parent)
{
    // Runs after the plain edit has shown the field, and lays the value over
    // the mask's places instead.
    connect(&dataLink(), &data::FieldDataLink::dataChanged, this, &DBMaskEdit::showMasked);
    dataLink().onUpdateData = [this] {
        if (data::Field* f = dataLink().field())
            f->setText(m_mask.isEmpty() ? text() : MaskeDegeri(m_mask, displayText()));
    };
}

void DBMaskEdit::setEditMask(const QString& storedMask)
{
    if (storedMask == m_storedMask && !(storedMask.isEmpty() && !inputMask().isEmpty()))
        return;
    m_storedMask = storedMask;
    m_mask = MaskeCevir(storedMask);
    setInputMask(m_mask.inputMask);
    if (m_mask.isEmpty()) {
        // The plain edit shows the field again.
        const data::Field* f = dataLink().field();
        QString shown;
        if (f)
            zv::guarded([&] { shown = f->text(); });
        setText(shown);
        return;
    }
    showMasked();
}

void DBMaskEdit::showMasked()
{
    if (m_mask.isEmpty())
        return;
    const data::Field* f = dataLink().field();
    QString value;
    if (f)
        zv::guarded([&] { value = f->text(); });
    const QString shown = MaskeliMetin(m_mask, value);
    if (shown != displayText())
        setText(shown);
}

void DBMaskEdit::focusInEvent(QFocusEvent* event)
{
    data::DBLineEdit::focusInEvent(event);
    if (!dataLink().isModified())
        showMasked();
    // Entered from the keyboard, the caret waits at the first empty place, so
    // that typing goes on after a ready number instead of being lost at the end.
    if (!m_mask.isEmpty() && event->reason() != Qt::MouseFocusReason)
        QTimer::singleShot(0, this, [this] {
            if (!hasFocus())
                return;
            deselect();
            setCursorPosition(ilkBosYer());
        });
}

void DBMaskEdit::mousePressEvent(QMouseEvent* event)
{
    data::DBLineEdit::mousePressEvent(event);
    // A click among the filled places puts the caret there to mend a sign; a
    // click further on, where typing would be lost or leave a gap, waits at the
    // first empty place as entering from the keyboard does.
    if (!m_mask.isEmpty() && !hasSelectedText() && cursorPosition() > ilkBosYer())
        setCursorPosition(ilkBosYer());
}

int DBMaskEdit::ilkBosYer() const
{
    const int bos = int(displayText().indexOf(bosKarakter()));
    return bos >= 0 ? bos : int(displayText().size());
}

QChar DBMaskEdit::bosKarakter() const
{
    // The input mask ends in ";" and the character shown for an empty place.
    const QString maske = inputMask();
    const qsizetype ayrac = maske.lastIndexOf(QLatin1Char(';'));
    return ayrac >= 0 && ayrac + 1 < maske.size() ? maske.at(ayrac + 1) : QLatin1Char(' ');
}

void DBMaskEdit::focusOutEvent(QFocusEvent* event)
{
    data::DBLineEdit::focusOutEvent(event);
    // A value the field refused stays as typed.
    if (!dataLink().isModified())
        showMasked();
}

} // namespace zv::records
