#include "app/records/editmask.h"

namespace zv::records {

namespace {

// Signs with a meaning in Qt's input masks; as literals they need a "\".
bool qtMaskSign(QChar sign)
{
    static const QString signs = QStringLiteral("AaNnXx90Dd#HhBb><![]{}\\");
    return signs.contains(sign);
}

// The stored placeholder's Qt counterpart; a null sign for a literal.
QChar qtPlaceholder(QChar sign)
{
    switch (sign.unicode()) {
    case '0':
        return QLatin1Char('9');
    case '9':
        return QLatin1Char('0');
    case '#':
        return QLatin1Char('#');
    case 'L':
        return QLatin1Char('A');
    case 'l':
        return QLatin1Char('a');
    case 'A':
        return QLatin1Char('N');
    case 'a':
        return QLatin1Char('n');
    case 'C':
        return QLatin1Char('X');
    case 'c':
        return QLatin1Char('x');
    default:
        return {};
    }
}

// Splits the stored mask at its first ";" that is not escaped.
void splitParts(const QString& stored, QString& pattern, QString& rest, bool& hasRest)
{
    hasRest = false;
    for (int i = 0; i < stored.size(); ++i) {
        if (stored[i] == QLatin1Char('\\')) {
            ++i;
            continue;
        }
        if (stored[i] == QLatin1Char(';')) {
            pattern = stored.left(i);
            rest = stored.mid(i + 1);
            hasRest = true;
            return;
        }
    }
    pattern = stored;
}

void addLiteral(EditMask& mask, QString& out, QChar sign)
{
    if (sign == QLatin1Char(';'))
        return;
    if (qtMaskSign(sign))
        out += QLatin1Char('\\');
    out += sign;
    mask.places.append({true, sign});
}

} // namespace

EditMask MaskeCevir(const QString& storedMask)
{
    EditMask mask;
    QString pattern;
    QString rest;
    bool hasRest = false;
    splitParts(storedMask, pattern, rest, hasRest);
    if (hasRest) {
        const int separator = rest.indexOf(QLatin1Char(';'));
        const QString save = separator < 0 ? rest : rest.left(separator);
        mask.saveLiterals = save != QLatin1String("0");
        if (separator >= 0 && separator + 1 < rest.size())
            mask.blank = rest[separator + 1];
    }
    if (pattern.isEmpty())
        return mask;

    QString out;
    for (int i = 0; i < pattern.size(); ++i) {
        const QChar sign = pattern[i];
        if (sign == QLatin1Char('\\')) {
            if (i + 1 < pattern.size())
                addLiteral(mask, out, pattern[++i]);
            continue;
        }
        if (sign == QLatin1Char('<') && i + 1 < pattern.size() && pattern[i + 1] == QLatin1Char('>')) {
            out += QLatin1Char('!');
            ++i;
            continue;
        }
        if (sign == QLatin1Char('>') || sign == QLatin1Char('<')) {
            out += sign;
            continue;
        }
        if (sign == QLatin1Char('!'))
            continue;
        if (sign == QLatin1Char('_')) {
            addLiteral(mask, out, QLatin1Char(' '));
            continue;
        }
        const QChar placeholder = qtPlaceholder(sign);
        if (placeholder.isNull()) {
            addLiteral(mask, out, sign);
            continue;
        }
        out += placeholder;
        mask.places.append({false, placeholder});
    }
    mask.inputMask = out + QLatin1Char(';') + mask.blank;
    return mask;
}

QString QtGirisMaskesi(const QString& storedMask)
{
    return MaskeCevir(storedMask).inputMask;
}

QString MaskeliMetin(const EditMask& mask, const QString& value)
{
    if (mask.isEmpty())
        return value;
    QString out;
    int next = 0; // the next sign of the value to place
    for (int i = 0; i < mask.places.size(); ++i) {
        const EditMask::Place& place = mask.places[i];
        if (mask.saveLiterals)
            next = i;
        if (place.literal) {
            out += place.sign;
            continue;
        }
        const QChar sign = next < value.size() ? value[next] : QLatin1Char(' ');
        ++next;
        out += sign == QLatin1Char(' ') ? mask.blank : sign;
    }
    return out;
}

QString MaskeDegeri(const EditMask& mask, const QString& shownText)
{
    if (mask.isEmpty())
        return shownText;
    QString out;
    bool input = false;
    for (int i = 0; i < mask.places.size(); ++i) {
        const EditMask::Place& place = mask.places[i];
        if (place.literal) {
            if (mask.saveLiterals)
                out += place.sign;
            continue;
        }
        const QChar sign = i < shownText.size() ? shownText[i] : mask.blank;
        if (sign == mask.blank || sign == QLatin1Char(' ')) {
            out += QLatin1Char(' ');
        } else {
            out += sign;
            input = true;
        }
    }
    if (!input)
        return {};
    while (out.endsWith(QLatin1Char(' ')))
        out.chop(1);
    return out;
}

} // namespace zv::records
