#include "library/controls/kvdbedit.h"

#include "platform/core/guard.h"

#include <QKeyEvent>
#include <QScopedValueRollback>
#include <QTimer>

namespace zv {

TKvDBCustomEdit::TKvDBCustomEdit(QWidget* parent)
    : ButtonEdit<data::DBLineEdit>(parent)
{}

TKvDBBtnEdit::TKvDBBtnEdit(QWidget* parent)
    : TKvDBCustomEdit(parent)
{}

namespace {

constexpr double msecsPerDay = 86400000.0;

// The fraction of a day a field's value stands for; a field without a value,
// or no field, gives the empty time.
double timeOf(const data::Field* field)
{
    if (!field || field->isNull())
        return TKvTimeEdit::emptyTime;
    const QTime time = field->dataType() == data::FieldType::Time ? field->asTime() : field->asDateTime().time();
    return time.msecsSinceStartOfDay() / msecsPerDay;
}

bool holdsDigit(const QString& text)
{
    return std::any_of(text.begin(), text.end(),
                       [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
}

// A date-time field receives the time on the day that date-time values count from.
void storeTimeOfDay(data::Field& field, const QTime& time)
{
    if (field.dataType() == data::FieldType::Date || field.dataType() == data::FieldType::DateTime)
        field.setAsDateTime(QDateTime(QDate(1899, 12, 30), time));
    else
        field.setAsTime(time);
}

} // namespace

TKvDBTimeEdit::TKvDBTimeEdit(QWidget* parent)
    : TKvTimeEdit(parent)
    , m_link(new data::FieldDataLink(this))
{
    setReadOnly(true);
    connect(m_link, &data::FieldDataLink::dataChanged, this, &TKvDBTimeEdit::showField);
    connect(m_link, &data::FieldDataLink::editingChanged, this, [this] { setReadOnly(!m_link->editing()); });
    connect(this, &QLineEdit::textChanged, this, [this] {
        if (!m_showing)
            m_link->setModified();
    });
    m_link->onUpdateData = [this] { storeTime(); };
}

void TKvDBTimeEdit::showField()
{
    if (m_entering)
        return;
    const QScopedValueRollback<bool> showing(m_showing, true);
    double value = emptyTime;
    zv::guarded([&] { value = timeOf(m_link->field()); });
    setTime(value);
}

void TKvDBTimeEdit::storeTime()
{
    data::Field* field = m_link->field();
    if (!field)
        return;
    const double value = time();
    if (!holdsDigit(maskedText()) || value == emptyTime) {
        field->clear();
        return;
    }
    storeTimeOfDay(*field, QTime::fromMSecsSinceStartOfDay(int(std::llround(value * msecsPerDay))));
}

bool TKvDBTimeEdit::startsEdit(const QKeyEvent* event) const
{
    if (event->matches(QKeySequence::Paste) || event->matches(QKeySequence::Cut))
        return true;
    const int key = event->key();
    if ((key >= Qt::Key_0 && key <= Qt::Key_9) || key == Qt::Key_Backspace)
        return true;
    const bool shiftInsert = key == Qt::Key_Insert && event->modifiers() == Qt::ShiftModifier;
    return (key == Qt::Key_Delete || shiftInsert) && !m_link->readOnly();
}

void TKvDBTimeEdit::keyPressEvent(QKeyEvent* event)
{
    if (startsEdit(event) && !m_link->editing() && !data::beginUserEdit(*m_link, m_entering)) {
        event->accept();
        return;
    }
    TKvTimeEdit::keyPressEvent(event);
}

void TKvDBTimeEdit::focusOutEvent(QFocusEvent* event)
{
    tidy();
    const bool stored = zv::guarded([&] { m_link->updateRecord(); });
    if (!stored) {
        // The value stays for the user to correct: select it and take the focus back.
        selectAll();
        QTimer::singleShot(0, this, [this] {
            if (isVisible() && isEnabled())
                setFocus(Qt::OtherFocusReason);
        });
        return;
    }
    TKvTimeEdit::focusOutEvent(event);
}

} // namespace zv
