#pragma once

#include <QAction>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QToolButton>
#include <QWidget>

#include <memory>
#include <vector>

namespace zv {
class ImageList;
}

// The shortcut bar's bar: large flat buttons placed freely on a strip, grouped in
// named sections, each standing for one menu command. Which buttons show and
// where is a layout kept in an INI file.
namespace zv::settings {

// The mime type of a button dragged between the bar and its setup dialog.
inline constexpr const char* kSpeedItemMime = "application/x-zelvanor-speeditem";

// One button of the bar.
struct SpeedItem
{
    QString name;    // the menu item's name and "_SP"
    QString caption; // its caption without "&": the name in the setup dialog
    QString section;
    QPointer<QAction> menuItem;
    QToolButton* button = nullptr; // hidden until placed
};

class TSpeedBar : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kBtnWidth = 60;
    static constexpr int kBtnHeight = 55;
    static constexpr int kOffset = 4;
    // The bar is aligned to the top of its form (the classic alignment number 1).
    static constexpr int kPosition = 1;

    explicit TSpeedBar(QWidget* parent = nullptr);
    ~TSpeedBar() override;

    // The layout version: a layout file of a lower version is not read.
    int Version = 0;

    void setImages(const zv::ImageList* images) { m_images = images; }

    // Sections and items.
    void clearSections();
    void addSection(const QString& name);
    QStringList sections() const { return m_sections; }
    // A hidden button for the menu item: text its hint, picture its
    // "ImageIndex", hint its caption with its key, a click runs it.
    SpeedItem& addItem(const QString& section, QAction& menuItem, const QString& name);
    QList<SpeedItem*> items() const;
    QList<SpeedItem*> sectionItems(const QString& section) const;
    SpeedItem* item(const QString& name) const;

    // Shows the item's button with its top left at the point, kept inside the
    // bar's margin; hides it.
    void showItem(SpeedItem& item, QPoint topLeft);
    void hideItem(SpeedItem& item);
    // The buttons shown, in item order.
    QList<SpeedItem*> shownItems() const;

    // The layout file: one section, the form's class name and the bar's name.
    void saveLayout(const QString& path, const QString& formClass) const;
    // Reads a layout that is of this version or later and was written at this
    // screen's pixels per inch; anything else leaves the buttons as they are.
    void restoreLayout(const QString& path, const QString& formClass);
    static int screenPixelsPerInch();

    // While customising, buttons are dragged on the bar, off it and onto it.
    bool customising() const { return m_customising; }
    void setCustomising(bool on);
    // Whether a customisation moved, added or removed a button.
    bool changed() const { return m_changed; }
    void setChanged(bool on) { m_changed = on; }

    // A dropped item: shown at the point (its top left).
    void dropItem(const QString& name, QPoint topLeft);

signals:
    void doubleClicked();
    void contextMenuRequested(QPoint globalPos);

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void startDrag(SpeedItem& item, QPoint hotSpot);

    QStringList m_sections;
    std::vector<std::unique_ptr<SpeedItem>> m_items;
    const zv::ImageList* m_images = nullptr;
    bool m_customising = false;
    bool m_changed = false;
    QPoint m_pressPos;
};

} // namespace zv::settings
