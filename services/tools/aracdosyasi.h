#pragma once

#include "services/tools/araclaritem.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

// The record files of the tools menu: one 380-byte record per entry, no header,
// code page 1254 text, little-endian integers.
//
//   offset size  field
//        0  101  Caption   length byte and up to 100 characters
//      101  101  Hint      length byte and up to 100 characters
//      202    2  filler    (written as zeros)
//      204    4  ImageIndex signed 32-bit
//      208   21  ShortCut  length byte and up to 20 characters
//      229  151  FileName  length byte and up to 150 characters
//
// Longer texts are cut on writing; the unused bytes of a text field are written
// as zeros and ignored on reading.
namespace zv::tools {

inline constexpr int kAracKayitBoyu = 380;
// The most user entries read from a file: far more than a menu shows, and a
// damaged or foreign file of many megabytes is not read on.
inline constexpr int kAracEnCokKayit = 256;

QByteArray aracKaydiYaz(const TAraclarItem& item);
// A record of exactly kAracKayitBoyu bytes.
TAraclarItem aracKaydiOku(QByteArrayView record);
// Whether a record can be one the program wrote: no text's length byte goes
// beyond its field.
bool aracKaydiSaglam(QByteArrayView record);

// What a file gave: the entries of its sound records in order, and whether the
// file was read without a fault. A file that cannot be opened, or one with a
// record cut short or damaged, is not complete; the entries read up to the
// fault are still given. `fazlasiVar`: records follow the last one read.
struct AracDosyasiOkuma
{
    QList<TAraclarItem> items;
    bool tamam = true;
    QString hata;
    bool fazlasiVar = false;
};
// Reads record by record: at most `enCokKayit` records, and none after the
// first damaged one.
AracDosyasiOkuma aracDosyasiOku(const QString& fileName, int enCokKayit = kAracEnCokKayit);

// Writes the entries as the whole file, replacing it only once it is complete.
// Throws std::runtime_error naming the file when it cannot be written.
void aracDosyasiYaz(const QString& fileName, const QList<TAraclarItem>& items);

} // namespace zv::tools
