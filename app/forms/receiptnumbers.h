#pragma once

#include <QString>

namespace zv::app {
class TD_Genel;
}

// Receipt numbers of new transactions: prefix, zeros, number and suffix, and the
// counter behind them.
namespace zv::forms {

// Fills with zeros up to the length: n = length - len(body) - len(front) zeros
// ("0"), none when n <= 0. When the place, in Turkish upper case, is "SOL" the
// result is front + zeros + body, otherwise zeros + front + body.
void SifirDoldur(const QString& front, const QString& body, int length, QString& result, const QString& place);

// Builds a receipt number: prefix, zeros, the number as a whole number, suffix,
// the zeros making the text `length` characters long (none when it is already
// that long or longer; nothing is cut). Prefix "A", no suffix, number 7, length
// 5 give "A0007".
//
// Kind "MAKBUZ" (any case) numbers a new receipt on the data module's databases:
// the number comes from the generator MAKBUZ_NO_GEN, drawn atomically, so that
// installations numbering at the same moment never get the same number, and the
// number argument (the cached AYAR.MAKBUZ_NO) is not used. The generator holds
// the number the next receipt will use (the settings form sets it so); on a
// fresh database, where it still stands at 0, the first receipt is 1. The number
// and AYAR.MAKBUZ_NO, which then holds the generator's value (the next number),
// are stored in one short transaction; when another installation holds the row
// at that moment, that one brings it up to the generator after its own commit,
// so no counter waits for another. Ayar_Ds shows the current row again unless
// it is being edited. When the generator cannot be read the error is raised,
// result is left unchanged and no number is consumed.
void MakbuzNoOlustur(const QString& kind, const QString& prefix, const QString& suffix, double number, int length,
                     QString& result);

// The same on a given data module (the one of D_Genel above).
void MakbuzNoOlustur(app::TD_Genel& dataModule, const QString& kind, const QString& prefix, const QString& suffix,
                     double number, int length, QString& result);

// The number the next receipt takes: the generator's value, 1 while it stands
// below 1 (a fresh database).
qlonglong SiradakiMakbuzNo(app::TD_Genel& dataModule);

// Sets the generator so that the next receipt takes `number` (0 or more), in a
// short transaction of its own; it is in force at once for every installation.
void MakbuzUreteciniAyarla(app::TD_Genel& dataModule, qlonglong number);

// AYAR.MAKBUZ_NO takes the next number of the generator, stored at once (or by
// the installation holding the row, as above), and Ayar_Ds shows the row again
// unless it is being edited: the settings row then agrees with the generator,
// which is what numbers the receipts.
void MakbuzNoAyaraYaz(app::TD_Genel& dataModule);

} // namespace zv::forms
