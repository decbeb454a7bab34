#include "app/forms/shell.h"

#include <QDesktopServices>
#include <QSysInfo>
#include <QUrl>

namespace zv::forms {

QString BilgisayarAdi()
{
    return QSysInfo::machineHostName();
}

void MailGonder(const QString& address)
{
    QDesktopServices::openUrl(QUrl(QStringLiteral("mailto:") + address, QUrl::TolerantMode));
}

void WebSayfasiAc(const QString& address)
{
    QDesktopServices::openUrl(QUrl::fromUserInput(address));
}

} // namespace zv::forms
