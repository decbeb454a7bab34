#pragma once

#include "app/settings/shortcutlist.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <memory>

class QComboBox;
class QMenuBar;

namespace Ui {
class TK_KisayolF;
}

namespace zv::settings {

// The shortcut form "Kısayollar": the record-navigation keys of every form
// (Veritabani.ini) on one page, the main menu's keys (Anamenu.ini) on the other.
// A child window of the main window; what it shows is written when it closes.
class TK_KisayolF : public QWidget
{
    Q_OBJECT

public:
    explicit TK_KisayolF(QWidget* parent = nullptr);
    ~TK_KisayolF() override;

    // The boxes of PRIOR, NEXT, INSERT, DELETE, CANCEL, POST and REFRESH.
    QList<QComboBox*> kayitKutulari() const;
    KisayolListesi& anaMenuListesi() const;

    // Fills the boxes with the offered texts and the stored keys, and the list
    // with the main menu's commands and their keys.
    void FormShow();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void VeritabaniVarsayilanClick();
    void AnaMenuVarsayilanClick();
    QMenuBar* anaMenu() const;

    std::unique_ptr<Ui::TK_KisayolF> ui;
    bool m_gosterildi = false;
};

inline QPointer<TK_KisayolF> K_KisayolF;

// The main menu's commands as rows of a key list: every named, visible command
// (an item that opens no submenu) in menu order, with the key Anamenu.ini gives
// it, or without that file its current key ("Yok" for none).
QList<KisayolSatiri> anaMenuSatirlari(const QMenuBar& menu);

} // namespace zv::settings
