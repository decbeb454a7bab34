#pragma once

#include "library/grid/kvrxdbgrid.h"

#include <QMenu>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <memory>

namespace zv {
class ImageList;
} // namespace zv

// The grid pop-up menus of the main window, which every data grid of the list
// and record forms shows: saving, loading and resetting the grid's column
// layout, the exports, the column dialog, the full-screen view and, in
// developer mode, the export of the grid's field list.
//
// Layout files in the settings folder: the form's name, "_", the grid's name
// and ".kgr" (saved) or "_o.kgr" (as designed). The grid is given these names
// with ".ini" and "_o.ini" and converts a legacy ".ini" file itself. Older
// installations kept one pair per form (form name + ".kgr" / "_o.kgr"); they
// are moved to the grid's names first.
namespace zv::forms {

// A pop-up menu with a painted margin at its left: a gradient and a text
// written upwards.
class MarginMenu : public QMenu
{
    Q_OBJECT

public:
    static constexpr int kMargin = 30;

    explicit MarginMenu(const QString& marginText, QWidget* parent = nullptr);
    const QString& marginText() const { return m_text; }
    // The band is as wide as a line of its text needs (kMargin at least), and
    // the menu as high as its text is long, however few items it shows.
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    QString m_text;
};

// The saved and the designed layout file of a grid, with ".kgr" or ".ini".
QString gridYerlesimDosyasi(const TKVRXDBGrid& grid, bool orjinal, const QString& extension = QStringLiteral(".kgr"));
// Moves a form's old layout pair to the grid's names when the form's "_o.kgr" exists.
void eskiYerlesimleriTasi(const TKVRXDBGrid& grid);
// A list form shown: its designed layout is saved, then its saved one loaded.
void RaporGridSakla(TKVRXDBGrid& grid);

// The lines of the developer's field export for a prefix
// ("group|caption|table|caption|"): per field the prefix, the field name, "|",
// the caption of the grid column bound to it and "|".
QStringList alanAktarSatirlari(const TKVRXDBGrid& grid, const QString& prefix);

class GridMenuleri : public QObject
{
    Q_OBJECT

public:
    // Asks a text of the user: caption, prompt; nothing when cancelled.
    using InputHook = std::function<std::optional<QString>(const QString& caption, const QString& prompt)>;

    // Installs itself as the grids' pop-up handler for as long as it lives.
    // The margin text is written on PopupGrid's margin.
    GridMenuleri(QWidget* mainWindow, ImageList* images32, const QString& marginText);
    ~GridMenuleri() override;

    MarginMenu& PopupGrid() const { return *m_popupGrid; }
    QMenu& PopupGrid2() const { return *m_popupGrid2; }
    // The grid the menus were popped up for last.
    TKVRXDBGrid* grid() const { return m_grid; }

    // Prepares the named menu for the grid (visibility by rights, selection
    // mode and developer mode) and answers it; nullptr for an unknown name.
    QMenu* hazirla(TKVRXDBGrid& grid, const QString& menuName);

    // The rights test (the logged-in user's rights by default) and the
    // developer-mode test; tests put their own in.
    std::function<bool(const QString& right)> yetkiVarMi;
    std::function<bool()> programciModu;
    InputHook girdi;

    // The commands, on the grid prepared last.
    void yerlesimKaydet();
    void kayitliYerlesimYukle();
    void orjinalYerlesimYukle();
    void exceleAktar();
    void htmlyeAktar();
    void ozellestir();
    void tamEkran();
    void tumunuSec();
    void AlanAktar1Click();

private:
    QAction* item(QMenu& menu, const QString& name, const QString& caption, int image);

    QPointer<QWidget> m_mainWindow;
    ImageList* m_images32;
    std::unique_ptr<MarginMenu> m_popupGrid;
    std::unique_ptr<QMenu> m_popupGrid2;
    QPointer<TKVRXDBGrid> m_grid;
};

// The main window's grid menus while they exist.
inline QPointer<GridMenuleri> gridMenuleri;

} // namespace zv::forms
