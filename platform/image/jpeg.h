#pragma once

#include <QByteArray>
#include <QImage>

namespace zv::image {

// JPEG coding through libjpeg. The default quality is the encoder's own default (75).
constexpr int kDefaultJpegQuality = 75;

// Encodes an image as baseline JPEG (RGB, or grey for grey-scale images).
// Throws std::runtime_error when libjpeg reports an error.
QByteArray encodeJpeg(const QImage& image, int quality = kDefaultJpegQuality);

// Decodes JPEG bytes; a null image when the bytes are not a readable JPEG.
QImage decodeJpeg(const QByteArray& jpeg);

// True when the bytes start with the JPEG start-of-image marker FF D8.
bool looksLikeJpeg(const QByteArray& bytes);

// A picture held as JPEG bytes together with its decoded image, the way pictures
// are kept for storing: assigning any image converts it to JPEG.
class JpegImage
{
public:
    void assign(const QImage& image, int quality = kDefaultJpegQuality);
    // Takes JPEG bytes as they are; false (and unchanged) when they do not decode.
    bool loadJpeg(const QByteArray& jpeg);
    void clear();

    bool isEmpty() const { return m_data.isEmpty(); }
    const QByteArray& data() const { return m_data; }
    const QImage& image() const { return m_image; }

private:
    QByteArray m_data;
    QImage m_image;
};

} // namespace zv::image
