#pragma once

#include "app/data/dbconnection.h"
#include "platform/data/datasource.h"
#include "platform/data/editabledataset.h"
#include "platform/fb/transaction.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

namespace Ui {
class TK_IslemTurF;
}

namespace zv {
class ActionList;
}

namespace zv::records {

// The transaction types ("İşlem Türleri"): card and list in one window over
// ISLEMTUR. A type carries the fee (a percentage and a fixed amount, or free of
// charge), the edit mask and the ready prefix of the installation number, the
// receipt text, the default collection and payment type and account, and a
// logo. "Toplu Değişiklik" sets the fee of every type at once.
class TK_IslemTurF : public QWidget
{
    Q_OBJECT

public:
    explicit TK_IslemTurF(QWidget* parent = nullptr);
    ~TK_IslemTurF() override;

    data::EditableDataSet& IslemTur_Ds() { return m_ds; }
    data::DataSource& IslemTur_Ds_S() { return m_source; }
    fb::Transaction& IslemTur_Tr() { return *m_tr; }
    ActionList& ActionKS() const { return *m_actions; }

    // Opens every type ordered by key and moves to AcilacakKayitKodu when set.
    void WMDefaultAyarYukle();

    // Loads a picture file as the logo: an ".ico" file as it is, any other
    // picture through the picture loader as JPEG (encoded in memory).
    void logoDosyasiYukle(const QString& dosya);

    // Chooses the logo file for "Logo Yükle" (the picture dialog by default);
    // an empty answer chooses nothing.
    using DosyaSecici = std::function<QString(QWidget* parent, const QString& filtre)>;
    static void setDosyaSecici(DosyaSecici secici);
    static const QString kLogoFiltresi;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void alanlariKur();
    void olaylariKur();
    void denetimleriKur();

    // Data-set events.
    void IslemTur_DsBeforeInsert();
    void IslemTur_DsAfterInsert();
    void IslemTur_DsBeforeEdit();
    void IslemTur_DsBeforePost();
    void IslemTur_DsBeforeDelete();
    void IslemTur_DsAfterScroll();

    // Control events.
    void DBCheckBox1Click();
    void bedelsizUygula();
    void ComboTAHSILATTIPIChange();
    void ComboODEMETIPIChange();
    void tahsilatHesaplariniDoldur();
    void odemeHesaplariniDoldur();
    void EditTESISATNOChange();
    void KvSpeedButton2Click();
    void KvSpeedButton4Click();
    void logoGoster();
    void TopluDegisiklikExecute();
    void TopluDegistirExecute();
    void TopluVazgecExecute();
    void CheckTOPLUBEDELSIZClick();
    void KapatExecute();

    std::unique_ptr<Ui::TK_IslemTurF> ui;
    std::unique_ptr<fb::Transaction> m_tr;
    data::EditableDataSet m_ds;
    data::DataSource m_source;
    ActionList* m_actions;
    bool m_gosterildi = false;
    // Closing the connection ends this window's own transaction and data sets too.
    app::ConnectionUse m_baglanti;
};

// The one window of the transaction types while it is open.
inline QPointer<TK_IslemTurF> K_IslemTurF;

} // namespace zv::records
