#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

// The two helper panels of the transaction form: the customer's earlier
// installation numbers for a transaction type, and the transactions saved in
// the window since it opened.
namespace zv::records {

// The earlier transactions of a customer: one row per installation number used
// with the transaction type by the names that contain the typed name (Turkish
// upper case under the collation, left out when empty; "%" and "_" typed are
// characters, not wildcards), newest first, without the record being edited
// (key 0 when there is none). Columns ADI_SOYADI, TESISAT_NO, SONTARIH.
//
// The rows come from ISLEM_MUSTERI, which the database keeps with one row per
// type, name and installation number and its latest date, so that the answer
// does not read every transaction of the type. The group the edited record
// belongs to is read from ISLEM instead, without that record.
QString OncekiIslemlerSql(const QString& islemTuruKodu, const QString& adSoyad, qint64 blKodu, const QString& collate);

// The label text of an earlier installation number: the name, five tabs and
// the number.
QString OncekiIslemEtiketi(const QString& adSoyad, const QString& tesisatNo);

// Whether an earlier transaction's name is the typed one: both trimmed, in
// Turkish upper case.
bool AyniMusteri(const QString& yazilanAd, const QString& kayitliAd);

// The amounts of one saved transaction as the recent-transactions totals add
// them up.
struct SonIslemTutarlari
{
    double ana = 0;
    double ucret = 0;
    double komisyon = 0;
    double toplam = 0;
};

// The transactions saved in a window: their keys as decimal texts in their
// order, without duplicates, with the amounts each was saved with.
class SonIslemListesi
{
public:
    // Appends a key not yet in the list (exact text) and answers true; a key
    // already listed keeps its place and takes the new amounts.
    bool ekle(const QString& kod, const SonIslemTutarlari& tutarlar = {});
    // Removes the key; true when it was there.
    bool cikar(const QString& kod);
    void temizle();
    bool bos() const { return m_kodlar.isEmpty(); }
    const QStringList& kodlar() const { return m_kodlar; }
    // The sums of the listed transactions' amounts, added in the list's order.
    const SonIslemTutarlari& toplamlar() const { return m_toplam; }

private:
    void toplamla();

    QStringList m_kodlar;
    QHash<QString, SonIslemTutarlari> m_tutarlar;
    SonIslemTutarlari m_toplam;
};

} // namespace zv::records
