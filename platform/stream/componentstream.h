#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <stdexcept>
#include <vector>

// The classic binary component stream: the signature "TPF0", then one component
// with its class name, its name, its properties by name with typed values and
// the components it owns, each list ended by an empty marker. This module knows
// the byte format only; what a class or property means is the caller's affair.
// Every value keeps the type tag it was read with, so a tree read and written
// back unchanged gives the same bytes.
namespace zv::stream {

// Thrown for bytes that are not a component stream or end too early.
class StreamError : public std::runtime_error
{
public:
    StreamError(const std::string& what, qsizetype offset)
        : std::runtime_error(what)
        , m_offset(offset)
    {}
    qsizetype offset() const { return m_offset; }

private:
    qsizetype m_offset;
};

// The value type tags of the format.
enum class ValueType : quint8 {
    Null = 0,
    List = 1,
    Int8 = 2,
    Int16 = 3,
    Int32 = 4,
    Extended = 5,
    String = 6,
    Ident = 7,
    False = 8,
    True = 9,
    Binary = 10,
    Set = 11,
    LString = 12,
    Nil = 13,
    Collection = 14,
    Single = 15,
    Currency = 16,
    Date = 17,
    WString = 18,
    Int64 = 19,
    Utf8String = 20,
    Double = 21,
};

struct Property;
struct CollectionItem;

// One typed value. Which members are used depends on the type:
//   Int8/16/32/64      integer
//   Currency           integer (the amount times 10000)
//   Single/Double/Date real
//   Extended           bytes (the ten bytes as stored); real() converts
//   String/LString     bytes (code page 1254)
//   Utf8String         bytes (UTF-8)
//   WString            text
//   Ident              text
//   Binary             bytes
//   Set                names
//   List               list
//   Collection         items
struct Value
{
    ValueType type = ValueType::Null;
    qint64 integer = 0;
    double realValue = 0;
    QByteArray bytes;
    QString text;
    QStringList names;
    QList<Value> list;
    QList<CollectionItem> items;

    // Values as a writer of the format chooses their tags: the smallest integer
    // width, a one-byte length for short code-page strings, a wide string for
    // text the code page cannot hold.
    static Value fromInteger(qint64 value);
    static Value fromString(const QString& value);
    static Value fromIdent(const QString& value);
    static Value fromBool(bool value);
    static Value fromExtended(double value);
    static Value fromDouble(double value);
    static Value fromBinary(const QByteArray& value);
    static Value fromSet(const QStringList& value);
    static Value fromList(const QList<Value>& value);
    static Value nil();

    bool isInteger() const;
    bool isReal() const;
    bool isString() const;
    bool isBool() const { return type == ValueType::True || type == ValueType::False; }
    // Integer of an integer value (a real is rounded); 0 for other types.
    qint64 toInteger() const;
    // Number of an integer or real value; Currency is divided by 10000.
    double real() const;
    // Text of a string or identifier value.
    QString string() const;
    bool toBool() const { return type == ValueType::True; }

    friend bool operator==(const Value&, const Value&);
};

struct Property
{
    QString name;
    Value value;
    friend bool operator==(const Property&, const Property&) = default;
};

struct CollectionItem
{
    // The optional order number written before an item.
    std::optional<Value> order;
    QList<Property> properties;
    friend bool operator==(const CollectionItem&, const CollectionItem&) = default;
};

// One component with its properties and the components it owns, in order.
struct Component
{
    // The flags prefix (0xF0 | flags) of inherited, positioned or inline
    // components; absent for a plain one.
    std::optional<quint8> flags;
    // The child position that follows the flags when they say so.
    std::optional<Value> childPos;
    QString className;
    QString name;
    QList<Property> properties;
    std::vector<Component> children;

    const Property* find(const QString& propertyName) const;
    friend bool operator==(const Component&, const Component&) = default;
};

// Reads one stream (signature and component) starting at offset; offset moves
// past it. Throws StreamError.
Component readComponent(const QByteArray& data, qsizetype& offset);
// The signature and the component's bytes.
QByteArray writeComponent(const Component& component);

// The signature every stream starts with.
inline constexpr char Signature[] = "TPF0";

// Ten-byte extended floats to and from doubles (little-endian, 64-bit mantissa
// with an explicit integer bit, 15-bit exponent biased by 16383).
double extendedToDouble(const QByteArray& tenBytes);
QByteArray doubleToExtended(double value);

} // namespace zv::stream
