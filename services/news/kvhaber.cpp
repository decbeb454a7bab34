#include "services/news/kvhaber.h"

#include "platform/text/cp1254.h"
#include "services/news/haberistek.h"

#include <QCoreApplication>
#include <QHttpMultiPart>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRandomGenerator>

namespace zv::news {

TKvHaber::TKvHaber(QString ayarDosyasi, QObject* parent)
    : QObject(parent)
    , m_ayarDosyasi(std::move(ayarDosyasi))
    , m_ag(new QNetworkAccessManager(this))
{
    m_zamanlayici.setInterval(kZamanlayiciMs);
    connect(&m_zamanlayici, &QTimer::timeout, this, &TKvHaber::zamanlayiciTik);
}

TKvHaber::~TKvHaber()
{
    m_zamanlayici.stop();
    if (m_cevap) {
        m_cevap->disconnect(this);
        m_cevap->abort();
    }
}

void TKvHaber::ayarYukle()
{
    m_ayar = HaberAyar::yukle(m_ayarDosyasi);
}

void TKvHaber::ayarKaydet()
{
    // A state that cannot be written is simply not kept: the next start
    // decides again from what the file holds.
    m_ayar.kaydet(m_ayarDosyasi);
}

void TKvHaber::HaberBaslat(const QString& programKodu, const QString& programSurumu)
{
    ayarYukle();
    m_programKodu = programKodu;
    m_programSurumu = programSurumu;
    if (m_ayar.deger(QStringLiteral("GOSTER")) == QLatin1String("1")) {
        m_zamanlayici.start();
        return;
    }
    const QDate today = QDate::currentDate();
    if (m_ayar.sonKontrolTarihi(today).daysTo(today) >= m_ayar.kontrolAraligi()) {
        baglantiPlanla();
        m_zamanlayici.start();
    }
}

void TKvHaber::baglantiPlanla()
{
    if (m_ayar.deger(QStringLiteral("BAGLAN")) != QLatin1String("0"))
        return;
    const int minutes = int(QRandomGenerator::global()->bounded(1, 361));
    m_ayar.ata(QStringLiteral("BAGLAN"), QStringLiteral("1"));
    m_ayar.zamanAta(QStringLiteral("BAGLANTI"), QDateTime::currentDateTime().addSecs(qint64(minutes) * 60));
    ayarKaydet();
}

bool TKvHaber::HaberVarMi()
{
    if (m_ayar.isEmpty())
        ayarYukle();
    // Only an http or https address is ever opened, so only such an address
    // counts as news.
    return haberAdresiAcilabilir(m_ayar.deger(QStringLiteral("HABERLINK")));
}

TBrowserF* TKvHaber::HaberGoster()
{
    if (m_ayar.isEmpty())
        ayarYukle();
    const QString link = m_ayar.deger(QStringLiteral("HABERLINK"));
    if (!haberAdresiAcilabilir(link))
        return nullptr;
    bool ok = false;
    int width = m_ayar.deger(QStringLiteral("HABERGENISLIK")).trimmed().toInt(&ok);
    if (!ok)
        width = 650;
    int height = m_ayar.deger(QStringLiteral("HABERYUKSEKLIK")).trimmed().toInt(&ok);
    if (!ok)
        height = 400;
    // A window of its own that frees itself when closed.
    auto* window = new TBrowserF(QUrl(link.trimmed()), QSize(width, height), m_baslik);
    window->show();
    return window;
}

void TKvHaber::zamanlayiciTik()
{
    m_zamanlayici.stop();
    const QDateTime now = QDateTime::currentDateTime();
    if (m_ayar.deger(QStringLiteral("GOSTER")) == QLatin1String("1") && now > m_ayar.gosterZamani(now)) {
        m_ayar.ata(QStringLiteral("GOSTER"), QStringLiteral("0"));
        ayarKaydet();
        HaberGoster();
        return;
    }
    if (m_ayar.deger(QStringLiteral("BAGLAN")) != QLatin1String("1")) {
        m_zamanlayici.start();
        return;
    }
    if (now > m_ayar.baglantiZamani(now)) {
        m_ayar.ata(QStringLiteral("BAGLAN"), QStringLiteral("0"));
        ayarKaydet();
        istekGonder();
    } else {
        m_zamanlayici.start();
    }
}

void TKvHaber::istekGonder()
{
    if (m_istekYapildi)
        return;
    m_istekYapildi = true;

    QNetworkRequest request(m_servis);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setTransferTimeout(kHaberBaglantiSuresiMs);
    request.setHeader(QNetworkRequest::UserAgentHeader, QString::fromLatin1(kHaberUserAgent));
    std::unique_ptr<QHttpMultiPart> form = haberFormu(haberIstekAlanlari(m_ayar, m_programKodu, m_programSurumu));
    m_cevap = m_ag->post(request, form.get());
    form.release()->setParent(m_cevap); // the form lives as long as its reply
    connect(m_cevap, &QNetworkReply::finished, this, &TKvHaber::cevapGeldi);
}

void TKvHaber::cevapGeldi()
{
    QNetworkReply* reply = m_cevap;
    m_cevap = nullptr;
    if (!reply)
        return;
    reply->deleteLater();
    // A failed exchange reads as "ERROR".
    const QString cevap =
        reply->error() == QNetworkReply::NoError ? text::fromCp1254(reply->readAll()) : QStringLiteral("ERROR");
    const HaberAyar onceki = m_ayar;
    const auto yeni = cevabiUygula(onceki, cevap, QDate::currentDate());
    if (yeni) {
        m_ayar = *yeni;
        ayarKaydet();
        if (m_ayar.deger(QStringLiteral("GOSTER")) == QLatin1String("1"))
            QCoreApplication::postEvent(this, new QEvent(WM_HABERZAMANLAYICI));
    }
    emit istekBitti(yeni.has_value());
}

bool TKvHaber::event(QEvent* event)
{
    if (event->type() == WM_HABERZAMANLAYICI) {
        m_zamanlayici.start();
        return true;
    }
    return QObject::event(event);
}

} // namespace zv::news
