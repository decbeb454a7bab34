#pragma once

#include <QString>
#include <QStringList>

#include <stdexcept>

namespace zv::app {

// The database-creation script lacks the requested section, or the section holds
// no statement. Creating a database from it would give a database without tables.
class SchemaScriptError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Unpacks the schema script archive into programFolder, reads the script file
// "mts" from there as lines (deleting it at once) and answers the lines of one
// section: those between the line "######" + section and the line "######" +
// section + "######". When the start line is missing, every line before the end
// line belongs to the section. A failure to unpack raises zv::archive::ArchiveError;
// a missing or empty section raises SchemaScriptError.
QStringList ScriptBolumuOku(const QString& archivePath, const QString& section, const QString& programFolder);

// One section of the program's schema script archive "mts.azt", unpacked into
// the installation home: the home's archive, or the shipped one when the home's
// is damaged.
QStringList semaScriptBolumu(const QString& section);

// The section of already read script lines, by the same rules.
QStringList scriptSection(const QStringList& lines, const QString& section);

} // namespace zv::app
