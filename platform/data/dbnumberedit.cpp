#include "platform/data/dbnumberedit.h"

#include "platform/core/guard.h"

#include <QRegularExpression>
#include <QRegularExpressionValidator>

namespace zv::data {

bool parseTypedNumber(const QString& text, double& result)
{
    QString plain = text.trimmed();
    plain.remove(QLatin1Char(' '));
    if (plain.isEmpty())
        return false;
    bool ok = false;
    result = plain.toDouble(&ok);
    if (ok)
        return true;
    // Turkish form: "." groups the thousands, "," marks the decimals.
    plain.remove(QLatin1Char('.'));
    plain.replace(QLatin1Char(','), QLatin1Char('.'));
    result = plain.toDouble(&ok);
    return ok;
}

DBNumberEdit::DBNumberEdit(QWidget* parent) : DBLineEdit(parent)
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
    const QString places = decimals < 0 ? QStringLiteral("*") : QStringLiteral("{0,%1}").arg(decimals);
    const QString pattern = decimals == 0 ? QStringLiteral("^-?[0-9]*$")
                                          : QStringLiteral("^-?[0-9]*([.,][0-9]%1)?$").arg(places);
    setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), this));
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
