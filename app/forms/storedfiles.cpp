#include "app/forms/storedfiles.h"

#include "app/program/folders.h"

#include "platform/data/dataset.h"
#include "platform/data/field.h"
#include "platform/image/jpeg.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QPixmap>

#include <zlib.h>

#include <array>
#include <stdexcept>

namespace zv::forms {

namespace {

// zlib works through the data in blocks of this size.
constexpr int kBlok = 1024;

[[noreturn]] void hata(const QString& text)
{
    throw std::runtime_error(text.toStdString());
}

QString uzantisi(const QString& fileName)
{
    return QStringLiteral(".") + QFileInfo(fileName).suffix().toLower();
}

QByteArray dosyaOku(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        hata(QStringLiteral("%1: %2").arg(fileName, file.errorString()));
    return file.readAll();
}

// A bitmap file as JPEG bytes, encoded in memory.
QByteArray bitmaptenJpeg(const QString& fileName)
{
    QImageReader reader(fileName, "bmp");
    const QImage image = reader.read();
    if (image.isNull())
        hata(QStringLiteral("%1: %2").arg(fileName, reader.errorString()));
    return image::encodeJpeg(image);
}

QImage qtIleOku(const QByteArray& bytes, const char* format)
{
    QBuffer buffer;
    buffer.setData(bytes);
    if (!buffer.open(QIODevice::ReadOnly))
        return {};
    QImageReader reader(&buffer, format);
    reader.setAutoDetectImageFormat(false);
    if (!reader.canRead())
        return {};
    return reader.read();
}

// Cancels the edit or insert this call began unless it was posted.
class DuzenlemeKoruyucu
{
public:
    explicit DuzenlemeKoruyucu(data::DataSet& dataSet)
        : m_dataSet(dataSet)
    {}
    ~DuzenlemeKoruyucu()
    {
        if (m_bitti || !m_dataSet.editing())
            return;
        try {
            m_dataSet.cancel();
        } catch (...) {
            // The error that brought us here is the one to report.
        }
    }
    void bitti() { m_bitti = true; }
    DuzenlemeKoruyucu(const DuzenlemeKoruyucu&) = delete;
    DuzenlemeKoruyucu& operator=(const DuzenlemeKoruyucu&) = delete;

private:
    data::DataSet& m_dataSet;
    bool m_bitti = false;
};

} // namespace

QByteArray zlibSikistir(const QByteArray& bytes)
{
    z_stream stream{};
    if (deflateInit(&stream, Z_DEFAULT_COMPRESSION) != Z_OK)
        hata(QStringLiteral("zlib: %1").arg(QString::fromLatin1(stream.msg ? stream.msg : "deflateInit")));
    QByteArray out;
    std::array<unsigned char, kBlok> block{};
    qsizetype offset = 0;
    int result = Z_OK;
    do {
        const qsizetype chunk = qMin<qsizetype>(kBlok, bytes.size() - offset);
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.constData() + offset));
        stream.avail_in = uInt(chunk);
        offset += chunk;
        const int flush = offset >= bytes.size() ? Z_FINISH : Z_NO_FLUSH;
        do {
            stream.next_out = block.data();
            stream.avail_out = uInt(block.size());
            result = deflate(&stream, flush);
            out.append(reinterpret_cast<const char*>(block.data()), qsizetype(block.size() - stream.avail_out));
        } while (stream.avail_out == 0);
    } while (result != Z_STREAM_END && result != Z_STREAM_ERROR);
    deflateEnd(&stream);
    if (result != Z_STREAM_END)
        hata(QStringLiteral("zlib: sıkıştırma başarısız"));
    return out;
}

QByteArray zlibAc(const QByteArray& compressed)
{
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK)
        hata(QStringLiteral("zlib: %1").arg(QString::fromLatin1(stream.msg ? stream.msg : "inflateInit")));
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.constData()));
    stream.avail_in = uInt(compressed.size());
    QByteArray out;
    std::array<unsigned char, kBlok> block{};
    int result = Z_OK;
    do {
        stream.next_out = block.data();
        stream.avail_out = uInt(block.size());
        result = inflate(&stream, Z_NO_FLUSH);
        out.append(reinterpret_cast<const char*>(block.data()), qsizetype(block.size() - stream.avail_out));
    } while (result == Z_OK);
    const QString message = QString::fromLatin1(stream.msg ? stream.msg : "");
    inflateEnd(&stream);
    if (result != Z_STREAM_END)
        hata(QStringLiteral("Saklanan dosya açılamadı (zlib %1 %2)").arg(result).arg(message));
    return out;
}

void DosyaSakla(const QString& fileName, const QString& ownerCode, data::Field& fileData, bool newRecord)
{
    const QFileInfo info(fileName);
    const bool bitmap = uzantisi(fileName) == u".bmp";
    if (!info.exists())
        hata(QStringLiteral("%1: dosya bulunamadı").arg(fileName));
    const QByteArray content = bitmap ? bitmaptenJpeg(fileName) : dosyaOku(fileName);
    const QByteArray compressed = zlibSikistir(content);
    const QString storedName = bitmap ? info.completeBaseName() + QStringLiteral(".jpg") : info.fileName();

    data::DataSet& dataSet = fileData.dataSet();
    if (!dataSet.active())
        dataSet.open();
    DuzenlemeKoruyucu koruyucu(dataSet);
    if (newRecord)
        dataSet.append();
    else
        dataSet.edit();
    fileData.setValue(compressed);
    dataSet.fieldByName(QStringLiteral("DOSYAADI")).setValue(storedName);
    if (!ownerCode.isEmpty())
        dataSet.fieldByName(QStringLiteral("BAGKODU")).setValue(ownerCode);
    dataSet.post();
    koruyucu.bitti();
}

QByteArray DosyaCikar(const QString& storedName, QLabel* control, const data::Field& fileData)
{
    program::TempDizini();
    const QByteArray stored = fileData.value().toByteArray();
    const QByteArray bytes = stored.isEmpty() ? QByteArray() : zlibAc(stored);
    if (control && ResimDosyasiMi(storedName)) {
        control->clear();
        const QImage picture = AkistanResimOku(bytes);
        if (!picture.isNull())
            control->setPixmap(QPixmap::fromImage(picture));
    }
    return bytes;
}

bool ResimDosyasiMi(const QString& fileName)
{
    const QString extension = uzantisi(fileName);
    return extension == u".jpg" || extension == u".bmp" || extension == u".gif";
}

QImage AkistanResimOku(const QByteArray& bytes, ResimSinifi* readAs)
{
    for (const ResimSinifi pictureClass :
         {ResimSinifi::Jpeg, ResimSinifi::Metafile, ResimSinifi::Icon, ResimSinifi::Gif, ResimSinifi::Bitmap}) {
        QImage picture = GrafikOku(pictureClass, bytes);
        if (!picture.isNull()) {
            if (readAs)
                *readAs = pictureClass;
            return picture;
        }
    }
    return {};
}

QImage GrafikOku(ResimSinifi pictureClass, const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return {};
    switch (pictureClass) {
    case ResimSinifi::Jpeg:
        return image::looksLikeJpeg(bytes) ? image::decodeJpeg(bytes) : QImage();
    case ResimSinifi::Metafile:
        return {};
    case ResimSinifi::Icon:
        return qtIleOku(bytes, "ico");
    case ResimSinifi::Gif:
        return qtIleOku(bytes, "gif");
    case ResimSinifi::Bitmap:
        return qtIleOku(bytes, "bmp");
    }
    return {};
}

} // namespace zv::forms
