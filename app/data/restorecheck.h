#pragma once

#include "services/backup/servisislemleri.h"

#include <QString>
#include <QStringList>

namespace zv::fb {
class Transaction;
}

// Whether a database restored from a backup is a whole database of this
// program before it replaces the one in use.
namespace zv::app {

// The objects one section of the schema script creates, their names in upper case.
struct SemaNesneleri
{
    QStringList tablolar;
    QStringList uretecler;
    QStringList indeksler;
    QStringList tetikleyiciler;
};

SemaNesneleri semaNesneleri(const QStringList& bolum);

// What the database lacks of the objects (an index or a trigger left
// inactive counts as missing) and, for DATA.FDB, of the schema upgrade steps
// (its schema version), as Turkish phrases ("ISLEM tablosu"); empty when it
// holds them all.
QStringList eksikNesneler(fb::Transaction& islem, const SemaNesneleri& nesneler, bool semaAdimlari);

// The check a restore runs on each new file (backup::DosyaDenetimi): the
// section of the shipped schema script named by the target's file name
// (DATA.FDB, DOSYA.FDB); a target of another name is only opened. Throws
// backup::GeriYuklemeHatasi naming what is missing.
void geriYuklenenVeritabaniniDenetle(const backup::ServisBaglantisi& baglanti, const QString& yeniDosya,
                                     const QString& hedef);

} // namespace zv::app
