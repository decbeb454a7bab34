#include "platform/core/damagedfiles.h"

#include <QDebug>

#include <utility>

namespace zv {
namespace {

DamagedFileLog& installedLog()
{
    static DamagedFileLog log;
    return log;
}

} // namespace

DamagedFileLog setDamagedFileLog(DamagedFileLog log)
{
    return std::exchange(installedLog(), std::move(log));
}

void noteDamagedFile(const QString& path, const QString& what) noexcept
{
    try {
        if (const DamagedFileLog& log = installedLog()) {
            log(path, what);
            return;
        }
        qWarning("Damaged file passed over: %s (%s)", qPrintable(path), qPrintable(what));
    } catch (...) {
        qWarning("A damaged file could not be noted");
    }
}

} // namespace zv
