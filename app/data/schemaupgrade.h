#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace zv::fb {
class Transaction;
}

// The schema upgrade of DATA.FDB that the server's login runs.
namespace zv::app {

// One upgrade step: a probe statement that runs only when the step is already
// applied, then the statements of the step, each written as two leading
// characters, the statement and "*|".
struct SemaAdimi
{
    QString ad;
    QStringList satirlar;
};

// The steps that bring a database made by an earlier version up to the shipped
// schema script, in order: the first only probes ISLEM; then the unique receipt
// numbers, the customer table of the customer history with its trigger and
// contents, the descending key index of ISLEM, and the indexes of the upper-cased
// customer names and receipt numbers and of the collection and payment accounts,
// the table of customer names with its trigger and contents, and the descending
// index of the search's order.
QList<SemaAdimi> SemaAdimlari();

// Whether the step is already applied: its probe statement runs.
bool SemaAdimiUygulanmis(fb::Transaction& transaction, const SemaAdimi& adim);

// Runs the steps in the transaction (started when it is not active): a step
// whose probe fails has its statements run one by one, "PXW_TURK" in them
// replaced by the collation; a statement that fails is skipped. The
// transaction commits retaining after each step.
void SemaAdimlariniUygula(fb::Transaction& transaction, const QList<SemaAdimi>& adimlar, const QString& collate);

} // namespace zv::app
