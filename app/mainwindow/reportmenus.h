#pragma once

#include "app/forms/reportslot.h"

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>

class QMenu;
class QToolButton;
class QWidget;

namespace zv {
class ImageList;
}
namespace zv::data {
class DataSet;
}
namespace zv::reports {
class TKvRapor;
}
namespace zv::app {
struct OzelAlanIstegi;
}

// The report wiring of the main window: the report service KvRapor with its
// field and parameter lists and its event answers, and the drop-down report
// menu PopupOzelRapor of every print button, whose commands run the button's
// slot (forms::RaporSlotuCalistir) with the data sets its window hands.
namespace zv::mainwindow {

// The slot key of a print button: the name of the form that owns its toolbar
// (the class name for the transaction form), "_" and the button's name.
QString RaporSlotAnahtari(const QToolButton& buton);
// The report service's field list and parameter list.
QStringList RaporAlanListesi();
QStringList RaporParametreListesi();

class RaporBaglantisi : public QObject
{
    Q_OBJECT

public:
    // The one wiring of the program; it answers for the main window parent.
    explicit RaporBaglantisi(QWidget* anaPencere);
    ~RaporBaglantisi() override;

    reports::TKvRapor& KvRapor() { return *m_kvRapor; }
    QMenu* PopupOzelRapor() const { return m_menu; }

    // A data set of a window, by name: a command of the menu dropped down
    // from that window's print button hands it to its run. A second one of the
    // same window and name takes the first one's place. Lists and analyses add
    // theirs with one line each; a transaction window hands its receipt's row
    // with the menu (menuyuAc).
    void veriKumesiEkle(QWidget& sahibi, const QString& ad, data::DataSet& veri);
    void veriKumesiEkle(QWidget& sahibi, const forms::RaporVeriKaynagi& kaynak);
    // The data-set event's answer for the names a run was not given: "GENEL";
    // outside a command of the menu (the designer's preview, say), also the
    // data sets of the active window.
    data::DataSet* veriKumesi(const QString& ad);

    // The settings file of the report slot of the last print, preview or
    // e-mail started from the menu; empty before the first. The printer and
    // copies of a run that brings none of its own (the designer's preview) are
    // read from it.
    const QString& sonRaporAyarDosyasi() const { return m_sonAyarDosyasi; }
    void setSonRaporAyarDosyasi(const QString& dosya) { m_sonAyarDosyasi = dosya; }

    // Gives each menu item its picture of the list (ImageLIST32) by its image
    // number.
    void resimleriKoy(const zv::ImageList& resimler);
    // The company logo (the main window's hidden picture).
    std::function<QImage()> firmaLogosu;
    // The active child window; by default the active MDI child of the main
    // window, or the active window of the application.
    std::function<QWidget*()> etkinPencere;
    // Developer mode; by default ProgramciModu().
    std::function<bool()> programciModu;

    // Makes the report menu the drop-down of a print button; the menu then
    // acts for the button however it was dropped down (a click, F4).
    void raporButonuBagla(QToolButton& buton);
    // Drops the menu down under the button; the data sets given are its
    // window's (veriKumesiEkle).
    void menuyuAc(QToolButton& buton, const QList<forms::RaporVeriKaynagi>& veriler = {});
    // The button the menu was dropped down from last.
    QToolButton* acanButon() const { return m_acanButon; }

    // The menu's commands on the button it was dropped down from. The first
    // three answer whether the report was output.
    bool Yazdir1Click();
    bool Onizleme1Click();
    bool Email1Click();
    void asarla1Click();
    void Ayarlar1Click();
    void DefDizaynKlasrnRaporlaraKopyala1Click();

    // Rewrites the custom-field lines of the report service's field list from
    // the request's two queries (after every connection of DATA.FDB).
    void OzelAlanlariEkle(const app::OzelAlanIstegi& istek);

    static RaporBaglantisi* etkin();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class Komut { Yazdir, Onizleme, Email };
    bool calistir(Komut komut);
    void olaylariBagla();
    QWidget* etkinCocuk() const;
    // The data sets of the window, as a run is handed them.
    QList<forms::RaporVeriKaynagi> sahibininVerileri(const QWidget* sahibi) const;

    QWidget* m_anaPencere;
    reports::TKvRapor* m_kvRapor;
    QMenu* m_menu;
    QPointer<QToolButton> m_acanButon;
    // While a command runs: its run has its window's data sets by name, and
    // the event answers no window's, wherever the activation is meanwhile (the
    // report picker, a message, a slow computer).
    bool m_komutta = false;
    QString m_sonAyarDosyasi;
    // Whose the menu about to show is: the button menuyuAc was given; else the
    // print button of the active window (F4 and the button's own action drop
    // the menu down with no press on the button); else the bound button last
    // pressed.
    QPointer<QToolButton> m_isteyenButon;
    QPointer<QToolButton> m_basilanButon;
    // The print buttons that have the menu as their drop-down.
    QList<QPointer<QToolButton>> m_butonlar;
    QToolButton* etkinFormunButonu() const;
    struct VeriKaynagi
    {
        QPointer<QWidget> sahibi;
        forms::RaporVeriKaynagi kaynak;
    };
    QList<VeriKaynagi> m_kaynaklar;
};

} // namespace zv::mainwindow
