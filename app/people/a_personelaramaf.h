#pragma once

#include "platform/data/datasource.h"
#include "platform/data/query.h"

#include <QDialog>
#include <QPointer>

#include <memory>

namespace Ui {
class TA_PersonelAramaF;
}

class QLabel;

namespace zv::people {

// The personnel search ("Personel Arama"): a text searched in the first name,
// surname, user name or internal number, optionally among the active persons
// and those who may drive only. "Tamam" leaves the chosen person's key in
// AramaSonucKodu; it is 0 after "Vazgeç". The criterion and the two check
// boxes are kept per computer in IniDizini + "A_PersonelAramaF_Ayar.ini".
class TA_PersonelAramaF : public QDialog
{
    Q_OBJECT

public:
    explicit TA_PersonelAramaF(QWidget* parent = nullptr);
    ~TA_PersonelAramaF() override;

    data::Query& Personel_Q() { return m_q; }

    // F2, "Filtrele": lists the persons that match.
    void Ara();
    // "Tamam" and a double click in the grid.
    void Tamam();
    // "...": the placement file goes and is not written again in this run.
    void VarsayilanaDon();

    // The placement file of the search.
    static QString yerlesimDosyasi();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void done(int result) override;

private:
    void yerlesimYukle();
    void yerlesimKaydet() const;
    void enter();

    std::unique_ptr<Ui::TA_PersonelAramaF> ui;
    data::Query m_q;
    data::DataSource m_s;
    QLabel* m_sayi = nullptr;
    bool m_metinDegisti = false;
};

// The search while it is open.
inline QPointer<TA_PersonelAramaF> A_PersonelAramaF;

// Runs the search modally (as the card, the list and the rights editor do);
// AramaSonucKodu holds the answer afterwards.
void PersonelAra();

} // namespace zv::people
