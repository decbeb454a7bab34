#pragma once

#include "platform/data/dataaware.h"

#include <QPlainTextEdit>

namespace zv::data {

// A multi-line text edit bound to one text field: typing puts the data set into
// edit; the text is written back when the edit loses the focus and before a
// post. It is read-only while the field, the link or the data set cannot be
// changed.
class DBMemo
    : public QPlainTextEdit
    , public DataAware
{
    Q_OBJECT
    Q_PROPERTY(QString dataField READ dataField WRITE setDataField)
    Q_PROPERTY(bool dataReadOnly READ dataReadOnly WRITE setDataReadOnly)

public:
    explicit DBMemo(QWidget* parent = nullptr);

protected:
    void focusOutEvent(QFocusEvent* event) override;

private:
    void showField();
    void userEdited();

    bool m_entering = false;
    bool m_showing = false;
};

} // namespace zv::data
