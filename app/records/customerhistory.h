#pragma once

#include <QString>
#include <QStringList>

// The two helper panels of the transaction form: the customer's earlier
// installation numbers for a transaction type, and the transactions saved in
// the window since it opened.
namespace zv::records {

// The earlier transactions of a customer: one row per installation number used
// with the transaction type by the names that contain the typed name (Turkish
// upper case under the collation, left out when empty), newest first, without
// the record being edited (key 0 when there is none). Columns ADI_SOYADI,
// TESISAT_NO, SONTARIH.
QString OncekiIslemlerSql(const QString& islemTuruKodu, const QString& adSoyad, double blKodu,
                          const QString& collate);

// The label text of an earlier installation number: the name, five tabs and
// the number.
QString OncekiIslemEtiketi(const QString& adSoyad, const QString& tesisatNo);

// Whether an earlier transaction's name is the typed one: both trimmed, in
// Turkish upper case.
bool AyniMusteri(const QString& yazilanAd, const QString& kayitliAd);

// The keys of the transactions saved in a window, as decimal texts in their
// order, without duplicates.
class SonIslemListesi
{
public:
    // Appends a key not yet in the list (exact text); true when it did.
    bool ekle(const QString& kod);
    // Removes the key; true when it was there.
    bool cikar(const QString& kod);
    void temizle() { m_kodlar.clear(); }
    bool bos() const { return m_kodlar.isEmpty(); }
    const QStringList& kodlar() const { return m_kodlar; }

    // The most values the engine takes in one IN list.
    static constexpr int kInListesiSiniri = 1500;

    // "0" followed by "," and each key: the IN list of the queries.
    QString anahtarListesi() const;
    // "BLKODU IN(" + the list + ")"; a list longer than one IN list may hold
    // is split into IN lists joined by OR.
    QString anahtarKosulu() const;
    // The rows of the listed transactions (the database's order).
    QString sepetSql() const;
    // ANA, KOMISYON, TOPLAM, UCRET: the sums over the listed transactions.
    QString sepetToplamSql() const;

private:
    QStringList m_kodlar;
};

} // namespace zv::records
