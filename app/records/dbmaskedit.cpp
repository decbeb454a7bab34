#include "app/records/dbmaskedit.h"

#include "platform/core/guard.h"

namespace zv::records {

DBMaskEdit::DBMaskEdit(QWidget* parent) : data::DBLineEdit(parent)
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
}

void DBMaskEdit::focusOutEvent(QFocusEvent* event)
{
    data::DBLineEdit::focusOutEvent(event);
    // A value the field refused stays as typed.
    if (!dataLink().isModified())
        showMasked();
}

} // namespace zv::records
