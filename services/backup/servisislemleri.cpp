#include "services/backup/servisislemleri.h"

#include "library/general/kvfindfile.h"
#include "platform/fb/attachment.h"
#include "platform/fb/error.h"
#include "platform/fb/statement.h"
#include "platform/fb/transaction.h"

#include <QFile>
#include <QFileInfo>

#include <stdexcept>

namespace zv::backup {

namespace {

[[noreturn]] void fail(const QString& text)
{
    throw std::runtime_error(text.toStdString());
}

// A name beside the file that no file has yet.
QString kenarAdi(const QString& dosya)
{
    QString ad = dosya + QStringLiteral(".eski");
    for (int sira = 2; QFileInfo::exists(ad); ++sira)
        ad = dosya + QStringLiteral(".eski") + QString::number(sira);
    return ad;
}

void adlandir(const QString& eski, const QString& yeni)
{
    if (!QFile::rename(eski, yeni))
        fail(QStringLiteral("%1 dosyasının adı %2 olarak değiştirilemedi.").arg(eski, yeni));
}

} // namespace

QString ServisBaglantisi::veritabaniAdi(const QString& dosya) const
{
    return sunucu.isEmpty() ? dosya : sunucu + u':' + dosya;
}

ServisBaglantisi servisBaglantisi(const QStringList& parametreler, const QString& sunucu)
{
    ServisBaglantisi baglanti;
    baglanti.sunucu = sunucu;
    for (const QString& satir : parametreler) {
        const qsizetype esit = satir.indexOf(u'=');
        if (esit < 0)
            continue;
        const QString ad = satir.left(esit).trimmed().toLower();
        const QString deger = satir.mid(esit + 1);
        if (ad == QLatin1String("user_name"))
            baglanti.kullanici = deger;
        else if (ad == QLatin1String("password"))
            baglanti.sifre = deger;
    }
    return baglanti;
}

QStringList dosyalariBul(const QString& klasor, const QString& desen)
{
    TKvFindFile bulucu;
    bulucu.CurDirectory = klasor;
    bulucu.FileName = desen;
    bulucu.SubFiles = false;
    bulucu.ScanFiles(false, true);
    return bulucu.FoundFiles;
}

void veritabaniYedekle(const ServisBaglantisi& baglanti, const QString& veritabani, const QString& yedek,
                       const fb::LineHandler& satirGeldi, bool ayrintili)
{
    fb::ServiceManager servis(baglanti.sunucu, baglanti.kullanici, baglanti.sifre);
    fb::BackupOptions secenekler;
    secenekler.verbose = ayrintili;
    servis.backup(veritabani, yedek, satirGeldi, secenekler);
    servis.detach();
}

void veritabaniGeriYukle(const ServisBaglantisi& baglanti, const QString& yedek, const QString& veritabani,
                         const fb::LineHandler& satirGeldi)
{
    fb::ServiceManager servis(baglanti.sunucu, baglanti.kullanici, baglanti.sifre);
    fb::RestoreOptions secenekler;
    secenekler.replace = true;
    servis.restore(yedek, veritabani, satirGeldi, secenekler);
    servis.detach();
}

void veritabaniAcilisiniDene(const ServisBaglantisi& baglanti, const QString& veritabani)
{
    fb::ConnectParams parametreler;
    parametreler.database = baglanti.veritabaniAdi(veritabani);
    parametreler.user = baglanti.kullanici;
    parametreler.password = baglanti.sifre;
    fb::Attachment baglanma(parametreler);
    fb::Transaction islem(baglanma);
    fb::Statement sorgu(islem, QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS"));
    sorgu.execute();
    sorgu.fetch();
    islem.commit();
}

bool baskaBaglantiVar(const ServisBaglantisi& baglanti, const QString& veritabani)
{
    if (!QFileInfo::exists(veritabani))
        return false;
    fb::ConnectParams parametreler;
    parametreler.database = baglanti.veritabaniAdi(veritabani);
    parametreler.user = baglanti.kullanici;
    parametreler.password = baglanti.sifre;
    try {
        fb::Attachment baglanma(parametreler);
        fb::Transaction islem(baglanma);
        fb::Statement sorgu(islem,
                            QStringLiteral("SELECT COUNT(*) FROM MON$ATTACHMENTS WHERE MON$SYSTEM_FLAG = 0 "
                                           "AND MON$ATTACHMENT_ID <> CURRENT_CONNECTION"));
        sorgu.execute();
        const bool var = sorgu.fetch() && sorgu.value(0).toInt() > 0;
        islem.commit();
        return var;
    } catch (const fb::Error& hata) {
        return hata.hasCode(isc_already_opened) || hata.hasCode(isc_lock_conflict);
    }
}

void kullanilmadigindanEminOl(const ServisBaglantisi& baglanti, const QString& veritabani)
{
    if (baskaBaglantiVar(baglanti, veritabani))
        fail(QStringLiteral("%1 veritabanı başka bağlantılar tarafından kullanılıyor.").arg(veritabani));
}

QString yeniDosyaAdi(const QString& hedef)
{
    return hedef + QStringLiteral(".yeni");
}

void guvenliGeriYukle(const ServisBaglantisi& baglanti, const QList<GeriYuklemeIsi>& isler,
                      const fb::LineHandler& satirGeldi)
{
    QList<DosyaDegisimi> degisimler;
    for (const GeriYuklemeIsi& is : isler)
        degisimler.append({yeniDosyaAdi(is.hedef), is.hedef});
    try {
        for (const GeriYuklemeIsi& is : isler)
            kullanilmadigindanEminOl(baglanti, is.hedef);
        for (qsizetype i = 0; i < isler.size(); ++i) {
            QFile::remove(degisimler[i].yeni);
            veritabaniGeriYukle(baglanti, isler[i].yedek, degisimler[i].yeni, satirGeldi);
        }
        for (const DosyaDegisimi& degisim : degisimler) {
            veritabaniAcilisiniDene(baglanti, degisim.yeni);
            kullanilmadigindanEminOl(baglanti, degisim.hedef);
        }
        dosyalariYerineKoy(degisimler);
    } catch (...) {
        for (const DosyaDegisimi& degisim : degisimler)
            QFile::remove(degisim.yeni);
        throw;
    }
}

void dosyalariYerineKoy(const QList<DosyaDegisimi>& degisimler)
{
    struct Yapilan
    {
        DosyaDegisimi degisim;
        QString kenar; // where the old target went; empty when there was none
        bool yerlesti = false;
    };
    QList<Yapilan> yapilanlar;
    try {
        for (const DosyaDegisimi& degisim : degisimler) {
            Yapilan yapilan{degisim, {}, false};
            if (QFileInfo::exists(degisim.hedef)) {
                yapilan.kenar = kenarAdi(degisim.hedef);
                adlandir(degisim.hedef, yapilan.kenar);
            }
            yapilanlar.append(yapilan);
            adlandir(degisim.yeni, degisim.hedef);
            yapilanlar.last().yerlesti = true;
        }
    } catch (...) {
        // Back as it was, the last change first.
        for (auto it = yapilanlar.crbegin(); it != yapilanlar.crend(); ++it) {
            if (it->yerlesti)
                QFile::rename(it->degisim.hedef, it->degisim.yeni);
            if (!it->kenar.isEmpty())
                QFile::rename(it->kenar, it->degisim.hedef);
        }
        throw;
    }
    for (const Yapilan& yapilan : yapilanlar)
        if (!yapilan.kenar.isEmpty())
            QFile::remove(yapilan.kenar);
}

} // namespace zv::backup
