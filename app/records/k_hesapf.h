#pragma once

#include "app/data/dbconnection.h"
#include "platform/data/datasource.h"
#include "platform/data/editabledataset.h"
#include "platform/fb/transaction.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <memory>

namespace Ui {
class TK_HesapF;
}

namespace zv {
class ActionList;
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
class TK_HesapF : public QWidget
{
    Q_OBJECT

public:
    explicit TK_HesapF(QWidget* parent = nullptr);
    ~TK_HesapF() override;

    data::EditableDataSet& Hesap_Ds() { return m_ds; }
    data::DataSource& Hesap_Ds_S() { return m_source; }
    fb::Transaction& Hesap_Tr() { return *m_tr; }
    ActionList& ActionKS() const { return *m_actions; }

    // Opens every account ordered by key and moves to AcilacakKayitKodu when set.
    void WMDefaultAyarYukle();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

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
    std::unique_ptr<fb::Transaction> m_tr;
    data::EditableDataSet m_ds;
    data::DataSource m_source;
    ActionList* m_actions;
    bool m_gosterildi = false;
    // Closing the connection ends this window's own transaction and data sets too.
    app::ConnectionUse m_baglanti;
};

// The one window of the accounts while it is open.
inline QPointer<TK_HesapF> K_HesapF;

} // namespace zv::records
