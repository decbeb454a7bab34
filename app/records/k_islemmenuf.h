#pragma once

#include "app/data/dbconnection.h"
#include "app/records/islemmenuyerlesim.h"

#include "platform/data/query.h"

#include <QDate>
#include <QFrame>
#include <QList>
#include <QPixmap>
#include <QPointer>
#include <QSize>
#include <QWidget>

#include <functional>
#include <memory>

class QDateEdit;
class QKeyEvent;
class QLabel;
class QScrollArea;

namespace Ui {
class TK_IslemMenuF;
}

namespace zv {
class ActionList;
class TKVFormHeader;
} // namespace zv
namespace zv::settings {
class TKvStorage;
}

namespace zv::records {

class TK_IslemMenuF;

// One tile of the transaction-type menu, named "ITEMPANEL" followed by its type's
// key. Its parts, bottom to top: the background picture, the logo frame, the logo
// and the name label. It takes the focus (a tab stop); the focused tile shows the
// selected look. Its special keys go to the menu that owns it.
class TItemPanel : public QFrame
{
    Q_OBJECT

public:
    static constexpr const char* kAdOnEki = "ITEMPANEL";

    TItemPanel(TK_IslemMenuF* menu, QWidget* parent);

    TK_IslemMenuF* menu() const { return m_menu; }
    // The type's key read back from the tile's name; 0 when the rest is no number.
    qint64 islemTuruKodu() const;

    QLabel* arkaplan() const { return m_arkaplan; }
    QLabel* cerceve() const { return m_cerceve; }
    QLabel* logo() const { return m_logo; }
    QLabel* etiket() const { return m_etiket; }
    bool seciliGorunum() const { return m_secili; }

    // The selected (focused) or unselected look.
    void secimGoster(bool secili);

protected:
    bool event(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    friend class TK_IslemMenuF;
    TK_IslemMenuF* m_menu;
    QLabel* m_arkaplan = nullptr;
    QLabel* m_cerceve = nullptr;
    QLabel* m_logo = nullptr;
    QLabel* m_etiket = nullptr;
    bool m_secili = false;
};

// Opens a transaction window for a new record (an open one that shows no record,
// else a new one) and answers it; nullptr when none opened. The main window sets
// it to the form opener of the transaction form.
using IslemFormuAcici = std::function<QWidget*()>;
inline IslemFormuAcici IslemFormuAc;

// The transaction-type menu: one tile per transaction type, in the order and of
// the size of the per-computer settings ISLEMMENUSIRALAMA and ISLEMMENUBOYUT,
// laid out in a centred grid. A tile (clicked, or Enter or Space on the focused
// one) opens a transaction window and posts it WM_DEFAULTAYARYUKLE with 1 (append
// a record) and the type's key. The arrow keys and the mouse wheel move the
// selection. The "Çalışma Tarihi" box holds the date new transactions take while
// the menu is open.
class TK_IslemMenuF : public QWidget
{
    Q_OBJECT

public:
    explicit TK_IslemMenuF(QWidget* parent = nullptr);
    ~TK_IslemMenuF() override;

    // ---- data sets on the data module's Ana_Tr
    data::Query IslemTur_Q;  // the types in the tiles' order
    data::Query IslemTur_Ds; // one type's LOGO

    // The settings store read by WMDefaultAyarYukle: the main window's FSAyar
    // unless another one is given (nullptr: the main window's again).
    void setAyarDeposu(const settings::TKvStorage* depo) { m_ayarDeposu = depo; }
    // The tick counter (milliseconds) that paces the moves of the selection; a
    // monotonic clock unless another one is given.
    void setSaat(std::function<qint64()> saat);

    int boyut() const { return m_boyut; }
    int siralama() const { return m_siralama; }

    // The working date of the box; invalid while the box is empty.
    QDate calismaTarihi() const;
    void setCalismaTarihi(const QDate& tarih);

    QDateEdit* DateEditCALISMATARIHI() const;
    QScrollArea* ScrollBox1() const;
    zv::TKVFormHeader* KVFormHeader1() const;
    QAction* YenileAction() const;
    QAction* KapatAction() const;
    zv::ActionList& ActionKS() const { return *m_actionKS; }
    // The tiles of the last build in their order.
    const QList<TItemPanel*>& kutular() const { return m_kutular; }
    TItemPanel* kutu(qint64 islemTuruKodu) const;

    // ---- handlers
    // WM_DEFAULTAYARYUKLE: reads the size and order settings, builds the tiles
    // and focuses the first one.
    void WMDefaultAyarYukle();
    // Rebuilds every tile from ISLEMTUR with the current size and order.
    void KutulariOlustur();
    void YenileExecute();
    void KapatExecute();
    // Opens a transaction of the type of the tile (or part of a tile) given.
    void PanelITEMSClick(QWidget* kaynak);
    // Gives the tile under the mouse the focus.
    void PanelITEMSMouseMove(QWidget* kaynak);
    // Enter or Space on the focused tile opens it; true when handled.
    bool FormKeyDown(QKeyEvent* event);
    // Wheel moves: true when the wheel moved (or held back) the selection.
    bool FormMouseWheelDown();
    bool FormMouseWheelUp();
    // The special keys of a tile: true when the key was used up.
    bool KutuOzelTus(TItemPanel* kutu, QKeyEvent* event);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    friend class TItemPanel;
    TItemPanel* kutuOlustur(int sira, const KutuIzgarasi& izgara, const KutuOlculeri& olcu);
    QPixmap logoResmi(qint64 kod, bool logoVar, int kenar);
    void parcaBagla(QWidget* parca);
    TItemPanel* kutuBul(QObject* nesne) const;
    TItemPanel* odaktakiKutu() const;
    bool tekerlekHareketi(bool asagi);
    bool beklemede(qint64 aralik) const;
    void yukariAsagi(TItemPanel* kutu, bool asagi);
    int kutuAlaniGenisligi(int adet, const KutuOlculeri& olcu) const;
    QWidget* yerlesimPenceresi();
    QString yerlesimDosyasi() const;

    std::unique_ptr<Ui::TK_IslemMenuF> ui;
    zv::ActionList* m_actionKS;
    const settings::TKvStorage* m_ayarDeposu = nullptr;
    std::function<qint64()> m_saat;
    QPixmap m_secilmemis;
    QPixmap m_secili;
    QPixmap m_cerceve;
    QPixmap m_logosuz;
    QList<TItemPanel*> m_kutular;
    int m_boyut = 1;
    int m_siralama = 0;
    QSize m_sonKutuAlani; // the scroll box's size at the last build
    bool m_olusturuldu = false;
    qint64 m_sonHareket = 0; // tick of the last accepted move
    bool m_hareketVar = false;
    bool m_yerlesimYuklendi = false;
    // Closing the connection ends this window's own transaction and data sets too.
    app::ConnectionUse m_baglanti;
};

// The menu while it is open (the main window's reference to it).
inline QPointer<TK_IslemMenuF> K_IslemMenuF;

// The working date new transactions take: the date of the open menu's box, or an
// invalid date when the menu is closed or its box is empty (new transactions then
// take the server date).
QDate MenuCalismaTarihi();

} // namespace zv::records
