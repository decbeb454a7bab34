#pragma once

#include <QString>
#include <QStringList>

// The statements of the transaction analysis and the payment and collection
// analysis. Each statement part is followed on the next line by the filter
// codes of the form's editors (when there are any), so that the date range
// restricts every part.
namespace zv::lists {

// The six statements of one transaction type: the count, the four sums, then
// the totals collected, not collected, paid and not paid.
QStringList islemAnaliziSorgulari(const QString& turKodu, const QString& filtre);

// The four-part statement of an account row: collected count, paid count,
// collected sum, paid sum through the account.
QString hesapSatiriSorgusu(const QString& hesapKodu, const QString& filtre);
// The same for the transactions of a kind (1 to 4) that name no account.
QString belirtilmemisSatirSorgusu(int tip, const QString& filtre);

// The transaction analysis in one statement: for each type key (BLITKODU) the
// count SAYI and the sums ANA, UCRET, KOMISYON, TOPLAM, TAHSILEDILDI,
// TAHSILEDILMEDI, ODENDI and ODENMEDI, the values islemAnaliziSorgulari()'s
// statements give for that type. A type without transactions has no row.
QString islemAnaliziGrupSorgusu(const QString& filtre);

// The collected (tahsilat) or the paid side of the payment and collection
// analysis in one statement: a row per account key HESAP (TIP empty) and per
// kind TIP of the transactions that name no account (HESAP empty), with the
// count SAYI and the sum TUTAR that hesapSatiriSorgusu() and
// belirtilmemisSatirSorgusu() give for that side.
QString odmTahGrupSorgusu(bool tahsilat, const QString& filtre);

// The texts of the payment and collection analysis' rows of a kind (1 to 4).
QString tipBasligi(int tip);
QString belirtilmemisBasligi(int tip);
QString hesapBasligi(const QString& tanim);

} // namespace zv::lists
