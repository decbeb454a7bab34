#include "app/mainwindow/backupmenus.h"

#include "app/data/d_genel.h"
#include "app/data/servermode.h"
#include "app/data/restorecheck.h"
#include "app/forms/errorhandler.h"
#include "app/forms/helpers.h"
#include "app/mainwindow/anaf.h"
#include "app/program/folders.h"
#include "app/session/loginstate.h"
#include "app/settings/ayar.h"

#include "library/settings/kvstorage.h"
#include "platform/core/guard.h"
#include "platform/text/cp1254.h"
#include "services/backup/kvibyedek.h"
#include "services/backup/yarimkalan.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace zv::mainwindow {

namespace {

const QString kYedekBileseni = QStringLiteral("DADOYedek1");
const QDate kGunSifiri(1899, 12, 30); // day 0 of the day numbers in Yedek.KVK

QString yedekKvk()
{
    return program::IniDizini() + QStringLiteral("Yedek.KVK");
}

void hataGunlugune(const QString& satir)
{
    forms::hataGunlugeYaz(satir);
}

// The value of a name=value line of the file; empty when there is none.
QString kvkDegeri(const QString& kvkDosyasi, const QString& ad)
{
    QFile dosya(kvkDosyasi);
    if (!dosya.open(QIODevice::ReadOnly))
        return {};
    const QString oneki = ad + u'=';
    for (const QString& satir : text::fromCp1254(dosya.readAll()).split(u'\n')) {
        const QString temiz = satir.trimmed();
        if (temiz.startsWith(oneki, Qt::CaseInsensitive))
            return temiz.mid(oneki.size());
    }
    return {};
}

// The server part of the main database's name ("localhost/3050"); empty when
// the embedded engine opens it.
QString veritabaniSunucusu()
{
    if (!app::D_Genel)
        return {};
    const QString ad = app::D_Genel->Ana_DB.params.database;
    if (app::gomuluMotor(ad))
        return {};
    return ad.left(ad.size() - app::veritabaniDosyasi(ad).size() - 1);
}

void baglantilariAc()
{
    if (!app::D_Genel)
        return;
    app::D_Genel->Ana_DB.open(); // nothing when connected
    app::D_Genel->Dosya_DB.open();
    if (!app::D_Genel->Ayar_Ds.active())
        app::D_Genel->Ayar_Ds.open();
}

// The restore form with both database connections, which it closes. True when
// a restore was done and the form left through "Kapat".
bool geriYukle(TAnaF& anaPencere)
{
    backup::TKVIBYedek* yedek = DADOYedek1(anaPencere);
    if (!yedek || !app::D_Genel)
        return false;
    YedekBileseniniDoldur(anaPencere, *yedek, settings::ayarlar::APWD.get(anaPencere.FSAyar));
    return yedek->GeriYukle({[] { app::D_Genel->Ana_DB.close(); }, [] { app::D_Genel->Dosya_DB.close(); }});
}

} // namespace

int YedekPeriyodu(int yedekTuru)
{
    switch (yedekTuru) {
    case 1:
        return 7;
    case 2:
        return 30;
    default:
        return 1;
    }
}

bool YedekZamaniGeldi(const QString& kvkDosyasi, int yedekTuru, const QDate& bugun)
{
    if (!QFile::exists(kvkDosyasi))
        return true;
    QString deger = kvkDegeri(kvkDosyasi, QStringLiteral("SonYedekTarihi"));
    bool sayi = false;
    double sonGun = deger.replace(u',', u'.').toDouble(&sayi);
    if (!sayi)
        sonGun = 0;
    return static_cast<double>(kGunSifiri.daysTo(bugun)) - sonGun >= YedekPeriyodu(yedekTuru);
}

void YedekKaydiYaz(const QString& kvkDosyasi, const QDateTime& simdi)
{
    const double gun = static_cast<double>(kGunSifiri.daysTo(simdi.date()));
    const double saat = simdi.time().msecsSinceStartOfDay() / 86400000.0;
    QSaveFile dosya(kvkDosyasi);
    if (!dosya.open(QIODevice::WriteOnly))
        throw std::runtime_error(QStringLiteral("%1 dosyası yazılamadı.").arg(kvkDosyasi).toStdString());
    dosya.write(text::toCp1254(QStringLiteral("SonYedekTarihi=%1\r\nSonYedekSaati=%2\r\n")
                                   .arg(QString::number(gun, 'g', 15), QString::number(saat, 'g', 15))));
    if (!dosya.commit())
        throw std::runtime_error(QStringLiteral("%1 dosyası yazılamadı.").arg(kvkDosyasi).toStdString());
}

bool OtomatikYedekKontrol(const settings::TKvStorage& ayar, const QString& kvkDosyasi,
                          const std::function<bool()>& yedekle, const QDateTime& simdi)
{
    if (!settings::ayarlar::OTOYEDEK.get(ayar))
        return false;
    if (!YedekZamaniGeldi(kvkDosyasi, settings::ayarlar::YEDEKTURU.get(ayar), simdi.date()))
        return false;
    if (yedekle())
        YedekKaydiYaz(kvkDosyasi, simdi);
    return true;
}

backup::TKVIBYedek* DADOYedek1(const TAnaF& anaPencere)
{
    return anaPencere.findChild<backup::TKVIBYedek*>(kYedekBileseni, Qt::FindDirectChildrenOnly);
}

void YedekBileseniniDoldur(TAnaF& anaPencere, backup::TKVIBYedek& yedek, const QString& sifre)
{
    yedek.KaynakDizin = forms::SunucuAdiniSil(session::oturum().VeritabaniYolu);
    yedek.HedefDizin = settings::ayarlar::YEDEKDIZIN.get(anaPencere.FSAyar);
    yedek.Caption = anaPencere.windowTitle();
    yedek.YedekBilgiDizini = QDir(yedek.KaynakDizin).filePath(QStringLiteral("BACKUPINF"));
    yedek.Params = {QStringLiteral("user_name=SYSDBA"), QStringLiteral("password=") + sifre};
    yedek.Sunucu = veritabaniSunucusu();
    yedek.VeritabaniDenetimi = &app::geriYuklenenVeritabaniniDenetle;
    yedek.HataKaydiYaz = &hataGunlugune;
}

void Yedekleme1Click(TAnaF& anaPencere)
{
    backup::TKVIBYedek* yedek = DADOYedek1(anaPencere);
    if (!yedek || !session::oturum().ServerModu)
        return;
    YedekBileseniniDoldur(anaPencere, *yedek, session::oturum().KullaniciSifresi);
    yedek->Yedek();
}

void GeriYukleme1Click(TAnaF& anaPencere)
{
    if (!session::oturum().ServerModu || !app::D_Genel)
        return;
    // After a restore the user logs in again, which opens the databases; in
    // every other case they are opened again here.
    if (geriYukle(anaPencere))
        anaPencere.OturumuKapat1Click();
    baglantilariAc();
}

void YedekKontrol(TAnaF& anaPencere)
{
    backup::TKVIBYedek* yedek = DADOYedek1(anaPencere);
    if (!yedek)
        return;
    // Runs that a kill or a power cut ended under way can never be restored:
    // they only take room. Whole runs stay, wherever they came from.
    const QString hedefDizin = settings::ayarlar::YEDEKDIZIN.get(anaPencere.FSAyar);
    const QString bilgiDizini =
        QDir(forms::SunucuAdiniSil(session::oturum().VeritabaniYolu)).filePath(QStringLiteral("BACKUPINF"));
    for (const QString& klasor : backup::yarimYedekKlasorleriniSil(hedefDizin, bilgiDizini))
        hataGunlugune(
            QStringLiteral("Tamamlanmamış yedekleme klasörü silindi: %1").arg(QDir::toNativeSeparators(klasor)));
    backup::yedekIzinleriniDuzelt(hedefDizin);
    OtomatikYedekKontrol(
        anaPencere.FSAyar, yedekKvk(),
        [&] {
            YedekBileseniniDoldur(anaPencere, *yedek, settings::ayarlar::APWD.get(anaPencere.FSAyar));
            return yedek->OtoYedek();
        },
        QDateTime::currentDateTime());
}

void YedekMenuleriniBagla(TAnaF& anaPencere)
{
    auto* yedek = new backup::TKVIBYedek(&anaPencere);
    yedek->setObjectName(kYedekBileseni);
    yedek->DBUzanti = QStringLiteral("FDB");

    const std::pair<const char*, void (*)(TAnaF&)> ogeler[] = {
        {"Yedekleme1", &Yedekleme1Click},
        {"GeriYukleme1", &GeriYukleme1Click},
    };
    for (const auto& [ad, isleyici] : ogeler) {
        QAction* oge = anaPencere.menuItem(QString::fromLatin1(ad));
        if (!oge)
            continue;
        oge->setEnabled(true);
        QObject::connect(oge, &QAction::triggered, &anaPencere,
                         [&anaPencere, isleyici] { zv::guarded([&] { isleyici(anaPencere); }); });
    }
    // Restore mode: the program ends after this restore, so no new login follows.
    anaPencere.kancalar().geriYukle = [&anaPencere] { geriYukle(anaPencere); };
    anaPencere.kancalar().yedekKontrol = [&anaPencere] { YedekKontrol(anaPencere); };
}

} // namespace zv::mainwindow
