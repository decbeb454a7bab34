#include "services/notes/eskinot.h"

#include "platform/text/cp1254.h"
#include "services/notes/notefile.h"

#include <QFile>
#include <QFileInfo>
#include <QTime>
#include <QtEndian>

#include <cmath>
#include <cstring>

namespace zv::notes {

namespace {

double readDouble(const char* at)
{
    const quint64 bits = qFromLittleEndian<quint64>(at);
    double value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

void writeDouble(char* at, double value)
{
    quint64 bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    qToLittleEndian(bits, at);
}

// Hour and minute of a date-time value's time of day, rounded to the millisecond.
QTime timeOfValue(double value)
{
    if (!std::isfinite(value))
        return QTime(0, 0);
    const double fraction = std::abs(value - std::trunc(value));
    const qint64 ms = std::llround(fraction * 86400000.0) % 86400000;
    return QTime::fromMSecsSinceStartOfDay(int(ms));
}

QString twoDigits(int number)
{
    return QStringLiteral("%1").arg(number, 2, 10, QLatin1Char('0'));
}

} // namespace

std::optional<std::vector<EskiNot>> eskiNotlariOku(const QByteArray& bytes)
{
    if (bytes.size() % kEskiNotKayitBoyu != 0)
        return std::nullopt;
    std::vector<EskiNot> notes;
    for (qsizetype offset = 0; offset < bytes.size(); offset += kEskiNotKayitBoyu) {
        const char* record = bytes.constData() + offset;
        EskiNot note;
        note.top = qFromLittleEndian<quint16>(record);
        note.left = qFromLittleEndian<quint16>(record + 2);
        note.date = readDouble(record + 8);
        note.time = readDouble(record + 16);
        note.alarm = record[25] != 0;
        const int length = static_cast<unsigned char>(record[26]);
        note.text = text::fromCp1254(QByteArray(record + 27, length));
        notes.push_back(note);
    }
    return notes;
}

QByteArray eskiNotKaydi(const EskiNot& note)
{
    QByteArray record(kEskiNotKayitBoyu, '\0');
    qToLittleEndian(quint16(note.top), record.data());
    qToLittleEndian(quint16(note.left), record.data() + 2);
    writeDouble(record.data() + 8, note.date);
    writeDouble(record.data() + 16, note.time);
    record[25] = note.alarm ? 1 : 0;
    const QByteArray text = text::toCp1254(note.text).left(255);
    record[26] = char(text.size());
    std::memcpy(record.data() + 27, text.constData(), size_t(text.size()));
    return record;
}

bool EskiNotlariCevir(const QString& oldFile, const QString& notDizini)
{
    if (!QFileInfo::exists(oldFile))
        return false;
    QFile file(oldFile);
    if (!file.open(QIODevice::ReadOnly))
        throw NoteFileError(QStringLiteral("%1: %2").arg(oldFile, file.errorString()));
    const QByteArray bytes = file.readAll();
    const bool readFailed = file.error() != QFileDevice::NoError;
    file.close();
    const auto notes = readFailed ? std::nullopt : eskiNotlariOku(bytes);
    if (!notes)
        return false; // the old file stays for another try

    QStringList written;
    try {
        for (const EskiNot& old : *notes) {
            const QString path = yeniNotDosyasi(notDizini);
            written << path;
            const QTime time = timeOfValue(old.time);
            NoteFile note;
            note.setValue(kUst, QString::number(old.top));
            note.setValue(kSol, QString::number(old.left));
            note.setValue(kTarih, formatDateValue(old.date));
            note.setValue(kSaat1, twoDigits(time.hour()));
            note.setValue(kSaat2, twoDigits(time.minute()));
            note.setValue(kAlarm, numericBoolean(old.alarm));
            note.setValue(kNot, EncodeLineBreak(old.text));
            note.save(path);
        }
    } catch (const NoteFileError&) {
        for (const QString& path : written)
            QFile::remove(path);
        return false;
    }
    return QFile::remove(oldFile);
}

} // namespace zv::notes
