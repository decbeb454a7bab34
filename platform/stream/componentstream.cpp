#include "platform/stream/componentstream.h"

#include "platform/text/cp1254.h"

#include <QtEndian>

#include <cmath>
#include <cstring>
#include <limits>

namespace zv::stream {

namespace {

// Deep nesting only comes from damaged bytes; a limit keeps the recursion safe.
constexpr int MaxDepth = 64;

class Reader
{
public:
    Reader(const QByteArray& data, qsizetype offset)
        : m_data(data)
        , m_pos(offset)
    {}

    qsizetype pos() const { return m_pos; }

    [[noreturn]] void fail(const char* what) const { throw StreamError(what, m_pos); }

    void need(qsizetype count) const
    {
        if (count < 0 || m_pos + count > m_data.size())
            fail("component stream ends too early");
    }

    quint8 byte()
    {
        need(1);
        return quint8(m_data[m_pos++]);
    }
    quint8 peek() const
    {
        need(1);
        return quint8(m_data[m_pos]);
    }
    QByteArray take(qsizetype count)
    {
        need(count);
        QByteArray out = m_data.mid(m_pos, count);
        m_pos += count;
        return out;
    }
    template <typename T>
    T little()
    {
        need(sizeof(T));
        T value = qFromLittleEndian<T>(m_data.constData() + m_pos);
        m_pos += sizeof(T);
        return value;
    }
    QString shortString()
    {
        const int length = byte();
        return text::fromCp1254(take(length));
    }
    qint32 length32()
    {
        const qint32 length = little<qint32>();
        if (length < 0)
            fail("negative length in component stream");
        return length;
    }

    Value value(int depth)
    {
        if (depth > MaxDepth)
            fail("component stream nested too deeply");
        Value v;
        const quint8 tag = byte();
        if (tag > quint8(ValueType::Double))
            fail("unknown value type in component stream");
        v.type = ValueType(tag);
        switch (v.type) {
        case ValueType::Null:
        case ValueType::False:
        case ValueType::True:
        case ValueType::Nil:
            break;
        case ValueType::List:
            while (peek() != 0)
                v.list.append(value(depth + 1));
            byte();
            break;
        case ValueType::Int8:
            v.integer = little<qint8>();
            break;
        case ValueType::Int16:
            v.integer = little<qint16>();
            break;
        case ValueType::Int32:
            v.integer = little<qint32>();
            break;
        case ValueType::Int64:
        case ValueType::Currency:
            v.integer = little<qint64>();
            break;
        case ValueType::Extended:
            v.bytes = take(10);
            break;
        case ValueType::Single: {
            const quint32 bits = little<quint32>();
            float f;
            std::memcpy(&f, &bits, sizeof f);
            v.realValue = f;
            break;
        }
        case ValueType::Double:
        case ValueType::Date: {
            const quint64 bits = little<quint64>();
            std::memcpy(&v.realValue, &bits, sizeof v.realValue);
            break;
        }
        case ValueType::String:
            v.bytes = take(byte());
            break;
        case ValueType::LString:
        case ValueType::Utf8String:
        case ValueType::Binary:
            v.bytes = take(length32());
            break;
        case ValueType::WString: {
            const qint32 count = length32();
            need(qsizetype(count) * 2);
            v.text.resize(count);
            for (qint32 i = 0; i < count; ++i)
                v.text[i] = QChar(little<quint16>());
            break;
        }
        case ValueType::Ident:
            v.text = shortString();
            break;
        case ValueType::Set:
            for (QString name = shortString(); !name.isEmpty(); name = shortString())
                v.names.append(name);
            break;
        case ValueType::Collection:
            while (peek() != 0) {
                CollectionItem item;
                const quint8 next = peek();
                if (next == quint8(ValueType::Int8) || next == quint8(ValueType::Int16)
                    || next == quint8(ValueType::Int32))
                    item.order = value(depth + 1);
                if (byte() != quint8(ValueType::List))
                    fail("collection item without its list marker");
                item.properties = properties(depth + 1);
                v.items.append(item);
            }
            byte();
            break;
        }
        return v;
    }

    // Properties until the empty name that ends them (consumed).
    QList<Property> properties(int depth)
    {
        QList<Property> out;
        while (peek() != 0) {
            Property p;
            p.name = shortString();
            p.value = value(depth);
            out.append(p);
        }
        byte();
        return out;
    }

    Component component(int depth)
    {
        if (depth > MaxDepth)
            fail("component stream nested too deeply");
        Component c;
        if ((peek() & 0xF0) == 0xF0) {
            c.flags = byte();
            if (*c.flags & 0x02) {
                c.childPos = value(depth);
                if (!c.childPos->isInteger())
                    fail("child position is not an integer");
            }
        }
        c.className = shortString();
        if (c.className.isEmpty())
            fail("component without a class name");
        c.name = shortString();
        c.properties = properties(depth);
        while (peek() != 0)
            c.children.push_back(component(depth + 1));
        byte();
        return c;
    }

private:
    const QByteArray& m_data;
    qsizetype m_pos;
};

class Writer
{
public:
    QByteArray out;

    template <typename T>
    void little(T value)
    {
        char buffer[sizeof(T)];
        qToLittleEndian<T>(value, buffer);
        out.append(buffer, sizeof(T));
    }
    void byte(quint8 b) { out.append(char(b)); }
    void shortString(const QString& text)
    {
        const QByteArray bytes = text::toCp1254(text);
        if (bytes.size() > 255)
            throw StreamError("name longer than 255 bytes: " + text.toStdString(), out.size());
        byte(quint8(bytes.size()));
        out.append(bytes);
    }

    void value(const Value& v)
    {
        byte(quint8(v.type));
        switch (v.type) {
        case ValueType::Null:
        case ValueType::False:
        case ValueType::True:
        case ValueType::Nil:
            break;
        case ValueType::List:
            for (const Value& item : v.list)
                value(item);
            byte(0);
            break;
        case ValueType::Int8:
            little<qint8>(qint8(v.integer));
            break;
        case ValueType::Int16:
            little<qint16>(qint16(v.integer));
            break;
        case ValueType::Int32:
            little<qint32>(qint32(v.integer));
            break;
        case ValueType::Int64:
        case ValueType::Currency:
            little<qint64>(v.integer);
            break;
        case ValueType::Extended:
            out.append(v.bytes.size() == 10 ? v.bytes : doubleToExtended(v.realValue));
            break;
        case ValueType::Single: {
            const float f = float(v.realValue);
            quint32 bits;
            std::memcpy(&bits, &f, sizeof bits);
            little<quint32>(bits);
            break;
        }
        case ValueType::Double:
        case ValueType::Date: {
            quint64 bits;
            std::memcpy(&bits, &v.realValue, sizeof bits);
            little<quint64>(bits);
            break;
        }
        case ValueType::String:
            if (v.bytes.size() > 255)
                throw StreamError("short string longer than 255 bytes", out.size());
            byte(quint8(v.bytes.size()));
            out.append(v.bytes);
            break;
        case ValueType::LString:
        case ValueType::Utf8String:
        case ValueType::Binary:
            little<qint32>(qint32(v.bytes.size()));
            out.append(v.bytes);
            break;
        case ValueType::WString:
            little<qint32>(qint32(v.text.size()));
            for (const QChar ch : v.text)
                little<quint16>(ch.unicode());
            break;
        case ValueType::Ident:
            shortString(v.text);
            break;
        case ValueType::Set:
            for (const QString& name : v.names)
                shortString(name);
            byte(0);
            break;
        case ValueType::Collection:
            for (const CollectionItem& item : v.items) {
                if (item.order)
                    value(*item.order);
                byte(quint8(ValueType::List));
                properties(item.properties);
            }
            byte(0);
            break;
        }
    }

    void properties(const QList<Property>& list)
    {
        for (const Property& p : list) {
            shortString(p.name);
            value(p.value);
        }
        byte(0);
    }

    void component(const Component& c)
    {
        if (c.flags) {
            byte(*c.flags);
            if ((*c.flags & 0x02) && c.childPos)
                value(*c.childPos);
        }
        shortString(c.className);
        shortString(c.name);
        properties(c.properties);
        for (const Component& child : c.children)
            component(child);
        byte(0);
    }
};

bool encodableInCp1254(const QString& text)
{
    for (const QChar ch : text)
        if (text::charToCp1254(ch) == '?' && ch != QLatin1Char('?'))
            return false;
    return true;
}

} // namespace

Value Value::fromInteger(qint64 value)
{
    Value v;
    v.integer = value;
    if (value >= -128 && value <= 127)
        v.type = ValueType::Int8;
    else if (value >= -32768 && value <= 32767)
        v.type = ValueType::Int16;
    else if (value >= std::numeric_limits<qint32>::min() && value <= std::numeric_limits<qint32>::max())
        v.type = ValueType::Int32;
    else
        v.type = ValueType::Int64;
    return v;
}

Value Value::fromString(const QString& value)
{
    Value v;
    if (!encodableInCp1254(value)) {
        v.type = ValueType::WString;
        v.text = value;
        return v;
    }
    v.bytes = text::toCp1254(value);
    v.type = v.bytes.size() <= 255 ? ValueType::String : ValueType::LString;
    return v;
}

Value Value::fromIdent(const QString& value)
{
    Value v;
    v.type = ValueType::Ident;
    v.text = value;
    return v;
}

Value Value::fromBool(bool value)
{
    Value v;
    v.type = value ? ValueType::True : ValueType::False;
    return v;
}

Value Value::fromExtended(double value)
{
    Value v;
    v.type = ValueType::Extended;
    v.bytes = doubleToExtended(value);
    return v;
}

Value Value::fromDouble(double value)
{
    Value v;
    v.type = ValueType::Double;
    v.realValue = value;
    return v;
}

Value Value::fromBinary(const QByteArray& value)
{
    Value v;
    v.type = ValueType::Binary;
    v.bytes = value;
    return v;
}

Value Value::fromSet(const QStringList& value)
{
    Value v;
    v.type = ValueType::Set;
    v.names = value;
    return v;
}

Value Value::fromList(const QList<Value>& value)
{
    Value v;
    v.type = ValueType::List;
    v.list = value;
    return v;
}

Value Value::nil()
{
    Value v;
    v.type = ValueType::Nil;
    return v;
}

bool Value::isInteger() const
{
    return type == ValueType::Int8 || type == ValueType::Int16 || type == ValueType::Int32 || type == ValueType::Int64;
}

bool Value::isReal() const
{
    return type == ValueType::Extended || type == ValueType::Single || type == ValueType::Double
        || type == ValueType::Date || type == ValueType::Currency;
}

bool Value::isString() const
{
    return type == ValueType::String || type == ValueType::LString || type == ValueType::WString
        || type == ValueType::Utf8String;
}

qint64 Value::toInteger() const
{
    if (isInteger())
        return integer;
    if (isReal())
        return qint64(std::llround(real()));
    return 0;
}

double Value::real() const
{
    switch (type) {
    case ValueType::Extended:
        return extendedToDouble(bytes);
    case ValueType::Single:
    case ValueType::Double:
    case ValueType::Date:
        return realValue;
    case ValueType::Currency:
        return double(integer) / 10000.0;
    default:
        return isInteger() ? double(integer) : 0.0;
    }
}

QString Value::string() const
{
    switch (type) {
    case ValueType::String:
    case ValueType::LString:
        return text::fromCp1254(bytes);
    case ValueType::Utf8String:
        return QString::fromUtf8(bytes);
    case ValueType::WString:
    case ValueType::Ident:
        return text;
    default:
        return {};
    }
}

bool operator==(const Value& a, const Value& b)
{
    if (a.type != b.type)
        return false;
    switch (a.type) {
    case ValueType::Single:
    case ValueType::Double:
    case ValueType::Date:
        return std::memcmp(&a.realValue, &b.realValue, sizeof a.realValue) == 0;
    default:
        return a.integer == b.integer && a.bytes == b.bytes && a.text == b.text && a.names == b.names
            && a.list == b.list && a.items == b.items;
    }
}

const Property* Component::find(const QString& propertyName) const
{
    for (const Property& p : properties)
        if (p.name.compare(propertyName, Qt::CaseInsensitive) == 0)
            return &p;
    return nullptr;
}

Component readComponent(const QByteArray& data, qsizetype& offset)
{
    Reader reader(data, offset);
    reader.need(4);
    if (data.mid(offset, 4) != QByteArrayLiteral("TPF0"))
        throw StreamError("not a component stream (no TPF0 signature)", offset);
    reader.take(4);
    Component c = reader.component(0);
    offset = reader.pos();
    return c;
}

QByteArray writeComponent(const Component& component)
{
    Writer writer;
    writer.out.append(Signature, 4);
    writer.component(component);
    return writer.out;
}

double extendedToDouble(const QByteArray& tenBytes)
{
    if (tenBytes.size() != 10)
        return 0.0;
    const quint64 mantissa = qFromLittleEndian<quint64>(tenBytes.constData());
    const quint16 signExp = qFromLittleEndian<quint16>(tenBytes.constData() + 8);
    const bool negative = signExp & 0x8000;
    const int exponent = signExp & 0x7FFF;
    double result;
    if (exponent == 0 && mantissa == 0)
        result = 0.0;
    else if (exponent == 0x7FFF)
        result =
            (mantissa << 1) == 0 ? std::numeric_limits<double>::infinity() : std::numeric_limits<double>::quiet_NaN();
    else
        result = std::ldexp(double(mantissa), exponent - 16383 - 63);
    return negative ? -result : result;
}

QByteArray doubleToExtended(double value)
{
    QByteArray out(10, '\0');
    quint16 signExp = std::signbit(value) ? 0x8000 : 0;
    quint64 mantissa = 0;
    const double magnitude = std::fabs(value);
    if (std::isnan(value)) {
        signExp |= 0x7FFF;
        mantissa = 0xC000000000000000ULL;
    } else if (std::isinf(value)) {
        signExp |= 0x7FFF;
        mantissa = 0x8000000000000000ULL;
    } else if (magnitude != 0.0) {
        int exponent = 0;
        const double fraction = std::frexp(magnitude, &exponent); // [0.5, 1)
        // The fraction's 53 bits shifted to the top of 64, integer bit included.
        mantissa = quint64(std::ldexp(fraction, 64));
        signExp |= quint16(exponent - 1 + 16383);
    }
    qToLittleEndian<quint64>(mantissa, out.data());
    qToLittleEndian<quint16>(signExp, out.data() + 8);
    return out;
}

} // namespace zv::stream
