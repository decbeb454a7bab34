#pragma once

#include <QDateTime>
#include <QString>

namespace zv::fb {
class Transaction;
}
namespace zv::data {
class Field;
}

// Checks of record forms that ask the database.
namespace zv::forms {

// The number of other rows of the field's table holding the same value in the
// field's column: the duplicate check of unique columns (ISLEM.MAKBUZ_NO,
// ISLEMTUR.ISLEM_TANIMI, HESAP.TANIM). The field belongs to an open data set
// over SQL whose fields know their origin (TABLE.COLUMN); the query runs on that
// data set's transaction. Text compares without regard to Turkish case (UPPER
// under the login's collation, left out when it is empty); the current record's
// own row (by the table's primary key) is never counted. extraCondition, when
// given, is appended with " AND ". Database errors are raised; a table without a
// primary key makes the statement invalid.
int AyniDegerSay(const data::Field& field, const QString& extraCondition = {});

// The server's current date and time (CURRENT_TIMESTAMP) read in the
// transaction, which is started when it is not active and left active.
QDateTime SunucuZamaniAl(fb::Transaction& transaction);

} // namespace zv::forms
