#include "library/controls/kvdateedit.h"

#include <QCalendarWidget>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>

#include <algorithm>
#include <utility>

namespace zv {
namespace {

const QLocale kTurkish(QLocale::Turkish, QLocale::Turkey);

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

void TKvDateEdit::keyPressEvent(QKeyEvent* event)
{
    const bool movedOn = std::exchange(m_movedOn, false);
    if (movedOn && typedSeparator(*event)) {
        event->accept();
        return;
    }
    if (isEnter(*event))
        blankWhenNoDigits();
    const bool digit = typedDigit(*event) && !isReadOnly();
    if (digit && isBlank())
        startFromToday();
    const Section before = currentSection();
    QDateEdit::keyPressEvent(event);
    m_movedOn = digit && currentSection() != before;
}

void TKvDateEdit::focusOutEvent(QFocusEvent* event)
{
    m_movedOn = false;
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
