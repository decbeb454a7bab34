#include "platform/data/dbmemo.h"

#include "platform/core/guard.h"

#include <QFocusEvent>
#include <QScopedValueRollback>
#include <QTextCursor>

#include <algorithm>

namespace zv::data {

DBMemo::DBMemo(QWidget* parent)
    : QPlainTextEdit(parent)
    , DataAware(new FieldDataLink(this))
{
    connect(&dataLink(), &FieldDataLink::dataChanged, this, &DBMemo::showField);
    connect(&dataLink(), &FieldDataLink::editingChanged, this, [this] { setReadOnly(!dataLink().canModify()); });
    connect(this, &QPlainTextEdit::textChanged, this, &DBMemo::userEdited);
    dataLink().onUpdateData = [this] {
        if (Field* f = dataLink().field())
            f->setAsString(toPlainText());
    };
    setReadOnly(true);
}

void DBMemo::showField()
{
    if (m_entering)
        return;
    const Field* f = dataLink().field();
    QString shown;
    if (f)
        zv::guarded([&] { shown = f->asString(); });
    if (shown != toPlainText()) {
        const QScopedValueRollback<bool> showing(m_showing, true);
        setPlainText(shown);
    }
    setReadOnly(!dataLink().canModify());
}

void DBMemo::userEdited()
{
    if (m_showing)
        return;
    // A text column holds no more than its width: what is typed past it is
    // dropped, as an edit's maximum length drops it.
    const Field* f = dataLink().field();
    const int limit = f && f->dataType() == FieldType::String ? f->size() : 0;
    if (limit > 0 && toPlainText().size() > limit) {
        QTextCursor cursor = textCursor();
        const int position = std::min(cursor.position(), limit);
        const QScopedValueRollback<bool> showing(m_showing, true);
        setPlainText(toPlainText().left(limit));
        cursor = textCursor();
        cursor.setPosition(position);
        setTextCursor(cursor);
    }
    if (!dataLink().editing()) {
        const QString typed = toPlainText();
        if (!beginUserEdit(dataLink(), m_entering)) {
            showField();
            return;
        }
        if (toPlainText() != typed) {
            const QScopedValueRollback<bool> showing(m_showing, true);
            setPlainText(typed);
        }
    }
    dataLink().setModified();
}

void DBMemo::focusOutEvent(QFocusEvent* event)
{
    QPlainTextEdit::focusOutEvent(event);
    if (dataLink().isModified() && zv::guarded([&] { dataLink().updateRecord(); }))
        showField();
}

} // namespace zv::data
