#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <vector>

namespace zv::fb {
struct ConnectParams;
}

// What the analyses read on their worker: the rows of their grouped
// statements, read through an attachment of the worker's own, so that the
// interface thread serves its events meanwhile and never shares a connection
// with the worker.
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

// Attaches with the parameters, runs each statement in one read-only
// transaction (so that all of them see the same committed rows), reads every
// row and detaches again. Runs on any thread; throws what the engine reports.
std::vector<SonucTablosu> analizOku(const fb::ConnectParams& baglanti, const QStringList& sorgular);

} // namespace zv::lists
