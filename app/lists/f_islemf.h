#pragma once

#include "app/data/dbconnection.h"
#include "app/forms/listfill.h"
#include "app/lists/listform.h"

#include "platform/data/datasource.h"
#include "platform/data/query.h"

#include <QPointer>

#include <memory>

namespace Ui {
class TF_IslemF;
}

namespace zv::lists {

// The transaction list: the transactions of ISLEM with their type and account
// names, filtered by the side panel's editors and sorted by up to five chosen
// columns, the sums of the four amounts below the grid and the number of listed
// rows in the status bar. A row opens in the transaction window, whose previous
// and next buttons then walk through this list.
class TF_IslemF : public TListeFormu
{
    Q_OBJECT

public:
    explicit TF_IslemF(QWidget* parent = nullptr);
    ~TF_IslemF() override;

    data::Query Arama_Q;
    data::DataSource Arama_Q_S;
    data::Query Toplam_Q;
    data::DataSource Toplam_Q_S;

    // The three base lines of the list's statement.
    static QStringList temelSatirlar();
    // The sums' statement for the list's statement: its first line replaced by
    // the four sums and the count of rows (KAYIT_SAYISI), its first ORDER BY line
    // left out, and of the joins only those whose table a condition names.
    static QStringList toplamSatirlari(const QStringList& listeSatirlari);

    // The condition on ISLEM that lists the transactions of the types whose
    // name matches the type drop-down's condition (" AND 1=0" for none); empty
    // without a condition.
    static QString turKosulu(fb::Transaction& tr, const QString& adKosulu);

    // The statement of the "Adı Soyadı" drop-down: every distinct customer name
    // of ISLEM in name order.
    static forms::ListeSorgusu adListesi();

    // WM_DEFAULTAYARYUKLE: collation, sort choices, user combos, empty filters.
    void WMDefaultAyarYukle() override;
    void Filtrele() override;
    void KartiniAcExecute();

protected:
    void FormShow() override;
    void satiriAc() override { KartiniAcExecute(); }

private:
    void alanlariKur() override;
    void editorleriKur() override;
    void eylemleriKur() override;
    void gridiKur() override;
    void listeleriDoldur();

    data::Query m_personel;
    std::unique_ptr<Ui::TF_IslemF> ui;
    data::Query m_metadata;
    app::ConnectionUse m_baglanti;
};

// The list window while it is open.
inline QPointer<TF_IslemF> F_IslemF;

} // namespace zv::lists
