/*
 * Checks a restored database file by comparing the object names found in the text of the schema
 * script with the names in the database's own catalogue. The target's file name selects the script
 * section, patterns pull the created names out of it, and one catalogue query per kind of object
 * gives the names present. Both sides are brought to upper case, since they are compared as plain
 * strings. What is missing is gathered as phrases in one list, and a list that is not empty
 * becomes the exception that stops the restore.
 */
#include "app/data/restorecheck.h"

#include "app/data/schemascript.h"
#include "app/data/schemaupgrade.h"

#include "platform/fb/attachment.h"
#include "platform/fb/error.h"
#include "platform/fb/statement.h"
#include "platform/fb/transaction.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

namespace zv::app {

namespace {

// The pattern must hold one capture group around the name, as only group 1 is kept. Case is
// ignored in the match and removed from the result: "create table Islem" gives "ISLEM".
QStringList adlar(const QString& metin, const QString& desen)
{
    QStringList bulunan;
    const QRegularExpression ifade(desen, QRegularExpression::CaseInsensitiveOption);
    for (auto it = ifade.globalMatch(metin); it.hasNext();)
        bulunan << it.next().captured(1).toUpper();
    return bulunan;
}

// Reads only the first column. Catalogue names can come back padded with blanks, so without the
// trim no lookup in the set would match.
QSet<QString> sorguAdlari(fb::Transaction& islem, const QString& sql)
{
    fb::Statement sorgu(islem, sql);
    sorgu.execute();
    QSet<QString> sonuc;
    while (sorgu.fetch())
        sonuc.insert(sorgu.value(0).toString().trimmed().toUpper());
    return sonuc;
}

void eksikleriEkle(QStringList& eksikler, const QStringList& gereken, const QSet<QString>& olan, const QString& tur)
{
    for (const QString& ad : gereken)
        if (!olan.contains(ad))
            eksikler << ad + u' ' + tur;
}

// An empty answer means that no script section belongs to the file. The folder and the case do not
// matter: "C:/x/data.fdb" gives "DATA.FDB".
QString bolumAdi(const QString& hedef)
{
    const QString ad = QFileInfo(hedef).fileName().toUpper();
    return ad == QLatin1String("DATA.FDB") || ad == QLatin1String("DOSYA.FDB") ? ad : QString();
}

} // namespace

SemaNesneleri semaNesneleri(const QStringList& bolum)
{
    // Joined into one text so that a statement broken over several lines is still found: \s+ in
    // the patterns also matches the line break.
    const QString metin = bolum.join(u'\n');
    // The values fill the struct by position, so their order must stay that of its fields.
    return {
        adlar(metin, QStringLiteral("\\bCREATE\\s+TABLE\\s+(\\w+)")),
        adlar(metin, QStringLiteral("\\bCREATE\\s+(?:GENERATOR|SEQUENCE)\\s+(\\w+)")),
        adlar(metin,
              QStringLiteral("\\bCREATE\\s+(?:UNIQUE\\s+)?(?:(?:ASC|ASCENDING|DESC|DESCENDING)\\s+)?INDEX\\s+(\\w+)")),
        adlar(metin, QStringLiteral("\\bCREATE\\s+(?:OR\\s+ALTER\\s+)?TRIGGER\\s+(\\w+)")),
    };
}

QStringList eksikNesneler(fb::Transaction& islem, const SemaNesneleri& nesneler, bool semaAdimlari)
{
    // Each kind of object the script creates, the catalogue statement that lists
    // those present (and active), and its word in the message.
    const struct
    {
        const QStringList& adlar;
        QString sorgu;
        QString tur;
    } turler[] = {
        {nesneler.tablolar,
         QStringLiteral("SELECT RDB$RELATION_NAME FROM RDB$RELATIONS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0"),
         QStringLiteral("tablosu")},
        {nesneler.uretecler,
         QStringLiteral("SELECT RDB$GENERATOR_NAME FROM RDB$GENERATORS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0"),
         QStringLiteral("üreteci")},
        {nesneler.indeksler,
         QStringLiteral("SELECT RDB$INDEX_NAME FROM RDB$INDICES WHERE COALESCE(RDB$INDEX_INACTIVE, 0) = 0"),
         QStringLiteral("indeksi")},
        {nesneler.tetikleyiciler,
         QStringLiteral("SELECT RDB$TRIGGER_NAME FROM RDB$TRIGGERS WHERE COALESCE(RDB$TRIGGER_INACTIVE, 0) = 0"),
         QStringLiteral("tetikleyicisi")},
    };
    QStringList eksikler;
    for (const auto& tur : turler)
        eksikleriEkle(eksikler, tur.adlar, sorguAdlari(islem, tur.sorgu), tur.tur);
    // The empty check comes first because the probe reads the step's first line. A probe that
    // fails adds, for example, "1.01.02 şema sürümü".
    if (semaAdimlari)
        for (const SemaAdimi& adim : SemaAdimlari())
            if (!adim.satirlar.isEmpty() && !SemaAdimiUygulanmis(islem, adim))
                eksikler << QStringLiteral("%1 şema sürümü").arg(adim.ad);
    return eksikler;
}

void geriYuklenenVeritabaniniDenetle(const backup::ServisBaglantisi& baglanti, const QString& yeniDosya,
                                     const QString& hedef)
{
    const QString bolum = bolumAdi(hedef);
    if (bolum.isEmpty()) {
        backup::veritabaniAcilisiniDene(baglanti, yeniDosya);
        return;
    }
    // Opened first: a file that does not open fails as the restore's own
    // trial opening would.
    fb::Attachment baglanma(baglanti.parametreler(yeniDosya));
    const SemaNesneleri nesneler = semaNesneleri(semaScriptBolumu(bolum));
    // Read-only is enough: the catalogue queries and the steps' probes change nothing.
    fb::Transaction islem(baglanma, fb::TransactionOptions{.readOnly = true});
    const QStringList eksikler = eksikNesneler(islem, nesneler, bolum == QLatin1String("DATA.FDB"));
    islem.rollback();
    if (eksikler.isEmpty())
        return;
    // The message names at most four objects: with six missing it shows four and then " ve 2 nesne
    // daha". The exception's second text still lists all six.
    constexpr int kGosterilen = 4;
    QString liste = QStringList(eksikler.mid(0, kGosterilen)).join(QStringLiteral(", "));
    if (eksikler.size() > kGosterilen)
        liste += QStringLiteral(" ve %1 nesne daha").arg(eksikler.size() - kGosterilen);
    throw backup::GeriYuklemeHatasi(
        QStringLiteral("Geri yüklenen %1 veritabanı eksik (%2 yok); yedek dosyası eksik ya da bozuk. "
                       "Veritabanı dosyalarınız değiştirilmedi.")
            .arg(bolum, liste),
        QStringLiteral("Eksik: ") + eksikler.join(QStringLiteral(", ")));
}

} // namespace zv::app
