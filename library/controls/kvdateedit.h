#pragma once

#include <QDateEdit>
#include <QPointer>
#include <QValidator>

#include <optional>

namespace zv {

namespace widgets {
class BalloonHint;
}

// The program's date edit: the date as "dd.MM.yyyy" with a calendar to drop
// down, both in Turkish. Its lowest date, the blank date, stands for "no date"
// and shows as an empty box.
//
// A typed date is taken as a whole, wherever the caret was or whatever was
// selected (a click into the box, Home, Ctrl+A): the first digit starts a new
// date, the box shows what is typed and the whole text is read at each key,
// the parts not typed yet taken from the date the box had (today for an empty
// box). So "13.12.2026", "13122026", "1.2.26" and a day alone all work, and no
// day is fitted to the month shown before the new month arrives. A text that
// names no day when the user presses Enter, a shortcut or leaves the box
// ("31.04.2025") is refused with a balloon and the box keeps its date.
// Up, Down and the mouse wheel on an empty box give today's date; a box whose
// digits were all deleted is empty again when left; the calendar of an empty
// box opens on today.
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

    // True while the user is typing a date that has not been read yet.
    bool isTyping() const { return m_typing; }

signals:
    // A typed text that names no day was refused; the box kept its date.
    void dateRefused(const QString& typed);

protected:
    bool event(QEvent* event) override;
    StepEnabled stepEnabled() const override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Shows today's date with its day part selected, ready to be typed over.
    void startFromToday();
    // Empties a box whose digits were all deleted.
    void blankWhenNoDigits();
    // Takes a key that types a date; false for the other keys.
    bool typeKey(const QKeyEvent& event);
    // The date typed so far, read over the date the box had before; nothing
    // while it names no day.
    std::optional<QDate> typedDate() const;
    // Shows the typed text and takes the date it names so far.
    void showTyped();
    // Reads what was typed: the date when it names one, else the refusal.
    // Returns false when the text was refused.
    bool finishTyping();
    void refuse(const QString& typed);

    bool m_typing = false;
    QString m_typed;
    QDate m_before;
    QPointer<widgets::BalloonHint> m_balloon;
    // The line edit's validator, set aside while a date is typed.
    QPointer<const QValidator> m_validator;
};

} // namespace zv
