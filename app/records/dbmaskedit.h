#pragma once

#include "app/records/editmask.h"

#include "platform/data/dblineedit.h"

namespace zv::records {

// A field-bound edit that shows its field through an edit mask in the stored
// syntax (editmask.h): the value is laid over the mask's places when shown and
// read back from them when written, keeping or leaving out the literal signs as
// the mask says. Without a mask it is a plain bound line edit.
class DBMaskEdit : public data::DBLineEdit
{
    Q_OBJECT
    Q_PROPERTY(QString editMask READ editMask WRITE setEditMask)

public:
    explicit DBMaskEdit(QWidget* parent = nullptr);

    const QString& editMask() const { return m_storedMask; }
    // Takes a mask in the stored syntax; an empty text removes the mask.
    void setEditMask(const QString& storedMask);
    const EditMask& mask() const { return m_mask; }

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void showMasked();
    // The first place not filled in; past the end when every place is.
    int ilkBosYer() const;
    // The character the mask shows in an empty place.
    QChar bosKarakter() const;

    QString m_storedMask;
    EditMask m_mask;
};

} // namespace zv::records
