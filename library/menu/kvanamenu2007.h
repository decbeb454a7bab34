#pragma once

#include <QColor>
#include <QElapsedTimer>
#include <QFont>
#include <QList>
#include <QPixmap>
#include <QPointer>
#include <QScrollArea>
#include <QString>
#include <QTreeWidget>

class QAction;
class QMenu;

namespace zv {

class ImageList;
class TKVAnaMenu2007;

// One entry of the main-menu page: "NN- caption" with the menu item's picture,
// standing for one menu command. It takes the keyboard focus for its entry; the
// focused entry is drawn highlighted.
class TKVAnaMenu2007Item : public QWidget
{
    Q_OBJECT

public:
    // `menuItem` may be nullptr: clicking such an entry only renames it.
    TKVAnaMenu2007Item(TKVAnaMenu2007& page, QAction* menuItem, bool menuItemMi, QWidget* parent);

    QAction* MenuItem() const { return m_menuItem; }
    bool MenuItemMi() const { return m_menuItemMi; }
    // The page's rename mode as it was when the entry was made.
    bool isimDegistir() const { return m_isimDegistir; }
    QString text() const { return m_text; }
    void setText(const QString& text);

    // Runs the menu item's command, or opens the rename box when the entry has
    // no menu item or was made in rename mode.
    void click();

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void rename();

    TKVAnaMenu2007& m_page;
    QPointer<QAction> m_menuItem;
    bool m_menuItemMi;
    bool m_isimDegistir;
    QString m_text;
};

// The main-menu page: the commands of one branch of the main menu as numbered
// entries in two columns over a background picture, ordinary commands on the
// left, report commands (tag RaporTag or RaporTag + 1) on the right. An entry is
// picked with the mouse, the arrow keys, Enter, or by typing its number or part
// of its caption.
class TKVAnaMenu2007 : public QScrollArea
{
    Q_OBJECT
    Q_PROPERTY(int LabelTop MEMBER LabelTop)
    Q_PROPERTY(int MenuLeft MEMBER MenuLeft)
    Q_PROPERTY(int RaporLeft MEMBER RaporLeft)
    Q_PROPERTY(int RaporTag MEMBER RaporTag)
    Q_PROPERTY(QFont MenuFont MEMBER MenuFont)
    Q_PROPERTY(QColor MenuFontColor MEMBER MenuFontColor)
    Q_PROPERTY(QFont RaporFont MEMBER RaporFont)
    Q_PROPERTY(QColor RaporFontColor MEMBER RaporFontColor)
    Q_PROPERTY(QFont SelectedFont MEMBER SelectedFont)
    Q_PROPERTY(QColor SelectedFontColor MEMBER SelectedFontColor)
    Q_PROPERTY(QColor SelectedColor MEMBER SelectedColor)
    Q_PROPERTY(QPixmap MenuImage READ MenuImage WRITE setMenuImage)
    Q_PROPERTY(bool IsimDegistir MEMBER IsimDegistir)
    Q_PROPERTY(QString About READ About)

public:
    explicit TKVAnaMenu2007(QWidget* parent = nullptr);
    ~TKVAnaMenu2007() override;

    int LabelTop = 0;
    int MenuLeft = 0;
    int RaporLeft = 0;
    int RaporTag = 0;
    QFont MenuFont;
    QColor MenuFontColor = Qt::black;
    QFont RaporFont;
    QColor RaporFontColor = Qt::black;
    QFont SelectedFont;
    QColor SelectedFontColor = Qt::white;
    QColor SelectedColor = Qt::blue;
    bool IsimDegistir = false;

    QPixmap MenuImage() const { return m_menuImage; }
    void setMenuImage(const QPixmap& picture);
    static QString About() { return QStringLiteral("s1.02.01"); }

    // Rebuilds the page from the branch's commands, walked depth first: a
    // visible command (not a separator, tag not -1) gets an entry; submenus are
    // walked in turn. `images` gives the pictures (by the item's "ImageIndex")
    // and the row height; `tree` takes the focus on Tab.
    void MenuOlustur(QMenu* branch, QTreeWidget* tree, const ImageList* images = nullptr);
    // Frees every entry.
    void MenuTemizle();

    // Adds one entry at the next row of its column (the report column for a
    // false `menuItemMi`); MenuOlustur uses it for each command.
    TKVAnaMenu2007Item* EntryEkle(QAction* menuItem, bool menuItemMi, int top);

    // The entries in the order they were made, and per column.
    const QList<TKVAnaMenu2007Item*>& entries() const { return m_entries; }
    const QList<TKVAnaMenu2007Item*>& menuEntries() const { return m_menuEntries; }
    const QList<TKVAnaMenu2007Item*>& raporEntries() const { return m_raporEntries; }
    int rowHeight() const;
    const ImageList* images() const { return m_images; }
    QTreeWidget* tree() const { return m_tree; }

    // Type-ahead: a typed sign (Backspace removes the last one). Signs more than
    // 999 ms apart start a new search.
    void tusBasildi(const QString& sign, bool backspace);
    QString arananMetin() const { return m_typed; }

    // Focus moves of the entries' keys.
    void yonTusu(TKVAnaMenu2007Item& from, int key);

private:
    void walk(const QMenu& menu);
    void setTabOrder();
    void focusEntry(TKVAnaMenu2007Item* entry);

    QWidget* m_canvas;
    QPixmap m_menuImage;
    QPointer<QTreeWidget> m_tree;
    const ImageList* m_images = nullptr;
    QList<TKVAnaMenu2007Item*> m_entries;
    QList<TKVAnaMenu2007Item*> m_menuEntries;
    QList<TKVAnaMenu2007Item*> m_raporEntries;
    int m_menuBottom = 0;  // top of the last menu entry; 0 before the first
    int m_raporBottom = 0; // top of the last report entry; 0 before the first
    bool m_menuStarted = false;
    bool m_raporStarted = false;
    QString m_typed;
    QElapsedTimer m_lastKey;
};

} // namespace zv
