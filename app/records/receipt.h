#pragma once

#include "app/data/recordhelpers.h"

#include "platform/data/memtable.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <array>
#include <functional>

class QWidget;

namespace zv::reports {
class TKvRapor;
}
namespace zv::fb {
class Transaction;
}
namespace zv::data {
class EditableDataSet;
}

namespace zv::records {

// The kinds of collection and payment of a transaction: their names and the
// codes stored for them.
inline const QStringList kTipAdlari = {QStringLiteral("Nakit"), QStringLiteral("Banka Hesabı"), QStringLiteral("POS"),
                                       QStringLiteral("Kredi Kartı")};
inline const QStringList kTipDegerleri = {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                                          QStringLiteral("4")};

// The transaction's four amounts.
inline constexpr std::array<const char*, 4> kTutarlar = {"TUTAR_ANA", "TUTAR_UCRET", "TUTAR_KOMISYON", "TUTAR_TOPLAM"};

// What the transaction window's lists show for the current row's codes.
struct MakbuzMetinleri
{
    QString islemTuru;
    QString tahsilatHesabi;
    QString odemeHesabi;
};

// The fields of the receipt's row, in the order the report field list names
// them: name, kind, size and title.
struct MakbuzAlani
{
    const char* ad;
    data::FieldType tur;
    int boy;
    const char* etiket;
};
extern const std::array<MakbuzAlani, 25> kMakbuzAlanlari;

// The report slot of the receipt: every transaction window's print button.
inline const QString kMakbuzSlotu = QStringLiteral("TK_IslemF_ToolButtonMakbuzYazdir");

// The receipt of a transaction: its row, which the receipt design reads as
// "ISLEMMAKBUZU" (the transaction's current row with its codes turned into
// texts), its printing through the receipt slot's report run, which it hands
// the row by name, and the transaction's printed mark YAZDIRILDI. Each run
// builds the row once.
class TMakbuz
{
public:
    // islem: the transaction window's data set, whose current row the receipt
    // shows; tr: its transaction; metinler: the lists' texts of that row.
    TMakbuz(data::EditableDataSet& islem, fb::Transaction& tr, std::function<MakbuzMetinleri()> metinler);
    TMakbuz(const TMakbuz&) = delete;
    TMakbuz& operator=(const TMakbuz&) = delete;

    // The row for the report run, built afresh from the current row.
    data::MemTable& rapor();
    // The row as last built.
    const data::MemTable& satir() const { return m_satir; }
    // Builds the row afresh from the transaction's current row.
    void hazirla();
    // How many times the row was built.
    int kurulumSayisi() const { return m_kurulum; }

    // The report menu's print of the current row around the print itself
    // (yazdir, which answers whether it printed). Without a row it stops with
    // its message at mesajYeri. A row not printed yet is marked printed and
    // saved with kaydet (the window's save without its follow-up of a new
    // record or closing); a row printed before asks first. When the print does
    // not happen, the mark and the audit fields its save changed are set back.
    // Answers whether it printed.
    bool menudenYazdir(const std::function<bool()>& yazdir, const std::function<void()>& kaydet, QWidget* mesajYeri);

    // The print after a save that closes the window: the receipt slot's
    // design prints the current row (in developer mode it previews it) through
    // the service for the window and, when it printed, the row is marked
    // printed with a statement of its own that commits or rolls back. A print
    // that fails is shown by the error handler, as when nothing printed.
    // Answers whether it printed and was marked; false in basarili when the
    // mark could not be stored (the error was shown).
    bool basVeIsaretle(reports::TKvRapor& servis, QWidget* pencere, bool& basarili);

private:
    // The receipt slot's design printed (previewed in developer mode) for the
    // window, the run reading the row, built afresh, as "ISLEMMAKBUZU"; false
    // when the picker was closed without a choice or nothing printed. A design
    // that is not there stops with its message.
    bool bas(reports::TKvRapor& servis, QWidget* pencere);
    void yazdirildiGeriAl(app::KayitKodu kod, const QVariant& degistiren, const QVariant& degistirmeTarihi,
                          bool denetim);
    void alanlariKur();

    data::EditableDataSet& m_islem;
    fb::Transaction& m_tr;
    std::function<MakbuzMetinleri()> m_metinler;
    data::MemTable m_satir;
    int m_kurulum = 0;
};

} // namespace zv::records
