#include "app/forms/errorhandler.h"

#include "app/forms/textlines.h"

#include "app/data/servermode.h"

#include "app/forms/messages.h"
#include "app/forms/pages.h"
#include "app/program/folders.h"
#include "app/session/loginstate.h"

#include "platform/core/abort.h"
#include "platform/core/damagedfiles.h"
#include "platform/core/privatefiles.h"
#include "platform/data/field.h"
#include "platform/fb/attachment.h"
#include "platform/fb/error.h"
#include "platform/fb/sqllexer.h"
#include "platform/fb/statement.h"
#include "platform/fb/transaction.h"
#include "platform/text/cp1254.h"

#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QDir>
#include <QSet>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QWidget>

#include <ibase.h>

#include <algorithm>
#include <stdexcept>

namespace zv::forms {
namespace {

const QString kSatirSonu = QStringLiteral("\n");
const QString kIkiSatirSonu = QStringLiteral("\n\n");

// The problem-and-solution texts of the known errors.
enum class Sorun { Ag, Kilit, Kullanici, Dosya, Kaynak };

QString sorunMetni(Sorun sorun, const QString& mesaj)
{
    switch (sorun) {
    case Sorun::Ag:
        return QStringLiteral("Problem  :^M   Server bilgisayar ile bağlantı kurulumadı...") + kIkiSatirSonu
            + QStringLiteral("Çözüm  :^M   Ağ komşularından Server bilgisayarın göründüğünden^Memin olduktan "
                             "sonra yeniden deyeniz.")
            + kIkiSatirSonu
            + QStringLiteral("NOT : Eğer herhangi bir firewall programı kullanıyorsanız,^M3058 nolu portu açmanız "
                             "gerekir.");
    case Sorun::Kilit:
        return QStringLiteral("Problem  :^M   İşlem yapmaya çalıştığınız kayıt başka bir^Mkullanıcı tarafından "
                              "kullanılmaktadır.")
            + kIkiSatirSonu
            + QStringLiteral("Çözüm  :^M   Diğer kullanıcı işlemini bitirdikten sonra yeniden deneyiniz...")
            + kIkiSatirSonu
            + QStringLiteral("NOT : Düzenleme işlemine başlamadan önce mutlaka,^M\"Kaydı Yenile (Refresh)\" "
                             "butonuna basınız...");
    case Sorun::Kullanici:
        return QStringLiteral("Problem  :^M   Geçersiz kullanıcı adı veya parolası...") + kIkiSatirSonu
            + QStringLiteral("Cözüm  :^M   Kullanıcı adını ve parolasını yeniden giriniz..") + kIkiSatirSonu
            + QStringLiteral("NOT : Programı Client olarak kullanıyorsanız, Server bilgisayara ^Mkullanıcı "
                             "hesabınızın kaydedildiğinden emin olunuz...");
    case Sorun::Dosya:
        return QStringLiteral("Problem  :^M   Veritabanı dosyasına bağlanılamadı.") + kSatirSonu
            + QStringLiteral("   \"") + dosyaAdiBul(mesaj) + QStringLiteral("\"") + kIkiSatirSonu
            + QStringLiteral("Çözüm  :^M   Yolun doğruluğunu kontrol edip yeniden deneyiniz..");
    case Sorun::Kaynak:
        return QStringLiteral("Problem  :^M   Yetersiz sistem kaynakları...") + kIkiSatirSonu
            + QStringLiteral("Çözüm  :^M   1- Programı kapatıp yenıden açınız.^M   2- Bilgisayarı yeniden "
                             "başlatınız.");
    }
    return {};
}

} // namespace

namespace {

bool kodlu(const HataBilgisi& hata, long kod)
{
    return std::find(hata.kodlar.begin(), hata.kodlar.end(), kod) != hata.kodlar.end();
}

// A database that did not open for a reason other than its file: a wrong
// password, a file another engine or process holds, the network or the server,
// rights, room, a missing file or a folder in its place. A restore would not
// help there.
bool dosyaDisiNeden(const HataBilgisi& hata)
{
    static const long kKodlar[] = {
        isc_login,
        isc_lock_conflict,
        isc_already_opened,
        isc_lock_timeout,
        isc_network_error,
        isc_net_connect_err,
        isc_net_connect_listen_err,
        isc_net_lookup_err,
        isc_net_read_err,
        isc_net_write_err,
        isc_conn_lost,
        isc_lost_db_connection,
        isc_net_server_shutdown,
        isc_shutdown,
        isc_att_shutdown,
        isc_shutinprog,
        isc_no_priv,
        isc_virmemexh,
        isc_unavailable,
    };
    static const char* const kMetinler[] = {
        "No such file or directory", "Permission denied", "Is a directory",     "Read-only file system",
        "No space left on device",   "engine instance",   "\"lock\" operation", "Resource temporarily unavailable",
    };
    return std::any_of(std::begin(kKodlar), std::end(kKodlar), [&](long kod) { return kodlu(hata, kod); })
        || std::any_of(std::begin(kMetinler), std::end(kMetinler),
                       [&](const char* metin) { return hata.mesaj.contains(QLatin1String(metin)); });
}

} // namespace

bool bozukVeritabani(const HataBilgisi& hata)
{
    // What the engine says of a file whose pages it cannot read as its own,
    // whether at the opening or at a later read.
    static const long kHasarKodlari[] = {
        isc_bad_db_format, isc_db_corrupt,      isc_badpagtyp,     isc_bad_checksum,
        isc_wrong_ods,     isc_no_crypt_plugin, isc_decrypt_error,
    };
    if (std::any_of(std::begin(kHasarKodlari), std::end(kHasarKodlari), [&](long kod) { return kodlu(hata, kod); }))
        return true;
    // Any other failure to open a database that its file caused: a page of
    // garbage ("page appears encrypted", a wrong page type, a checksum), a
    // file cut short, an unknown on-disk structure.
    return hata.mesaj.startsWith(QLatin1String("attach ")) && !hata.kodlar.empty() && !dosyaDisiNeden(hata);
}

namespace {

// The database file an error names: the engine's quoted name, else the one the
// failed attach names ("attach <file>: ..."), without a server part.
QString veritabaniDosyasiBul(const QString& mesaj)
{
    if (const QString ad = dosyaAdiBul(mesaj); !ad.isEmpty())
        return app::veritabaniDosyasi(ad);
    static const QRegularExpression baglanti(QStringLiteral("^attach (.+?): "));
    return app::veritabaniDosyasi(baglanti.match(mesaj).captured(1));
}

QString bozukVeritabaniMetni(const QString& mesaj)
{
    return QStringLiteral("Problem  :^M   Veritabanı dosyası bozuk:^M   \"") + veritabaniDosyasiBul(mesaj)
        + QStringLiteral("\"") + kIkiSatirSonu
        + QStringLiteral("Çözüm  :^M   Programı geri yükleme modunda (\"-g\" parametresiyle) başlatıp^M   "
                         "son yedeği geri yükleyiniz.");
}

// Causes the engine names in English that a user can do something about: the
// problem and its remedy in Turkish, with the engine's own text below them.
QString bilinenSorun(const HataBilgisi& hata)
{
    const QString& m = hata.mesaj;
    const bool kodlu = [&hata](long kod) {
        return std::find(hata.kodlar.begin(), hata.kodlar.end(), kod) != hata.kodlar.end();
    }(isc_string_truncation);
    const bool baskaMotorda = std::find(hata.kodlar.begin(), hata.kodlar.end(), isc_already_opened) != hata.kodlar.end()
        || m.contains(QLatin1String("engine instance, incompatible"));
    QString sorun;
    if (m.contains(QLatin1String("Is a directory")))
        sorun = QStringLiteral("Problem  :^M   Veritabanı dosyasının yerinde bir klasör var:^M   \"")
            + veritabaniDosyasiBul(m) + QStringLiteral("\"") + kIkiSatirSonu
            + QStringLiteral("Çözüm  :^M   Bu klasörün adını değiştirip ya da klasörü başka bir yere taşıyıp^M   "
                             "programı yeniden başlatınız. Veritabanı dosyası yoksa program yenisini^M   "
                             "oluşturur; ardından son yedeği geri yükleyebilirsiniz.");
    else if (bozukVeritabani(hata))
        sorun = bozukVeritabaniMetni(m);
    else if (baskaMotorda)
        // The server installation holds the files with the embedded engine (it
        // started before the Firebird server did), so the server cannot open them.
        sorun = QStringLiteral("Problem  :^M   Server bilgisayardaki program veritabanını Firebird sunucusu "
                               "olmadan^M   (tek bilgisayar olarak) açmış; diğer bilgisayarlar bu yüzden^M   "
                               "veritabanına bağlanamıyor.")
            + kIkiSatirSonu
            + QStringLiteral("Çözüm  :^M   Server bilgisayarda Firebird sunucusunu başlatınız, ardından^M   "
                             "Server olarak çalışan programı yeniden başlatınız.");
    else if (kodlu || m.contains(QLatin1String("string right truncation")))
        sorun = QStringLiteral("Problem  :^M   Girilen metin, alanın alabileceğinden uzun.") + kIkiSatirSonu
            + QStringLiteral("Çözüm  :^M   Metni kısaltıp yeniden kaydediniz.");
    else if (m.contains(QLatin1String("No space left on device")) || m.contains(QLatin1String("Disk full")))
        sorun = QStringLiteral("Problem  :^M   Diskte yer kalmadı; kayıt diske yazılamadı.") + kIkiSatirSonu
            + QStringLiteral("Çözüm  :^M   Diskte yer açtıktan sonra programı yeniden başlatıp^M   "
                             "işlemi yeniden deneyiniz.");
    else if (m.contains(QLatin1String("Permission denied")) || m.contains(QLatin1String("Read-only file system")))
        sorun = QStringLiteral("Problem  :^M   Dosyaya yazma izni yok.") + kIkiSatirSonu
            + QStringLiteral("Çözüm  :^M   Veritabanı dosyalarının ve klasörünün yazma izinlerini^M   "
                             "sistem yöneticinize kontrol ettiriniz.");
    if (sorun.isEmpty())
        return {};
    return sorun + kIkiSatirSonu + m;
}

// ------------------------------------------------------------ classification

bool kodVar(const HataBilgisi& hata, const std::vector<long>& kodlar)
{
    return std::any_of(kodlar.begin(), kodlar.end(), [&](long kod) {
        return std::find(hata.kodlar.begin(), hata.kodlar.end(), kod) != hata.kodlar.end();
    });
}

bool icerir(const QString& mesaj, const char* parca)
{
    return mesaj.contains(QLatin1String(parca));
}

// One test of the handler: engine codes for errors that carry them, the
// message text for those that do not. A test without codes applies its text
// test to every error; `kodlaBirlikte` further narrows a code match.
struct Kural
{
    HataTuru tur;
    std::vector<long> kodlar;
    bool (*metin)(const QString& mesaj, bool girisAcik);
    bool (*kodlaBirlikte)(const QString& mesaj) = nullptr;
    data::DataErrorCode veriKodu = data::DataErrorCode::Other;
};

bool okumaIzniMetni(const QString& mesaj)
{
    // The engine words it "read/select" in older versions, "SELECT" since 3.0.
    return mesaj.contains(QLatin1String("read/select"), Qt::CaseInsensitive)
        || mesaj.contains(QLatin1String("for SELECT access"), Qt::CaseInsensitive);
}

const Kural kKurallar[] = {
    {HataTuru::SunucuyaUlasilamadi,
     {isc_network_error, isc_net_connect_err, isc_net_connect_listen_err, isc_net_lookup_err},
     [](const QString& m, bool) { return icerir(m, "Unable to complete network request to host"); }},
    {HataTuru::GirisDegerHatasi,
     {},
     [](const QString& m, bool giris) { return giris && icerir(m, "Could not convert variant of type"); }},
    {HataTuru::InternetYok,
     {},
     [](const QString& m, bool) {
         const QString bas = m.left(17);
         return bas == QLatin1String("Connection Failed") || bas == QLatin1String("Connect timed out");
     }},
    {HataTuru::Kilitlenme,
     {isc_deadlock, isc_update_conflict, isc_lock_conflict},
     [](const QString& m, bool) { return icerir(m, "deadlock"); }},
    {HataTuru::GecersizKullanici,
     {isc_login},
     [](const QString& m, bool) { return icerir(m, "Your user name and password"); }},
    {HataTuru::BaglantiKoptu,
     {isc_lost_db_connection, isc_conn_lost, isc_att_shutdown, isc_shutdown, isc_net_read_err, isc_net_write_err,
      isc_net_server_shutdown},
     [](const QString& m, bool) { return icerir(m, "connection lost to database"); }},
    {HataTuru::BaglantiYok,
     {isc_bad_db_handle},
     [](const QString& m, bool) { return icerir(m, "invalid database handle"); }},
    {HataTuru::DosyaHatasi, {isc_io_error}, [](const QString& m, bool) { return icerir(m, "I/O error for file"); }},
    {HataTuru::KullaniciAdiVar,
     {isc_no_dup, isc_unique_key_violation},
     [](const QString& m, bool) { return icerir(m, "USER_NAME_INDEX"); },
     [](const QString& m) { return icerir(m, "USER_NAME_INDEX"); }},
    {HataTuru::EklemeYetkisiYok,
     {},
     [](const QString& m, bool) { return icerir(m, "Cannot insert into dataset"); },
     nullptr,
     data::DataErrorCode::InsertReadOnly},
    {HataTuru::DuzenlemeYetkisiYok,
     {},
     [](const QString& m, bool) { return icerir(m, "Cannot update") || icerir(m, "modify a read-only dataset"); },
     nullptr,
     data::DataErrorCode::EditReadOnly},
    {HataTuru::SilmeYetkisiYok,
     {},
     [](const QString& m, bool) { return icerir(m, "Cannot delete from dataset"); },
     nullptr,
     data::DataErrorCode::DeleteReadOnly},
    {HataTuru::OkumaYetkisiYok,
     {isc_no_priv},
     [](const QString& m, bool) { return icerir(m, "no permission for read/select"); },
     okumaIzniMetni},
    {HataTuru::TekilAnahtar,
     {isc_unique_key_violation},
     [](const QString& m, bool) { return icerir(m, "UNIQUE KEY"); }},
    {HataTuru::ZatenKullanimda, {}, [](const QString& m, bool) { return icerir(m, "already in use"); }},
    {HataTuru::GecersizDeger,
     {},
     [](const QString& m, bool) { return icerir(m, "Invalid input value"); },
     nullptr,
     data::DataErrorCode::InvalidValue},
};

bool uyar(const Kural& kural, const HataBilgisi& hata, bool girisAcik)
{
    // The data layer's own codes say what happened whatever the wording.
    if (hata.veriKodu != data::DataErrorCode::Other)
        return kural.veriKodu == hata.veriKodu;
    if (kural.kodlar.empty() || hata.kodlar.empty())
        return kural.metin(hata.mesaj, girisAcik);
    return kodVar(hata, kural.kodlar) && (!kural.kodlaBirlikte || kural.kodlaBirlikte(hata.mesaj));
}

// ------------------------------------------------------------ the log

QStringList kayitOku(const QString& dosyaAdi)
{
    QFile dosya(dosyaAdi);
    if (!dosya.exists())
        return {};
    const auto okunamadi = [&] {
        return std::runtime_error("cannot read " + dosyaAdi.toStdString() + ": " + dosya.errorString().toStdString());
    };
    if (!dosya.open(QIODevice::ReadOnly))
        throw okunamadi();
    // A log that grew past the limit (or one huge line) is read from its end only.
    const qint64 boyut = dosya.size();
    const bool kesik = boyut > kHataKaydiEnCokBayt;
    if (kesik && !dosya.seek(boyut - kHataKaydiEnCokBayt))
        throw okunamadi();
    QByteArray bayt = dosya.read(kHataKaydiEnCokBayt);
    if (dosya.error() != QFileDevice::NoError)
        throw okunamadi();
    if (kesik) {
        const qsizetype satirSonu = bayt.indexOf('\n');
        bayt = satirSonu < 0 ? QByteArray() : bayt.mid(satirSonu + 1);
    }
    return satirlaraBol(text::fromCp1254(bayt));
}

// The bytes a line takes in the file, with its CR LF.
qint64 satirBoyutu(const QString& satir)
{
    return text::toCp1254(satir).size() + 2;
}

void kayitYaz(const QString& dosyaAdi, const QStringList& satirlar)
{
    QByteArray bayt;
    for (const QString& satir : satirlar)
        bayt += text::toCp1254(satir) + "\r\n";
    QSaveFile dosya(dosyaAdi);
    // The log names files, users and statements: for the program's user alone
    // (where the disk keeps modes).
    const bool acik = dosya.open(QIODevice::WriteOnly);
    if (acik)
        dosya.setPermissions(files::privateMode(QFileInfo(dosyaAdi).absolutePath(), false));
    if (!acik || dosya.write(bayt) != bayt.size() || !dosya.commit())
        throw std::runtime_error("cannot write " + dosyaAdi.toStdString() + ": " + dosya.errorString().toStdString());
}

QString tekSatir(QString metin)
{
    return metin.replace(QRegularExpression(QStringLiteral("[\r\n]+")), QStringLiteral(" "));
}

// ------------------------------------------------------------ unique keys

// The first column of the first row of a query, trimmed; empty without a row.
QString ilkDeger(fb::Statement& sorgu, int sutun)
{
    sorgu.execute();
    const QString deger = sorgu.fetch() ? sorgu.value(sutun).toString().trimmed() : QString();
    sorgu.close();
    return deger;
}

struct TabloAlan
{
    QString tablo;
    QString alan;
};

TabloAlan kisitlamaBul(fb::Attachment& db, const QString& kisitlama)
{
    fb::TransactionOptions secenekler;
    secenekler.readOnly = true;
    fb::Transaction tr(db, secenekler);
    TabloAlan sonuc;
    fb::Statement kisit(tr,
                        QStringLiteral("SELECT RDB$INDEX_NAME, RDB$RELATION_NAME FROM RDB$RELATION_CONSTRAINTS\r\n"
                                       "WHERE RDB$CONSTRAINT_NAME=")
                            + fb::sqllexer::stringLiteral(kisitlama),
                        fb::ParamStyle::Positional);
    kisit.execute();
    if (!kisit.fetch())
        return sonuc;
    const QString indeks = kisit.value(0).toString().trimmed();
    sonuc.tablo = kisit.value(1).toString().trimmed();
    kisit.close();
    fb::Statement segment(tr,
                          QStringLiteral("SELECT RDB$FIELD_NAME FROM RDB$INDEX_SEGMENTS\r\nWHERE RDB$INDEX_NAME=")
                              + fb::sqllexer::stringLiteral(indeks),
                          fb::ParamStyle::Positional);
    sonuc.alan = ilkDeger(segment, 0);
    tr.commit();
    return sonuc;
}

// ------------------------------------------------------------ the handler

void bilgiVer(const QString& metin)
{
    forms::BilgiVer(metin, 1);
}

QString baglantiKoptuNedeni(const HataIsleyiciBaglami& baglam)
{
    return baglam.baglantiKoptuNedeni ? baglam.baglantiKoptuNedeni() : QString();
}

// The lost connection's message, with its cause below it when one is known.
QString baglantiKurulamadiMetni(const QString& neden)
{
    return QStringLiteral("Veritabanı ile bağlantı kurulamadı!..")
        + (neden.isEmpty() ? QString() : kIkiSatirSonu + neden);
}

void cagir(const std::function<void()>& kanca)
{
    if (kanca)
        kanca();
}

int gecerliMesajTipi(const HataIsleyiciBaglami& baglam)
{
    return baglam.mesajTipi ? baglam.mesajTipi() : session::oturum().MesajTipi;
}

void kaydetSessizce(const HataIsleyiciBaglami& baglam, const HataBilgisi& hata)
{
    // The user still gets the message of the original error.
    if (!baglam.kayitDosyasi.isEmpty())
        hataGunlugeYaz(baglam.kayitDosyasi, hata.kayitMetni());
}

void sunucuKullanimdaGoster(QWidget* giris, const QString& mesaj, int mesajTipi)
{
    auto* kutu = giris->findChild<QWidget*>(QStringLiteral("CheckBoxServer"));
    if (kutu)
        forms::SekmesiniGoster(kutu);
    // The socket layer's own English words stay in the log only.
    Q_UNUSED(mesaj);
    forms::BilgiVer(QStringLiteral("Aynı Bilgisayar Üzerinde Aynı Program 2.kez Server Olarak çalıştırılamaz !..")
                        + kSatirSonu
                        + QStringLiteral("Giriş servisinin portu bu bilgisayarda başka bir program tarafından "
                                         "kullanılıyor."),
                    mesajTipi, kutu);
}

void islemYap(HataTuru tur, const HataBilgisi& hata, QWidget* giris, const HataIsleyiciBaglami& baglam)
{
    const QString& mesaj = hata.mesaj;
    switch (tur) {
    case HataTuru::SunucuyaUlasilamadi:
        if (giris) {
            bilgiVer(sorunMetni(Sorun::Ag, mesaj));
            cagir(baglam.anaDbBaglantiKes);
            return;
        }
        // The network error of a server installation whose own Firebird
        // server stopped: the network is not to blame.
        if (const QString neden = baglantiKoptuNedeni(baglam); !neden.isEmpty())
            bilgiVer(baglantiKurulamadiMetni(neden));
        else
            bilgiVer(sorunMetni(Sorun::Ag, mesaj));
        cagir(baglam.anaDbZorlaKapat);
        cagir(baglam.anaPencereKapat);
        return;
    case HataTuru::GirisDegerHatasi:
        return bilgiVer(QStringLiteral("Hatalı Kullanıcı Adı veya Parolası!."));
    case HataTuru::InternetYok:
        return bilgiVer(QStringLiteral("Aktif Bir Internet Baglantisi Bulunamadi..."));
    case HataTuru::Kilitlenme:
        return bilgiVer(sorunMetni(Sorun::Kilit, mesaj));
    case HataTuru::GecersizKullanici:
        return bilgiVer(sorunMetni(Sorun::Kullanici, mesaj));
    case HataTuru::BaglantiKoptu:
        bilgiVer(baglantiKurulamadiMetni(baglantiKoptuNedeni(baglam)));
        cagir(baglam.anaDbZorlaKapat);
        cagir(baglam.anaPencereKapat);
        return;
    case HataTuru::BaglantiYok: {
        // The user stayed after a lost connection: what to do, not the
        // engine's words, and no second close question.
        const QString neden = baglantiKoptuNedeni(baglam);
        return bilgiVer(
            QStringLiteral("Veritabanı ile bağlantı yok!..") + kIkiSatirSonu
            + (neden.isEmpty() ? QStringLiteral("Çözüm  :^M   Programı kapatıp yeniden başlatınız.") : neden));
    }
    case HataTuru::DosyaHatasi: {
        cagir(baglam.anaDbBaglantiKes);
        const QString bilinen = bilinenSorun(hata);
        return bilgiVer(bilinen.isEmpty() ? sorunMetni(Sorun::Dosya, mesaj) : bilinen);
    }
    case HataTuru::KullaniciAdiVar:
        return bilgiVer(QStringLiteral("Bu kullanıcı adı daha önce kaydedilmiş."));
    case HataTuru::EklemeYetkisiYok:
        return bilgiVer(QStringLiteral("Kayıt eklemek için yetkiniz yok."));
    case HataTuru::DuzenlemeYetkisiYok:
        return bilgiVer(QStringLiteral("Kayıt düzenleme için yetkiniz yok."));
    case HataTuru::SilmeYetkisiYok:
        return bilgiVer(QStringLiteral("Kayıt silmek için yetkiniz yok."));
    case HataTuru::OkumaYetkisiYok:
        return bilgiVer(mesaj.contains(QLatin1String("SIRKET")) || giris
                            ? QStringLiteral("Programı kullanmak için yetkiniz yok!..")
                            : QStringLiteral("Bu bölümü kullanmak için yetkiniz yok!.."));
    case HataTuru::TekilAnahtar:
        return bilgiVer(UNIQUEMesajBul(mesaj, baglam.anaDb ? baglam.anaDb() : nullptr));
    case HataTuru::ZatenKullanimda:
        // Outside the login dialog the error is only logged.
        if (giris)
            sunucuKullanimdaGoster(giris, mesaj, gecerliMesajTipi(baglam));
        return;
    case HataTuru::GecersizDeger:
        return forms::BilgiVer(QStringLiteral("Lütfen alana uygun tipte veri girin !"), gecerliMesajTipi(baglam),
                               QApplication::focusWidget());
    case HataTuru::Diger: {
        const QString bilinen = bilinenSorun(hata);
        return bilgiVer(bilinen.isEmpty() ? QStringLiteral("Programda bir hatayla karşılaşıldı!..") + kSatirSonu + mesaj
                                          : bilinen);
    }
    }
}

} // namespace

QString HataBilgisi::kayitMetni() const
{
    return komut.isEmpty() ? mesaj : mesaj + QStringLiteral(" (Komut: ") + komut + u')';
}

HataBilgisi hataBilgisi(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const fb::Error& e) {
        // The statement stays out of the message: the rules that read the
        // message must not match words of the statement's text.
        return {e.message(), e.codes(), data::DataErrorCode::Other, e.statement()};
    } catch (const data::DataError& e) {
        return {e.text(), {}, e.code()};
    } catch (const std::exception& e) {
        return {QString::fromStdString(e.what()), {}};
    } catch (...) {
        return {QStringLiteral("Tanımlanamayan hata"), {}};
    }
}

HataTuru hataTuruBul(const HataBilgisi& hata, bool girisAcik)
{
    for (const Kural& kural : kKurallar)
        if (uyar(kural, hata, girisAcik))
            return kural.tur;
    return HataTuru::Diger;
}

QString HataMesajBul(const QString& mesaj)
{
    static const std::pair<const char*, Sorun> kAnahtarlar[] = {
        {"UNABLE TO COMPLETE NETWORK REQUEST TO HOST", Sorun::Ag},
        {"DEADLOCK", Sorun::Kilit},
        {"YOUR USER NAME AND PASSWORD", Sorun::Kullanici},
        {"I/O ERROR FOR FILE", Sorun::Dosya},
        {"CANVAS DOES NOT ALLOW DRAWING", Sorun::Kaynak},
        {"PARAMETRE HATALI", Sorun::Kaynak},
        {"OUT OF SYSTEM RESOURCE", Sorun::Kaynak},
    };
    const QString buyuk = mesaj.toUpper();
    for (const auto& [anahtar, sorun] : kAnahtarlar)
        if (buyuk.contains(QLatin1String(anahtar)))
            return sorunMetni(sorun, mesaj);
    return {};
}

QString dosyaAdiBul(const QString& mesaj)
{
    // The engine names the file as: ... for file "<name>" ...
    static const QString kOnEk = QStringLiteral("for file \"");
    const qsizetype onEk = mesaj.indexOf(kOnEk, 0, Qt::CaseInsensitive);
    if (onEk >= 0) {
        const qsizetype bas = onEk + kOnEk.size();
        const qsizetype son = mesaj.indexOf(u'"', bas);
        return son < 0 ? mesaj.mid(bas) : mesaj.mid(bas, son - bas);
    }
    // Otherwise: from the first quote to the closing quote and line break that
    // stand before "Error while trying".
    const qsizetype tirnak = mesaj.indexOf(u'"');
    const qsizetype hata = mesaj.toUpper().indexOf(QLatin1String("ERROR WHILE TRYING"));
    if (tirnak < 0 || hata < 0 || hata - 3 <= tirnak)
        return {};
    return mesaj.mid(tirnak + 1, hata - 3 - tirnak);
}

QString AlanBasligiBul(const QString& alanAdi)
{
    if (alanAdi == QLatin1String("GRUP_ADI"))
        return QStringLiteral("GRUP ADI");
    if (alanAdi == QLatin1String("USERNAME"))
        return QStringLiteral("KULLANICI ADI");
    return {};
}

QString UNIQUEMesajBul(const QString& mesaj, fb::Attachment* anaDb)
{
    TabloAlan bulunan;
    if (mesaj.contains(QLatin1String("PRIMARY or UNIQUE KEY"))) {
        // The engine's own name of an unnamed constraint: from "INTEG" to the
        // closing quote and blank before "on table".
        const qsizetype bas = mesaj.indexOf(QLatin1String("INTEG"));
        const qsizetype tablo = mesaj.indexOf(QLatin1String("on table"));
        if (bas >= 0 && tablo - 2 > bas && anaDb && anaDb->connected()) {
            try {
                bulunan = kisitlamaBul(*anaDb, mesaj.mid(bas, tablo - 2 - bas));
            } catch (const fb::Error& e) {
                // The text then names no table and field.
                qWarning("The constraint could not be looked up: %s", e.what());
                bulunan = {};
            }
        }
    }
    QString baslik = AlanBasligiBul(bulunan.alan);
    if (baslik.isEmpty())
        baslik = bulunan.alan;
    return QStringLiteral("Problem  :^M   Bu veri değeri daha önce kaydedilmiş.") + kSatirSonu
        + QStringLiteral("Veri Tablosu : ") + bulunan.tablo + kSatirSonu + QStringLiteral("Veri Alanı  : ") + baslik
        + kIkiSatirSonu + QStringLiteral("Çözüm  :^M   Veri değerini değiştirerek yeniden kaydediniz...");
}

void hataKaydet(const QString& dosyaAdi, const QString& satir)
{
    QStringList satirlar = kayitOku(dosyaAdi);
    const QString yeni = tekSatir(satir.left(kHataSatiriEnCokKarakter));
    qint64 toplam = satirBoyutu(yeni);
    for (const QString& eski : std::as_const(satirlar))
        toplam += satirBoyutu(eski);
    while (!satirlar.isEmpty() && (satirlar.size() > kHataKaydiEnCokSatir - 1 || toplam > kHataKaydiEnCokBayt))
        toplam -= satirBoyutu(satirlar.takeFirst());
    satirlar.append(yeni);
    kayitYaz(dosyaAdi, satirlar);
}

void hataGunlugeYaz(const QString& dosyaAdi, const QString& mesaj) noexcept
{
    try {
        // The date and time as the program shows them everywhere (the counters'
        // Turkish form), whatever locale the process was started under.
        const QString satir =
            QDateTime::currentDateTime().toString(data::displayFormats().dateTime) + QStringLiteral(" - ") + mesaj;
        hataKaydet(dosyaAdi, satir);
    } catch (const std::exception& e) {
        qWarning("The error log could not be updated: %s", e.what());
    } catch (...) {
        qWarning("The error log could not be updated");
    }
}

QString programHataKaydi()
{
    return program::IniDizini() + QStringLiteral("Hata.Ini");
}

void hataGunlugeYaz(const QString& mesaj) noexcept
{
    try {
        hataGunlugeYaz(programHataKaydi(), mesaj);
    } catch (const std::exception& e) {
        qWarning("The error log could not be updated: %s", e.what());
    } catch (...) {
        qWarning("The error log could not be updated");
    }
}

void bozukDosyaGunlugeYaz(const QString& dosya, const QString& ne) noexcept
{
    try {
        static QSet<QString> bildirilenler;
        const QString anahtar = QFileInfo(dosya).absoluteFilePath();
        if (bildirilenler.contains(anahtar))
            return;
        bildirilenler.insert(anahtar);
        hataGunlugeYaz(QStringLiteral("Bozuk dosya atlandı: %1 (%2)").arg(QDir::toNativeSeparators(dosya), ne));
    } catch (...) {
        qWarning("The error log could not be updated");
    }
}

void bozukDosyaGunlugunuKur()
{
    zv::setDamagedFileLog(&bozukDosyaGunlugeYaz);
}

void AppEvents1Exception(std::exception_ptr error, const HataIsleyiciBaglami& baglam)
{
    try {
        std::rethrow_exception(error);
    } catch (const SilentAbort&) {
        return;
    } catch (...) {
    }
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();

    const HataBilgisi hata = hataBilgisi(error);
    kaydetSessizce(baglam, hata);
    QWidget* giris = baglam.girisDialogu ? baglam.girisDialogu() : nullptr;
    islemYap(hataTuruBul(hata, giris != nullptr), hata, giris, baglam);
}

} // namespace zv::forms
