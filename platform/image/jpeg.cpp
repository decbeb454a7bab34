#include "platform/image/jpeg.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include <jpeglib.h>

namespace zv::image {
namespace {

// libjpeg reports fatal errors through a callback that must not return; the
// callback jumps back to the caller, which then throws or gives up.
struct ErrorManager
{
    jpeg_error_mgr base;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

void onError(j_common_ptr info)
{
    auto* manager = reinterpret_cast<ErrorManager*>(info->err);
    (*info->err->format_message)(info, manager->message);
    std::longjmp(manager->jump, 1);
}

void onMessage(j_common_ptr)
{}

struct Compressor
{
    jpeg_compress_struct info{};
    ErrorManager error{};
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    ~Compressor()
    {
        jpeg_destroy_compress(&info);
        std::free(buffer);
    }
};

struct Decompressor
{
    jpeg_decompress_struct info{};
    ErrorManager error{};
    ~Decompressor() { jpeg_destroy_decompress(&info); }
};

} // namespace

QByteArray encodeJpeg(const QImage& source, int quality)
{
    const bool grey = source.isGrayscale() && source.format() == QImage::Format_Grayscale8;
    const QImage image = grey ? source : source.convertToFormat(QImage::Format_RGB888);
    if (image.isNull())
        throw std::runtime_error("JPEG: empty image");

    Compressor c;
    c.info.err = jpeg_std_error(&c.error.base);
    c.error.base.error_exit = onError;
    c.error.base.output_message = onMessage;
    if (setjmp(c.error.jump))
        throw std::runtime_error(std::string("JPEG: ") + c.error.message);

    jpeg_create_compress(&c.info);
    jpeg_mem_dest(&c.info, &c.buffer, &c.size);
    c.info.image_width = static_cast<JDIMENSION>(image.width());
    c.info.image_height = static_cast<JDIMENSION>(image.height());
    c.info.input_components = grey ? 1 : 3;
    c.info.in_color_space = grey ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_set_defaults(&c.info);
    jpeg_set_quality(&c.info, quality, TRUE);
    jpeg_start_compress(&c.info, TRUE);
    while (c.info.next_scanline < c.info.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(image.constScanLine(static_cast<int>(c.info.next_scanline)));
        jpeg_write_scanlines(&c.info, &row, 1);
    }
    jpeg_finish_compress(&c.info);
    return QByteArray(reinterpret_cast<const char*>(c.buffer), static_cast<qsizetype>(c.size));
}

namespace {

// Decodes into *out; the jump target lives in this frame, whose own locals are not
// touched after setjmp, so a jump back leaves nothing in an undefined state.
bool decodeInto(const QByteArray& jpeg, QImage* out)
{
    Decompressor d;
    d.info.err = jpeg_std_error(&d.error.base);
    d.error.base.error_exit = onError;
    d.error.base.output_message = onMessage;
    if (setjmp(d.error.jump))
        return false;

    jpeg_create_decompress(&d.info);
    jpeg_mem_src(&d.info, reinterpret_cast<const unsigned char*>(jpeg.constData()),
                 static_cast<unsigned long>(jpeg.size()));
    jpeg_read_header(&d.info, TRUE);
    const bool grey = d.info.jpeg_color_space == JCS_GRAYSCALE;
    d.info.out_color_space = grey ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_start_decompress(&d.info);
    *out = QImage(static_cast<int>(d.info.output_width), static_cast<int>(d.info.output_height),
                  grey ? QImage::Format_Grayscale8 : QImage::Format_RGB888);
    while (d.info.output_scanline < d.info.output_height) {
        JSAMPROW row = out->scanLine(static_cast<int>(d.info.output_scanline));
        jpeg_read_scanlines(&d.info, &row, 1);
    }
    jpeg_finish_decompress(&d.info);
    return true;
}

} // namespace

QImage decodeJpeg(const QByteArray& jpeg)
{
    if (!looksLikeJpeg(jpeg))
        return {};
    QImage image;
    if (!decodeInto(jpeg, &image))
        return {};
    return image;
}

bool looksLikeJpeg(const QByteArray& bytes)
{
    return bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF
        && static_cast<unsigned char>(bytes[1]) == 0xD8;
}

void JpegImage::assign(const QImage& image, int quality)
{
    QByteArray data = encodeJpeg(image, quality);
    m_image = decodeJpeg(data);
    m_data = std::move(data);
}

bool JpegImage::loadJpeg(const QByteArray& jpeg)
{
    QImage image = decodeJpeg(jpeg);
    if (image.isNull())
        return false;
    m_data = jpeg;
    m_image = std::move(image);
    return true;
}

void JpegImage::clear()
{
    m_data.clear();
    m_image = QImage();
}

} // namespace zv::image
