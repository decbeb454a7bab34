#include "library/controls/kvedit.h"

#include <QKeyEvent>

#include <cmath>

namespace zv {
namespace {

bool isAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

const QString blankPart = QStringLiteral("  ");

// Two characters of `text` from `from`, blanks where the text is shorter.
QString partAt(const QString& text, int from)
{
    return text.mid(from, 2).leftJustified(2, QLatin1Char(' '));
}

// "7 " becomes "70", " 7" becomes "07".
QString fillHalfBlank(QString part)
{
    if (isAsciiDigit(part[0]) && part[1] == QLatin1Char(' '))
        part[1] = QLatin1Char('0');
    else if (part[0] == QLatin1Char(' ') && isAsciiDigit(part[1]))
        part[0] = QLatin1Char('0');
    return part;
}

QString tidyHour(const QString& part)
{
    const QString hour = fillHalfBlank(part);
    return hour > QLatin1String("23") ? QStringLiteral("00") : hour;
}

QString tidyMinuteOrSecond(const QString& part)
{
    if (part == blankPart)
        return QStringLiteral("00");
    const QString value = fillHalfBlank(part);
    return value > QLatin1String("59") ? QStringLiteral("00") : value;
}

// The tidied form of a time edit's text: half-blank parts filled with "0", parts
// out of range set to "00", and a blank hour blanking everything.
QString tidyTimeText(const QString& text, TKvTimeEdit::TKvTimeFormat format, QChar separator)
{
    const bool withSeconds = format == TKvTimeEdit::AtfSSDDSS;
    const QString hour = tidyHour(partAt(text, 0));
    if (hour == blankPart)
        return (withSeconds ? QStringList{blankPart, blankPart, blankPart} : QStringList{blankPart, blankPart})
            .join(separator);
    QStringList parts{hour, tidyMinuteOrSecond(partAt(text, 3))};
    if (withSeconds)
        parts << tidyMinuteOrSecond(partAt(text, 6));
    return parts.join(separator);
}

int partValue(const QString& text, int from)
{
    bool ok = false;
    const int value = partAt(text, from).toInt(&ok);
    return ok ? value : 0;
}

QString twoDigits(int value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

// Characters with a meaning in an input mask stand for themselves after a backslash.
QString maskLiteral(QChar c)
{
    static const QString special = QStringLiteral("AaNnXx90DdHhBb#><![]{}\\;");
    return special.contains(c) ? QStringLiteral("\\") + c : QString(c);
}

constexpr qint64 msecsPerDay = 86400000;

} // namespace

// ---------------------------------------------------------------- TKvBtnEdit

TKvBtnEdit::TKvBtnEdit(QWidget* parent)
    : ButtonEdit<QLineEdit>(parent)
{
    connect(this, &QLineEdit::textChanged, this, &TKvBtnEdit::dropLineBreaks);
}

void TKvBtnEdit::dropLineBreaks()
{
    const QString current = text();
    const QString cleaned = withoutLineBreaks(current);
    if (cleaned == current)
        return;
    const int caret = int(withoutLineBreaks(current.left(cursorPosition())).size());
    setText(cleaned);
    setCursorPosition(caret);
}

// ---------------------------------------------------------------- TKvTimeEdit

TKvTimeEdit::TKvTimeEdit(QWidget* parent)
    : QLineEdit(parent)
{
    rebuildMask();
}

void TKvTimeEdit::setTimeSeperator(QChar separator)
{
    if (separator == m_separator)
        return;
    m_separator = separator;
    rebuildMask();
}

void TKvTimeEdit::setMaskChar(QChar maskChar)
{
    if (maskChar == m_maskChar)
        return;
    m_maskChar = maskChar;
    rebuildMask();
}

void TKvTimeEdit::setTimeFormat(TKvTimeFormat format)
{
    if (format == m_format)
        return;
    m_format = format;
    rebuildMask();
}

void TKvTimeEdit::rebuildMask()
{
    const QString previous = inputMask().isEmpty() ? QString() : maskedText();
    const QString separator = maskLiteral(m_separator);
    QString mask = QStringLiteral("00") + separator + QStringLiteral("00");
    if (m_format == AtfSSDDSS)
        mask += separator + QStringLiteral("00");
    setInputMask(mask + QLatin1Char(';') + m_maskChar);
    setMaskedText(tidyTimeText(previous, m_format, m_separator));
}

QString TKvTimeEdit::maskedText() const
{
    QString shown = displayText();
    if (m_maskChar != QLatin1Char(' ')) {
        // The separators are literals of the mask; only the other positions can
        // hold the blank character.
        for (qsizetype i = 0; i < shown.size(); ++i)
            if (shown[i] == m_maskChar && (i % 3) != 2)
                shown[i] = QLatin1Char(' ');
    }
    return shown;
}

void TKvTimeEdit::setMaskedText(const QString& text)
{
    QString masked = text;
    for (qsizetype i = 0; i < masked.size(); ++i)
        if (masked[i] == QLatin1Char(' ') && (i % 3) != 2)
            masked[i] = m_maskChar;
    setText(masked);
}

void TKvTimeEdit::tidy()
{
    setMaskedText(tidyTimeText(maskedText(), m_format, m_separator));
}

double TKvTimeEdit::time() const
{
    const QString text = tidyTimeText(maskedText(), m_format, m_separator);
    if (partAt(text, 0) == blankPart)
        return emptyTime;
    const int seconds = partValue(text, 0) * 3600 + partValue(text, 3) * 60 + partValue(text, 6);
    return seconds / 86400.0;
}

void TKvTimeEdit::setTime(double value)
{
    QStringList parts;
    if (value == emptyTime) {
        parts = {blankPart, blankPart, blankPart};
    } else {
        const qint64 msecs = std::llabs(std::llround(value * double(msecsPerDay))) % msecsPerDay;
        const int seconds = int(msecs / 1000);
        parts = {twoDigits(seconds / 3600), twoDigits(seconds / 60 % 60), twoDigits(seconds % 60)};
    }
    if (m_format == AtfSSDD)
        parts.removeLast();
    setMaskedText(parts.join(m_separator));
}

void TKvTimeEdit::keyPressEvent(QKeyEvent* event)
{
    // Of the printable characters only digits, "." and ":" reach the masked edit.
    const QString typed = event->text();
    const bool command = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier);
    if (!command && typed.size() == 1 && typed[0].isPrint()) {
        const QChar c = typed[0];
        if (!isAsciiDigit(c) && c != QLatin1Char('.') && c != QLatin1Char(':')) {
            event->accept();
            return;
        }
    }
    QLineEdit::keyPressEvent(event);
}

void TKvTimeEdit::focusOutEvent(QFocusEvent* event)
{
    tidy();
    QLineEdit::focusOutEvent(event);
}

} // namespace zv
