#include "platform/data/dblineedit.h"

#include "platform/core/guard.h"

#include <QFocusEvent>
#include <QKeyEvent>

namespace zv::data {

DBLineEdit::DBLineEdit(QWidget* parent)
    : QLineEdit(parent)
    , DataAware(new FieldDataLink(this))
{
    connect(&dataLink(), &FieldDataLink::dataChanged, this, &DBLineEdit::showField);
    connect(&dataLink(), &FieldDataLink::editingChanged, this, &DBLineEdit::updateReadOnly);
    connect(this, &QLineEdit::textEdited, this, &DBLineEdit::userEdited);
    dataLink().onUpdateData = [this] {
        if (Field* f = dataLink().field())
            f->setText(text());
    };
    updateReadOnly();
}

void DBLineEdit::showField()
{
    if (m_entering)
        return;
    const Field* f = dataLink().field();
    QString shown;
    if (f)
        zv::guarded([&] { shown = hasFocus() && dataLink().canModify() ? editText(*f) : f->displayText(); });
    const bool sized = f && (f->dataType() == FieldType::String) && f->size() > 0;
    setMaxLength(sized ? f->size() : 32767);
    if (shown != text())
        setText(shown);
    updateReadOnly();
}

QString DBLineEdit::editText(const Field& field) const
{
    return field.text();
}

void DBLineEdit::updateReadOnly()
{
    setReadOnly(!dataLink().canModify());
}

void DBLineEdit::userEdited()
{
    if (!dataLink().editing()) {
        const QString typed = text();
        const int cursor = cursorPosition();
        if (!beginUserEdit(dataLink(), m_entering)) {
            showField();
            return;
        }
        if (text() != typed) {
            setText(typed);
            setCursorPosition(cursor);
        }
    }
    dataLink().setModified();
}

void DBLineEdit::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    if (!dataLink().isModified())
        showField();
}

void DBLineEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    // A value the field refuses stays in the edit, so the user can correct it.
    if (!dataLink().isModified() || zv::guarded([&] { dataLink().updateRecord(); }))
        showField();
}

void DBLineEdit::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && dataLink().isModified()) {
        // Escape drops what was typed and shows the field's value again.
        dataLink().setModified(false);
        showField();
        selectAll();
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

} // namespace zv::data
