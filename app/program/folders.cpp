#include "app/program/folders.h"

#include "services/backup/yarimkalan.h"

#include "platform/core/privatefiles.h"

#include <QDir>
#include <QFileInfo>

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

void ozelDosyalariDuzelt()
{
    const QString data = DataDizini();
    const QString ini = IniDizini();
    // The settings are never the Firebird server's; the databases and the
    // backup lists may be its group's in an office, which keeps those rights.
    const struct
    {
        QString klasor;
        QStringList desenler;
        bool grup;
    } klasorler[] = {
        {data, {QStringLiteral("*.FDB"), QStringLiteral("*.fdb")}, false},
        {ini, {QStringLiteral("*")}, true},
        {ini + QStringLiteral("Kisayollar/"), {QStringLiteral("*")}, true},
        {data + QStringLiteral("BACKUPINF/"), {QStringLiteral("*")}, false},
        {data + backup::kGeriYuklemeOncesi + u'/', {QStringLiteral("*")}, false},
    };
    for (const auto& [klasor, desenler, grup] : klasorler) {
        if (!QFileInfo(klasor).isDir())
            continue;
        files::mendFolder(klasor, desenler, grup);
    }
}

} // namespace zv::program
