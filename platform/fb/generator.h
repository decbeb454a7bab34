#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>

namespace zv::fb {

class Statement;
class Transaction;

// The first column of the first row that sql answers (NULL when no row).
QVariant singleValue(Transaction& transaction, const QString& sql);
// The same for a statement prepared before (kept prepared for the next call).
QVariant singleValue(Statement& statement);

// GEN_ID(generator, step) in the transaction: step 0 reads the current value,
// step 1 draws the next key. The name must be a plain identifier.
qlonglong generatorValue(Transaction& transaction, const QString& generator, int step);

// The server's CURRENT_TIMESTAMP as local time (milliseconds as the engine gives).
QDateTime serverTimestamp(Transaction& transaction);

} // namespace zv::fb
