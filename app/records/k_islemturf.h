#pragma once

#include "app/records/recordcard.h"

#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

namespace Ui {
class TK_IslemTurF;
}

namespace zv::records {

// The transaction types ("İşlem Türleri"): card and list in one window over
// ISLEMTUR. A type carries the fee (a percentage and a fixed amount, or free of
// charge), the edit mask and the ready prefix of the installation number, the
// receipt text, the default collection and payment type and account, and a
// logo. "Toplu Değişiklik" sets the fee of every type at once.
class TK_IslemTurF : public TKayitKarti
{
    Q_OBJECT

public:
    explicit TK_IslemTurF(QWidget* parent = nullptr);
    ~TK_IslemTurF() override;

    data::EditableDataSet& IslemTur_Ds() { return m_ds; }
    data::DataSource& IslemTur_Ds_S() { return m_source; }
    fb::Transaction& IslemTur_Tr() { return *m_tr; }

    // Loads a picture file as the logo: an ".ico" file as it is, any other
    // picture through the picture loader as JPEG (encoded in memory).
    void logoDosyasiYukle(const QString& dosya);

    // Chooses the logo file for "Logo Yükle" (the picture dialog by default);
    // an empty answer chooses nothing.
    using DosyaSecici = std::function<QString(QWidget* parent, const QString& filtre)>;
    static void setDosyaSecici(DosyaSecici secici);
    static const QString kLogoFiltresi;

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
};

// The one window of the transaction types while it is open.
inline QPointer<TK_IslemTurF> K_IslemTurF;

} // namespace zv::records
