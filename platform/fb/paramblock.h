#pragma once

#include <QByteArray>

#include <cstdint>

// Builders of the parameter blocks that the client library takes (database,
// transaction and service parameter blocks): a tag byte and its value.
namespace zv::fb {

class ParamBlock
{
public:
    explicit ParamBlock(char version) { m_bytes.append(version); }
    ParamBlock() = default;

    ParamBlock& tag(int tag)
    {
        m_bytes.append(static_cast<char>(tag));
        return *this;
    }
    // A value with a one-byte length (database and service attach blocks).
    ParamBlock& text(int tag, const QByteArray& value)
    {
        m_bytes.append(static_cast<char>(tag));
        m_bytes.append(static_cast<char>(value.size()));
        m_bytes.append(value);
        return *this;
    }
    // A value with a two-byte length (service requests).
    ParamBlock& text2(int tag, const QByteArray& value)
    {
        m_bytes.append(static_cast<char>(tag));
        appendLittleEndian(static_cast<std::uint32_t>(value.size()), 2);
        m_bytes.append(value);
        return *this;
    }
    // A four-byte number (service requests).
    ParamBlock& number(int tag, std::uint32_t value)
    {
        m_bytes.append(static_cast<char>(tag));
        appendLittleEndian(value, 4);
        return *this;
    }

    const QByteArray& bytes() const { return m_bytes; }
    const char* data() const { return m_bytes.constData(); }
    short size() const { return static_cast<short>(m_bytes.size()); }

private:
    void appendLittleEndian(std::uint32_t value, int bytes)
    {
        for (int i = 0; i < bytes; ++i)
            m_bytes.append(static_cast<char>((value >> (8 * i)) & 0xFF));
    }

    QByteArray m_bytes;
};

} // namespace zv::fb
