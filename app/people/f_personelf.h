#pragma once

#include "app/data/dbconnection.h"
#include "app/lists/listform.h"

#include "platform/data/datasource.h"
#include "platform/data/query.h"

#include <QPointer>

#include <memory>

namespace Ui {
class TF_PersonelF;
}

class QScrollArea;

namespace zv::people {

// The personnel list ("Kullanıcı Listesi"): the persons of PERSONEL, filtered
// by the side panel's editors and by the filter fields the user adds on the
// "Özel" page, sorted by up to five chosen columns, with the number of listed
// rows in the status bar. Nothing is listed until the user filters. A row
// opens in the personnel card, whose previous and next buttons then walk
// through this list, or in the rights editor.
class TF_PersonelF : public lists::TListeFormu
{
    Q_OBJECT

public:
    explicit TF_PersonelF(QWidget* parent = nullptr);
    ~TF_PersonelF() override;

    data::Query Arama_Q;
    data::DataSource Arama_Q_S;

    // The two base lines of the list's statement.
    static QStringList temelSatirlar();

    // WM_DEFAULTAYARYUKLE: empty filters, collation, sort choices and the
    // stored user filter fields.
    void WMDefaultAyarYukle() override;
    void Filtrele() override;
    // "Personel Bul (F5)": the search; the person found is listed alone.
    void PersonelBul();
    void KartiniAcExecute();
    void YetkilendirmeExecute();
    // "Ekle" and "Sil" of the "Özel" page.
    void OzelEkle();
    void OzelSil();

    QScrollArea* SCRL_OZEL() const;

protected:
    void FormShow() override;
    void satiriAc() override { KartiniAcExecute(); }
    // Stores the user filter fields.
    void kapanirken() override;

private:
    void alanlariKur() override;
    void eylemleriKur() override;
    void editorleriKur() override;
    void gridiKur() override;
    // Enter in a filter editor filters the list.
    void filtreTusu(QChar& tus);
    // The listed row's key, or 0 after the message that nothing is listed.
    double seciliKod();

    std::unique_ptr<Ui::TF_PersonelF> ui;
    data::Query m_metadata;
    app::ConnectionUse m_baglanti;
};

// The list window while it is open.
inline QPointer<TF_PersonelF> F_PersonelF;

} // namespace zv::people
