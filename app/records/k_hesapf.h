#pragma once

#include "app/records/recordcard.h"

#include <QPointer>
#include <QString>
#include <QStringList>

#include <memory>

namespace Ui {
class TK_HesapF;
}

namespace zv::records {

// The names of the account kinds 1 to 4 ("Nakit", "Banka Hesabı", "POS",
// "Kredi Kartı"); the codes of HESAP.TIP and of the transactions' collection and
// payment types.
const QStringList& hesapTipiAdlari();
// The name of a kind; empty for any other value.
QString hesapTipiAdi(int tip);

// The accounts ("Hesaplar"): card and list in one window over HESAP. An account
// is a till, bank account, POS terminal or credit card; it may be offered for
// collections, for payments or both, and may carry a commission (a percentage
// of the invoice amount plus a fixed amount).
class TK_HesapF : public TKayitKarti
{
    Q_OBJECT

public:
    explicit TK_HesapF(QWidget* parent = nullptr);
    ~TK_HesapF() override;

    data::EditableDataSet& Hesap_Ds() { return m_ds; }
    data::DataSource& Hesap_Ds_S() { return m_source; }
    fb::Transaction& Hesap_Tr() { return *m_tr; }

private:
    void alanlariKur();
    void olaylariKur();
    void denetimleriKur();

    void Hesap_DsBeforeInsert();
    void Hesap_DsAfterInsert();
    void Hesap_DsBeforeEdit();
    void Hesap_DsBeforePost();
    void Hesap_DsBeforeDelete();
    void Hesap_DsAfterScroll();
    void Hesap_DsCalcFields();

    void ComboTIPChange();
    void DBCheckBox1Click();

    std::unique_ptr<Ui::TK_HesapF> ui;
};

// The one window of the accounts while it is open.
inline QPointer<TK_HesapF> K_HesapF;

} // namespace zv::records
