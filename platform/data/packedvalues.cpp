#include "platform/data/packedvalues.h"

#include <QDate>
#include <QString>
#include <QTime>

#include <algorithm>
#include <cstring>
#include <limits>
#include <utility>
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
    Utf8Text,   // 2 bytes length, the UTF-8 bytes (as a text column gives them)
};

// The block: its size in bytes (4 bytes), the number of values (4 bytes),
// then the values.
constexpr std::size_t kHeader = 8;

// Builds a block in a buffer that is used again for the next record, so that
// packing a record allocates nothing but the block itself.
class Writer
{
public:
    explicit Writer(std::vector<std::byte>& bytes)
        : m_bytes(bytes)
    {}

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

private:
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
    case Utf8Text: {
        const auto length = get<std::uint16_t>(at);
        const char* chars = reinterpret_cast<const char*>(at);
        at += length;
        if (!want)
            return {};
        return QVariant(QString::fromUtf8(chars, length));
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

// ---- PackedArena ---------------------------------------------------------------

namespace {

constexpr std::size_t kChunk = std::size_t(1) << 20;
constexpr std::size_t kAlign = 8;

} // namespace

std::byte* PackedArena::allocate(std::size_t size)
{
    size = (size + kAlign - 1) & ~(kAlign - 1);
    if (size > m_left) {
        // A block larger than a chunk gets a chunk of its own; what is left of
        // the current chunk is then kept for the blocks that follow.
        const std::size_t chunk = std::max(size, kChunk);
        m_chunks.push_back(std::make_unique_for_overwrite<std::byte[]>(chunk));
        m_capacity += chunk;
        if (chunk > kChunk)
            return m_chunks.back().get();
        m_free = m_chunks.back().get();
        m_left = chunk;
    }
    std::byte* block = m_free;
    m_free += size;
    m_left -= size;
    return block;
}

void PackedArena::clear()
{
    m_chunks.clear();
    m_free = nullptr;
    m_left = 0;
    m_capacity = 0;
}

// ---- PackedValues --------------------------------------------------------------

PackedValues::PackedValues(const PackedValues& other)
{
    *this = other;
}

PackedValues& PackedValues::operator=(const PackedValues& other)
{
    if (this == &other)
        return *this;
    if (!other.m_block) {
        clear();
        return *this;
    }
    const std::size_t size = other.byteSize();
    auto bytes = std::make_unique_for_overwrite<std::byte[]>(size);
    std::memcpy(bytes.get(), other.m_block, size);
    m_owned = std::move(bytes);
    m_block = m_owned.get();
    return *this;
}

PackedValues::PackedValues(PackedValues&& other) noexcept
    : m_block(std::exchange(other.m_block, nullptr))
    , m_owned(std::move(other.m_owned))
{}

PackedValues& PackedValues::operator=(PackedValues&& other) noexcept
{
    if (this != &other) {
        m_block = std::exchange(other.m_block, nullptr);
        m_owned = std::move(other.m_owned);
    }
    return *this;
}

void PackedValues::clear()
{
    m_block = nullptr;
    m_owned.reset();
}

bool PackedValues::pack(const QVector<QVariant>& values, PackedArena* arena)
{
    PackedRecordWriter writer;
    return pack(values, writer, arena);
}

bool PackedValues::pack(const QVector<QVariant>& values, PackedRecordWriter& writer, PackedArena* arena)
{
    clear();
    writer.start();
    for (const QVariant& value : values)
        if (!writer.add(value))
            return false;
    writer.finish(*this, arena);
    return true;
}

void PackedValues::place(const std::vector<std::byte>& bytes, PackedArena* arena)
{
    clear();
    std::byte* block = nullptr;
    if (arena)
        block = arena->allocate(bytes.size());
    else {
        m_owned = std::make_unique_for_overwrite<std::byte[]>(bytes.size());
        block = m_owned.get();
    }
    std::memcpy(block, bytes.data(), bytes.size());
    m_block = block;
}

// ---- PackedRecordWriter -----------------------------------------------------------

void PackedRecordWriter::start()
{
    m_bytes.clear();
    m_count = 0;
    Writer out(m_bytes);
    out.put(std::uint32_t(0));
    out.put(std::uint32_t(0));
}

bool PackedRecordWriter::add(const QVariant& value)
{
    Writer out(m_bytes);
    if (!putValue(out, value))
        return false;
    ++m_count;
    return true;
}

bool PackedRecordWriter::addText(QByteArrayView bytes, bool utf8)
{
    if (bytes.isEmpty() || bytes.size() > std::numeric_limits<std::uint16_t>::max())
        return false;
    bool ascii = true;
    for (const char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80) {
            ascii = false;
            break;
        }
    if (!ascii && !utf8)
        return false;
    Writer out(m_bytes);
    out.tag(ascii ? Latin1Text : Utf8Text);
    out.put(std::uint16_t(bytes.size()));
    out.put(bytes.data(), std::size_t(bytes.size()));
    ++m_count;
    return true;
}

void PackedRecordWriter::finish(PackedValues& into, PackedArena* arena)
{
    const auto size = std::uint32_t(m_bytes.size());
    std::memcpy(m_bytes.data(), &size, sizeof size);
    std::memcpy(m_bytes.data() + 4, &m_count, sizeof m_count);
    into.place(m_bytes, arena);
}

QVariant PackedValues::at(int index) const
{
    if (!m_block || index < 0 || std::uint32_t(index) >= valueCount(m_block))
        return {};
    const std::byte* at = m_block + kHeader;
    for (int i = 0; i < index; ++i)
        getValue(at, false);
    return getValue(at, true);
}

QVector<QVariant> PackedValues::unpack() const
{
    QVector<QVariant> values;
    if (!m_block)
        return values;
    const std::uint32_t count = valueCount(m_block);
    values.reserve(qsizetype(count));
    const std::byte* at = m_block + kHeader;
    for (std::uint32_t i = 0; i < count; ++i)
        values.append(getValue(at, true));
    return values;
}

std::size_t PackedValues::byteSize() const
{
    return m_block ? blockSize(m_block) : 0;
}

} // namespace zv::data
