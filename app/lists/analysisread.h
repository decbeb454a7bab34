#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <vector>

namespace zv::fb {
class Attachment;
struct ConnectParams;
} // namespace zv::fb

// What the analyses read on their worker: the rows of their grouped
// statements, read through an attachment of the window's own that only its
// worker uses, so that the interface thread serves its events meanwhile and
// never shares a connection with the worker.
namespace zv::lists {

// The rows one statement gave: the columns' names, then each row's values in
// column order, as the data layer's fields give them (a NULL as a null value).
struct SonucTablosu
{
    QStringList alanlar;
    std::vector<QVector<QVariant>> satirlar;

    // The value of the named column in a row of this table; an invalid value
    // for a name the statement has not.
    QVariant deger(const QVector<QVariant>& satir, const QString& alan) const;
};

// Runs each statement through the attachment in one read-only transaction (so
// that all of them see the same committed rows) and reads every row. The
// attachment is made with the parameters when it is not connected or was made
// with others, and stays for the next run; a failure leaves it detached, so
// that the next run attaches anew (a connection lost meanwhile comes back).
// Runs on any thread, one run at a time per attachment; throws what the engine
// reports.
std::vector<SonucTablosu> analizOku(fb::Attachment& db, const fb::ConnectParams& baglanti, const QStringList& sorgular);

} // namespace zv::lists
