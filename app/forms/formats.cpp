/*
 * Turns doubles into display text by a pattern of up to three sections (positive, negative and
 * zero, split by semicolons). The chosen section is read into tokens, the tokens give a layout,
 * the value is rounded to the layout's decimals as a string of decimal digits, and the writer
 * walks the tokens again to place those digits. Rounding comes before the choice of the zero
 * section, since a small value can become zero only then. The pattern always uses a comma and a
 * point, while the output groups by point and puts a comma before the decimals. One entry point
 * builds the shared number and money patterns, another ties a pattern to a data field.
 */
#include "app/forms/formats.h"

#include "platform/data/field.h"

#include <QList>

#include <algorithm>
#include <cmath>

namespace zv::forms {
namespace {

constexpr QChar kThousands = u'.';
constexpr QChar kDecimal = u',';
// Bounds only the zeros that ParaFormatiAyarla puts in its patterns; formatFloat follows however
// many decimal placeholders a pattern has.
constexpr int kMaxDecimals = 5;
constexpr int kSignificantDigits = 15; // what a double carries reliably

// One piece of a format section.
struct Token
{
    enum Kind { Literal, Zero, Hash, Point, Comma } kind;
    QString text; // Literal only
};

// Makes the text one literal for readQuoted. Without the quotes a point, comma, semicolon, 0 or #
// in it would act as pattern syntax.
QString quoted(const QString& text)
{
    QString doubled = text;
    doubled.replace(u'\'', QStringLiteral("''"));
    return u'\'' + doubled + u'\'';
}

// Splits the pattern at the semicolons that stand outside quotes.
QList<QStringView> sectionsOf(QStringView pattern)
{
    // The result has at least one section, even for an empty pattern, so callers may read index 0.
    // A doubled quote closes and reopens the quoted state, which leaves the split right.
    QList<QStringView> sections;
    QChar quote;
    qsizetype start = 0;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar ch = pattern[i];
        if (!quote.isNull()) {
            if (ch == quote)
                quote = QChar();
        } else if (ch == u'\'' || ch == u'"') {
            quote = ch;
        } else if (ch == u';') {
            sections.append(pattern.sliced(start, i - start));
            start = i + 1;
        }
    }
    sections.append(pattern.sliced(start));
    return sections;
}

// Reads a quoted text starting at the opening quote; a doubled quote inside is one
// quote. Moves i past the closing quote.
QString readQuoted(QStringView section, qsizetype& i)
{
    const QChar quote = section[i++];
    QString text;
    while (i < section.size()) {
        if (section[i] == quote) {
            if (i + 1 < section.size() && section[i + 1] == quote) {
                text += quote;
                i += 2;
                continue;
            }
            ++i;
            return text;
        }
        text += section[i++];
    }
    // With no closing quote, the rest of the section is the literal.
    return text;
}

QList<Token> tokensOf(QStringView section)
{
    QList<Token> tokens;
    bool seenPoint = false;
    for (qsizetype i = 0; i < section.size();) {
        const QChar ch = section[i];
        if (ch == u'\'' || ch == u'"') {
            tokens.append(Token{Token::Literal, readQuoted(section, i)});
            continue;
        }
        ++i;
        if (ch == u'0')
            tokens.append(Token{Token::Zero, {}});
        else if (ch == u'#')
            tokens.append(Token{Token::Hash, {}});
        else if (ch == u',')
            tokens.append(Token{Token::Comma, {}});
        else if (ch == u'.' && !seenPoint) {
            seenPoint = true;
            tokens.append(Token{Token::Point, {}});
        } else
            tokens.append(Token{Token::Literal, QString(ch)});
    }
    return tokens;
}

// What a section asks for.
struct Layout
{
    int integerPlaces = 0; // digit placeholders before the point
    int minIntegerDigits = 0;
    int maxDecimals = 0;
    int minDecimals = 0;
    bool grouping = false;
};

Layout layoutOf(const QList<Token>& tokens)
{
    Layout layout;
    bool afterPoint = false;
    int firstZero = -1;
    for (const Token& token : tokens) {
        const bool digit = token.kind == Token::Zero || token.kind == Token::Hash;
        if (token.kind == Token::Point)
            afterPoint = true;
        else if (token.kind == Token::Comma)
            layout.grouping = true;
        else if (digit && afterPoint) {
            ++layout.maxDecimals;
            // The last zero after the point sets the minimum: "0.0#0" asks for three decimals,
            // "0.0#" for at least one and at most two.
            if (token.kind == Token::Zero)
                layout.minDecimals = layout.maxDecimals;
        } else if (digit) {
            if (token.kind == Token::Zero && firstZero < 0)
                firstZero = layout.integerPlaces;
            ++layout.integerPlaces;
        }
    }
    // Every place from the first zero on must be filled. "#,##0" has four places with the first
    // zero at index 3, so at least one digit; "0##" needs three.
    layout.minIntegerDigits = firstZero < 0 ? 0 : layout.integerPlaces - firstZero;
    return layout;
}

// The digits of |value| rounded half away from zero to `decimals` places, from
// its first 15 significant digits (so 1.005 rounds to 1.01 as it reads).
struct Digits
{
    QString integer;  // without leading zeros; empty for zero
    QString fraction; // exactly `decimals` digits
    bool isZero() const
    {
        // An empty fraction counts as all zeros, so with no decimals the integer part alone
        // decides.
        return integer.isEmpty() && std::all_of(fraction.cbegin(), fraction.cend(), [](QChar c) { return c == u'0'; });
    }
};

Digits roundedDigits(double value, int decimals)
{
    // "d.dddddddddddddde+XX": 15 significant digits and the power of ten.
    const QString scientific = QString::number(std::fabs(value), 'e', kSignificantDigits - 1);
    const qsizetype e = scientific.indexOf(u'e');
    QString digits = scientific.left(e).remove(u'.');
    int integerCount = scientific.sliced(e + 1).toInt() + 1; // digits before the point
    if (value == 0)
        integerCount = 1;
    // Count of leading digits that survive. For 1.005 at two decimals it is 3: "100" stays and the
    // following 5 rounds it up to "101". A negative count means the value is too small to reach
    // even the rounding digit.
    const int keep = integerCount + decimals;
    if (keep < 0)
        digits.clear();
    else if (keep < digits.size()) {
        const bool roundUp = digits[keep] >= u'5';
        digits.truncate(keep);
        if (roundUp) {
            // Carries through trailing nines. 9.995 at two decimals keeps "999", which becomes
            // "000" and then "1000" with two integer digits, so 10.00. With nothing kept, as for
            // 0.006 at two decimals, the loop does not run and the prepended 1 is the whole
            // result.
            qsizetype i = digits.size() - 1;
            for (; i >= 0 && digits[i] == u'9'; --i)
                digits[i] = u'0';
            if (i >= 0)
                digits[i] = QChar(digits[i].unicode() + 1);
            else {
                digits.prepend(u'1');
                ++integerCount;
            }
        }
    }
    // Place the digits around the point.
    if (integerCount < 0) {
        // Restores the zeros between the point and the first digit: 0.05 has a count of -1 and
        // gets one zero, giving "05...".
        digits.prepend(QString(-integerCount, u'0'));
        integerCount = 0;
    }
    const int total = integerCount + decimals;
    if (digits.size() < total)
        digits.append(QString(total - digits.size(), u'0'));
    Digits result{digits.left(integerCount), digits.sliced(integerCount, decimals)};
    // Leaves leading zeros to the layout: 0.5 prints as "0,50" under "0.00" but as ",50" under
    // "#.00".
    while (result.integer.startsWith(u'0'))
        result.integer.remove(0, 1);
    return result;
}

// Used when the chosen section is empty: up to 15 significant digits, no grouping, and an exponent
// for very large or small values.
QString plainNumber(double value)
{
    return QString::number(value, 'g', kSignificantDigits).replace(u'.', kDecimal);
}

// Writes the digits into the section's placeholders.
class Writer
{
public:
    Writer(const Layout& layout, Digits digits)
        : m_layout(layout)
        , m_fraction(std::move(digits.fraction))
    {
        m_integer = digits.integer.rightJustified(layout.minIntegerDigits, u'0');
        // Drops trailing zeros that only # placeholders would show: 1.50 under "0.0#" becomes
        // "1,5".
        while (m_fraction.size() > layout.minDecimals && m_fraction.endsWith(u'0'))
            m_fraction.chop(1);
    }

    // Appends to m_out, so one Writer serves one call.
    QString write(const QList<Token>& tokens)
    {
        int integerPlace = 0;
        int fractionPlace = 0;
        bool afterPoint = false;
        for (const Token& token : tokens) {
            switch (token.kind) {
            case Token::Literal:
                m_out += token.text;
                break;
            case Token::Comma:
                break;
            case Token::Point:
                afterPoint = true;
                // With no integer placeholder, as in ".00", the integer digits have no other place
                // to go and are written here.
                if (m_layout.integerPlaces == 0)
                    writeIntegerDigits(0, m_integer.size());
                break;
            case Token::Zero:
            case Token::Hash:
                if (afterPoint)
                    writeFractionDigit(fractionPlace++);
                else
                    writeIntegerPlace(integerPlace++);
                break;
            }
        }
        return m_out;
    }

private:
    void writeIntegerPlace(int place)
    {
        // Digits beyond the placeholders all go out at the first one, so no high digit is lost.
        // 1234567 under "#,##0" has three extra: they are written first, then one digit per place.
        // When the number is shorter, the difference is negative and the leading places stay
        // blank.
        const qsizetype extra = m_integer.size() - m_layout.integerPlaces;
        if (place == 0 && extra > 0)
            writeIntegerDigits(0, extra);
        const qsizetype index = extra + place;
        if (index >= 0)
            writeIntegerDigits(index, index + 1);
    }

    void writeIntegerDigits(qsizetype from, qsizetype to)
    {
        for (qsizetype i = from; i < to; ++i) {
            m_out += m_integer[i];
            // Separators are counted from the right end of the whole number, so the comma's
            // position in the pattern does not matter.
            const qsizetype left = m_integer.size() - 1 - i;
            if (m_layout.grouping && left > 0 && left % 3 == 0)
                m_out += kThousands;
        }
    }

    void writeFractionDigit(int place)
    {
        if (place >= m_fraction.size())
            return;
        // The decimal comma is written with the first fraction digit, not at the point token, so
        // "0.##" shows 3 as "3" with no dangling comma.
        if (place == 0)
            m_out += kDecimal;
        m_out += m_fraction[place];
    }

    // A reference: the layout must outlive the writer.
    const Layout& m_layout;
    QString m_integer;
    QString m_fraction;
    QString m_out;
};

// A section read once: its placeholders and what they ask of the digits.
struct Section
{
    explicit Section(QStringView text)
        : tokens(tokensOf(text))
        , layout(layoutOf(tokens))
    {}

    QString write(Digits digits, bool withSign) const
    {
        QString text = Writer(layout, std::move(digits)).write(tokens);
        return withSign ? u'-' + text : text;
    }

    // Must stay declared before layout, which is built from it; members are initialised in
    // declaration order.
    QList<Token> tokens;
    Layout layout;
};

QString formatSection(QStringView section, double value, bool withSign)
{
    const Section read(section);
    return read.write(roundedDigits(value, read.layout.maxDecimals), withSign);
}

} // namespace

// Two decimals give ",0.00;-,0.00". The zeros are clamped to 0..5, while OndalikHane takes the
// number as passed. An empty symbol leaves ParaFormati unchanged.
void ParaFormatiAyarla(int decimals, const QString& symbol)
{
    OndalikHane = qint16(decimals);
    const QString zeros(std::clamp(decimals, 0, kMaxDecimals), u'0');
    SayiFormati = QStringLiteral(",0.") + zeros + QStringLiteral(";-,0.") + zeros;
    if (!symbol.isEmpty()) {
        const QString tail = quoted(u' ' + symbol);
        ParaFormati = QStringLiteral(",0.") + zeros + tail + QStringLiteral(";-,0.") + zeros + tail;
    }
}

QString formatFloat(QStringView pattern, double value)
{
    // Handled first because roundedDigits relies on an exponent form that these values do not
    // have.
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    const QList<QStringView> sections = sectionsOf(pattern);
    const QStringView positive = sections[0];
    const QStringView negative = sections.size() > 1 ? sections[1] : QStringView();
    const QStringView zero = sections.size() > 2 ? sections[2] : QStringView();
    const bool ownNegative = value < 0 && !negative.isEmpty();
    const QStringView section = ownNegative ? negative : positive;
    if (section.isEmpty())
        return plainNumber(value);
    // The section is read and the value rounded once: for the test of a
    // zero and for the text.
    const Section read(section);
    Digits digits = roundedDigits(value, read.layout.maxDecimals);
    // A value that rounds to zero loses its sign: -0.001 under ",0.00;-,0.00" shows "0,00", from
    // the positive section as there is no zero one.
    if (digits.isZero())
        return formatSection(zero.isEmpty() ? positive : zero, 0, false);
    // A negative section brings its own sign as a literal; otherwise a minus goes before the whole
    // text, literals included.
    return read.write(std::move(digits), value < 0 && !ownNegative);
}

void setFieldFormat(zv::data::Field& field, const QString& pattern)
{
    field.setDisplayFormat(pattern);
    // Captures nothing and reads the pattern from the field at each call, so a later change of its
    // display format takes effect. Text not meant for display, nulls and non-numeric fields keep
    // their plain string.
    field.getText = [](const zv::data::Field& shown, bool display) {
        if (!display || shown.isNull() || !zv::data::isNumeric(shown.dataType()))
            return shown.asString();
        return formatFloat(shown.displayFormat(), shown.asFloat());
    };
}

} // namespace zv::forms
