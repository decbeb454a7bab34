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

QByteArray aracKaydiYaz(const TAraclarItem& item);
// A record of exactly kAracKayitBoyu bytes.
TAraclarItem aracKaydiOku(QByteArrayView record);

// What a file gave: the entries of its complete records in order, and whether
// the whole file was read. A file that cannot be opened, or whose length is not
// a whole number of records, is not complete; the entries read up to the fault
// are still given.
struct AracDosyasiOkuma
{
    QList<TAraclarItem> items;
    bool tamam = true;
    QString hata;
};
AracDosyasiOkuma aracDosyasiOku(const QString& fileName);

// Writes the entries as the whole file, replacing it only once it is complete.
// Throws std::runtime_error naming the file when it cannot be written.
void aracDosyasiYaz(const QString& fileName, const QList<TAraclarItem>& items);

} // namespace zv::tools
