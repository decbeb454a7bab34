#include "services/version/surumbilgisi.h"

#include "platform/text/cp1254.h"

#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>

#include <algorithm>
#include <stdexcept>

namespace zv::version {
namespace {

const QString kGuncellemeSayfasi = QStringLiteral("http://www.korvedan.com.tr/guncelleme.php");

QStringList lines(const QString& text)
{
    static const QRegularExpression breaks(QStringLiteral("\r\n|\r|\n"));
    return text.split(breaks);
}

} // namespace

QString degerOku(const QStringList& lines, QStringView name)
{
    for (const QString& line : lines) {
        const qsizetype equals = line.indexOf(u'=');
        if (equals > 0 && QStringView(line).left(equals).trimmed().compare(name, Qt::CaseInsensitive) == 0)
            return line.mid(equals + 1).trimmed();
    }
    return {};
}

SurumCevabi surumCevabiOku(const QString& reply)
{
    QString text = reply;
    text.replace(QStringLiteral("<br>"), QStringLiteral("\r\n"), Qt::CaseInsensitive);
    const QStringList list = lines(text);
    return {degerOku(list, u"SURUM"), degerOku(list, u"DOWNLOADLINK")};
}

qint64 surumSayisi(const QString& version)
{
    QString digits = version;
    digits.remove(u'.');
    bool ok = false;
    const qint64 number = digits.trimmed().toLongLong(&ok);
    return ok ? number : 0;
}

std::optional<OtomatikKontrolAyari> otomatikKontrolOku(const QString& fileName)
{
    QFile file(fileName);
    if (fileName.isEmpty() || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QStringList list = lines(text::fromCp1254(file.readAll()));
    OtomatikKontrolAyari ayar;
    ayar.otoKontrol = degerOku(list, u"OTOKONTROL") == QStringLiteral("True");
    bool ok = false;
    const int aralik = degerOku(list, u"ARALIK").toInt(&ok);
    ayar.aralik = ok ? std::clamp(aralik, OtomatikKontrolAyari::kEnAz, OtomatikKontrolAyari::kEnCok)
                     : OtomatikKontrolAyari::kEnAz;
    return ayar;
}

void otomatikKontrolYaz(const QString& fileName, const OtomatikKontrolAyari& ayar)
{
    const QString text = QStringLiteral("OTOKONTROL=%1\r\nARALIK=%2\r\n")
                             .arg(ayar.otoKontrol ? QStringLiteral("True") : QStringLiteral("False"))
                             .arg(ayar.aralik);
    const QByteArray bytes = text::toCp1254(text);
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw std::runtime_error(
            QStringLiteral("%1 dosyası yazılamadı: %2").arg(fileName, file.errorString()).toStdString());
}

std::optional<QUrl> webAdresi(const QString& text)
{
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QStringLiteral("http") && scheme != QStringLiteral("https"))
        || url.host().isEmpty())
        return std::nullopt;
    return url;
}

QUrl guncellemeSayfasi(const QString& runningVersion)
{
    QUrl url(kGuncellemeSayfasi);
    url.setQuery(QStringLiteral("id=&surum=") + QString::fromLatin1(QUrl::toPercentEncoding(runningVersion.mid(2))));
    return url;
}

} // namespace zv::version
