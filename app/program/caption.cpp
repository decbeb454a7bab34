#include "app/program/caption.h"

namespace zv::program {

QString BetaEki(const QString& versionText)
{
    if (versionText.size() != 11)
        return {};
    return QStringLiteral(" (Beta-%1)").arg(versionText.right(2));
}

QString baslikMetni(const QString& versionText)
{
    return kMaker + u' ' + kProduct + u' ' + versionText.left(8) + BetaEki(versionText);
}

} // namespace zv::program
