#include "platform/data/dbnumberedit.h"

#include "platform/core/guard.h"

#include <QKeyEvent>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QTimer>

namespace zv::data {

bool parseTypedNumber(const QString& text, double& result)
{
    const DisplayFormats& formats = displayFormats();
    QString plain = text.trimmed();
    plain.remove(QLatin1Char(' '));
    if (formats.groupSeparator != formats.decimalPoint)
        plain.remove(formats.groupSeparator);
    plain.replace(formats.decimalPoint, QLatin1Char('.'));
    if (plain.isEmpty())
        return false;
    bool ok = false;
    result = plain.toDouble(&ok);
    return ok;
}

QString typedNumberText(double value)
{
    QString text = QString::number(value, 'g', 15);
    text.replace(QLatin1Char('.'), displayFormats().decimalPoint);
    return text;
}

DBNumberEdit::DBNumberEdit(QWidget* parent)
    : DBLineEdit(parent)
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    connect(this, &QLineEdit::textChanged, this, &DBNumberEdit::textWasChanged);
    // Numbers are stored as people type them, with a decimal comma too.
    dataLink().onUpdateData = [this] {
        Field* f = dataLink().field();
        if (!f)
            return;
        double typed = 0;
        if (parseTypedNumber(text(), typed))
            f->setAsFloat(typed);
        else
            f->setText(text());
    };
}

void DBNumberEdit::setDecimals(int decimals)
{
    m_decimals = decimals;
    const DisplayFormats& formats = displayFormats();
    const QString group = QRegularExpression::escape(QString(formats.groupSeparator));
    const QString point = QRegularExpression::escape(QString(formats.decimalPoint));
    const QString places = decimals < 0 ? QStringLiteral("*") : QStringLiteral("{0,%1}").arg(decimals);
    const QString whole = QStringLiteral("^-?[0-9%1]*").arg(group);
    const QString pattern =
        decimals == 0 ? whole + QLatin1Char('$') : whole + QStringLiteral("(%1[0-9]%2)?$").arg(point, places);
    setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), this));
}

QString DBNumberEdit::editText(const Field& field) const
{
    if (field.isNull() || !isNumeric(field.dataType()))
        return field.text();
    return typedNumberText(field.asFloat());
}

void DBNumberEdit::focusInEvent(QFocusEvent* event)
{
    DBLineEdit::focusInEvent(event);
    // After a click the press places the caret first; the whole text is
    // selected once that is done.
    QTimer::singleShot(0, this, [this] {
        if (hasFocus())
            selectAll();
    });
}

void DBNumberEdit::keyPressEvent(QKeyEvent* event)
{
    const bool keypadPoint =
        (event->modifiers() & Qt::KeypadModifier) && (event->key() == Qt::Key_Period || event->key() == Qt::Key_Comma);
    if (keypadPoint && !isReadOnly()) {
        const QChar point = displayFormats().decimalPoint;
        QKeyEvent typed(event->type(), point == u',' ? Qt::Key_Comma : Qt::Key_Period, Qt::NoModifier, QString(point));
        DBLineEdit::keyPressEvent(&typed);
        event->setAccepted(typed.isAccepted());
        return;
    }
    DBLineEdit::keyPressEvent(event);
}

double DBNumberEdit::value() const
{
    double typed = 0;
    if (dataLink().isModified())
        return parseTypedNumber(text(), typed) ? typed : 0;
    const Field* f = dataLink().field();
    double stored = 0;
    if (f)
        zv::guarded([&] { stored = f->isNull() ? 0 : f->asFloat(); });
    return stored;
}

void DBNumberEdit::setValue(double value)
{
    if (Field* f = dataLink().field()) {
        dataLink().setModified(false);
        f->setAsFloat(value);
    }
}

void DBNumberEdit::textWasChanged()
{
    // A change of the shown text only (the display format coming and going
    // with the focus) is no change of the number.
    const double now = value();
    const bool valid = dataLink().field() != nullptr;
    if (valid == m_lastValid && now == m_lastValue && !dataLink().isModified())
        return;
    m_lastValid = valid;
    m_lastValue = now;
    emit changed();
}

} // namespace zv::data
