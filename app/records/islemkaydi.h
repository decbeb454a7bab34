#pragma once

#include "app/records/customerhistory.h"
#include "app/records/receipt.h"

#include "platform/data/memtable.h"
#include "platform/data/query.h"
#include "platform/data/sqldataset.h"

#include <QDate>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <optional>
#include <span>

namespace zv::fb {
class Transaction;
}
namespace zv::data {
class DataSet;
class EditableDataSet;
struct TableColumn;
} // namespace zv::data
namespace zv::app {
class TD_Genel;
}
namespace zv::settings {
class TKvStorage;
}

namespace zv::records {

// One collection transaction of ISLEM with its rules, without a window: the
// defaults of a new record (type, receipt number, user, date, time, amounts,
// flags), the type's defaults and fee, the collection account's commission and
// the total, the checks before a save and the audit fields, the receipt counter
// and the settings row's mirror of it, the receipt row and its printed mark
// (TMakbuz), the customer's earlier installation numbers and the transactions
// saved since the record opened. The window that shows it binds its controls to
// Islem_Ds, turns keys into calls of this record and shows what it answers.
//
// The record works on the data set and transaction it is given (the card's),
// which must outlive it; its own queries read the data module's Ana_Tr.
class TIslemKaydi : public QObject
{
public:
    // islem: the transaction data set (ISLEM, autoCommit) and tr its
    // transaction; dm: the data module whose Ana_Tr the type and account
    // queries read and whose connection the history lookups copy; metinler: the
    // lists' texts of the current row, for the receipt.
    TIslemKaydi(data::EditableDataSet& islem, fb::Transaction& tr, app::TD_Genel& dm,
                std::function<MakbuzMetinleri()> metinler, QObject* parent = nullptr);
    ~TIslemKaydi() override;

    // The columns of ISLEM the record reads and stores, in its statements' order.
    static std::span<const data::TableColumn> Kolonlar();

    data::EditableDataSet& Islem_Ds;
    fb::Transaction& Islem_Tr;
    data::Query IslemTuru_Q; // the chosen type's defaults (Ana_Tr)
    data::Query Hesap_Q;     // the chosen collection account's commission (Ana_Tr)
    data::Query Onceki_Q;    // the customer's earlier installation numbers (Islem_Tr)
    // The transactions saved since the record opened, with their totals, and
    // their rows as the window lists them (key, date, time, name, installation
    // number, total).
    data::MemTable Sepet_Q;
    SonIslemListesi SonIslemler;
    // The receipt of the current row: its record, its printing and its mark.
    TMakbuz& makbuz() { return m_makbuz; }

    // ---- opening, dates and settings
    // Opens the row of the key in Islem_Ds, or none (kod empty: an empty set
    // that a new record is appended to).
    void kayitAc(std::optional<app::KayitKodu> kod);
    // The server's date: the server clock of the login, or, before it runs,
    // asked of the server in Islem_Tr.
    QDate sunucuTarihi();
    // The field of the current row as a number; 0 without a row.
    double alanSayisi(const char* alan) const;
    // The settings store the after-save choices are read from at each save:
    // the program's settings (ProgramAyarlari) unless another one is given.
    void setAyarDeposu(const settings::TKvStorage* depo) { m_ayarDeposu = depo; }
    // OTMMAKBUZ (the receipt prints after a save that closes the window) and
    // OTMKAYIT (after a save: 0 stay, 1 new record, 2 close) as stored now.
    bool otomatikMakbuz() const;
    int kayitSonrasi() const;

    // ---- a new record
    // The defaults of a record just appended: the type (sonTur when 1 or more,
    // else the first of turlar), a receipt number when the settings row ayar
    // numbers automatically and the record has none, the user, the date, the
    // time of the computer's clock (whole seconds), zero amounts, collected and
    // paid, not printed.
    void yeniKayitVarsayilanlari(int sonTur, const QStringList& turlar, const data::DataSet& ayar,
                                 const QString& kullanici, QDate tarih);
    // The receipt number text of a new record: the number drawn in Islem_Tr (a
    // generator's step needs no commit: the number is the record's at once, and
    // a record given up keeps it unused), formatted with the settings row's
    // prefix, suffix and length. The settings row's mirror of the counter is
    // then owed to the next commit of Islem_Tr: the save's own (one commit per
    // save), or the idle end of the transaction when the record is given up.
    QString yeniMakbuzNo(const data::DataSet& ayar);
    // Writes the owed mirror in Islem_Tr, only upward and without waiting: when
    // another counter holds the row, it stays owed. Islem_Ds calls it before
    // each commit of a save or delete.
    void makbuzAynasiniYaz();
    bool aynaYazilacak() const { return m_aynaYazilacak; }
    // Ends Islem_Tr (a hard commit, with the owed mirror): the rows of Islem_Ds
    // and Onceki_Q are read to their end first, since the commit closes their
    // cursors. Nothing when the transaction is not active.
    void islemiBitir();

    // ---- the drop-down lists
    // The names and keys of a drop-down list.
    struct Liste
    {
        QStringList adlar;
        QStringList kodlar;
    };
    // The transaction types (ISLEMTUR), read only when the list shown must be
    // refilled: zorla, or the type cards' stored version surum differs from
    // the one of the last read. None when the list shown holds them.
    std::optional<Liste> turListesi(bool zorla, quint64 surum);
    // Which account list: of collections or of payments.
    enum class HesapListesi { Tahsilat, Odeme };
    // The accounts of the list for the row's kind of collection or payment
    // (TAHSILAT_TIPI or ODEME_TIPI; 0 without one), read only when the list
    // must be refilled: zorla, another kind, or another stored version surum
    // of the account cards. None when the list shown holds them.
    std::optional<Liste> hesapListesi(HesapListesi liste, bool zorla, quint64 surum);
    // The list shown was emptied (another kind was picked): the next
    // hesapListesi reads it.
    void hesapListesiBosaldi(HesapListesi liste);

    // ---- type, fee, commission and total
    // Reads the type's row into IslemTuru_Q unless it holds it already at the
    // type cards' stored version surum. Answers whether the type exists.
    bool turuOku(const QVariant& tur, quint64 surum);
    // Reads the type again at the next turuOku (another computer may have
    // changed it).
    void turuUnut() { m_okunanTur = QVariant(); }
    bool turVar() const;
    // The type's installation-number mask (empty: none or no type).
    QString tesisatMaskesi() const;
    // Applies the read type to the record being edited: its ready installation
    // number (or none) unless the free-of-charge box asked (bedelsizden), its
    // kinds and accounts of collection and payment where it gives them (the
    // list of the account is made ready through listeHazirla first), the fee
    // from the invoice amount (0 without a rate or amount, with the type's
    // receipt text when it has one) and, unless bedelsizden or bedelsizKalir,
    // its free-of-charge flag. Nothing while not editing.
    void turuUygula(bool bedelsizden, bool bedelsizKalir, const std::function<void(HesapListesi)>& listeHazirla);
    // The commission of the collection account (a key; 0 without a row) on the
    // invoice amount. Nothing while not editing.
    void komisyonuUygula(const QVariant& hesap, double tutarAna);
    // The total of the amounts shown, written when it differs.
    void toplamiYaz(double ana, double ucret, double komisyon);
    // Another kind of collection or payment: the account of the former kind
    // goes (and with it the commission).
    void tahsilatTipiDegisti();
    void odemeTipiDegisti();
    // Collected / paid unticked: the kind, the account (and the commission) go.
    void tahsilatKaldirildi();
    void odemeKaldirildi();

    // ---- saving
    // The field a check before a save stops on.
    enum class Alan { MakbuzNo, Tarih, IslemTuru, AdSoyad, TesisatNo, TutarAna, TutarUcret };
    struct Eksik
    {
        Alan alan;
        QString mesaj;
    };
    // The first check the record fails, in the checks' order, with its message;
    // none when it may be saved. (A receipt number another row holds is refused
    // by the database's unique index in the save's own round trip.)
    std::optional<Eksik> eksik() const;
    // The audit fields of a save (who and when), every amount stored as a number
    // and the total as their sum.
    void denetimAlanlariniYaz(const QString& kullanici, QDate tarih);

    // ---- customer history
    // The history's statement for the name and type (key of the type) and the
    // current record; empty without a name or type.
    QString oncekiIslemlerSql(const QVariant& tur, const QString& ad, const QString& collate) const;
    // The rows of the statement, read now through Onceki_Q.
    QList<OncekiIslem> oncekiIslemleriOku(const QString& sql);
    // The rows of the statement, looked up off the interface thread; sonuc has
    // them on this thread once they come (see MusteriGecmisiArama).
    void oncekiIslemleriAra(const QString& sql, MusteriGecmisiArama::Sonuc sonuc);
    bool gecmisAraniyor() const;

    // ---- recent transactions
    // The current row (just saved) joins the recent list, or takes its new
    // amounts there when it was listed; Sepet_Q shows it.
    void sonIslemEkle();
    // Removes the key from the list and Sepet_Q; false when it was not listed.
    bool sonIslemCikar(app::KayitKodu kod);
    // Empties the list; Sepet_Q closes.
    void sonIslemleriTemizle();

private:
    const settings::TKvStorage* ayarDeposu() const;

    app::TD_Genel& m_dm;
    const settings::TKvStorage* m_ayarDeposu = nullptr;
    TMakbuz m_makbuz;
    // What a list shown was filled from: the stored version of its table and,
    // for the account lists, the kind of account (-1: not filled).
    struct ListeDurumu
    {
        quint64 surum = 0;
        int tip = -1;
    };
    ListeDurumu m_turListesi;
    ListeDurumu m_tahsilatHesaplari;
    ListeDurumu m_odemeHesaplari;
    // The type whose row IslemTuru_Q holds, and the version it was read at.
    QVariant m_okunanTur;
    quint64 m_okunanTurSurumu = 0;
    // The receipt counter's statements, prepared once on Islem_Tr, and whether
    // the settings row's mirror of the counter is still to be written.
    data::SqlText m_makbuzNoCek;
    data::SqlText m_makbuzAyna;
    bool m_aynaYazilacak = false;
    MusteriGecmisiArama* m_gecmisArama = nullptr;
    MusteriGecmisiArama::Sonuc m_gecmisSonucu;
};

} // namespace zv::records
