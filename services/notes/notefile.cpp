#include "services/notes/notefile.h"

#include "platform/text/cp1254.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>

#include <cmath>

namespace zv::notes {

namespace {

const QDate kDateZero(1899, 12, 30);

} // namespace

NoteFileError::NoteFileError(const QString& message)
    : std::runtime_error(message.toStdString())
{}

NoteFile NoteFile::load(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw NoteFileError(QStringLiteral("%1: %2").arg(fileName, file.errorString()));
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw NoteFileError(QStringLiteral("%1: %2").arg(fileName, file.errorString()));

    NoteFile note;
    note.m_values = text::NameValueLines::fromText(text::fromCp1254(bytes));
    // The line end of the last line makes no further line.
    QStringList& lines = note.m_values.lines();
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return note;
}

std::optional<QString> NoteFile::value(const QString& name) const
{
    return m_values.value(name);
}

QString NoteFile::value(const QString& name, const QString& fallback) const
{
    return value(name).value_or(fallback);
}

void NoteFile::setValue(const QString& name, const QString& value)
{
    m_values.setValue(name, value);
}

void NoteFile::save(const QString& fileName) const
{
    const QString folder = QFileInfo(fileName).absolutePath();
    if (!QDir().mkpath(folder))
        throw NoteFileError(QStringLiteral("%1: klasör oluşturulamadı").arg(folder));
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        throw NoteFileError(QStringLiteral("%1: %2").arg(fileName, file.errorString()));
    QByteArray bytes;
    for (const QString& line : m_values.lines())
        bytes += text::toCp1254(line) + "\r\n";
    file.write(bytes);
    if (!file.commit())
        throw NoteFileError(QStringLiteral("%1: %2").arg(fileName, file.errorString()));
}

bool readBoolean(const QString& text, bool fallback)
{
    const QString trimmed = text.trimmed();
    if (trimmed.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (trimmed.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    bool ok = false;
    const int number = trimmed.toInt(&ok);
    return ok ? number != 0 : fallback;
}

namespace {

int readInteger(const NoteFile& file, const QString& name, int fallback)
{
    bool ok = false;
    const int number = file.value(name, {}).trimmed().toInt(&ok);
    return ok ? number : fallback;
}

} // namespace

NoteValues readNote(const NoteFile& file)
{
    NoteValues note;
    note.top = readInteger(file, kUst, note.top);
    note.left = readInteger(file, kSol, note.left);
    note.date = parseDateValue(file.value(kTarih, {})).value_or(note.date);
    note.hour = file.value(kSaat1, note.hour);
    note.minute = file.value(kSaat2, note.minute);
    note.alarm = readBoolean(file.value(kAlarm, {}), note.alarm);
    note.text = DecodeLineBreak(file.value(kNot, {}));
    note.shown = readBoolean(file.value(kGoster, {}), note.shown);
    return note;
}

QString EncodeLineBreak(const QString& text)
{
    QString encoded = text;
    encoded.replace(QStringLiteral("\r\n"), QStringLiteral("^M"));
    encoded.replace(QLatin1Char('\r'), QStringLiteral("^M"));
    encoded.replace(QLatin1Char('\n'), QStringLiteral("^M"));
    return encoded;
}

QString DecodeLineBreak(const QString& text)
{
    QString decoded = text;
    decoded.replace(QStringLiteral("^M"), QStringLiteral("\r\n"));
    return decoded;
}

double dateValue(const QDate& date)
{
    return double(kDateZero.daysTo(date));
}

QDate dateOfValue(double value)
{
    if (!std::isfinite(value) || std::abs(value) > 3e6)
        return {};
    return kDateZero.addDays(qint64(std::floor(value)));
}

QString formatDateValue(double value)
{
    if (value == std::floor(value) && std::abs(value) < 1e15)
        return QString::number(qint64(value));
    return QString::number(value, 'g', 15).replace(QLatin1Char('.'), QLatin1Char(','));
}

std::optional<double> parseDateValue(const QString& text)
{
    QString plain = text.trimmed();
    plain.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double value = plain.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

QString NotDosyaAdi(const QDateTime& moment, int random)
{
    const QDate date = moment.date();
    const QTime time = moment.time();
    auto two = [](int number) { return QStringLiteral("%1").arg(number, 2, 10, QLatin1Char('0')); };
    return QString::number(date.year()) + two(date.month()) + two(date.day()) + QLatin1Char('_') + two(time.hour())
        + two(time.minute()) + two(time.second()) + two(time.msec()) + QLatin1Char('_') + two(random)
        + QStringLiteral(".INI");
}

QString yeniNotDosyasi(const QString& notDizini, const NotAdiUretici& adUret)
{
    // Two notes made within one millisecond would otherwise share a name: a
    // name whose file exists is never taken, another random part is drawn.
    for (int attempt = 0; attempt < 1000; ++attempt) {
        const QString path = notDizini
            + (adUret ? adUret()
                      : NotDosyaAdi(QDateTime::currentDateTime(), int(QRandomGenerator::global()->bounded(10000))));
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return path;
        if (!QFileInfo::exists(path))
            throw NoteFileError(QStringLiteral("%1: %2").arg(path, file.errorString()));
    }
    throw NoteFileError(QStringLiteral("%1: yeni not dosyası adı bulunamadı").arg(notDizini));
}

} // namespace zv::notes
