#include "platform/data/packedvalues.h"

#include <QDate>
#include <QString>
#include <QTime>

#include <cstring>
#include <limits>
#include <vector>

namespace zv::data {

namespace {

// The tag of a value; what follows it in the block.
enum Tag : std::uint8_t {
    Null,       // nothing
    False,      // nothing
    True,       // nothing
    Int,        // 4 bytes
    LongLong,   // 8 bytes
    Double,     // 8 bytes
    NullText,   // nothing: a null QString
    Latin1Text, // 2 bytes length, a byte per character
    Utf16Text,  // 2 bytes length, two bytes per character
    Date,       // 8 bytes: the day number
    NullDate,   // nothing: an invalid QDate
    Time,       // 4 bytes: milliseconds since midnight
    NullTime,   // nothing: an invalid QTime
};

// The block: its size in bytes (4 bytes), the number of values (4 bytes),
// then the values.
constexpr std::size_t kHeader = 8;

// Builds a block in a buffer kept for the thread, so that packing a record
// allocates nothing but the block itself.
class Writer
{
public:
    Writer()
        : m_bytes(buffer())
    {
        m_bytes.clear();
    }

    void put(const void* data, std::size_t size)
    {
        const auto* from = static_cast<const std::byte*>(data);
        m_bytes.insert(m_bytes.end(), from, from + size);
    }
    template <class T>
    void put(T value)
    {
        put(&value, sizeof value);
    }
    void tag(Tag t) { m_bytes.push_back(std::byte(t)); }
    std::vector<std::byte>& bytes() { return m_bytes; }

private:
    static std::vector<std::byte>& buffer()
    {
        thread_local std::vector<std::byte> bytes;
        return bytes;
    }
    std::vector<std::byte>& m_bytes;
};

bool isLatin1(const QString& text)
{
    for (const QChar c : text)
        if (c.unicode() > 0xFF)
            return false;
    return true;
}

bool putText(Writer& out, const QString& text)
{
    if (text.isNull()) {
        out.tag(NullText);
        return true;
    }
    if (text.size() > std::numeric_limits<std::uint16_t>::max())
        return false;
    const auto length = std::uint16_t(text.size());
    if (isLatin1(text)) {
        out.tag(Latin1Text);
        out.put(length);
        for (const QChar c : text)
            out.put(char(c.unicode()));
    } else {
        out.tag(Utf16Text);
        out.put(length);
        out.put(text.utf16(), std::size_t(length) * 2);
    }
    return true;
}

bool putValue(Writer& out, const QVariant& value)
{
    if (!value.isValid()) {
        out.tag(Null);
        return true;
    }
    switch (value.typeId()) {
    case QMetaType::Bool:
        out.tag(value.toBool() ? True : False);
        return true;
    case QMetaType::Int:
        out.tag(Int);
        out.put(qint32(value.toInt()));
        return true;
    case QMetaType::LongLong:
        out.tag(LongLong);
        out.put(qint64(value.toLongLong()));
        return true;
    case QMetaType::Double:
        out.tag(Double);
        out.put(*static_cast<const double*>(value.constData()));
        return true;
    case QMetaType::QString:
        return putText(out, *static_cast<const QString*>(value.constData()));
    case QMetaType::QDate: {
        const QDate date = value.toDate();
        if (!date.isValid())
            out.tag(NullDate);
        else {
            out.tag(Date);
            out.put(qint64(date.toJulianDay()));
        }
        return true;
    }
    case QMetaType::QTime: {
        const QTime time = value.toTime();
        if (!time.isValid())
            out.tag(NullTime);
        else {
            out.tag(Time);
            out.put(qint32(time.msecsSinceStartOfDay()));
        }
        return true;
    }
    default:
        return false;
    }
}

template <class T>
T get(const std::byte*& at)
{
    T value;
    std::memcpy(&value, at, sizeof value);
    at += sizeof value;
    return value;
}

// Reads the value at `at` and moves past it; with `want` false only moves.
QVariant getValue(const std::byte*& at, bool want)
{
    const auto tag = Tag(get<std::uint8_t>(at));
    switch (tag) {
    case Null:
        return {};
    case False:
        return QVariant(false);
    case True:
        return QVariant(true);
    case Int:
        return QVariant(int(get<qint32>(at)));
    case LongLong:
        return QVariant(qlonglong(get<qint64>(at)));
    case Double:
        return QVariant(get<double>(at));
    case NullText:
        return QVariant(QString());
    case Latin1Text: {
        const auto length = get<std::uint16_t>(at);
        const char* chars = reinterpret_cast<const char*>(at);
        at += length;
        if (!want)
            return {};
        return QVariant(length == 0 ? QStringLiteral("") : QString::fromLatin1(chars, length));
    }
    case Utf16Text: {
        const auto length = get<std::uint16_t>(at);
        const std::byte* chars = at;
        at += std::size_t(length) * 2;
        if (!want)
            return {};
        QString text(length, Qt::Uninitialized);
        std::memcpy(text.data(), chars, std::size_t(length) * 2);
        return QVariant(text);
    }
    case Date:
        return QVariant(QDate::fromJulianDay(get<qint64>(at)));
    case NullDate:
        return QVariant(QDate());
    case Time:
        return QVariant(QTime::fromMSecsSinceStartOfDay(get<qint32>(at)));
    case NullTime:
        return QVariant(QTime());
    }
    return {};
}

std::uint32_t blockSize(const std::byte* block)
{
    std::uint32_t size;
    std::memcpy(&size, block, sizeof size);
    return size;
}

std::uint32_t valueCount(const std::byte* block)
{
    std::uint32_t count;
    std::memcpy(&count, block + 4, sizeof count);
    return count;
}

} // namespace

PackedValues::PackedValues(const PackedValues& other)
{
    *this = other;
}

PackedValues& PackedValues::operator=(const PackedValues& other)
{
    if (this == &other)
        return *this;
    if (!other.m_bytes) {
        m_bytes.reset();
        return *this;
    }
    const std::size_t size = other.byteSize();
    m_bytes = std::make_unique_for_overwrite<std::byte[]>(size);
    std::memcpy(m_bytes.get(), other.m_bytes.get(), size);
    return *this;
}

bool PackedValues::pack(const QVector<QVariant>& values)
{
    m_bytes.reset();
    Writer out;
    out.put(std::uint32_t(0));
    out.put(std::uint32_t(values.size()));
    for (const QVariant& value : values)
        if (!putValue(out, value))
            return false;
    std::vector<std::byte>& bytes = out.bytes();
    const auto size = std::uint32_t(bytes.size());
    std::memcpy(bytes.data(), &size, sizeof size);
    m_bytes = std::make_unique_for_overwrite<std::byte[]>(bytes.size());
    std::memcpy(m_bytes.get(), bytes.data(), bytes.size());
    return true;
}

QVariant PackedValues::at(int index) const
{
    if (!m_bytes || index < 0 || std::uint32_t(index) >= valueCount(m_bytes.get()))
        return {};
    const std::byte* at = m_bytes.get() + kHeader;
    for (int i = 0; i < index; ++i)
        getValue(at, false);
    return getValue(at, true);
}

QVector<QVariant> PackedValues::unpack() const
{
    QVector<QVariant> values;
    if (!m_bytes)
        return values;
    const std::uint32_t count = valueCount(m_bytes.get());
    values.reserve(qsizetype(count));
    const std::byte* at = m_bytes.get() + kHeader;
    for (std::uint32_t i = 0; i < count; ++i)
        values.append(getValue(at, true));
    return values;
}

std::size_t PackedValues::byteSize() const
{
    return m_bytes ? blockSize(m_bytes.get()) : 0;
}

} // namespace zv::data
