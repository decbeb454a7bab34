#include "library/general/desktopopen.h"

#include "platform/widgets/apptitle.h"
#include "platform/widgets/messagebox.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace zv::general {

QString AcilamadiMesaji(desktop::OpenResult sonuc, const QString& neyi)
{
    if (sonuc == desktop::OpenResult::Opened)
        return {};
    const bool adres = !QFileInfo::exists(neyi) && !QUrl(neyi).scheme().isEmpty();
    const QString ad = adres ? neyi : QDir::toNativeSeparators(neyi);
    const QString nesne = adres   ? QStringLiteral("adresi")
        : QFileInfo(neyi).isDir() ? QStringLiteral("klasörü")
                                  : QStringLiteral("dosyası");
    const QString neden = sonuc == desktop::OpenResult::NoApplication
        ? (adres ? QStringLiteral("bu bilgisayarda bu tür adresleri açacak bir program tanımlı değil.")
                 : QStringLiteral("bu bilgisayarda bu türdeki dosyaları açacak bir program tanımlı değil."))
        : QStringLiteral("açacak program başlatılamadı.");
    return QStringLiteral("\"%1\" %2 açılamadı: %3").arg(ad, nesne, neden);
}

bool AcildiMi(desktop::OpenResult sonuc, const QString& neyi, QWidget* parent)
{
    const QString mesaj = AcilamadiMesaji(sonuc, neyi);
    if (mesaj.isEmpty())
        return true;
    widgets::MessageBoxRequest kutu;
    kutu.icon = QMessageBox::Information;
    kutu.caption = widgets::applicationTitle();
    kutu.text = mesaj;
    kutu.parent = parent;
    widgets::showMessageBox(kutu);
    return false;
}

} // namespace zv::general
