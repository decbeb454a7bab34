#pragma once

#include "library/general/kvcomponentgenel.h"
#include "library/grid/gridcolumn.h"

#include <QDialog>
#include <QPointer>

#include <functional>
#include <memory>

class QLabel;
class QListWidgetItem;

namespace Ui {
class TCustomizeForm;
}

namespace zv {

class TKVRXDBGrid;

// The column dialog of a data grid: which columns show, their order, font and
// colour, and the number of fixed columns. It works on a copy of the grid's
// columns; only "Tamam" hands the copy to the grid.
class TCustomizeForm : public QDialog
{
    Q_OBJECT

public:
    // Choosers of a font and a colour; answer false when cancelled. Tests put
    // their own in place of the standard dialogs.
    using FontChooser = std::function<bool(QFont& font)>;
    using ColourChooser = std::function<bool(QColor& colour)>;

    explicit TCustomizeForm(TKVRXDBGrid& grid, QWidget* parent = nullptr);
    ~TCustomizeForm() override;

    void setFontChooser(FontChooser chooser) { m_chooseFont = std::move(chooser); }
    void setColourChooser(ColourChooser chooser) { m_chooseColour = std::move(chooser); }

    // The working copy of the columns.
    const grid::GridColumns& workColumns() const { return m_work; }

    // The buttons' work, also reachable by their clicks.
    void moveUp();
    void moveDown();
    void chooseFont();
    void chooseColour();
    void confirm();

private:
    void fillList();
    void selectionChanged();
    void move(int from, int to);
    // Every working column takes the field and visibility of the item at its position.
    int takeItems();
    void search(const QString& text);
    void toggleAll(bool checked);
    QListWidgetItem* selectedItem() const;

    std::unique_ptr<Ui::TCustomizeForm> ui;
    TKVRXDBGrid& m_grid;
    grid::GridColumns m_work;
    QLabel* m_countTitle;
    QLabel* m_count;
    FontChooser m_chooseFont;
    ColourChooser m_chooseColour;
};

} // namespace zv
