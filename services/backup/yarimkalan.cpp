#include "services/backup/yarimkalan.h"

#include "services/backup/yedekdosyalari.h"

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
    QMap<QString, QStringList> klasorler;
    for (const DosyaDegisimi& degisim : degisimler) {
        const QFileInfo hedef(degisim.hedef);
        klasorler[hedef.absolutePath()] << hedef.fileName();
    }
    return klasorler;
}

QString isaretDosyasi(const QString& klasor)
{
    return QDir(klasor).filePath(kDenetlendiIsareti);
}

QStringList isaretliHedefler(const QString& klasor)
{
    QFile isaret(isaretDosyasi(klasor));
    if (!isaret.open(QIODevice::ReadOnly))
        return {};
    QStringList adlar;
    for (const QString& satir : QString::fromUtf8(isaret.readAll()).split(u'\n'))
        if (!satir.trimmed().isEmpty())
            adlar << satir.trimmed();
    return adlar;
}

// The files a swap moved the target to, the latest first.
QStringList kenardakiler(const QString& hedef)
{
    const QFileInfo bilgi(hedef);
    const QString onEk = bilgi.fileName() + QStringLiteral(".eski");
    QList<std::pair<int, QString>> sirali;
    for (const QString& ad : QDir(bilgi.absolutePath()).entryList({onEk + u'*'}, QDir::Files)) {
        bool sayi = false;
        const int sira = ad.size() == onEk.size() ? 1 : ad.mid(onEk.size()).toInt(&sayi);
        if (ad.size() == onEk.size() || sayi)
            sirali.append({sira, QDir(bilgi.absolutePath()).filePath(ad)});
    }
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

class Toparlayici
{
public:
    explicit Toparlayici(Toparlama& sonuc)
        : m_sonuc(sonuc)
    {}

    void adlandir(const QString& eski, const QString& yeni)
    {
        if (QFile::rename(eski, yeni))
            m_sonuc.kayitlar << QStringLiteral("Yarım kalan geri yükleme: %1 dosyası %2 olarak yerine konuldu.")
                                    .arg(yerel(eski), yerel(yeni));
        else
            m_sonuc.kayitlar << QStringLiteral("Yarım kalan geri yükleme: %1 dosyası %2 olarak yerine konamadı.")
                                    .arg(yerel(eski), yerel(yeni));
    }
    void sil(const QString& dosya)
    {
        if (!QFileInfo::exists(dosya))
            return;
        const bool silindi = QFile::remove(dosya);
        m_sonuc.kayitlar << (silindi ? QStringLiteral("Yarım kalan geri yüklemenin artığı silindi: %1")
                                     : QStringLiteral("Yarım kalan geri yüklemenin artığı silinemedi: %1"))
                                .arg(yerel(dosya));
    }
    void anlat(const QString& metin)
    {
        if (!m_sonuc.mesaj.isEmpty())
            m_sonuc.mesaj += QStringLiteral("\r\n");
        m_sonuc.mesaj += metin;
    }

    // The restore had checked its new file: the swap is completed.
    void ileri(const QString& hedef)
    {
        const QString yeni = yeniDosyaAdi(hedef);
        if (QFileInfo::exists(yeni)) {
            const bool eksikti = !QFileInfo::exists(hedef);
            if (!eksikti)
                adlandir(hedef, kenarAdi(hedef));
            adlandir(yeni, hedef);
            if (eksikti && QFileInfo::exists(hedef))
                anlat(QStringLiteral("%1 veritabanı dosyası bulunamadı: yarım kalan geri yükleme tamamlandı, "
                                     "veritabanı yedekten geri yüklenen haliyle yerine konuldu.")
                          .arg(QFileInfo(hedef).fileName()));
        }
        geriKoyVeyaSil(hedef);
    }
    // The old file goes back when the target is missing; what remains is removed.
    void geriKoyVeyaSil(const QString& hedef)
    {
        QStringList kenarda = kenardakiler(hedef);
        if (!QFileInfo::exists(hedef) && !kenarda.isEmpty()) {
            adlandir(kenarda.takeFirst(), hedef);
            if (QFileInfo::exists(hedef))
                anlat(QStringLiteral("%1 veritabanı dosyası bulunamadı: yarım kalan bir geri yüklemeden önceki "
                                     "dosyası yerine konuldu. Geri yükleme yapılmadı; gerekirse yeniden "
                                     "geri yükleyiniz.")
                          .arg(QFileInfo(hedef).fileName()));
        }
        // Old files are removed only when the target is there again.
        if (QFileInfo::exists(hedef))
            for (const QString& dosya : std::as_const(kenarda))
                sil(dosya);
        sil(yeniDosyaAdi(hedef));
    }

private:
    Toparlama& m_sonuc;
};

bool yedekDamgasi(const QString& ad)
{
    static const QRegularExpression damga(QStringLiteral("^\\d{8}_\\d{4}(_\\d+)?$"));
    return damga.match(ad).hasMatch();
}

} // namespace

void denetlendiIsaretiYaz(const QList<DosyaDegisimi>& degisimler)
{
    const QMap<QString, QStringList> klasorler = klasorlereGore(degisimler);
    for (auto it = klasorler.cbegin(); it != klasorler.cend(); ++it) {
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
    for (const QString& klasor : klasorlereGore(degisimler).keys())
        QFile::remove(isaretDosyasi(klasor));
}

Toparlama yarimKalanGeriYuklemeyiToparla(const QString& klasor, const QStringList& hedefAdlari)
{
    Toparlama sonuc;
    Toparlayici toparlayici(sonuc);
    const QStringList isaretli = isaretliHedefler(klasor);
    for (const QString& ad : hedefAdlari) {
        const QString hedef = QDir(klasor).filePath(ad);
        if (isaretli.contains(ad, Qt::CaseInsensitive))
            toparlayici.ileri(hedef);
        else
            toparlayici.geriKoyVeyaSil(hedef);
    }
    if (QFileInfo::exists(isaretDosyasi(klasor)))
        toparlayici.sil(isaretDosyasi(klasor));
    return sonuc;
}

QStringList yarimYedekKlasorleriniSil(const QString& hedefDizin)
{
    QStringList silinenler;
    if (hedefDizin.trimmed().isEmpty())
        return silinenler;
    const QDir kok(hedefDizin);
    for (const QString& ad : kok.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (!yedekDamgasi(ad))
            continue;
        QDir calisma(kok.filePath(ad));
        const QStringList icindekiler = calisma.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        const bool yalnizYedekler = std::all_of(icindekiler.cbegin(), icindekiler.cend(), [&](const QString& dosya) {
            return dosya.endsWith(kYedekUzantisi, Qt::CaseInsensitive) && QFileInfo(calisma.filePath(dosya)).isFile();
        });
        if (yalnizYedekler && calisma.removeRecursively())
            silinenler << calisma.path();
    }
    return silinenler;
}

} // namespace zv::backup
