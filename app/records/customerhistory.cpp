#include "app/records/customerhistory.h"

#include "app/data/recordhelpers.h"

#include "platform/fb/sqllexer.h"

namespace zv::records {

namespace {

// The condition "the name contains the typed text": the text in Turkish upper
// case between "%" signs, its own "%", "_" and escape characters escaped.
QString adKosulu(const QString& alan, const QString& adSoyad, const QString& collate)
{
    const QString ad = fb::sqllexer::likeEscaped(app::TurkceBuyukHarf(adSoyad.trimmed()));
    QString kosul = QStringLiteral("UPPER(") + alan + QStringLiteral(") LIKE ")
        + fb::sqllexer::stringLiteral(QLatin1Char('%') + ad + QLatin1Char('%'));
    if (!collate.trimmed().isEmpty())
        kosul += QStringLiteral(" COLLATE ") + collate.trimmed();
    return kosul + fb::sqllexer::likeEscapeClause();
}

} // namespace

QString OncekiIslemlerSql(const QString& islemTuruKodu, const QString& adSoyad, qint64 blKodu, const QString& collate)
{
    const QString tur = islemTuruKodu.trimmed().isEmpty() ? QStringLiteral("NULL") : islemTuruKodu.trimmed();
    const QString kod = app::anahtarMetni(blKodu);
    // The group of the edited record: the same type, name and number.
    const auto ayniGrup = [](const char* a, const char* b) {
        return QStringLiteral("%2.BLITKODU = %1.BLITKODU AND %2.ADI_SOYADI = %1.ADI_SOYADI AND %2.TESISAT_NO IS NOT "
                              "DISTINCT FROM %1.TESISAT_NO")
            .arg(QLatin1String(a), QLatin1String(b));
    };
    QString sql = QStringLiteral("SELECT MIN(ADI_SOYADI) AS ADI_SOYADI, TESISAT_NO, MAX(SONTARIH) AS SONTARIH FROM "
                                 "(SELECT M.ADI_SOYADI, M.TESISAT_NO, M.SONTARIH FROM ISLEM_MUSTERI M WHERE "
                                 "M.BLITKODU=")
        + tur + QStringLiteral(" AND ") + adKosulu(QStringLiteral("M.ADI_SOYADI"), adSoyad, collate);
    if (blKodu > 0) {
        sql += QStringLiteral(" AND NOT EXISTS(SELECT 1 FROM ISLEM I WHERE I.BLKODU=") + kod + QStringLiteral(" AND ")
            + ayniGrup("M", "I") + QStringLiteral(")");
        // The edited record's own group, from its other rows.
        sql += QStringLiteral(" UNION ALL SELECT I.ADI_SOYADI, I.TESISAT_NO, MAX(J.TARIH) FROM ISLEM I JOIN ISLEM J "
                              "ON ")
            + ayniGrup("I", "J") + QStringLiteral(" AND J.BLKODU<>I.BLKODU WHERE I.BLKODU=") + kod
            + QStringLiteral(" AND I.BLITKODU=") + tur + QStringLiteral(" AND ")
            + adKosulu(QStringLiteral("I.ADI_SOYADI"), adSoyad, collate)
            + QStringLiteral(" GROUP BY I.ADI_SOYADI, I.TESISAT_NO");
    }
    sql += QStringLiteral(") GROUP BY TESISAT_NO ORDER BY 3 DESC");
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

bool SonIslemListesi::ekle(const QString& kod, const SonIslemTutarlari& tutarlar)
{
    const auto onceki = m_tutarlar.constFind(kod);
    if (onceki != m_tutarlar.constEnd()) {
        // Saved again: the sums are taken anew, in the list's order.
        m_tutarlar.insert(kod, tutarlar);
        toplamla();
        return false;
    }
    m_tutarlar.insert(kod, tutarlar);
    m_kodlar.append(kod);
    m_toplam.ana += tutarlar.ana;
    m_toplam.ucret += tutarlar.ucret;
    m_toplam.komisyon += tutarlar.komisyon;
    m_toplam.toplam += tutarlar.toplam;
    return true;
}

bool SonIslemListesi::cikar(const QString& kod)
{
    if (!m_tutarlar.remove(kod))
        return false;
    m_kodlar.removeOne(kod);
    toplamla();
    return true;
}

void SonIslemListesi::temizle()
{
    m_kodlar.clear();
    m_tutarlar.clear();
    m_toplam = {};
}

void SonIslemListesi::toplamla()
{
    m_toplam = {};
    for (const QString& kod : std::as_const(m_kodlar)) {
        const SonIslemTutarlari t = m_tutarlar.value(kod);
        m_toplam.ana += t.ana;
        m_toplam.ucret += t.ucret;
        m_toplam.komisyon += t.komisyon;
        m_toplam.toplam += t.toplam;
    }
}

} // namespace zv::records
