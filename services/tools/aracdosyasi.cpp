#include "services/tools/aracdosyasi.h"

#include "platform/text/cp1254.h"

#include <QFile>
#include <QSaveFile>
#include <QtEndian>

#include <stdexcept>

namespace zv::tools {
namespace {

struct ShortStringField
{
    int offset;
    int maxLength;
};

constexpr ShortStringField kCaption{0, 100};
constexpr ShortStringField kHint{101, 100};
constexpr int kImageIndexOffset = 204;
constexpr ShortStringField kShortCut{208, 20};
constexpr ShortStringField kFileName{229, 150};

void putShortString(QByteArray& record, ShortStringField field, const QString& text)
{
    const QByteArray bytes = text::toCp1254(text).left(field.maxLength);
    record[field.offset] = char(bytes.size());
    std::copy(bytes.begin(), bytes.end(), record.begin() + field.offset + 1);
}

// A length byte beyond the field's size reads as the whole field.
QString getShortString(QByteArrayView record, ShortStringField field)
{
    const int length = std::min(int(quint8(record[field.offset])), field.maxLength);
    return text::fromCp1254(record.sliced(field.offset + 1, length).toByteArray());
}

} // namespace

QByteArray aracKaydiYaz(const TAraclarItem& item)
{
    QByteArray record(kAracKayitBoyu, '\0');
    putShortString(record, kCaption, item.Caption);
    putShortString(record, kHint, item.Hint);
    qToLittleEndian<qint32>(item.ImageIndex, record.data() + kImageIndexOffset);
    putShortString(record, kShortCut, item.ShortCut);
    putShortString(record, kFileName, item.FileName);
    return record;
}

TAraclarItem aracKaydiOku(QByteArrayView record)
{
    Q_ASSERT(record.size() == kAracKayitBoyu);
    TAraclarItem item;
    item.Caption = getShortString(record, kCaption);
    item.Hint = getShortString(record, kHint);
    item.ImageIndex = qFromLittleEndian<qint32>(record.data() + kImageIndexOffset);
    item.ShortCut = getShortString(record, kShortCut);
    item.FileName = getShortString(record, kFileName);
    return item;
}

AracDosyasiOkuma aracDosyasiOku(const QString& fileName)
{
    AracDosyasiOkuma result;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        result.tamam = false;
        result.hata = file.errorString();
        return result;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        result.tamam = false;
        result.hata = file.errorString();
    }
    const qsizetype whole = bytes.size() / kAracKayitBoyu;
    for (qsizetype i = 0; i < whole; ++i)
        result.items.append(aracKaydiOku(QByteArrayView(bytes).sliced(i * kAracKayitBoyu, kAracKayitBoyu)));
    if (result.tamam && bytes.size() % kAracKayitBoyu != 0) {
        result.tamam = false;
        result.hata = QStringLiteral("son kayıt eksik (%1 bayt)").arg(bytes.size() % kAracKayitBoyu);
    }
    return result;
}

void aracDosyasiYaz(const QString& fileName, const QList<TAraclarItem>& items)
{
    QByteArray bytes;
    bytes.reserve(items.size() * kAracKayitBoyu);
    for (const TAraclarItem& item : items)
        bytes += aracKaydiYaz(item);
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw std::runtime_error(
            QStringLiteral("%1 dosyası yazılamadı: %2").arg(fileName, file.errorString()).toStdString());
}

} // namespace zv::tools
