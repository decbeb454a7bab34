#include "reports/engine/gifwriter.h"

#include <QSaveFile>

#include <vector>

namespace zv::reports {

namespace {

constexpr int MinCodeSize = 8;
constexpr int ClearCode = 1 << MinCodeSize;
constexpr int EndCode = ClearCode + 1;
constexpr int MaxCodes = 4096;

// Codes of varying width, least significant bit first, in sub-blocks of at
// most 255 bytes.
class CodeWriter
{
public:
    explicit CodeWriter(QByteArray& out)
        : m_out(out)
    {}

    void write(int code, int width)
    {
        m_bits |= quint32(code) << m_count;
        m_count += width;
        while (m_count >= 8) {
            put(char(m_bits & 0xFF));
            m_bits >>= 8;
            m_count -= 8;
        }
    }

    void finish()
    {
        if (m_count > 0)
            put(char(m_bits & 0xFF));
        flushBlock();
        m_out += char(0);
    }

private:
    void put(char byte)
    {
        m_block += byte;
        if (m_block.size() == 255)
            flushBlock();
    }
    void flushBlock()
    {
        if (m_block.isEmpty())
            return;
        m_out += char(m_block.size());
        m_out += m_block;
        m_block.clear();
    }

    QByteArray& m_out;
    QByteArray m_block;
    quint32 m_bits = 0;
    int m_count = 0;
};

void putWord(QByteArray& out, int value)
{
    out += char(value & 0xFF);
    out += char((value >> 8) & 0xFF);
}

void compress(const QImage& indexed, QByteArray& out)
{
    out += char(MinCodeSize);
    CodeWriter writer(out);
    // Entry of a code followed by a byte: the code it makes, or -1.
    std::vector<qint16> table(size_t(MaxCodes) * 256, -1);
    int codeSize = MinCodeSize + 1;
    int next = EndCode + 1;
    writer.write(ClearCode, codeSize);
    int prefix = -1;
    for (int y = 0; y < indexed.height(); ++y) {
        const uchar* line = indexed.constScanLine(y);
        for (int x = 0; x < indexed.width(); ++x) {
            const int k = line[x];
            if (prefix < 0) {
                prefix = k;
                continue;
            }
            const size_t key = size_t(prefix) * 256 + size_t(k);
            if (table[key] >= 0) {
                prefix = table[key];
                continue;
            }
            writer.write(prefix, codeSize);
            if (next < MaxCodes) {
                table[key] = qint16(next++);
                if (next > (1 << codeSize) && codeSize < 12)
                    ++codeSize;
            } else {
                writer.write(ClearCode, codeSize);
                std::fill(table.begin(), table.end(), qint16(-1));
                codeSize = MinCodeSize + 1;
                next = EndCode + 1;
            }
            prefix = k;
        }
    }
    if (prefix >= 0)
        writer.write(prefix, codeSize);
    writer.write(EndCode, codeSize);
    writer.finish();
}

} // namespace

QByteArray gifBytes(const QImage& image)
{
    QImage indexed = image.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither | Qt::AvoidDither);
    QList<QRgb> colours = indexed.colorTable();
    colours.resize(256, qRgb(0, 0, 0));

    QByteArray out("GIF87a");
    putWord(out, indexed.width());
    putWord(out, indexed.height());
    out += char(0xF7); // global table of 256 colours, 8 bits per primary
    out += char(0);
    out += char(0);
    for (const QRgb c : colours) {
        out += char(qRed(c));
        out += char(qGreen(c));
        out += char(qBlue(c));
    }
    out += ',';
    putWord(out, 0);
    putWord(out, 0);
    putWord(out, indexed.width());
    putWord(out, indexed.height());
    out += char(0);
    compress(indexed, out);
    out += ';';
    return out;
}

bool writeGif(const QImage& image, const QString& path)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(gifBytes(image));
    return file.commit();
}

} // namespace zv::reports
