#pragma once

#include <QDateEdit>

namespace zv {

// The program's date edit: the date as "dd.MM.yyyy" with a calendar to drop
// down, both in Turkish. Its lowest date, the blank date, stands for "no date"
// and shows as an empty box.
//
// Typing works on an empty box as on a filled one: the first digit starts from
// today's date with the day part selected, so "13.12.2026" and "13122026" both
// give 13 December 2026. A dot typed right after a part was filled (the edit
// moves on to the next part by itself) is taken as that move and skipped, so
// the dots never jump over a part. Up, Down and the mouse wheel on an empty box
// give today's date; a box whose digits were all deleted is empty again when
// left; the calendar of an empty box opens on today.
class TKvDateEdit : public QDateEdit
{
    Q_OBJECT

public:
    // The blank date is 30 December 1899 until set otherwise.
    explicit TKvDateEdit(QWidget* parent = nullptr);

    QDate blankDate() const { return minimumDate(); }
    // Makes the date the blank one and empties the box.
    void setBlankDate(const QDate& date);
    bool isBlank() const { return date() == minimumDate(); }
    // The shown date, or a null date when the box is blank.
    QDate dateOrNull() const { return isBlank() ? QDate() : date(); }
    // Shows the date, or the blank date (an empty box) for a null one.
    void setDateOrBlank(const QDate& date) { setDate(date.isValid() ? date : blankDate()); }

    void stepBy(int steps) override;

protected:
    StepEnabled stepEnabled() const override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Shows today's date with its day part selected, ready to be typed over.
    void startFromToday();
    // Empties a box whose digits were all deleted.
    void blankWhenNoDigits();

    // Set when the last key filled a part and the edit moved on by itself.
    bool m_movedOn = false;
};

} // namespace zv
