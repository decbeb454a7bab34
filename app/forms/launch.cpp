#include "app/forms/launch.h"

#include "app/forms/messages.h"
#include "app/session/loginstate.h"
#include "library/general/desktopopen.h"
#include "platform/desktop/autostart.h"
#include "platform/desktop/opener.h"
#include "platform/desktop/shell.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace zv::forms {
namespace {

const QString kYardimGosterilemez =
    QStringLiteral("Yardım dosyası (%1) açılamadı: bu bilgisayarda bu türdeki dosyaları gösterecek bir "
                   "program tanımlı değil.");

} // namespace

QString yardimWebAdresi()
{
    return QStringLiteral("http://www.korvedan.com.tr/programlar/prg.php?id=ZLV7");
}

bool YardimAc(const QString& helpFile, const QString& topicKey, const QStringList& topics)
{
    if (!QFileInfo::exists(helpFile)) {
        general::AcildiMi(desktop::WebSayfasiAc(yardimWebAdresi()), yardimWebAdresi());
        return false;
    }
    // The desktop's viewers open a help file at its own start page: a topic
    // cannot be handed to them, so the file opens whichever topic was asked.
    (void)topicKey;
    (void)topics;
    if (zv::desktop::openWithViewer(helpFile))
        return true;
    BilgiVer(kYardimGosterilemez.arg(QFileInfo(helpFile).fileName()), 1);
    return false;
}

QString autostartDosyasi(bool once)
{
    return desktop::autostartFolder()
        + (once ? QStringLiteral("zelvanor-once.desktop") : QStringLiteral("zelvanor.desktop"));
}

void BaslangicaEkle(const QString& name, const QString& command, bool once)
{
    desktop::writeAutostartEntry(autostartDosyasi(once), name, command, once);
}

void ProgramiBaslangicaEkle(QWidget* button)
{
    BaslangicaEkle(QStringLiteral("KORVEDAN Zelvanor"), QCoreApplication::applicationFilePath(), false);
    BilgiVer(QStringLiteral("Program Windows Başlangıcına eklendi !"), zv::session::oturum().MesajTipi, button);
}

} // namespace zv::forms
