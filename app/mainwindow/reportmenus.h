#pragma once

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>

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
namespace zv::records {
class TK_IslemF;
}
namespace zv::app {
struct OzelAlanIstegi;
}

// The report wiring of the main window: the report service KvRapor with its
// field and parameter lists, the answers to its events from the open forms,
// and the drop-down report menu PopupOzelRapor of every print button.
namespace zv::mainwindow {

// The default designs, one line per slot: slot key "=" design file name.
QStringList RaporAyarlari();
// The slot key of a print button: the name of the form that owns its toolbar
// (the class name for the transaction form), "_" and the button's name.
QString RaporSlotAnahtari(const QToolButton& buton);
// IniDizini + slot key + ".ini".
QString SlotAyarDosyasi(const QString& slotAnahtari);
// The slot's default design: RaporDizini (DefDizaynDizini in developer mode)
// and its design file; the bare folder for a slot without a line.
QString VarsayilanDizayn(const QString& slotAnahtari, bool programciModu);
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

    // A data set the reports may ask for by name, answered for the window that
    // owns it: a run gets it when that window started the run. Lists and
    // analyses add theirs with one line each.
    void veriKumesiEkle(QWidget& sahibi, const QString& ad, data::DataSet& veri);
    // The data set a report gets for the name (the data-set event's answer):
    // that of the window the running command was started from; outside a
    // command (the designer's field list, say), that of the active window.
    data::DataSet* veriKumesi(const QString& ad);

    // The settings file of the report slot of the last report started (print,
    // preview, e-mail or the receipt printed after a save); empty before the
    // first. The printer and copies of a run are read from it.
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
    // Drops the menu down under the button.
    void menuyuAc(QToolButton& buton);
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

    // Prints the receipt slot without the menu (in developer mode previews it)
    // for the given transaction window, whichever window is active meanwhile;
    // true when it printed.
    bool MakbuzYazdir(records::TK_IslemF& form);

    static RaporBaglantisi* etkin();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class Komut { Yazdir, Onizleme, Email };
    bool calistir(Komut komut);
    void olaylariBagla();
    QWidget* etkinCocuk() const;
    // The window whose data sets a report gets: the one a running command was
    // started from, else the active one.
    QWidget* veriPenceresi() const;

    QWidget* m_anaPencere;
    reports::TKvRapor* m_kvRapor;
    QMenu* m_menu;
    QPointer<QToolButton> m_acanButon;
    // While a command runs: the window it was started from (the owner of the
    // print button, or the transaction window whose receipt prints after a
    // save). It answers the run's data sets even when the activation is
    // elsewhere meanwhile (the report picker, a message, a slow computer).
    QPointer<QWidget> m_calisanPencere;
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
        data::DataSet* veri;
    };
    std::multimap<QString, VeriKaynagi> m_kaynaklar;
};

} // namespace zv::mainwindow
