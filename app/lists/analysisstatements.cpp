/*
 * Builds the SQL text of the two analyses over ISLEM, and the captions of their rows. The figures
 * come in two shapes: small statements for one type, account or kind, and grouped ones that read
 * all of them in a single pass. In both, filtreli puts the caller's filter behind the fixed
 * conditions, so the filter must continue a WHERE clause, for instance with AND. Keys are placed
 * in the text as given, so they must already be valid SQL values.
 */
#include "app/lists/analysisstatements.h"

namespace zv::lists {

namespace {

const QString kSatirSonu = QStringLiteral("\r\n");

// An empty filter adds no line break either, so the statement stays as it was.
QString filtreli(const QString& satir, const QString& filtre)
{
    return filtre.isEmpty() ? satir : satir + kSatirSonu + filtre;
}

// TURU tells the caller which figure a row holds, as UNION ALL promises no order. The filter is
// repeated in each part because a WHERE clause reaches only its own SELECT. With no matching rows
// the two counts are 0 but the two sums are NULL.
QString dortParca(const QString& tahsilKosulu, const QString& odemeKosulu, const QString& filtre)
{
    const QStringList parcalar = {
        QStringLiteral("SELECT 1 TURU, COUNT(BLKODU) FROM ISLEM WHERE TAHSIL_EDILDI=1 AND ") + tahsilKosulu,
        QStringLiteral("UNION ALL SELECT 2 TURU, COUNT(BLKODU) FROM ISLEM WHERE ODENDI=1 AND ") + odemeKosulu,
        QStringLiteral("UNION ALL SELECT 3 TURU, SUM(TUTAR_TOPLAM) FROM ISLEM WHERE TAHSIL_EDILDI=1 AND ")
            + tahsilKosulu,
        QStringLiteral("UNION ALL SELECT 4 TURU, SUM(TUTAR_TOPLAM) FROM ISLEM WHERE ODENDI=1 AND ") + odemeKosulu,
    };
    QStringList satirlar;
    for (const QString& parca : parcalar)
        satirlar << filtreli(parca, filtre);
    return satirlar.join(kSatirSonu);
}

const char* const kTipBasliklari[] = {"Nakit İşlemler", "Banka İşlemler", "POS İşlemleri", "Kredi Kartı İşlemleri"};
const char* const kBelirtilmemisler[] = {"Nakit Hesabı Belirtilmemiş Kayıtlar", "Banka Hesabı Belirtilmemiş Kayıtlar",
                                         "POS Hesabı Belirtilmemiş Kayıtlar", "Kredi Kartı Belirtilmemiş Kayıtlar"};

// Kinds start at 1 and the arrays at 0: kind 2 reads metinler[1]. Outside 1 to 4 the text is
// empty. The parameter's type admits arrays of exactly four texts, which keeps the range test
// true.
QString tipMetni(const char* const (&metinler)[4], int tip)
{
    return tip >= 1 && tip <= 4 ? QString::fromUtf8(metinler[tip - 1]) : QString();
}

} // namespace

QStringList islemAnaliziSorgulari(const QString& turKodu, const QString& filtre)
{
    const QString tur = QStringLiteral(" FROM ISLEM WHERE BLITKODU=") + turKodu;
    // COALESCE makes a NULL flag count as 0: amounts of 100 with flag 1 and 40 with flag NULL give
    // 100 collected and 40 not collected. A plain comparison with 0 would lose the 40.
    return {
        filtreli(QStringLiteral("SELECT COUNT(BLKODU) AS SAYI") + tur, filtre),
        filtreli(QStringLiteral("SELECT SUM(TUTAR_ANA) AS ANA, SUM(TUTAR_UCRET) AS UCRET, SUM(TUTAR_KOMISYON) AS "
                                "KOMISYON, SUM(TUTAR_TOPLAM) AS TOPLAM")
                     + tur,
                 filtre),
        filtreli(QStringLiteral("SELECT SUM(TUTAR_TOPLAM) AS TAHSILEDILDI") + tur
                     + QStringLiteral(" AND COALESCE(TAHSIL_EDILDI,0)=1"),
                 filtre),
        filtreli(QStringLiteral("SELECT SUM(TUTAR_TOPLAM) AS TAHSILEDILMEDI") + tur
                     + QStringLiteral(" AND COALESCE(TAHSIL_EDILDI,0)=0"),
                 filtre),
        filtreli(QStringLiteral("SELECT SUM(TUTAR_TOPLAM) AS ODENDI") + tur
                     + QStringLiteral(" AND COALESCE(ODENDI,0)=1"),
                 filtre),
        filtreli(QStringLiteral("SELECT SUM(TUTAR_TOPLAM) AS ODENMEDI") + tur
                     + QStringLiteral(" AND COALESCE(ODENDI,0)=0"),
                 filtre),
    };
}

QString islemAnaliziGrupSorgusu(const QString& filtre)
{
    // Rows that fail the condition give NULL, which SUM skips. A type with no matching row thus
    // gets NULL and not 0, just as the separate statement would give.
    const auto toplam = [](const char* kosul, const char* ad) {
        return QStringLiteral(", SUM(IIF(%1, TUTAR_TOPLAM, NULL)) AS %2").arg(QLatin1String(kosul), QLatin1String(ad));
    };
    // Grouped on "+0", an expression that no index serves: the range's rows are
    // read in storage order and sorted, not fetched one by one in the order of
    // the type's index (every row of a wide range at a random place).
    const QString secim =
        QStringLiteral("SELECT BLITKODU+0 AS BLITKODU, COUNT(BLKODU) AS SAYI, SUM(TUTAR_ANA) AS ANA, SUM(TUTAR_UCRET) "
                       "AS UCRET, SUM(TUTAR_KOMISYON) AS KOMISYON, SUM(TUTAR_TOPLAM) AS TOPLAM")
        + toplam("COALESCE(TAHSIL_EDILDI,0)=1", "TAHSILEDILDI")
        + toplam("COALESCE(TAHSIL_EDILDI,0)=0", "TAHSILEDILMEDI") + toplam("COALESCE(ODENDI,0)=1", "ODENDI")
        + toplam("COALESCE(ODENDI,0)=0", "ODENMEDI") + QStringLiteral(" FROM ISLEM WHERE BLITKODU IS NOT NULL");
    // The filter has to come before GROUP BY, and the grouping repeats the selected expression
    // exactly. Rows without a type are excluded, as no BLITKODU= comparison would match them
    // either.
    return filtreli(secim, filtre) + kSatirSonu + QStringLiteral("GROUP BY BLITKODU+0");
}

QString odmTahGrupSorgusu(const QString& filtre)
{
    // COUNT skips NULL, so only rows with the flag at 1 are counted. In a group with collected
    // amounts of 10 and 20 and a paid one of 5, SAYI_TAHSILAT is 2, TUTAR_TAHSILAT 30, SAYI_ODEME
    // 1 and TUTAR_ODEME 5. A row with both flags enters both sides.
    const auto taraf = [](const char* kosul, const char* ad) {
        return QStringLiteral(", COUNT(IIF(%1=1, 1, NULL)) AS SAYI_%2, SUM(IIF(%1=1, TUTAR_TOPLAM, NULL)) AS TUTAR_%2")
            .arg(QLatin1String(kosul), QLatin1String(ad));
    };
    // The accounts grouped on "+0": their indexes would be walked in order for
    // the grouping, reading the rows at random places; storage order and a
    // sort read them once, for both sides together.
    const QString secim = QStringLiteral("SELECT TAHSILAT_HESABI_BLKODU+0 AS TAHSILAT_HESABI, TAHSILAT_TIPI, "
                                         "ODEME_HESABI_BLKODU+0 AS ODEME_HESABI, ODEME_TIPI")
        + taraf("TAHSIL_EDILDI", "TAHSILAT") + taraf("ODENDI", "ODEME")
        + QStringLiteral(" FROM ISLEM WHERE (TAHSIL_EDILDI=1 OR ODENDI=1)");
    // The parentheses around the OR matter here: AND binds tighter, so without them the filter
    // would restrict the paid rows only and collected ones from outside the range would come in.
    return filtreli(secim, filtre) + kSatirSonu
        + QStringLiteral("GROUP BY TAHSILAT_HESABI_BLKODU+0, TAHSILAT_TIPI, ODEME_HESABI_BLKODU+0, ODEME_TIPI");
}

QString hesapSatiriSorgusu(const QString& hesapKodu, const QString& filtre)
{
    return dortParca(QStringLiteral("TAHSILAT_HESABI_BLKODU=") + hesapKodu,
                     QStringLiteral("ODEME_HESABI_BLKODU=") + hesapKodu, filtre);
}

QString belirtilmemisSatirSorgusu(int tip, const QString& filtre)
{
    const QString k = QString::number(tip);
    // IS NULL is required, since a comparison with NULL by = matches no row.
    return dortParca(QStringLiteral("TAHSILAT_HESABI_BLKODU IS NULL AND TAHSILAT_TIPI=") + k,
                     QStringLiteral("ODEME_HESABI_BLKODU IS NULL AND ODEME_TIPI=") + k, filtre);
}

QString tipBasligi(int tip)
{
    // A blank, the bullet of code page 1254 (0x95) and a blank.
    return QStringLiteral(" \u2022 ") + tipMetni(kTipBasliklari, tip);
}

QString belirtilmemisBasligi(int tip)
{
    return QString(10, QLatin1Char(' ')) + tipMetni(kBelirtilmemisler, tip);
}

QString hesapBasligi(const QString& tanim)
{
    // The same ten blanks as in belirtilmemisBasligi, so that both sorts of row line up.
    return QString(10, QLatin1Char(' ')) + tanim;
}

} // namespace zv::lists
