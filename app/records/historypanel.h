#pragma once

#include "app/records/customerhistory.h"

#include "platform/data/datasource.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>

class QLabel;
class QWidget;

namespace Ui {
class TK_IslemF;
}

namespace zv::records {

class TIslemKaydi;

// The two helper panels of the transaction window, on its own controls of
// k_islemf.ui: beside the card the customer's earlier installation numbers for
// the type (ScrollONCEKI, one label each), under it the transactions saved in
// the window (ASRXDBGrid1 on the record's Sepet_Q, with their totals in the
// four LabelTOPLAM labels and the buttons SpeedSONISLEMAC, SpeedSONISLESIL and
// SpeedSONISLETEMIZLE). What it shows comes from the transaction record: its
// history statement and lookups, its recent list; the panel turns them into
// labels and totals and the user's clicks into calls of the record.
//
// The history asked for by Enter in the name box is looked up off the
// interface thread (TIslemKaydi::oncekiIslemleriAra); an answer that comes
// after the user has moved on to another name, type or record, or has saved or
// given up the record, is dropped, and it never takes the place of an
// installation number typed meanwhile. A label clicked writes its number into
// the record and shows it highlighted in the installation box until the box is
// left or the record moves on (tesisatGorunumunuGeriAl).
//
// The window owns the panel, which must not outlive the record or the
// controls; the handlers work once bagla has given it the controls.
class TGecmisPaneli : public QObject
{
public:
    // kayit: the window's transaction record; pencere: the window, whose font
    // and colours a highlighted installation box takes back.
    TGecmisPaneli(TIslemKaydi& kayit, QWidget* pencere);

    // Takes the window's controls once they are set up: the list under the card
    // shows Sepet_Q (read-only, rows coloured in turn), a double click and the
    // buttons call the handlers below. tesisatKutusu answers the installation
    // box that shows now (plain or masked).
    void bagla(const Ui::TK_IslemF& ui, std::function<QWidget*()> tesisatKutusu);

    // ---- customer history
    // Reads the history of the name and type now (none without a name; nothing
    // without a type) and shows it.
    void OncekiIslemleriGoster();
    // Enter in the name box: looks the history of the name, type and record up
    // off the interface thread, unless the panel shows it already.
    void oncekiIslemleriAra();
    // The label's installation number goes into the record (put in edit) and
    // shows highlighted in the installation box, which takes the focus.
    void TesisatNoSec(QLabel* etiket);
    // The history labels in their order.
    QList<QLabel*> oncekiIslemEtiketleri() const;
    // Undoes the highlight of a label's number, if any (the box left, the
    // record saved, given up, deleted or moved).
    void tesisatGorunumunuGeriAl();
    // The installation boxes in the window's font and input colours.
    void JvDBMaskEdit1Exit();

    // ---- recent transactions
    // Removes the key (decimal text) from the recent list and shows the rest.
    void SonIslemCikar(const QString& kod);
    // The totals of the recent list; an empty list shows neither rows nor
    // totals.
    void SonIslemleriGoster();
    // Opens the selected transaction of the list, asking first about unsaved
    // work in the record shown.
    void SpeedSONISLEMACClick();
    // Removes the selected transaction from the list.
    void SpeedSONISLESILClick();
    // Empties the list once the user agrees.
    void SpeedSONISLETEMIZLEClick();

protected:
    // The history labels: highlighted under the mouse, a left click takes the
    // number.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The history's statement of the name, type and record now (empty for no
    // name or type).
    QString oncekiIslemlerSql() const;
    void oncekiIslemleriYerlestir(const QString& sql, const QList<OncekiIslem>& satirlar, bool sonradanGeldi);

    TIslemKaydi& m_kayit;
    QWidget* m_pencere;
    const Ui::TK_IslemF* m_ui = nullptr;
    std::function<QWidget*()> m_tesisatKutusu;
    // The list under the card shows the record's Sepet_Q.
    data::DataSource Sepet_Q_S;
    // The statement whose answer the history shows.
    QString m_gosterilenGecmis;
    // A history label's number shows highlighted in the installation box.
    bool m_tesisatVurgulu = false;
};

} // namespace zv::records
