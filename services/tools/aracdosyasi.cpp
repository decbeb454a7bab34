#include "services/tools/aracdosyasi.h"

#include "platform/text/cp1254.h"

#include <QFile>
#include <QSaveFile>
#include <QtEndian>

#include <algorithm>
#include <iterator>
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
constexpr ShortStringField kTextFields[] = {kCaption, kHint, kShortCut, kFileName};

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

bool aracKaydiSaglam(QByteArrayView record)
{
    return std::all_of(std::begin(kTextFields), std::end(kTextFields), [record](ShortStringField field) {
        return int(quint8(record[field.offset])) <= field.maxLength;
    });
}

AracDosyasiOkuma aracDosyasiOku(const QString& fileName, int enCokKayit)
{
    AracDosyasiOkuma result;
    const auto fault = [&result](const QString& reason) {
        result.tamam = false;
        result.hata = reason;
        return result;
    };
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return fault(file.errorString());
    while (result.items.size() < enCokKayit) {
        const QByteArray record = file.read(kAracKayitBoyu);
        if (file.error() != QFileDevice::NoError)
            return fault(file.errorString());
        if (record.isEmpty())
            return result;
        if (record.size() < kAracKayitBoyu)
            return fault(QStringLiteral("son kayıt eksik (%1 bayt)").arg(record.size()));
        if (!aracKaydiSaglam(record))
            return fault(QStringLiteral("%1. kayıt bozuk").arg(result.items.size() + 1));
        result.items.append(aracKaydiOku(record));
    }
    result.fazlasiVar = !file.atEnd();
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
