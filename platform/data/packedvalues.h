#pragma once

#include <QVariant>
#include <QVector>

#include <cstddef>
#include <memory>

namespace zv::data {

// The values of one buffered record in one block of bytes: a tag byte per
// value and its bytes after it (nothing for NULL, Latin-1 or UTF-16 for a
// text, the day number for a date). A record of a list holds some forty
// values; as QVariants they take some 1.5 KB and a dozen allocations, packed a
// few hundred bytes and one. Unpacking gives back values equal to the packed
// ones, of the same types (a null text stays null, an empty one empty).
//
// Values of the types a data set's fields hold are packed: invalid (NULL),
// bool, int, qlonglong, double, QString, QDate, QTime. A record holding any
// other type (a blob, a date-time) is not packed.
class PackedValues
{
public:
    PackedValues() = default;
    PackedValues(const PackedValues& other);
    PackedValues& operator=(const PackedValues& other);
    PackedValues(PackedValues&&) noexcept = default;
    PackedValues& operator=(PackedValues&&) noexcept = default;

    // Packs the values; false (and this left empty) when one of them is of a
    // type that is not packed.
    bool pack(const QVector<QVariant>& values);
    bool isEmpty() const { return !m_bytes; }
    void clear() { m_bytes.reset(); }
    // The value at index, invalid beyond the last.
    QVariant at(int index) const;
    QVector<QVariant> unpack() const;
    // Bytes the block takes.
    std::size_t byteSize() const;

private:
    std::unique_ptr<std::byte[]> m_bytes;
};

} // namespace zv::data
