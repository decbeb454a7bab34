/*
 * Gets one section of the database-creation script out of its packed archive. The archive is
 * unpacked to disk, the script is decoded and split into clean lines, and the section is cut out
 * by comparing whole lines with its two markers. A guard object deletes the unpacked script on
 * return and on an exception alike.
 */
#include "app/data/schemascript.h"

#include "app/program/folders.h"
#include "app/program/shippedfiles.h"
#include "platform/archive/archive.h"
#include "platform/text/cp1254.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <utility>

namespace zv::app {

namespace {

const QString kScriptFile = QStringLiteral("mts");
const QString kMarker = QStringLiteral("######");

// The unpacked script must not stay beside the program, whatever happens while
// it is read.
class RemoveOnExit
{
public:
    explicit RemoveOnExit(QString path)
        : path_(std::move(path))
    {}
    // Removing a file that does not exist only returns false, so this also holds when the archive
    // brought no script.
    ~RemoveOnExit() { QFile::remove(path_); }
    // A copy would delete the file when it ended, while the original still needs it.
    RemoveOnExit(const RemoveOnExit&) = delete;
    RemoveOnExit& operator=(const RemoveOnExit&) = delete;

private:
    QString path_;
};

QStringList readLines(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw SchemaScriptError(QStringLiteral("Veritabanı oluşturma betiği okunamadı: %1").arg(path).toStdString());
    const QString text = zv::text::fromCp1254(file.readAll());
    QStringList lines = text.split(QLatin1Char('\n'));
    // A closing line feed would otherwise leave an extra empty line: "a\r\nb\r\n" gives "a" and
    // "b". The CR is cut below because a marker followed by it would not equal the one searched
    // for.
    if (text.endsWith(QLatin1Char('\n')))
        lines.removeLast();
    for (QString& line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    }
    return lines;
}

// Also true for no lines at all, so two markers directly after each other count as an empty
// section.
bool allBlank(const QStringList& lines)
{
    return std::all_of(lines.cbegin(), lines.cend(), [](const QString& line) { return line.trimmed().isEmpty(); });
}

[[noreturn]] void sectionError(const QString& section, const char* what)
{
    throw SchemaScriptError(QStringLiteral("Veritabanı oluşturma betiğinde \"%1\" bölümü %2.")
                                .arg(section, QString::fromUtf8(what))
                                .toStdString());
}

} // namespace

QStringList scriptSection(const QStringList& lines, const QString& section)
{
    const qsizetype start = lines.indexOf(kMarker + section);
    const qsizetype end = lines.indexOf(kMarker + section + kMarker);
    if (end < 0 || start >= end)
        sectionError(section, "bulunamadı");
    const QStringList body = lines.mid(start + 1, end - start - 1);
    if (allBlank(body))
        sectionError(section, "boş");
    return body;
}

QStringList ScriptBolumuOku(const QString& archivePath, const QString& section, const QString& programFolder)
{
    const QStringList written = zv::archive::extractArchive(archivePath, programFolder);
    const QString scriptPath = QDir(programFolder).filePath(kScriptFile);
    const RemoveOnExit removeScript(scriptPath);
    // Looks at what was just unpacked rather than at the disk, so a script left in the folder
    // earlier is not taken for this archive's. The guard already exists here and removes that file
    // too.
    if (!written.contains(scriptPath))
        throw SchemaScriptError(
            QStringLiteral("Veritabanı oluşturma betiği arşivde yok: %1").arg(archivePath).toStdString());
    return scriptSection(readLines(scriptPath), section);
}

QStringList semaScriptBolumu(const QString& section)
{
    const QString programFolder = program::ProgramDizini();
    const auto bolumOku = [&](const QString& archive) { return ScriptBolumuOku(archive, section, programFolder); };
    return program::readHomeOrShipped<archive::ArchiveError>(QStringLiteral("mts.azt"), bolumOku);
}

} // namespace zv::app
