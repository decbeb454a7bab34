#include "app/records/customerhistory.h"

#include "app/data/recordhelpers.h"

namespace zv::records {

namespace {

QString tirnakli(const QString& metin)
{
    QString ic = metin;
    ic.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + ic + QLatin1Char('\'');
}

} // namespace

QString OncekiIslemlerSql(const QString& islemTuruKodu, const QString& adSoyad, double blKodu,
                          const QString& collate)
{
    QString sql = QStringLiteral("SELECT MIN(ISLEM.ADI_SOYADI) AS ADI_SOYADI, ISLEM.TESISAT_NO, MAX(ISLEM.TARIH) AS "
                                 "SONTARIH FROM ISLEM WHERE ISLEM.BLITKODU=")
                  + islemTuruKodu + QStringLiteral("AND UPPER(ISLEM.ADI_SOYADI) LIKE ")
                  + tirnakli(QLatin1Char('%') + app::TurkceBuyukHarf(adSoyad.trimmed()) + QLatin1Char('%'));
    if (!collate.trimmed().isEmpty())
        sql += QStringLiteral(" COLLATE ") + collate;
    sql += QStringLiteral(" AND BLKODU<> ") + app::anahtarMetni(blKodu)
           + QStringLiteral(" GROUP BY ISLEM.TESISAT_NO ORDER BY SONTARIH DESC");
    return sql;
}

QString OncekiIslemEtiketi(const QString& adSoyad, const QString& tesisatNo)
{
    return adSoyad + QString(5, QLatin1Char('\t')) + tesisatNo;
}

bool AyniMusteri(const QString& yazilanAd, const QString& kayitliAd)
{
    return app::TurkceBuyukHarf(yazilanAd.trimmed()) == app::TurkceBuyukHarf(kayitliAd.trimmed());
}

bool SonIslemListesi::ekle(const QString& kod)
{
    if (m_kodlar.contains(kod))
        return false;
    m_kodlar.append(kod);
    return true;
}

bool SonIslemListesi::cikar(const QString& kod)
{
    return m_kodlar.removeOne(kod);
}

QString SonIslemListesi::anahtarListesi() const
{
    QString liste = QStringLiteral("0");
    for (const QString& kod : m_kodlar)
        liste += QLatin1Char(',') + kod;
    return liste;
}

QString SonIslemListesi::anahtarKosulu() const
{
    // The engine takes at most kInListesiSiniri values in one IN list; a longer
    // list is asked as several lists joined by OR.
    if (m_kodlar.size() < kInListesiSiniri)
        return QStringLiteral("BLKODU IN(") + anahtarListesi() + QLatin1Char(')');
    QStringList parcalar;
    QString parca = QStringLiteral("0");
    int adet = 1;
    for (const QString& kod : m_kodlar) {
        if (adet == kInListesiSiniri) {
            parcalar << QStringLiteral("BLKODU IN(") + parca + QLatin1Char(')');
            parca.clear();
            adet = 0;
        }
        parca += (adet ? QStringLiteral(",") : QString()) + kod;
        ++adet;
    }
    parcalar << QStringLiteral("BLKODU IN(") + parca + QLatin1Char(')');
    return QLatin1Char('(') + parcalar.join(QStringLiteral(" OR ")) + QLatin1Char(')');
}

QString SonIslemListesi::sepetSql() const
{
    return QStringLiteral("SELECT * FROM ISLEM WHERE BLKODU>0 AND ") + anahtarKosulu();
}

QString SonIslemListesi::sepetToplamSql() const
{
    return QStringLiteral("SELECT SUM(TUTAR_ANA) AS ANA, SUM(TUTAR_KOMISYON) AS KOMISYON, SUM(TUTAR_TOPLAM) AS "
                          "TOPLAM, SUM(TUTAR_UCRET) AS UCRET FROM ISLEM WHERE ")
           + anahtarKosulu();
}

} // namespace zv::records
