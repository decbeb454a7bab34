#include "services/maintenance/dosyabakimi.h"

#include "platform/core/privatefiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <stdexcept>

namespace zv::maintenance {

namespace {

const QString kYedekleniyor = QStringLiteral("Yedekleniyor");
const QString kGeriYukleniyor = QStringLiteral("Geri Yukleniyor");
const QString kAyrac = QStringLiteral(" : ");
const QString kTamam = QStringLiteral("OK...");

// Puts the new file in place of the old one in one step: the old file stays
// whole until the new one has its name.
void yerineKoy(const QString& yeni, const QString& hedef)
{
    if (std::rename(QFile::encodeName(yeni).constData(), QFile::encodeName(hedef).constData()) != 0)
        throw std::runtime_error(QStringLiteral("%1 dosyası %2 yerine konamadı.").arg(yeni, hedef).toStdString());
}

QString hataMetni(const std::exception& hata)
{
    return QString::fromStdString(hata.what());
}

} // namespace

QString bakimYedekDosyasi(const QString& veritabani)
{
    const QFileInfo dosya(veritabani);
    const QString uzanti = dosya.suffix().isEmpty() ? QString() : u'.' + dosya.suffix();
    const QString govde = veritabani.left(veritabani.size() - uzanti.size());
    return govde + (uzanti.toLower() == QLatin1String(".fdb") ? QStringLiteral(".FBK") : QStringLiteral(".GBK"));
}

QString bakimGeriYuklemeDosyasi(const QString& veritabani)
{
    return veritabani + u'2';
}

bool dosyaBakimi(const backup::ServisBaglantisi& baglanti, const QString& veritabani, QStringList& log,
                 const std::function<void(const QString&)>& durum)
{
    const QString yedek = bakimYedekDosyasi(veritabani);
    const QString kopya = bakimGeriYuklemeDosyasi(veritabani);
    const auto temizle = [&] {
        QFile::remove(yedek);
        QFile::remove(kopya);
    };
    log << veritabani;
    try {
        backup::kullanilmadigindanEminOl(baglanti, veritabani);
        QFile::remove(yedek);
        backup::veritabaniYedekle(baglanti, veritabani, yedek, {}, false);
    } catch (const std::exception& hata) {
        log << kYedekleniyor + kAyrac + hataMetni(hata);
        temizle();
        return false;
    }
    log << kYedekleniyor + kAyrac + kTamam;
    try {
        QFile::remove(kopya);
        backup::veritabaniGeriYukle(baglanti, yedek, kopya, durum);
        backup::veritabaniAcilisiniDene(baglanti, kopya);
        backup::kullanilmadigindanEminOl(baglanti, veritabani);
        files::makePrivate(kopya);
        yerineKoy(kopya, veritabani);
    } catch (const std::exception& hata) {
        log << kGeriYukleniyor + kAyrac + hataMetni(hata);
        temizle();
        return false;
    }
    temizle();
    log << kGeriYukleniyor + kAyrac + kTamam;
    return true;
}

QStringList yarimKalanBakimiTemizle(const QStringList& veritabanlari)
{
    QStringList kayitlar;
    for (const QString& veritabani : veritabanlari) {
        for (const QString& artik : {bakimYedekDosyasi(veritabani), bakimGeriYuklemeDosyasi(veritabani)}) {
            if (!QFileInfo(artik).isFile())
                continue;
            const QString ad = QDir::toNativeSeparators(artik);
            kayitlar << (QFile::remove(artik) ? QStringLiteral("Yarım kalan dosya bakımının artığı silindi: %1")
                                              : QStringLiteral("Yarım kalan dosya bakımının artığı silinemedi: %1"))
                            .arg(ad);
        }
    }
    return kayitlar;
}

} // namespace zv::maintenance
