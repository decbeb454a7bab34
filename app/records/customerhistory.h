#pragma once

#include "platform/core/workerrun.h"
#include "platform/fb/attachment.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

// The two helper panels of the transaction form: the customer's earlier
// installation numbers for a transaction type, and the transactions saved in
// the window since it opened.
namespace zv::records {

// The earlier transactions of a customer: one row per installation number used
// with the transaction type by the names that contain the typed name (Turkish
// upper case under the collation, left out when empty; "%" and "_" typed are
// characters, not wildcards), newest first, without the record being edited
// (key 0 when there is none). Columns ADI_SOYADI, TESISAT_NO, SONTARIH.
//
// The rows come from ISLEM_MUSTERI, which the database keeps with one row per
// type, name and installation number and its latest date, so that the answer
// does not read every transaction of the type; a text of three letters or
// more is looked up through the names' suffixes in ISLEM_MUSTERI_EK, so that
// not every customer row of the type is read either. The group the edited record
// belongs to is read from ISLEM instead, without that record.
QString OncekiIslemlerSql(const QString& islemTuruKodu, const QString& adSoyad, qint64 blKodu, const QString& collate);

// The label text of an earlier installation number: the name, five tabs and
// the number.
QString OncekiIslemEtiketi(const QString& adSoyad, const QString& tesisatNo);

// Whether an earlier transaction's name is the typed one: both trimmed, in
// Turkish upper case.
bool AyniMusteri(const QString& yazilanAd, const QString& kayitliAd);

// One row of the customer history: the name as stored and the installation
// number.
struct OncekiIslem
{
    QString adSoyad;
    QString tesisatNo;
};

// The customer history looked up off the interface thread, so that the key
// that asks for it (Enter in the name box) does not wait for the database: one
// lookup at a time on a WorkerRun, through an attachment of the lookup's own
// (opened by the first lookup and kept for the next ones, which run one after
// another; closed with the object, or by birak()). A lookup asked for while one runs waits
// for it, and only the newest one waits. The answer comes on the owner's thread
// with the statement it answers, for the owner to drop when the user has moved
// on meanwhile. A failed lookup goes to the program's error handler.
class MusteriGecmisiArama : public QObject
{
public:
    using Sonuc = std::function<void(const QString& sql, const QList<OncekiIslem>& satirlar)>;

    MusteriGecmisiArama(fb::ConnectParams baglanti, Sonuc sonuc, QObject* parent = nullptr);
    // Waits for a lookup under way.
    ~MusteriGecmisiArama() override;

    // Looks up the rows of a statement of OncekiIslemlerSql.
    void ara(const QString& sql);
    // A lookup runs or waits.
    bool suruyor() const { return m_is.running() || !m_bekleyen.isEmpty(); }
    // Lets the attachment go (when a lookup uses it, once that has ended) and
    // drops a lookup that waits: the database is being closed, for a restore
    // or a maintenance that needs it free. The next lookup attaches anew.
    void birak();

private:
    void baslat(const QString& sql);
    void bitti(std::exception_ptr hata);

    fb::ConnectParams m_baglanti;
    Sonuc m_sonuc;
    // Used by one lookup at a time, on the lookup's thread.
    std::unique_ptr<fb::Attachment> m_ek;
    QString m_suren;
    QString m_bekleyen;
    bool m_birakilacak = false;
    // Written by the lookup, read on the owner's thread once it has ended.
    QList<OncekiIslem> m_satirlar;
    // Last: goes first, waiting for the lookup that still uses the above.
    WorkerRun m_is;
};

// The amounts of one saved transaction as the recent-transactions totals add
// them up.
struct SonIslemTutarlari
{
    double ana = 0;
    double ucret = 0;
    double komisyon = 0;
    double toplam = 0;
};

// The transactions saved in a window: their keys as decimal texts in their
// order, without duplicates, with the amounts each was saved with.
class SonIslemListesi
{
public:
    // Appends a key not yet in the list (exact text) and answers true; a key
    // already listed keeps its place and takes the new amounts.
    bool ekle(const QString& kod, const SonIslemTutarlari& tutarlar = {});
    // Removes the key; true when it was there.
    bool cikar(const QString& kod);
    void temizle();
    bool bos() const { return m_kodlar.isEmpty(); }
    const QStringList& kodlar() const { return m_kodlar; }
    // The sums of the listed transactions' amounts, added in the list's order.
    const SonIslemTutarlari& toplamlar() const { return m_toplam; }

private:
    void toplamla();

    QStringList m_kodlar;
    QHash<QString, SonIslemTutarlari> m_tutarlar;
    SonIslemTutarlari m_toplam;
};

} // namespace zv::records
