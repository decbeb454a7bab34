#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class QComboBox;

namespace zv::fb {
class Transaction;
}
namespace zv::data {
class Query;
}

// Filling lists and combo boxes from the database, and ad-hoc queries.
namespace zv::forms {

// What ListeDoldur reads: "SELECT column[,column2] FROM table WHERE 1=1" with
// " AND condition", " GROUP BY grouping" and " ORDER BY order" each only when
// given.
struct ListeSorgusu
{
    QString table;
    QString column;
    QString column2;
    QString condition;
    QString grouping;
    QString order;
};

// Appends the first column of each row to `list` and the second to `list2`
// (each only when given; with `clear` both are emptied first).
void ListeDoldur(zv::fb::Transaction& transaction, const ListeSorgusu& query, QStringList* list,
                 QStringList* list2 = nullptr, bool clear = true);

// The user filters: each box gets the items " " and "SYSDBA" and then the name
// of every user, read through the given query.
void KullaniciComboDoldur(const QList<QComboBox*>& combos, zv::data::Query& personelQuery);

// A new query with the text on the transaction, opened when asked.
std::unique_ptr<zv::data::Query> YeniSorgu(const QString& sql, zv::fb::Transaction& transaction, bool open);

} // namespace zv::forms
