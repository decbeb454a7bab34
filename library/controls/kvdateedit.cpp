#include "library/controls/kvdateedit.h"

#include "library/controls/typeddate.h"
#include "platform/widgets/balloonhint.h"

#include <QCalendarWidget>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QStyle>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace zv {
namespace {

const QLocale kTurkish(QLocale::Turkish, QLocale::Turkey);
constexpr int kBalloonMs = 5000;
// "dd.MM.yyyy" is ten characters; more is no date.
constexpr qsizetype kLongestTyped = 10;

bool plainKey(const QKeyEvent& event)
{
    return !(event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}

bool typedDigit(const QKeyEvent& event)
{
    const QString text = event.text();
    return plainKey(event) && text.size() == 1 && text[0] >= QLatin1Char('0') && text[0] <= QLatin1Char('9');
}

bool typedSeparator(const QKeyEvent& event)
{
    const QString text = event.text();
    return plainKey(event) && text.size() == 1 && text[0].isPunct();
}

bool isEnter(const QKeyEvent& event)
{
    return event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter;
}

bool modifierOnly(const QKeyEvent& event)
{
    switch (event.key()) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
        return true;
    default:
        return false;
    }
}

// A key that may be a shortcut (Alt+F2, Esc, PgUp): it ends the typing before
// it runs. Enter ends it where it arrives, so that a refusal can keep it.
bool endsTypingFirst(const QKeyEvent& event)
{
    return !modifierOnly(event) && !isEnter(event);
}

// A move of the focus the user made inside the window: a refused date takes
// the focus back. Another window or a pop-up coming forward does not.
bool userMovedOn(Qt::FocusReason reason)
{
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

} // namespace

TKvDateEdit::TKvDateEdit(QWidget* parent)
    : QDateEdit(parent)
{
    // The locale first: setting it later would bring the locale's own format.
    setLocale(kTurkish);
    setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    setCalendarPopup(true);
    setSpecialValueText(QStringLiteral(" "));
    setBlankDate(QDate(1899, 12, 30));
    if (QCalendarWidget* calendar = calendarWidget()) {
        calendar->setLocale(kTurkish);
        calendar->installEventFilter(this);
    }
}

void TKvDateEdit::setBlankDate(const QDate& date)
{
    setMinimumDate(date);
    setDate(date);
}

void TKvDateEdit::startFromToday()
{
    setDate(QDate::currentDate());
    setCurrentSection(DaySection);
    setSelectedSection(DaySection);
}

void TKvDateEdit::blankWhenNoDigits()
{
    if (isReadOnly() || isBlank())
        return;
    const QString text = lineEdit()->text();
    if (std::none_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); }))
        setDate(blankDate());
}

bool TKvDateEdit::typeKey(const QKeyEvent& event)
{
    if (isReadOnly())
        return false;
    if (typedDigit(event)) {
        if (!std::exchange(m_typing, true)) {
            m_typed.clear();
            m_before = date();
        }
    } else if (!m_typing) {
        return false;
    } else if (!typedSeparator(event) && !(event.key() == Qt::Key_Backspace && plainKey(event))) {
        return false;
    }
    if (event.key() == Qt::Key_Backspace)
        m_typed.chop(1);
    else if (m_typed.size() < kLongestTyped)
        m_typed += event.text();
    showTyped();
    return true;
}

std::optional<QDate> TKvDateEdit::typedDate() const
{
    const QDate base = m_before == blankDate() ? QDate::currentDate() : m_before;
    const std::optional<QDate> typed = typeddate::parse(m_typed, base);
    if (!typed || *typed <= blankDate() || *typed > maximumDate())
        return std::nullopt;
    return typed;
}

void TKvDateEdit::showTyped()
{
    if (const std::optional<QDate> typed = typedDate())
        setDate(*typed);
    QLineEdit* edit = lineEdit();
    const QSignalBlocker quiet(edit);
    // The date edit's own validator would fit the text to a day ("31.04" to
    // "30.04"): the box shows what was typed, as typed.
    if (edit->validator()) {
        m_validator = edit->validator();
        edit->setValidator(nullptr);
    }
    edit->setText(m_typed);
    edit->setCursorPosition(int(m_typed.size()));
}

bool TKvDateEdit::finishTyping()
{
    if (!std::exchange(m_typing, false))
        return true;
    const bool overtaken = lineEdit()->text() != m_typed;
    if (m_validator)
        lineEdit()->setValidator(m_validator);
    const std::optional<QDate> read = typedDate();
    const QString typed = std::exchange(m_typed, {});
    // The box was given another date meanwhile (a record moved under it, the
    // form emptied it): that date stands, the typing is dropped.
    if (overtaken)
        return true;
    if (typed.isEmpty()) {
        // Every typed digit was taken back: an empty box, as after Delete.
        setDate(blankDate());
        return true;
    }
    if (!read) {
        refuse(typed);
        return false;
    }
    setDate(*read);
    // Shows the date in the box's own form even when it did not change.
    setDate(date());
    return true;
}

void TKvDateEdit::refuse(const QString& typed)
{
    setDate(m_before);
    selectAll();
    if (!m_balloon)
        m_balloon = new widgets::BalloonHint(window());
    m_balloon->showAt(this, QStringLiteral("Bilgi"),
                      QStringLiteral("\"%1\" geçerli bir tarih değil. Tarihi gün.ay.yıl olarak yazın.").arg(typed),
                      kBalloonMs, style()->standardIcon(QStyle::SP_MessageBoxWarning));
    emit dateRefused(typed);
}

bool TKvDateEdit::event(QEvent* event)
{
    // A shortcut (Alt+F2, Esc, PgUp) pressed while a date is being typed works
    // on the typed date; a refused one keeps the key from running the shortcut.
    if (event->type() == QEvent::ShortcutOverride && m_typing) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool typing = typedDigit(*key) || typedSeparator(*key) || key->key() == Qt::Key_Backspace;
        if (typing || (endsTypingFirst(*key) && !finishTyping())) {
            event->accept();
            return true;
        }
    }
    return QDateEdit::event(event);
}

void TKvDateEdit::keyPressEvent(QKeyEvent* event)
{
    if (typeKey(*event)) {
        event->accept();
        return;
    }
    if (!modifierOnly(*event) && !finishTyping() && isEnter(*event)) {
        // The refused date stays to be typed again: Enter does not move on.
        event->accept();
        return;
    }
    if (isEnter(*event))
        blankWhenNoDigits();
    QDateEdit::keyPressEvent(event);
}

void TKvDateEdit::focusOutEvent(QFocusEvent* event)
{
    if (!finishTyping() && userMovedOn(event->reason())) {
        QTimer::singleShot(0, this, [this] {
            if (isVisible() && isEnabled())
                setFocus(Qt::OtherFocusReason);
        });
    }
    blankWhenNoDigits();
    QDateEdit::focusOutEvent(event);
}

QAbstractSpinBox::StepEnabled TKvDateEdit::stepEnabled() const
{
    if (isBlank() && !isReadOnly())
        return StepUpEnabled | StepDownEnabled;
    return QDateEdit::stepEnabled();
}

void TKvDateEdit::stepBy(int steps)
{
    if (!finishTyping())
        return;
    if (isBlank()) {
        startFromToday();
        return;
    }
    QDateEdit::stepBy(steps);
}

bool TKvDateEdit::eventFilter(QObject* watched, QEvent* event)
{
    // The calendar of an empty box shows today, marked but not taken: closing
    // it without a choice leaves the box empty.
    auto* calendar = qobject_cast<QCalendarWidget*>(watched);
    if (calendar && event->type() == QEvent::Show && isBlank()) {
        const QDate today = QDate::currentDate();
        const QSignalBlocker quiet(calendar);
        calendar->setSelectedDate(today);
        calendar->setCurrentPage(today.year(), today.month());
    }
    return QDateEdit::eventFilter(watched, event);
}

} // namespace zv
