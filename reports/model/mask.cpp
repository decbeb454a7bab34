#include "reports/model/mask.h"

#include "platform/data/field.h"

#include <QDateTime>

#include <cmath>

namespace zv::reports {

namespace {

QString qtDateFormat(const QString& mask)
{
    QString out;
    bool afterHour = false;
    for (int i = 0; i < mask.size();) {
        const QString rest = mask.mid(i).toLower();
        if (rest.startsWith(QLatin1String("nn"))) {
            out += QLatin1String("mm");
            i += 2;
        } else if (rest.startsWith(QLatin1String("mm"))) {
            out += afterHour ? QLatin1String("mm") : QLatin1String("MM");
            i += 2;
        } else if (rest.startsWith(QLatin1String("hh"))) {
            out += QLatin1String("hh");
            afterHour = true;
            i += 2;
        } else if (rest.startsWith(QLatin1String("yyyy"))) {
            out += QLatin1String("yyyy");
            i += 4;
        } else if (rest.startsWith(QLatin1String("yy"))) {
            out += QLatin1String("yy");
            i += 2;
        } else if (rest.startsWith(QLatin1String("dd"))) {
            out += QLatin1String("dd");
            afterHour = false;
            i += 2;
        } else if (rest.startsWith(QLatin1String("ss"))) {
            out += QLatin1String("ss");
            i += 2;
        } else {
            const QChar c = mask[i++];
            if (c.isLetter())
                out += QLatin1Char('\'') + c + QLatin1Char('\'');
            else
                out += c;
        }
    }
    return out;
}

} // namespace

QString formatNumber(double value, const QString& mask)
{
    const QString section = mask.section(QLatin1Char(';'), 0, 0);
    int first = -1, last = -1;
    for (int i = 0; i < section.size(); ++i)
        if (section[i] == QLatin1Char('#') || section[i] == QLatin1Char('0') || section[i] == QLatin1Char(',')
            || section[i] == QLatin1Char('.')) {
            if (first < 0)
                first = i;
            last = i;
        }
    if (first < 0)
        return section;
    const QString pattern = section.mid(first, last - first + 1);
    const int dot = pattern.indexOf(QLatin1Char('.'));
    const QString decimalsPart = dot < 0 ? QString() : pattern.mid(dot + 1);
    const QString integerPart = dot < 0 ? pattern : pattern.left(dot);
    const int minDecimals = int(decimalsPart.count(QLatin1Char('0')));
    const int maxDecimals = minDecimals + int(decimalsPart.count(QLatin1Char('#')));
    const int minDigits = int(integerPart.count(QLatin1Char('0')));
    const bool grouping = integerPart.contains(QLatin1Char(','));

    const double scale = std::pow(10.0, maxDecimals);
    const double rounded = std::round(std::fabs(value) * scale) / scale;
    QString digits = QString::number(rounded, 'f', maxDecimals);
    QString whole = digits.section(QLatin1Char('.'), 0, 0);
    QString fraction = digits.section(QLatin1Char('.'), 1);
    while (fraction.size() > minDecimals && fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);
    if (whole == QLatin1String("0") && minDigits == 0)
        whole.clear();
    while (whole.size() < minDigits)
        whole.prepend(QLatin1Char('0'));
    if (grouping)
        for (int i = int(whole.size()) - 3; i > 0; i -= 3)
            whole.insert(i, QLatin1Char('.'));
    QString number = whole;
    if (!fraction.isEmpty())
        number += QLatin1Char(',') + fraction;
    if (value < 0 && rounded != 0)
        number.prepend(QLatin1Char('-'));
    return section.left(first) + number + section.mid(last + 1);
}

QString formatMasked(const QVariant& value, const QString& mask)
{
    if (!value.isValid() || value.isNull())
        return {};
    if (mask.isEmpty())
        return data::displayString(value);
    switch (value.typeId()) {
    case QMetaType::QDate:
        return value.toDate().toString(qtDateFormat(mask));
    case QMetaType::QTime:
        return value.toTime().toString(qtDateFormat(mask));
    case QMetaType::QDateTime:
        return value.toDateTime().toString(qtDateFormat(mask));
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return formatNumber(value.toDouble(), mask);
    default:
        break;
    }
    bool ok = false;
    const double number = value.toString().toDouble(&ok);
    if (ok && (mask.contains(QLatin1Char('#')) || mask.contains(QLatin1Char('0'))))
        return formatNumber(number, mask);
    return value.toString();
}

} // namespace zv::reports
