#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <vector>

namespace zv::fb {
class Attachment;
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

// Runs each statement through the attachment, which is connected, in one
// read-only transaction (so that all of them see the same committed rows) and
// reads every row. Runs on any thread, one run at a time per attachment; throws
// what the engine reports (also when another thread asked it to stop the run)
// and leaves the attachment as it is: its owner lets go of one that failed.
std::vector<SonucTablosu> analizOku(fb::Attachment& db, const QStringList& sorgular);

} // namespace zv::lists
