#include "platform/desktop/opener.h"

#include <QDesktopServices>
#include <QProcess>
#include <QUrl>

namespace zv::desktop {

bool openDocument(const QString& path)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

bool startProgram(const QString& program, const QStringList& arguments)
{
    return QProcess::startDetached(program, arguments);
}

} // namespace zv::desktop
