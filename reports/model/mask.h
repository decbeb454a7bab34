#pragma once

#include <QString>
#include <QVariant>

// Display masks of report controls: number masks in the "#,##0.00" form
// (Turkish separators: "." groups thousands, "," before decimals) and date and
// time masks in the "dd.mm.yyyy hh:nn:ss" form ("mm" right after an hour is
// minutes). An empty mask gives the value's plain display text.
namespace zv::reports {

QString formatMasked(const QVariant& value, const QString& mask);
QString formatNumber(double value, const QString& mask);

} // namespace zv::reports
