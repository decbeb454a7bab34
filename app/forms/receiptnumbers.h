#pragma once

#include <QString>

namespace zv::app {
class TD_Genel;
}
namespace zv::data {
class SqlText;
}
namespace zv::fb {
class Transaction;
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
// number argument (the cached AYAR.MAKBUZ_NO) is not used. The number is
// MakbuzNumarasiCek's (below). The number and AYAR.MAKBUZ_NO, which then holds
// the generator's value (the next number), are stored in one short transaction;
// when another installation holds the row at that moment, that one brings it up
// to the generator after its own commit, so no counter waits for another.
// Ayar_Ds shows the current row again unless it is being edited. When the
// generator cannot be read the error is raised, result is left unchanged and no
// number is consumed.
void MakbuzNoOlustur(const QString& kind, const QString& prefix, const QString& suffix, double number, int length,
                     QString& result);

// The same on a given data module (the one of D_Genel above).
void MakbuzNoOlustur(app::TD_Genel& dataModule, const QString& kind, const QString& prefix, const QString& suffix,
                     double number, int length, QString& result);

// The number for a new receipt, drawn in the given transaction (started by the
// caller; nothing is written and nothing needs a commit: a generator's step is
// outside transaction control, so the number is the caller's alone at once,
// whatever becomes of the transaction, and a record given up keeps it unused).
// The generator holds the number the next receipt uses (the settings form sets
// it so); the number is never lower than the settings row AYAR.MAKBUZ_NO says,
// read in the same round trip: where the row is ahead (a database carried over,
// a number set and then given up in the settings form, a hand edit) a second
// step takes the generator past it, and numbering goes on from the row's
// number. On a fresh database (generator 0, row 1) the first receipt is 1. The
// statements stay prepared in `kayitli` for the next call.
qlonglong MakbuzNumarasiCek(data::SqlText& kayitli, fb::Transaction& transaction);

// Writes AYAR.MAKBUZ_NO up to the generator's value (the next number) in the
// given transaction, to be stored by its commit; a row that shows that number or
// a higher one is left alone, so the row never goes back. The transactions are
// nowait: when another installation holds the row (its save between this write
// and its commit) the write is skipped and false answered, without waiting and
// without failing; the next write of any counter brings the row up, since it
// writes the generator's value, not its own number.
bool MakbuzAynasiniYaz(data::SqlText& kayitli, fb::Transaction& transaction);

// The text of a receipt number: prefix, zeros, number, suffix (as above).
QString MakbuzNoMetni(const QString& prefix, const QString& suffix, qlonglong number, int length);

// The number the next receipt takes: the generator's value, or the settings
// row's when that is ahead, at least 1.
qlonglong SiradakiMakbuzNo(app::TD_Genel& dataModule);

// Sets the generator so that the next receipt takes `number` (0 or more), in a
// short transaction of its own; it is in force at once for every installation.
void MakbuzUreteciniAyarla(app::TD_Genel& dataModule, qlonglong number);

// AYAR.MAKBUZ_NO goes up to the next number of the generator when it is behind
// (never down), stored at once (or by the installation holding the row, as
// above), and Ayar_Ds shows the row again unless it is being edited.
void MakbuzNoAyaraYaz(app::TD_Genel& dataModule);

} // namespace zv::forms
