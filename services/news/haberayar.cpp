#include "services/news/haberayar.h"

#include "platform/text/cp1254.h"

#include <QCryptographicHash>
#include <QFile>
#include <QSaveFile>

#include <cstdlib>

namespace zv::news {

namespace {

const char* const kParts[] = {"YIL", "AY", "GUN", "SAAT", "DAKIKA"};

// A whole number, or nothing for text that is not one and for -1 (not set).
std::optional<int> setNumber(const QString& text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (!ok || value == -1)
        return std::nullopt;
    return value;
}

} // namespace

QString md5Hex(const QByteArray& bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex().toUpper());
}

QStringList HaberAyar::varsayilan()
{
    return {kHaberAyarBaslik,
            QStringLiteral("KONTROLYIL=-1"),
            QStringLiteral("KONTROLAY=-1"),
            QStringLiteral("KONTROLGUN=-1"),
            QStringLiteral("KONTROLARALIK=3"),
            QStringLiteral("BAGLAN=0"),
            QStringLiteral("BAGLANTIYIL=-1"),
            QStringLiteral("BAGLANTIAY=-1"),
            QStringLiteral("BAGLANTIGUN=-1"),
            QStringLiteral("BAGLANTISAAT=-1"),
            QStringLiteral("BAGLANTIDAKIKA=-1"),
            QStringLiteral("GOSTER=0"),
            QStringLiteral("GOSTERYIL=-1"),
            QStringLiteral("GOSTERAY=-1"),
            QStringLiteral("GOSTERGUN=-1"),
            QStringLiteral("GOSTERSAAT=-1"),
            QStringLiteral("GOSTERDAKIKA=-1"),
            QStringLiteral("HABERSURUM=0"),
            QStringLiteral("HABERLINK="),
            QStringLiteral("HABERGENISLIK=650"),
            QStringLiteral("HABERYUKSEKLIK=400")};
}

HaberAyar HaberAyar::yukle(const QString& fileName)
{
    QStringList lines;
    QFile file(fileName);
    if (file.exists() && file.open(QIODevice::ReadOnly)) {
        QList<QByteArray> fileLines = file.readAll().split('\n');
        if (!fileLines.isEmpty() && fileLines.last().isEmpty())
            fileLines.removeLast();
        for (QByteArray& line : fileLines)
            if (line.endsWith('\r'))
                line.chop(1);
        QByteArray storedDigest;
        if (fileLines.size() == 2)
            storedDigest = fileLines.takeFirst();
        QByteArray rest;
        for (const QByteArray& line : fileLines)
            rest += line + "\r\n";
        if (md5Hex(rest).toLatin1() == storedDigest) {
            const auto decoded =
                QByteArray::fromBase64Encoding(rest.trimmed(), QByteArray::AbortOnBase64DecodingErrors);
            if (decoded) {
                QString text = text::fromCp1254(*decoded);
                text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
                lines = text.split(QLatin1Char('\n'));
                if (!lines.isEmpty() && lines.last().isEmpty())
                    lines.removeLast();
                if (lines.isEmpty() || lines.first() != kHaberAyarBaslik)
                    lines.clear();
            }
        }
    }
    if (lines.isEmpty())
        lines = varsayilan();
    return HaberAyar(lines);
}

QByteArray HaberAyar::dosyaIcerigi(const QStringList& lines)
{
    QByteArray text;
    for (const QString& line : lines)
        text += text::toCp1254(line) + "\r\n";
    const QByteArray body = text.toBase64() + "\r\n";
    return md5Hex(body).toLatin1() + "\r\n" + body;
}

bool HaberAyar::kaydet(const QString& fileName) const
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(dosyaIcerigi(m_lines.lines()));
    return file.commit();
}

QString HaberAyar::deger(const QString& name) const
{
    return m_lines.value(name).value_or(QString());
}

bool HaberAyar::varMi(const QString& name) const
{
    return m_lines.contains(name);
}

void HaberAyar::ata(const QString& name, const QString& value)
{
    m_lines.setValue(name, value);
}

QDate HaberAyar::sonKontrolTarihi(const QDate& today) const
{
    const auto year = setNumber(deger(QStringLiteral("KONTROLYIL")));
    const auto month = setNumber(deger(QStringLiteral("KONTROLAY")));
    const auto day = setNumber(deger(QStringLiteral("KONTROLGUN")));
    if (year && month && day) {
        const QDate date(*year, *month, *day);
        if (date.isValid())
            return date;
    }
    return today.addDays(-100);
}

int HaberAyar::kontrolAraligi() const
{
    bool ok = false;
    const int days = deger(QStringLiteral("KONTROLARALIK")).trimmed().toInt(&ok);
    if (!ok)
        return 3;
    return days == 0 ? 1 : days;
}

QDateTime HaberAyar::zaman(const QString& prefix, const QDateTime& now) const
{
    const QDateTime fallback = now.addSecs(-3600);
    int values[5];
    for (int i = 0; i < 5; ++i) {
        const auto value = setNumber(deger(prefix + QLatin1String(kParts[i])));
        if (!value)
            return fallback;
        values[i] = *value;
    }
    const QDate date(values[0], values[1], values[2]);
    const QTime time(values[3], values[4]);
    if (!date.isValid() || !time.isValid())
        return fallback;
    const QDateTime moment(date, time);
    if (std::llabs(now.secsTo(moment)) / 3600 > 24)
        return fallback;
    return moment;
}

void HaberAyar::zamanAta(const QString& prefix, const QDateTime& moment)
{
    const int values[5] = {moment.date().year(), moment.date().month(), moment.date().day(), moment.time().hour(),
                           moment.time().minute()};
    for (int i = 0; i < 5; ++i)
        ata(prefix + QLatin1String(kParts[i]), QString::number(values[i]));
}

} // namespace zv::news
