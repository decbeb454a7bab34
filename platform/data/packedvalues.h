#pragma once

#include <QByteArrayView>
#include <QVariant>
#include <QVector>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace zv::data {

// Large chunks of bytes that the packed records of one buffer are written
// into, so that a million fetched records take a few hundred allocations
// instead of a million. What it hands out stays where it is until clear().
class PackedArena
{
public:
    // Room for size bytes, aligned for 8-byte values.
    std::byte* allocate(std::size_t size);
    // Frees every chunk: the blocks handed out become invalid.
    void clear();
    // Bytes the chunks take.
    std::size_t capacity() const { return m_capacity; }

private:
    std::vector<std::unique_ptr<std::byte[]>> m_chunks;
    std::byte* m_free = nullptr;
    std::size_t m_left = 0;
    std::size_t m_capacity = 0;
};

// The values of one buffered record in one block of bytes: a tag byte per
// value and its bytes after it (nothing for NULL, Latin-1, UTF-8 or UTF-16 for
// a text, the day number for a date). A record of a list holds some forty
// values; as QVariants they take some 1.5 KB and a dozen allocations, packed a
// few hundred bytes and one. Unpacking gives back values equal to the packed
// ones, of the same types (a null text stays null, an empty one empty).
//
// Values of the types a data set's fields hold are packed: invalid (NULL),
// bool, int, qlonglong, double, QString, QDate, QTime. A record holding any
// other type (a blob, a date-time) is not packed.
class PackedValues;

// Builds a packed record value by value, in a buffer used again for every
// record: what pack() does for a vector of values, and what a source that
// reads its records from a message buffer does column by column.
class PackedRecordWriter
{
public:
    // Begins a record with no values.
    void start();
    // False (nothing added) for a value of a type that is not packed.
    bool add(const QVariant& value);
    // A text given by its bytes: unpacked as QString::fromUtf8() (or, for
    // ASCII, fromLatin1()) of them. False (nothing added) for an empty text,
    // one longer than 65,535 bytes, and one that is not ASCII when utf8 is false:
    // those are added as values.
    bool addText(QByteArrayView bytes, bool utf8);
    // Packs the values added since start() into.
    void finish(PackedValues& into, PackedArena* arena);

private:
    std::vector<std::byte> m_bytes;
    std::uint32_t m_count = 0;
};

class PackedValues
{
public:
    PackedValues() = default;
    PackedValues(const PackedValues& other);
    PackedValues& operator=(const PackedValues& other);
    PackedValues(PackedValues&& other) noexcept;
    PackedValues& operator=(PackedValues&& other) noexcept;

    // Packs the values; false (and this left empty) when one of them is of a
    // type that is not packed. With an arena the block is written into it and
    // lives as long as the arena's chunks (a copy of this has its own block);
    // without one the block is this object's own.
    bool pack(const QVector<QVariant>& values, PackedArena* arena = nullptr);
    // The same, written with the caller's writer (which it starts anew).
    bool pack(const QVector<QVariant>& values, PackedRecordWriter& writer, PackedArena* arena);
    bool isEmpty() const { return !m_block; }
    void clear();
    // The value at index, invalid beyond the last.
    QVariant at(int index) const;
    QVector<QVariant> unpack() const;
    // Bytes the block takes.
    std::size_t byteSize() const;

private:
    friend class PackedRecordWriter;
    // Takes a finished block.
    void place(const std::vector<std::byte>& bytes, PackedArena* arena);

    const std::byte* m_block = nullptr;
    // The block when it is not in an arena.
    std::unique_ptr<std::byte[]> m_owned;
};

} // namespace zv::data
