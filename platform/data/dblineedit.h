#pragma once

#include "platform/data/dataaware.h"

#include <QLineEdit>

namespace zv::data {

// A line edit bound to one field: it shows the field's display text (the edit
// text while it has the focus), puts the data set into edit when the user
// types, and writes the text back when it loses the focus and before a post.
// It is read-only while the field, the link or the data set cannot be changed.
class DBLineEdit
    : public QLineEdit
    , public DataAware
{
    Q_OBJECT
    Q_PROPERTY(QString dataField READ dataField WRITE setDataField)
    Q_PROPERTY(bool dataReadOnly READ dataReadOnly WRITE setDataReadOnly)

public:
    explicit DBLineEdit(QWidget* parent = nullptr);

protected:
    // The text the edit shows while the user may edit the field.
    virtual QString editText(const Field& field) const;
    void showField();

    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void userEdited();
    void updateReadOnly();

    bool m_entering = false;
};

} // namespace zv::data
