/*
 * Cleans up at a later start what an interrupted restore or backup left behind, and keeps the mark
 * that makes this possible. guvenliGeriYukle writes the mark into each target folder once its new
 * files are checked and removes it after the swap. yarimKalanGeriYuklemeyiToparla reads it and
 * sends each target one of two ways: a marked one goes forward to the restored file, an unmarked
 * one back to the old file. Toparlayici does the moves and collects log lines and user messages in
 * one Toparlama. The remaining functions remove the files kept from before a restore, remove
 * unfinished backup folders and mend the permissions of finished ones.
 */
#include "services/backup/yarimkalan.h"

#include "services/backup/yedekdosyalari.h"

#include "platform/core/privatefiles.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <QSaveFile>

#include <algorithm>
#include <stdexcept>

namespace zv::backup {

namespace {

// The targets of a swap by their folder.
QMap<QString, QStringList> klasorlereGore(const QList<DosyaDegisimi>& degisimler)
{
    // Each folder gets a mark of its own, with a line such as "DATA.FDB", a tab and "19.03.2024
    // 14:05" for each target in it. isaretliHedefler reads this format back.
    QMap<QString, QStringList> klasorler;
    for (const DosyaDegisimi& degisim : degisimler) {
        const QFileInfo hedef(degisim.hedef);
        klasorler[hedef.absolutePath()] << hedef.fileName() + u'\t' + yedekZamani(degisim.yedek);
    }
    return klasorler;
}

QString isaretDosyasi(const QString& klasor)
{
    return QDir(klasor).filePath(kDenetlendiIsareti);
}

// The marked targets by their names in upper case, with the date and time of
// the backup each is restored from (empty in a mark of an older run).
QMap<QString, QString> isaretliHedefler(const QString& klasor)
{
    QFile isaret(isaretDosyasi(klasor));
    // No readable mark means no marked targets, so the recovery takes the way back for each of
    // them.
    if (!isaret.open(QIODevice::ReadOnly))
        return {};
    QMap<QString, QString> hedefler;
    for (const QString& satir : QString::fromUtf8(isaret.readAll()).split(u'\n')) {
        const QStringList parcalar = satir.split(u'\t');
        // The mark ends with a line break, so the split yields an empty last piece, which is
        // skipped here. value(1) gives an empty text for a line without a tab, where parcalar[1]
        // would be out of range.
        if (!parcalar[0].trimmed().isEmpty())
            hedefler.insert(parcalar[0].trimmed().toUpper(), parcalar.value(1).trimmed());
    }
    return hedefler;
}

// The files a swap moved the target to, the latest first.
QStringList kenardakiler(const QString& hedef)
{
    const QFileInfo bilgi(hedef);
    const QString onEk = bilgi.fileName() + QStringLiteral(".eski");
    QList<std::pair<int, QString>> sirali;
    for (const QString& ad : QDir(bilgi.absolutePath()).entryList({onEk + u'*'}, QDir::Files)) {
        bool sayi = false;
        // Reads the numbers that kenarAdi gives: "DATA.FDB.eski" is 1 and "DATA.FDB.eski3" is 3,
        // while "DATA.FDB.eskix" is no number and is left alone. For the bare suffix sayi stays
        // false, hence the second test of the length.
        const int sira = ad.size() == onEk.size() ? 1 : ad.mid(onEk.size()).toInt(&sayi);
        if (ad.size() == onEk.size() || sayi)
            sirali.append({sira, QDir(bilgi.absolutePath()).filePath(ad)});
    }
    // Sorted by number and not by name, since as text ".eski10" would come before ".eski9".
    std::sort(sirali.begin(), sirali.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    QStringList dosyalar;
    for (const auto& [sira, dosya] : sirali)
        dosyalar << dosya;
    return dosyalar;
}

QString yerel(const QString& yol)
{
    return QDir::toNativeSeparators(yol);
}

// Moves and removes files for one recovery and reports into the caller's Toparlama: kayitlar gets
// a line for each attempt, mesaj the text for the user. Its methods report failures instead of
// throwing, so one stuck file does not keep the other targets from being handled.
class Toparlayici
{
public:
    explicit Toparlayici(Toparlama& sonuc)
        : m_sonuc(sonuc)
    {}

    void adlandir(const QString& eski, const QString& yeni)
    {
        // The outcome is only logged; the callers look at the disk afterwards to learn whether the
        // file is in place.
        if (QFile::rename(eski, yeni))
            m_sonuc.kayitlar << QStringLiteral("Yarım kalan geri yükleme: %1 dosyası %2 olarak yerine konuldu.")
                                    .arg(yerel(eski), yerel(yeni));
        else
            m_sonuc.kayitlar << QStringLiteral("Yarım kalan geri yükleme: %1 dosyası %2 olarak yerine konamadı.")
                                    .arg(yerel(eski), yerel(yeni));
    }
    void sil(const QString& dosya)
    {
        // A file that is not there is the normal case and gets no log line.
        if (!QFileInfo::exists(dosya))
            return;
        const bool silindi = QFile::remove(dosya);
        m_sonuc.kayitlar << (silindi ? QStringLiteral("Yarım kalan geri yüklemenin artığı silindi: %1")
                                     : QStringLiteral("Yarım kalan geri yüklemenin artığı silinemedi: %1"))
                                .arg(yerel(dosya));
    }
    // Moves a file that a completed restore replaced into the kept folder,
    // under its target's name; true when it is there.
    bool sakla(const QString& dosya, const QString& hedef)
    {
        const QString klasor = QDir(QFileInfo(hedef).absolutePath()).filePath(kGeriYuklemeOncesi);
        // The permissions are set only when the folder is made here; one that exists is used as it
        // is.
        if (!QFileInfo(klasor).isDir() && QDir().mkpath(klasor))
            files::makePrivate(klasor);
        // Files kept earlier are not overwritten: a second DATA.FDB becomes "DATA.FDB.2", the next
        // "DATA.FDB.3".
        QString yeniAd = QDir(klasor).filePath(QFileInfo(hedef).fileName());
        for (int sira = 2; QFileInfo::exists(yeniAd); ++sira)
            yeniAd = QDir(klasor).filePath(QFileInfo(hedef).fileName() + u'.' + QString::number(sira));
        const bool tasindi = QFile::rename(dosya, yeniAd);
        m_sonuc.kayitlar << (tasindi ? QStringLiteral("Yarım kalan geri yükleme: %1 dosyası %2 olarak saklandı.")
                                     : QStringLiteral("Yarım kalan geri yükleme: %1 dosyası %2 olarak saklanamadı."))
                                .arg(yerel(dosya), yerel(yeniAd));
        return tasindi;
    }
    void anlat(const QString& metin)
    {
        // Several targets can each add a text; the line break goes between them and not before the
        // first.
        if (!m_sonuc.mesaj.isEmpty())
            m_sonuc.mesaj += QStringLiteral("\r\n");
        m_sonuc.mesaj += metin;
    }

    // The restore had checked its new file: the swap is completed, and what
    // it replaces is kept, never removed.
    void ileri(const QString& hedef, const QString& zaman)
    {
        // What is found depends on where the swap stopped. Before it, target and ".yeni" both
        // exist; between the two renames only ".eski" and ".yeni" do; after them the target is
        // already the restored file and ".eski" is still beside it.
        const QString yeni = yeniDosyaAdi(hedef);
        bool tamamlandi = false;
        // The target is moved into the kept folder first, because the rename of the new file fails
        // on a taken name. If the target cannot be kept, it stays where it is and the new file is
        // not put in.
        if (QFileInfo::exists(yeni) && (!QFileInfo::exists(hedef) || sakla(hedef, hedef))) {
            adlandir(yeni, hedef);
            tamamlandi = QFileInfo::exists(hedef) && !QFileInfo::exists(yeni);
        }
        QStringList kenarda = kenardakiler(hedef);
        // With no file under the target's name, the moved-aside file with the highest number is
        // put back, so that the program has a database to open.
        if (!QFileInfo::exists(hedef) && !kenarda.isEmpty()) {
            geriKoy(kenarda.takeFirst(), hedef);
            tamamlandi = false;
        }
        // The moved-aside files held the work of before the restore.
        for (const QString& dosya : std::as_const(kenarda))
            tamamlandi = sakla(dosya, hedef) || tamamlandi;
        sil(yeni);
        if (!tamamlandi)
            return;
        const QString ad = QFileInfo(hedef).fileName();
        // With a known time the message says "19.03.2024 14:05 tarihli yedekten", without one just
        // "yedekten".
        const QString kaynak =
            zaman.isEmpty() ? QStringLiteral("yedekten") : zaman + QStringLiteral(" tarihli yedekten");
        anlat(QStringLiteral("Yarım kalan geri yükleme tamamlandı: %1 veritabanı %2 geri yüklenen haliyle yerine "
                             "konuldu. Yerine konduğu dosya silinmedi; bir sonraki başarılı yedeklemeye kadar %3 "
                             "klasöründe saklanıyor.")
                  .arg(ad, kaynak, yerel(QDir(QFileInfo(hedef).absolutePath()).filePath(kGeriYuklemeOncesi))));
    }
    // The restore had not checked its new file: the target stays, or gets
    // back the file the swap had moved aside; what remains is removed.
    void geri(const QString& hedef)
    {
        // A missing target gets its moved-aside file back. A target that is there with a ".yeni"
        // beside it was not touched, and the user is told so. With neither of these, as on an
        // ordinary start, there is no message.
        const QString yeni = yeniDosyaAdi(hedef);
        QStringList kenarda = kenardakiler(hedef);
        if (!QFileInfo::exists(hedef) && !kenarda.isEmpty())
            geriKoy(kenarda.takeFirst(), hedef);
        else if (QFileInfo::exists(yeni) && QFileInfo::exists(hedef))
            anlat(QStringLiteral("Yarım kalan bir geri yükleme bulundu: %1 veritabanı değiştirilmedi, geri yükleme "
                                 "yapılmadı. Gerekirse yeniden geri yükleyiniz.")
                      .arg(QFileInfo(hedef).fileName()));
        // Old files are removed only when the target is there again.
        if (QFileInfo::exists(hedef))
            for (const QString& dosya : std::as_const(kenarda))
                sil(dosya);
        // The new file goes in each case: without a mark nothing says that it is whole.
        sil(yeni);
    }

private:
    void geriKoy(const QString& kenar, const QString& hedef)
    {
        adlandir(kenar, hedef);
        // The user is told only when the file is really back; a failed rename is in the log lines
        // already.
        if (QFileInfo::exists(hedef))
            anlat(QStringLiteral("%1 veritabanı dosyası bulunamadı: yarım kalan bir geri yüklemeden önceki "
                                 "dosyası yerine konuldu. Geri yükleme yapılmadı; gerekirse yeniden "
                                 "geri yükleyiniz.")
                      .arg(QFileInfo(hedef).fileName()));
    }

    // Refers to the caller's object, which must outlive this one.
    Toparlama& m_sonuc;
};

} // namespace

void denetlendiIsaretiYaz(const QList<DosyaDegisimi>& degisimler)
{
    const QMap<QString, QStringList> klasorler = klasorlereGore(degisimler);
    for (auto it = klasorler.cbegin(); it != klasorler.cend(); ++it) {
        // QSaveFile writes to a temporary file that takes the real name at commit, so a power cut
        // leaves either the whole mark or none. A half-written one could leave out targets and
        // send them back while the others go forward.
        QSaveFile isaret(isaretDosyasi(it.key()));
        if (!isaret.open(QIODevice::WriteOnly) || isaret.write(it.value().join(u'\n').toUtf8() + '\n') < 0
            || !isaret.commit())
            throw std::runtime_error(QStringLiteral("%1 dosyası yazılamadı: %2")
                                         .arg(yerel(isaretDosyasi(it.key())), isaret.errorString())
                                         .toStdString());
    }
}

void denetlendiIsaretiniSil(const QList<DosyaDegisimi>& degisimler)
{
    // Only the folders matter here, so the list must name the same targets as the one the mark was
    // written from. A folder without a mark is no error.
    for (const QString& klasor : klasorlereGore(degisimler).keys())
        QFile::remove(isaretDosyasi(klasor));
}

Toparlama yarimKalanGeriYuklemeyiToparla(const QString& klasor, const QStringList& hedefAdlari)
{
    Toparlama sonuc;
    Toparlayici toparlayici(sonuc);
    // Read once before any file is moved. Names are compared in upper case, as isaretliHedefler
    // stores them, so "data.fdb" finds the line "DATA.FDB".
    const QMap<QString, QString> isaretli = isaretliHedefler(klasor);
    for (const QString& ad : hedefAdlari) {
        const QString hedef = QDir(klasor).filePath(ad);
        if (isaretli.contains(ad.toUpper()))
            toparlayici.ileri(hedef, isaretli.value(ad.toUpper()));
        else
            toparlayici.geri(hedef);
    }
    // The mark goes last: if the recovery itself is cut off, the next start still knows which new
    // files were checked and goes on forward.
    if (QFileInfo::exists(isaretDosyasi(klasor)))
        toparlayici.sil(isaretDosyasi(klasor));
    return sonuc;
}

QString yedekZamani(const QString& yedek)
{
    // A swap without a backup file has no time to tell; the mark then carries an empty field.
    if (yedek.isEmpty())
        return {};
    // Tied to the start only, so a run folder with a number at its end fits too: "20240319_1405_2"
    // gives "19.03.2024 14:05".
    static const QRegularExpression damga(QStringLiteral("^(\\d{8}_\\d{4})"));
    const QRegularExpressionMatch eslesme = damga.match(QFileInfo(QFileInfo(yedek).absolutePath()).fileName());
    QDateTime zaman;
    if (eslesme.hasMatch())
        zaman = QDateTime::fromString(eslesme.captured(1), QStringLiteral("yyyyMMdd_HHmm"));
    // A folder without a stamp, or with digits that are no date, such as month 13, falls back to
    // the backup file's time of change. If the file is missing too, the result is empty.
    if (!zaman.isValid())
        zaman = QFileInfo(yedek).lastModified();
    return zaman.isValid() ? zaman.toString(QStringLiteral("dd.MM.yyyy HH:mm")) : QString();
}

QString geriYuklemeOncesiniSil(const QString& veritabaniKlasoru)
{
    QDir saklanan(QDir(veritabaniKlasoru).filePath(kGeriYuklemeOncesi));
    // An empty folder name would make the path relative to the working directory, so it is turned
    // away before anything is removed. The path is returned only when the whole folder is gone.
    if (veritabaniKlasoru.isEmpty() || !saklanan.exists() || !saklanan.removeRecursively())
        return {};
    return saklanan.path();
}

void saklananlariSil(const QString& veritabaniKlasoru, const HataKaydi& hataKaydi)
{
    // The log line says that a backup has completed, so this belongs after a successful run; until
    // then the kept files may be the only copy of the work done before the restore.
    const QString silinen = geriYuklemeOncesiniSil(veritabaniKlasoru);
    if (!silinen.isEmpty() && hataKaydi)
        hataKaydi(QStringLiteral("Yedekleme tamamlandı; geri yüklemeden önce saklanan dosyalar silindi: %1")
                      .arg(yerel(silinen)));
}

QStringList yarimYedekKlasorleriniSil(const QString& hedefDizin, const QString& bilgiDizini)
{
    QStringList silinenler;
    // An empty path would make QDir list the working directory, and its folders would be searched
    // for runs to remove.
    if (hedefDizin.trimmed().isEmpty())
        return silinenler;
    const QDir kok(hedefDizin);
    for (const QString& ad : kok.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString calisma = kok.filePath(ad);
        if (!calismaSuruyor(calisma))
            continue;
        // The lists go before the folder, so that a stop between the two does not leave a list
        // that names a removed run. Do not call this while a backup is writing into the target, as
        // its folder would be taken for a leftover.
        calismaListeleriniSil(calisma, bilgiDizini);
        // A folder that could not be removed completely is not among the names returned.
        if (QDir(calisma).removeRecursively())
            silinenler << calisma;
    }
    return silinenler;
}

void yedekIzinleriniDuzelt(const QString& hedefDizin)
{
    if (hedefDizin.trimmed().isEmpty())
        return;
    // Tied at both ends, unlike the pattern in yedekZamani: "20240319_1405" and "20240319_1405_2"
    // fit, "20240319_1405 kopya" does not. Other folders that the user keeps in the target are
    // thus left as they are.
    static const QRegularExpression damga(QStringLiteral("^\\d{8}_\\d{4}(_\\d+)?$"));
    const QDir kok(hedefDizin);
    for (const QString& ad : kok.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (!damga.match(ad).hasMatch())
            continue;
        files::mendFolder(kok.filePath(ad), {u'*' + kYedekUzantisi, QStringLiteral("*.IBD")}, false);
    }
}

} // namespace zv::backup
