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

// Both sides of the payment and collection analysis in one pass over the range:
// a row per collecting account TAHSILAT_HESABI and kind TAHSILAT_TIPI and
// paying account ODEME_HESABI and kind ODEME_TIPI, with the count and the sum
// of its collected transactions (SAYI_TAHSILAT, TUTAR_TAHSILAT) and of its paid
// ones (SAYI_ODEME, TUTAR_ODEME). Added up over the other side's columns, they
// give the counts and sums that hesapSatiriSorgusu() (by account) and
// belirtilmemisSatirSorgusu() (by kind, for the rows that name no account)
// give.
QString odmTahGrupSorgusu(const QString& filtre);

// The texts of the payment and collection analysis' rows of a kind (1 to 4).
QString tipBasligi(int tip);
QString belirtilmemisBasligi(int tip);
QString hesapBasligi(const QString& tanim);

} // namespace zv::lists
