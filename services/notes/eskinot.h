#pragma once

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

// The older record format of notes: a file of fixed 288-byte records, turned
// into note files.
namespace zv::notes {

constexpr int kEskiNotKayitBoyu = 288;

// One record of the old format.
struct EskiNot
{
    int top = 0;
    int left = 0;
    double date = 0;
    double time = 0; // only hour and minute count
    bool alarm = false;
    QString text;
};

// The records of an old file's bytes; nothing when the bytes do not divide into
// whole records.
std::optional<std::vector<EskiNot>> eskiNotlariOku(const QByteArray& bytes);
// The bytes of one record (the unread parts zero).
QByteArray eskiNotKaydi(const EskiNot& note);

// Converts the old file into note files in the folder (created when missing):
// one new file per record with D_UST, D_SOL, D_TARIH, D_SAAT1, D_SAAT2, D_ALARM
// and D_NOT. A missing old file does nothing and answers false. The old file is
// deleted only when every record was read and every note file written; when a
// record cannot be read or a note not written, the note files of this run are
// removed again, the old file stays and the answer is false. An old file that
// exists but cannot be opened raises NoteFileError. No existing file is ever
// overwritten.
bool EskiNotlariCevir(const QString& oldFile, const QString& notDizini);

} // namespace zv::notes
