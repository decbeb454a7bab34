#include "services/news/haberistek.h"

#include "platform/text/cp1254.h"

#include <QHttpMultiPart>
#include <QRegularExpression>

namespace zv::news {

FormAlanlari haberIstekAlanlari(const HaberAyar& ayar, const QString& programKodu, const QString& programSurumu)
{
    return {
        {QStringLiteral("komut"), QStringLiteral("HABER")},
        {QStringLiteral("programkodu"), programKodu},
        {QStringLiteral("programsurumu"), programSurumu},
        {QStringLiteral("haberlink"), md5Hex(text::toCp1254(ayar.deger(QStringLiteral("HABERLINK"))))},
        {QStringLiteral("habersurum"), ayar.deger(QStringLiteral("HABERSURUM"))},
        {QStringLiteral("dataversiyon"), QStringLiteral("1")},
    };
}

std::unique_ptr<QHttpMultiPart> haberFormu(const FormAlanlari& alanlar)
{
    auto form = std::make_unique<QHttpMultiPart>(QHttpMultiPart::FormDataType);
    for (const auto& [name, value] : alanlar) {
        QHttpPart part;
        part.setHeader(QNetworkRequest::ContentDispositionHeader, QStringLiteral("form-data; name=\"%1\"").arg(name));
        part.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("text/plain; charset=windows-1254"));
        part.setBody(text::toCp1254(value));
        form->append(part);
    }
    return form;
}

QStringList cevapSatirlari(const QString& cevap)
{
    static const QRegularExpression separator(QStringLiteral("<br>|\r\n|\r|\n"));
    QStringList lines;
    for (const QString& line : cevap.split(separator)) {
        const QString trimmed = line.trimmed();
        if (!trimmed.isEmpty())
            lines << trimmed;
    }
    return lines;
}

bool cevapGecerli(const QString& cevap)
{
    if (cevap.trimmed().isEmpty() || cevap.startsWith(QLatin1String("ERROR")))
        return false;
    return HaberAyar(cevapSatirlari(cevap)).deger(QStringLiteral("DURUM")) == QLatin1String("OK");
}

std::optional<HaberAyar> cevabiUygula(const HaberAyar& onceki, const QString& cevap, const QDate& today)
{
    if (!cevapGecerli(cevap))
        return std::nullopt;
    const HaberAyar reply(cevapSatirlari(cevap));
    auto fromReply = [&reply](const QString& name, const QString& fallback) {
        return reply.varMi(name) ? reply.deger(name) : fallback;
    };

    HaberAyar ayar(QStringList{kHaberAyarBaslik});
    ayar.ata(QStringLiteral("KONTROLYIL"), QString::number(today.year()));
    ayar.ata(QStringLiteral("KONTROLAY"), QString::number(today.month()));
    ayar.ata(QStringLiteral("KONTROLGUN"), QString::number(today.day()));
    ayar.ata(QStringLiteral("KONTROLARALIK"), fromReply(QStringLiteral("KONTROLARALIK"), QStringLiteral("3")));
    ayar.ata(QStringLiteral("BAGLAN"), QStringLiteral("0"));
    for (const char* part : {"YIL", "AY", "GUN", "SAAT", "DAKIKA"})
        ayar.ata(QStringLiteral("BAGLANTI") + QLatin1String(part), QStringLiteral("0"));
    ayar.ata(QStringLiteral("GOSTER"), fromReply(QStringLiteral("GOSTER"), QStringLiteral("0")));
    for (const char* part : {"YIL", "AY", "GUN", "SAAT", "DAKIKA"}) {
        const QString name = QStringLiteral("GOSTER") + QLatin1String(part);
        ayar.ata(name, fromReply(name, QStringLiteral("-1")));
    }
    const bool news = reply.deger(QStringLiteral("GOSTER")) == QLatin1String("1");
    const QPair<const char*, const char*> newsValues[] = {
        {"HABERSURUM", "0"}, {"HABERLINK", ""}, {"HABERGENISLIK", "650"}, {"HABERYUKSEKLIK", "400"}};
    for (const auto& [name, fallback] : newsValues) {
        const QString key = QLatin1String(name);
        ayar.ata(key, news ? fromReply(key, QLatin1String(fallback)) : onceki.deger(key));
    }
    return ayar;
}

bool haberAdresiAcilabilir(const QString& adres)
{
    const QUrl url(adres.trimmed(), QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

} // namespace zv::news
