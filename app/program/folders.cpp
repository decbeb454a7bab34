#include "app/program/folders.h"

#include <QDir>

namespace zv::program {
namespace {

QString withSlash(const QString& path)
{
    const QString clean = QDir::cleanPath(path);
    return clean.endsWith(u'/') ? clean : clean + u'/';
}

QString created(const QString& path)
{
    QDir().mkpath(path);
    return path;
}

} // namespace

QString ProgramDizini()
{
    const QString home = qEnvironmentVariable("ZELVANOR_HOME");
    return created(withSlash(home.isEmpty() ? QDir::homePath() + QStringLiteral("/.local/share/zelvanor")
                                            : QDir(home).absolutePath()));
}

QString TempDizini()
{
    return created(ProgramDizini() + QStringLiteral("Temp/"));
}

QString DataDizini()
{
    return ProgramDizini() + QStringLiteral("Data/");
}

QString IniDizini()
{
    return created(DataDizini() + QStringLiteral("Ini/"));
}

QString RaporDizini()
{
    return ProgramDizini() + QStringLiteral("Raporlar/");
}

QString KisayolDizini()
{
    return created(IniDizini() + QStringLiteral("Kisayollar/"));
}

QString DefDizaynDizini()
{
    return created(ProgramDizini() + QStringLiteral("DefDizayn/"));
}

} // namespace zv::program
