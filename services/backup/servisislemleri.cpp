/*
 * Backs up and restores Firebird databases through the service manager, and swaps restored files
 * in for live ones. The central path is guvenliGeriYukle: it restores each backup into a ".yeni"
 * file beside its target, checks the new files, writes the mark that yarimkalan.cpp reads after an
 * interruption, and hands the renames to dosyalariYerineKoy. The targets keep their names until
 * that last step, so an earlier failure costs only the new files. The DosyaDegisimi list made at
 * the start ties the steps together and runs parallel to the job list. The smaller functions build
 * connections, look for other users of a file and turn engine errors into Turkish text.
 */
#include "services/backup/servisislemleri.h"

#include "services/backup/yarimkalan.h"
#include "services/backup/yedekdosyalari.h"

#include "library/general/kvfindfile.h"
#include "platform/core/privatefiles.h"
#include "platform/fb/attachment.h"
#include "platform/fb/error.h"
#include "platform/fb/statement.h"
#include "platform/fb/transaction.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <stdexcept>

namespace zv::backup {

namespace {

[[noreturn]] void fail(const QString& text)
{
    // toStdString writes UTF-8 and QString::fromStdString reads it back, so the Turkish letters
    // survive the trip through what().
    throw std::runtime_error(text.toStdString());
}

// Whether the engine failed for want of disk space (the system's error or
// the backup's own code for it).
bool diskDolu(const std::exception& hata)
{
    // Only an fb::Error carries the system's error number and the engine's codes; for another
    // exception the cast gives null and the answer is false.
    const auto* fbHata = dynamic_cast<const fb::Error*>(&hata);
    return fbHata && (fbHata->osError() == ENOSPC || fbHata->hasCode(isc_gbak_disk_space_ex));
}

// QFile::rename does not overwrite: it fails when the new name is taken. A caller must therefore
// free the name first, as dosyalariYerineKoy does by moving the target aside.
void adlandir(const QString& eski, const QString& yeni)
{
    if (!QFile::rename(eski, yeni))
        fail(QStringLiteral("%1 dosyasının adı %2 olarak değiştirilemedi.").arg(eski, yeni));
}

} // namespace

QString kenarAdi(const QString& hedef)
{
    // The bare suffix counts as number 1, which is why the loop starts at 2; kenardakiler in
    // yarimkalan.cpp reads the names by the same rule, so the two must change together.
    QString ad = hedef + QStringLiteral(".eski");
    for (int sira = 2; QFileInfo::exists(ad); ++sira)
        ad = hedef + QStringLiteral(".eski") + QString::number(sira);
    return ad;
}

QString ServisBaglantisi::veritabaniAdi(const QString& dosya) const
{
    // For example "srv/3050" and "/data/A.FDB" give "srv/3050:/data/A.FDB"; without a server the
    // plain path goes to the embedded engine.
    return sunucu.isEmpty() ? dosya : sunucu + u':' + dosya;
}

fb::ConnectParams ServisBaglantisi::parametreler(const QString& dosya) const
{
    fb::ConnectParams sonuc;
    sonuc.database = veritabaniAdi(dosya);
    sonuc.user = kullanici;
    sonuc.password = sifre;
    return sonuc;
}

ServisBaglantisi servisBaglantisi(const QStringList& parametreler, const QString& sunucu)
{
    ServisBaglantisi baglanti;
    baglanti.sunucu = sunucu;
    for (const QString& satir : parametreler) {
        // The split is at the first '=', so "password=a=b" gives the value "a=b". The name is
        // trimmed and lowered, but the value is taken as it stands, blanks included. Lines without
        // '=' and unknown names are passed over, and the user stays SYSDBA when no line names one.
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
    // A service call gets the server apart from the path, so the database path goes to it without
    // the "server:" prefix that veritabaniAdi adds for attachments.
    fb::ServiceManager servis(baglanti.sunucu, baglanti.kullanici, baglanti.sifre);
    fb::BackupOptions secenekler;
    secenekler.verbose = ayrintili;
    servis.backup(veritabani, yedek, satirGeldi, secenekler);
    servis.detach();
}

ServisHatasi::ServisHatasi(const QString& mesaj, const QString& ayrinti)
    : std::runtime_error(mesaj.toStdString())
    , m_ayrinti(ayrinti)
{}

QString gorunenServisSatiri(const QString& satir, const std::function<QString()>& kapanis)
{
    return satir.contains(QLatin1String("going home")) ? kapanis() : satir;
}

QString yedeklemeHatasiMetni(const std::exception& hata, const QString& veritabani)
{
    // An error that is not the engine's already has a text meant for the user. The engine's own
    // text is left out here, so a caller that wants it in the log must take it from the exception.
    const auto* fbHata = dynamic_cast<const fb::Error*>(&hata);
    if (!fbHata)
        return QString::fromStdString(hata.what());
    const QString dosya = QDir::toNativeSeparators(veritabani);
    if (diskDolu(hata))
        return QStringLiteral("%1 yedeklenemedi: yedekleme diskinde yeterli boş alan yok.").arg(dosya);
    return QStringLiteral("%1 yedeklenemedi.").arg(dosya);
}

void veritabaniGeriYukle(const ServisBaglantisi& baglanti, const QString& yedek, const QString& veritabani,
                         const fb::LineHandler& satirGeldi)
{
    fb::ServiceManager servis(baglanti.sunucu, baglanti.kullanici, baglanti.sifre);
    fb::RestoreOptions secenekler;
    // An existing file of the given name is overwritten. guvenliGeriYukle therefore passes the
    // ".yeni" name and not the live database.
    secenekler.replace = true;
    servis.restore(yedek, veritabani, satirGeldi, secenekler);
    servis.detach();
}

void veritabaniAcilisiniDene(const ServisBaglantisi& baglanti, const QString& veritabani)
{
    fb::Attachment baglanma(baglanti.parametreler(veritabani));
    fb::Transaction islem(baglanma);
    // RDB$RELATIONS is a system table that every Firebird database has, so the query needs no
    // knowledge of the program's own tables; counting its rows makes the engine read pages beyond
    // the header.
    fb::Statement sorgu(islem, QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS"));
    sorgu.execute();
    sorgu.fetch();
    islem.commit();
}

bool baskaBaglantiVar(const ServisBaglantisi& baglanti, const QString& veritabani)
{
    // Without a file there is nothing to attach to; a restore to a new name passes the check this
    // way.
    if (!QFileInfo::exists(veritabani))
        return false;
    try {
        fb::Attachment baglanma(baglanti.parametreler(veritabani));
        fb::Transaction islem(baglanma);
        // The engine's own system attachments and the one asking are left out; otherwise the count
        // would be at least 1 and each file would seem in use.
        fb::Statement sorgu(islem,
                            QStringLiteral("SELECT COUNT(*) FROM MON$ATTACHMENTS WHERE MON$SYSTEM_FLAG = 0 "
                                           "AND MON$ATTACHMENT_ID <> CURRENT_CONNECTION"));
        sorgu.execute();
        const bool var = sorgu.fetch() && sorgu.value(0).toInt() > 0;
        islem.commit();
        return var;
    } catch (const fb::Error& hata) {
        // These two codes mean that another engine holds the file, so the failed attachment is
        // itself the answer. Other errors, such as damage, answer false, which lets a restore
        // replace a broken database.
        return hata.hasCode(isc_already_opened) || hata.hasCode(isc_lock_conflict);
    }
}

void kullanilmadigindanEminOl(const ServisBaglantisi& baglanti, const QString& veritabani)
{
    if (baskaBaglantiVar(baglanti, veritabani))
        fail(QStringLiteral("%1 veritabanı başka bağlantılar tarafından kullanılıyor.").arg(veritabani));
}

QStringList eksikYedekler(const QList<GeriYuklemeIsi>& isler, const QString& hedefKlasor, const QString& uzanti)
{
    QStringList eksik;
    // The extension comes without its dot: "FDB" makes the pattern "*.FDB".
    for (const QString& veritabani : dosyalariBul(hedefKlasor, QStringLiteral("*.") + uzanti)) {
        const QString ad = QFileInfo(veritabani).fileName();
        const bool var = std::any_of(isler.cbegin(), isler.cend(), [&](const GeriYuklemeIsi& is) {
            // Only file names are compared, without folder or case, so a job for "/db/data.fdb"
            // covers "DATA.FDB". The job counts only if its backup file exists, so a listed but
            // absent backup is reported as well.
            return QFileInfo(is.hedef).fileName().compare(ad, Qt::CaseInsensitive) == 0 && QFileInfo(is.yedek).isFile();
        });
        if (!var)
            eksik << yedekDosyasiAdi(veritabani);
    }
    return eksik;
}

QString yeniDosyaAdi(const QString& hedef)
{
    return hedef + QStringLiteral(".yeni");
}

namespace {

// Added to the messages of bosOlmali and adimla. It suits steps that work on the new files, or
// that move the targets back when they fail; a step that changes a target for good must not run
// through adimla.
const QString kDegismedi = QStringLiteral("Veritabanı dosyalarınız değiştirilmedi.");

QString yerel(const QString& yol)
{
    return QDir::toNativeSeparators(yol);
}

// Runs one step of a restore; a failure other than a GeriYuklemeHatasi becomes
// one that tells the user the step's Turkish text and keeps the engine's text
// for the log.
template <typename Adim>
void adimla(const std::function<QString(const std::exception&)>& mesaj, Adim&& adim)
{
    // The order of the handlers matters: GeriYuklemeHatasi is a std::exception too, and without
    // the first handler its finished text would be wrapped a second time and its details replaced.
    try {
        adim();
    } catch (const GeriYuklemeHatasi&) {
        throw;
    } catch (const std::exception& hata) {
        throw GeriYuklemeHatasi(mesaj(hata) + u' ' + kDegismedi, QString::fromStdString(hata.what()));
    }
}

void bosOlmali(const ServisBaglantisi& baglanti, const QString& hedef)
{
    if (baskaBaglantiVar(baglanti, hedef))
        throw GeriYuklemeHatasi(
            QStringLiteral("%1 veritabanı başka bağlantılar tarafından kullanılıyor.").arg(yerel(hedef)) + u' '
                + kDegismedi,
            {});
}

void yeniDosyalariYap(const ServisBaglantisi& baglanti, const QList<GeriYuklemeIsi>& isler,
                      const QList<DosyaDegisimi>& degisimler, const fb::LineHandler& satirGeldi)
{
    for (qsizetype i = 0; i < isler.size(); ++i) {
        // Both lists are read with the same index, so degisimler must hold one entry for each job
        // in the same order, as guvenliGeriYukle builds it.
        const QString yedek = isler[i].yedek;
        adimla(
            [&](const std::exception& hata) {
                return diskDolu(hata)
                    ? QStringLiteral("%1 geri yüklenemedi: diskte yeterli boş alan yok.").arg(yerel(yedek))
                    : QStringLiteral("%1 yedek dosyası geri yüklenemedi: dosya eksik ya da bozuk.").arg(yerel(yedek));
            },
            [&] {
                // Clears away a file that an earlier run may have left under this name; the result
                // does not matter, since the restore replaces an existing file anyway.
                QFile::remove(degisimler[i].yeni);
                veritabaniGeriYukle(baglanti, yedek, degisimler[i].yeni, satirGeldi);
            });
    }
}

void yeniDosyalariDenetle(const ServisBaglantisi& baglanti, const QList<GeriYuklemeIsi>& isler,
                          const QList<DosyaDegisimi>& degisimler, const DosyaDenetimi& denetle)
{
    for (qsizetype i = 0; i < isler.size(); ++i) {
        const DosyaDegisimi& degisim = degisimler[i];
        // The text is the same for each cause; what exactly failed reaches the log through adimla,
        // which keeps the exception's own text.
        const auto eksik = [&](const std::exception&) {
            return QStringLiteral("%1 yedek dosyasından geri yüklenen veritabanı açılamadı.")
                .arg(yerel(isler[i].yedek));
        };
        // The host's check opens the file itself.
        if (denetle)
            adimla(eksik, [&] { denetle(baglanti, degisim.yeni, degisim.hedef); });
        else
            adimla(eksik, [&] { veritabaniAcilisiniDene(baglanti, degisim.yeni); });
    }
}

} // namespace

void guvenliGeriYukle(const ServisBaglantisi& baglanti, const QList<GeriYuklemeIsi>& isler,
                      const fb::LineHandler& satirGeldi, const DosyaDenetimi& denetle, const KenaraAlindi& kenaraAlindi)
{
    QList<DosyaDegisimi> degisimler;
    for (const GeriYuklemeIsi& is : isler)
        degisimler.append({yeniDosyaAdi(is.hedef), is.hedef, is.yedek});
    bool isaretli = false;
    try {
        // Asked before the long restore so that a database in use is reported at once, without
        // work done in vain.
        for (const GeriYuklemeIsi& is : isler)
            bosOlmali(baglanti, is.hedef);
        yeniDosyalariYap(baglanti, isler, degisimler, satirGeldi);
        yeniDosyalariDenetle(baglanti, isler, degisimler, denetle);
        // Asked again because the restores and checks take time, in which somebody may have opened
        // a target.
        for (const DosyaDegisimi& degisim : degisimler)
            bosOlmali(baglanti, degisim.hedef);
        // The new files are the program user's own and on the disk before the
        // mark says they may take their targets' places.
        QStringList klasorler;
        for (const DosyaDegisimi& degisim : degisimler) {
            files::makePrivate(degisim.yeni);
            files::syncToDisk(degisim.yeni);
            klasorler << QFileInfo(degisim.yeni).absolutePath();
        }
        klasorler.removeDuplicates();
        // A new file's name is an entry of its folder, so the folder must reach the disk as well
        // as the file. Jobs that share a folder need this only once.
        for (const QString& klasor : std::as_const(klasorler))
            files::syncToDisk(klasor);
        const auto yerineKonamadi = [](const std::exception&) {
            return QStringLiteral("Geri yüklenen veritabanı dosyaları yerine konamadı.");
        };
        // From here on a start that finds a target missing puts the new file
        // in its place: every new file has passed its checks.
        adimla(yerineKonamadi, [&] { denetlendiIsaretiYaz(degisimler); });
        isaretli = true;
        adimla(yerineKonamadi, [&] { dosyalariYerineKoy(degisimler, kenaraAlindi); });
        denetlendiIsaretiniSil(degisimler);
    } catch (...) {
        // The mark goes before the new files: if the program stops between the two, the next start
        // finds unmarked files and discards them instead of completing a restore that has failed.
        // A failed swap has moved its new files back to their ".yeni" names, so the loop below
        // finds them there.
        if (isaretli)
            denetlendiIsaretiniSil(degisimler);
        for (const DosyaDegisimi& degisim : degisimler)
            QFile::remove(degisim.yeni);
        throw;
    }
}

void dosyalariYerineKoy(const QList<DosyaDegisimi>& degisimler, const KenaraAlindi& kenaraAlindi)
{
    // One entry per file whose swap has begun; the two fields besides the change tell the rollback
    // which of the two renames it has to undo.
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
            // Noted as soon as the target is aside and before the hook and the second rename, so
            // that a throw from either still brings the old file back. If the first rename fails,
            // no entry is made, as nothing was moved.
            yapilanlar.append(yapilan);
            // Also called for a change whose target did not exist and so was not moved.
            if (kenaraAlindi)
                kenaraAlindi(degisim);
            adlandir(degisim.yeni, degisim.hedef);
            yapilanlar.last().yerlesti = true;
        }
    } catch (...) {
        // Back as it was, the last change first.
        for (auto it = yapilanlar.crbegin(); it != yapilanlar.crend(); ++it) {
            // The new file has to leave the target's name first, or the rename of the old file
            // would find it taken. With A swapped and B failing at its second rename, B.eski
            // becomes B, then A becomes A.yeni and A.eski becomes A.
            if (it->yerlesti)
                QFile::rename(it->degisim.hedef, it->degisim.yeni);
            if (!it->kenar.isEmpty())
                QFile::rename(it->kenar, it->degisim.hedef);
        }
        throw;
    }
    // Only after the last file is in place, because until then the rollback needs the old files of
    // the whole set.
    for (const Yapilan& yapilan : yapilanlar)
        if (!yapilan.kenar.isEmpty())
            QFile::remove(yapilan.kenar);
}

} // namespace zv::backup
