#include "services/backup/yedekdosyalari.h"

#include "platform/core/privatefiles.h"
#include "platform/data/field.h"
#include "platform/text/cp1254.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <stdexcept>

namespace zv::backup {

namespace {

QString withDelimiter(const QString& folder)
{
    return folder.endsWith(u'/') ? folder : folder + u'/';
}

[[noreturn]] void fail(const QString& text)
{
    throw std::runtime_error(text.toStdString());
}

} // namespace

QString TarihCevir(const QDate& tarih, const QTime& saat)
{
    return tarih.toString(QStringLiteral("yyyyMMdd")) + u'_' + saat.toString(QStringLiteral("hhmm"));
}

QString calismaKlasoru(const QString& hedefDizin, const QString& damga)
{
    return withDelimiter(hedefDizin) + damga;
}

QString yeniCalismaKlasoru(const QString& hedefDizin, const QString& damga)
{
    QString klasor = calismaKlasoru(hedefDizin, damga);
    for (int sira = 2; QFileInfo::exists(klasor); ++sira)
        klasor = calismaKlasoru(hedefDizin, damga + u'_' + QString::number(sira));
    return klasor;
}

QString yedekDosyasiAdi(const QString& veritabaniDosyasi)
{
    const QString ad = QFileInfo(veritabaniDosyasi).fileName();
    return ad.left(qMax(0, ad.size() - 4)) + kYedekUzantisi;
}

QString geriYuklemeHedefi(const QString& klasor, const QString& yedekDosyasi, const QString& uzanti)
{
    const QString ad = QFileInfo(yedekDosyasi).fileName();
    return withDelimiter(klasor) + ad.left(qMax(0, ad.size() - 4)) + u'.' + uzanti;
}

QString bilgiDosyasiAdi(const QString& damga)
{
    return QStringLiteral("BACKUP_") + damga + QStringLiteral(".IBD");
}

void calismaListeleriniSil(const QString& calismaKlasoru, const QString& bilgiDizini)
{
    const QString ad = bilgiDosyasiAdi(QFileInfo(calismaKlasoru).fileName());
    QFile::remove(QDir(calismaKlasoru).filePath(ad));
    if (!bilgiDizini.isEmpty())
        QFile::remove(QDir(bilgiDizini).filePath(ad));
}

void calismaBasladi(const QString& calismaKlasoru)
{
    files::makePrivate(calismaKlasoru);
    QFile isaret(QDir(calismaKlasoru).filePath(kSurenCalismaIsareti));
    if (!isaret.open(QIODevice::WriteOnly) || !files::syncToDisk(calismaKlasoru))
        fail(QStringLiteral("%1 klasörüne yazılamadı.").arg(QDir::toNativeSeparators(calismaKlasoru)));
}

void calismaBitti(const QString& calismaKlasoru)
{
    QFile::remove(QDir(calismaKlasoru).filePath(kSurenCalismaIsareti));
}

bool calismaSuruyor(const QString& calismaKlasoru)
{
    return QFileInfo::exists(QDir(calismaKlasoru).filePath(kSurenCalismaIsareti));
}

void yedekleriDiskeYaz(const QString& klasor, const QStringList& yedekler)
{
    for (const QString& yedek : yedekler) {
        files::makePrivate(yedek);
        // A file the Firebird server wrote and keeps from this user is the
        // server's to write to the disk.
        if (!files::syncToDisk(yedek) && QFileInfo(yedek).isReadable())
            fail(QStringLiteral("%1 dosyası diske yazılamadı.").arg(QDir::toNativeSeparators(yedek)));
    }
    if (!files::syncToDisk(klasor))
        fail(QStringLiteral("%1 klasörü diske yazılamadı.").arg(QDir::toNativeSeparators(klasor)));
}

QString tarihMetni(const QDate& tarih)
{
    return tarih.toString(data::displayFormats().date);
}

QString saatMetni(const QTime& saat)
{
    return saat.toString(data::displayFormats().time);
}

void yedekBilgisiYaz(const QString& dosya, const YedekBilgisi& bilgi)
{
    QSaveFile cikti(dosya);
    if (!cikti.open(QIODevice::WriteOnly))
        fail(QStringLiteral("%1 dosyası yazılamadı.").arg(dosya));
    // The list is for the program's user alone before it holds a line.
    cikti.setPermissions(files::privateMode(QFileInfo(dosya).absolutePath(), false));
    for (const QString& satir : {bilgi.tur, bilgi.tarih, bilgi.saat, bilgi.kaynak, bilgi.hedef})
        cikti.write(text::toCp1254(satir) + "\r\n");
    // The list and its new name in the folder go to the disk.
    if (!cikti.commit() || !files::syncToDisk(dosya) || !files::syncToDisk(QFileInfo(dosya).absolutePath()))
        fail(QStringLiteral("%1 dosyası yazılamadı.").arg(dosya));
}

YedekBilgisi yedekBilgisiOku(const QString& dosya)
{
    QFile girdi(dosya);
    if (!girdi.open(QIODevice::ReadOnly))
        fail(QStringLiteral("%1 dosyası okunamadı.").arg(dosya));
    QStringList satirlar;
    while (!girdi.atEnd()) {
        QByteArray satir = girdi.readLine();
        while (satir.endsWith('\n') || satir.endsWith('\r'))
            satir.chop(1);
        satirlar << text::fromCp1254(satir);
    }
    if (satirlar.size() < 5)
        fail(QStringLiteral("%1 dosyasında beş satır yerine %2 satır var.").arg(dosya).arg(satirlar.size()));
    return {satirlar[0], satirlar[1], satirlar[2], satirlar[3], satirlar[4]};
}

} // namespace zv::backup
