#pragma once

#include <QByteArray>
#include <QImage>
#include <QPixmap>

// The pictures of the transaction-type menu's tiles, and the reading of a
// transaction type's stored logo.
namespace zv::records {

// The tile backgrounds, 256 x 256: unselected (white) and selected (light blue).
QPixmap secilmemisKutuResmi();
QPixmap seciliKutuResmi();
// The ring framing a logo, 100 x 100.
QPixmap logoCerceveResmi();
// The picture of a type without a logo, 96 x 96.
QPixmap logosuzResim();

// A stored logo (ISLEMTUR.LOGO): JPEG bytes, or an icon file kept as it was
// loaded; any other picture format Qt reads is accepted too. A null image when
// the bytes are empty or hold no readable picture.
QImage islemTuruLogosu(const QByteArray& veri);

} // namespace zv::records
