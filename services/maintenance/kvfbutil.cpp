#include "services/maintenance/kvfbutil.h"

#include "services/maintenance/kvfbbacresf.h"

#include "library/general/kvfindfile.h"

#include <QCollator>

#include <algorithm>

namespace zv::maintenance {

namespace {

// The server part of a database name ("host/port" of "host/port:path"); empty
// for a plain path, which the embedded engine opens.
QString sunucuKismi(const QString& veritabani)
{
    if (veritabani.startsWith(u'/'))
        return {};
    const qsizetype ayrac = veritabani.indexOf(u':');
    return ayrac > 0 ? veritabani.left(ayrac) : QString();
}

} // namespace

TKVFBUtil::TKVFBUtil(QObject* parent)
    : QObject(parent)
{}

QStringList TKVFBUtil::sunulacakDosyalar(const QString& kokDizin, QStringList dosyalar)
{
    if (dosyalar.isEmpty()) {
        TKvFindFile bulucu;
        bulucu.CurDirectory = kokDizin;
        bulucu.SubFiles = true;
        for (const QString& desen : {QStringLiteral("*.GDB"), QStringLiteral("*.FDB")}) {
            bulucu.FileName = desen;
            bulucu.ScanFiles(false, false);
            dosyalar << bulucu.FoundFiles;
        }
        return dosyalar;
    }
    QCollator siralama;
    siralama.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(dosyalar.begin(), dosyalar.end(),
                     [&](const QString& a, const QString& b) { return siralama.compare(a, b) < 0; });
    return dosyalar;
}

void TKVFBUtil::BakimYap(const QString& kokDizin, const QString& logDosyasi, const QStringList& dosyalar)
{
    TKVFBBacResF form(qobject_cast<QWidget*>(parent()));
    form.setDosyalar(sunulacakDosyalar(kokDizin, dosyalar));
    if (Database) {
        form.baglanti.sunucu = sunucuKismi(Database->database);
        form.baglanti.kullanici = Database->user;
        form.baglanti.sifre = Database->password;
    } else {
        form.baglanti.kullanici.clear();
    }
    form.logDosyasi = logDosyasi;
    form.OnFormCevir = OnFormCevir;
    form.OnMesajCevir = OnMesajCevir;
    form.OnSoruGoster = OnSoruGoster;
    form.exec();
}

} // namespace zv::maintenance
