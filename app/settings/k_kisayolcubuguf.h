#pragma once

#include <QPointer>
#include <QWidget>

#include <memory>

class QMenu;
class QMenuBar;

namespace Ui {
class TK_KisayolCubuguF;
}
namespace zv {
class ImageList;
class TKVAnaMenu2007;
} // namespace zv

namespace zv::settings {

class TSpeedBar;

// The shortcut bar "Ana Menü": the start page of a logged-in user. A bar of
// large buttons, one per main-menu command the user's rights leave visible,
// laid out as the user's layout file says (Kisayollar/Speed_<user>.ini); below
// it the main menu's top-level entries and the main-menu page of the chosen one.
class TK_KisayolCubuguF : public QWidget
{
    Q_OBJECT

public:
    explicit TK_KisayolCubuguF(QWidget* parent = nullptr);
    ~TK_KisayolCubuguF() override;

    TSpeedBar& SpeedBar1() const;
    zv::TKVAnaMenu2007& KVAnaMenu20071() const;
    QMenu& PopupMenu1() const { return *m_popup; }
    bool kilitli() const;

    // Rebuilds the bar from the main menu and lays it out from the user's file,
    // or with the default layout, which is then written.
    void SpeedBarOlustur(const QMenuBar& menu);
    // "Kilitle": toggles the lock and keeps it for the next opening.
    void KilitleClick();
    // "Duzenle" and a double-click: the setup dialog, only while unlocked.
    void DuzenleClick();
    // Ends a customisation: a changed bar writes its layout file.
    void DuzenlemeBitti();

    // The file that keeps the lock.
    static QString yerlesimDosyasi();

private:
    void kilitUygula();
    void agacSecildi();
    QMenuBar* anaMenu() const;

    std::unique_ptr<Ui::TK_KisayolCubuguF> ui;
    QMenu* m_popup = nullptr;
    const zv::ImageList* m_images = nullptr;
};

inline QPointer<TK_KisayolCubuguF> K_KisayolCubuguF;

} // namespace zv::settings
