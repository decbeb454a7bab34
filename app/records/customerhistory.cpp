#include "app/records/customerhistory.h"

#include "app/data/recordhelpers.h"

#include "platform/core/guard.h"
#include "platform/fb/sqllexer.h"
#include "platform/fb/statement.h"
#include "platform/fb/transaction.h"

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

// The shortest text looked up through the names' suffixes (ISLEM_MUSTERI_EK
// keeps the suffixes of this many letters or more): a shorter one is contained
// in most names, and reading the customer rows of the type costs less.
constexpr qsizetype kEnKisaEk = 3;

// The customer rows of the type whose names contain the typed text. A text
// long enough starts from the suffixes that start with it, through the index
// on the suffixes, and reaches the customer rows by the type and name; the
// condition on the name is kept, so that suffixes a name no longer has in
// ISLEM_MUSTERI find nothing. A name that holds the text twice comes twice,
// which the grouping by number takes once.
QString musteriSatirlari(const QString& tur, const QString& adSoyad, const QString& collate)
{
    const QString kosul = adKosulu(QStringLiteral("M.ADI_SOYADI"), adSoyad, collate);
    const QString buyuk = app::TurkceBuyukHarf(adSoyad.trimmed());
    if (buyuk.size() < kEnKisaEk)
        return QStringLiteral("SELECT M.ADI_SOYADI, M.TESISAT_NO, M.SONTARIH FROM ISLEM_MUSTERI M WHERE M.BLITKODU=")
            + tur + QStringLiteral(" AND ") + kosul;
    return QStringLiteral("SELECT M.ADI_SOYADI, M.TESISAT_NO, M.SONTARIH FROM ISLEM_MUSTERI_EK E JOIN ISLEM_MUSTERI M "
                          "ON M.BLITKODU=")
        + tur + QStringLiteral(" AND M.ADI_SOYADI=E.ADI_SOYADI WHERE E.EK STARTING WITH ")
        + fb::sqllexer::stringLiteral(buyuk) + QStringLiteral(" AND ") + kosul;
}

// Adds one transaction's amounts to the sums.
void topla(SonIslemTutarlari& toplam, const SonIslemTutarlari& tutarlar)
{
    toplam.ana += tutarlar.ana;
    toplam.ucret += tutarlar.ucret;
    toplam.komisyon += tutarlar.komisyon;
    toplam.toplam += tutarlar.toplam;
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
    QString sql = QStringLiteral("SELECT MIN(ADI_SOYADI) AS ADI_SOYADI, TESISAT_NO, MAX(SONTARIH) AS SONTARIH FROM (")
        + musteriSatirlari(tur, adSoyad, collate);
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

MusteriGecmisiArama::MusteriGecmisiArama(fb::ConnectParams baglanti, Sonuc sonuc, QObject* parent)
    : QObject(parent)
    , m_baglanti(std::move(baglanti))
    , m_sonuc(std::move(sonuc))
{
    connect(&m_is, &WorkerRun::finished, this, [this](std::exception_ptr hata) { bitti(hata); });
}

MusteriGecmisiArama::~MusteriGecmisiArama() = default;

void MusteriGecmisiArama::ara(const QString& sql)
{
    if (m_is.running())
        m_bekleyen = sql;
    else
        baslat(sql);
}

void MusteriGecmisiArama::baslat(const QString& sql)
{
    m_suren = sql;
    m_is.start([this, sql](const WorkerRun::Reporter&) {
        if (!m_ek)
            m_ek = std::make_unique<fb::Attachment>(m_baglanti);
        fb::Transaction tr(*m_ek);
        fb::Statement sorgu(tr, sql);
        sorgu.execute();
        QList<OncekiIslem> satirlar;
        while (sorgu.fetch())
            satirlar.append({sorgu.value(0).toString(), sorgu.value(1).toString()});
        sorgu.close();
        tr.commit();
        m_satirlar = std::move(satirlar);
    });
}

void MusteriGecmisiArama::birak()
{
    m_bekleyen.clear();
    if (m_is.running())
        m_birakilacak = true;
    else
        m_ek.reset();
}

void MusteriGecmisiArama::bitti(std::exception_ptr hata)
{
    if (std::exchange(m_birakilacak, false))
        m_ek.reset();
    const QString sql = std::exchange(m_suren, QString());
    const QList<OncekiIslem> satirlar = std::exchange(m_satirlar, {});
    if (!m_bekleyen.isEmpty()) {
        // The answer asked for last is the one that counts.
        baslat(std::exchange(m_bekleyen, QString()));
        return;
    }
    if (hata) {
        // A connection that failed is opened afresh by the next lookup.
        m_ek.reset();
        zv::guarded([&] { std::rethrow_exception(hata); });
        return;
    }
    if (m_sonuc)
        m_sonuc(sql, satirlar);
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
    topla(m_toplam, tutarlar);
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
        topla(m_toplam, m_tutarlar.value(kod));
    }
}

} // namespace zv::records
