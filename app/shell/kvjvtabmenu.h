#pragma once

#include "library/controls/imagelist.h"

#include <QList>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QObject>
#include <QPointer>
#include <QTabBar>

namespace zv {
class TKVFormHeader;
}

namespace zv::shell {

// The form's header: its child named KVFormHeader1 (any case); nullptr without one.
zv::TKVFormHeader* formHeader(const QWidget* form);

// The sub-window of the area that shows the form (the form itself when it is one).
QMdiSubWindow* subWindowOf(const QMdiArea* area, const QWidget* form);

// The window tab bar above the multiple-document area: one tab per registered
// child window that has a header, captioned with the header's title and showing
// the header's picture. Activating a window selects its tab; selecting a tab
// brings its window forward (restoring it when minimised); a tab's close button
// closes its window; a window's tab goes when the window is destroyed, and the
// window the user worked in before it comes forward (activation order, as the
// Alt+A window list shows it). A window that is only hidden or
// minimised keeps its tab.
class TKvJvTabMenu : public QTabBar
{
    Q_OBJECT
    Q_PROPERTY(bool Active READ active WRITE SetActive)
    Q_PROPERTY(int MinVisibleTab READ minVisibleTab WRITE setMinVisibleTab)
    Q_PROPERTY(int CaptionMaxSize READ captionMaxSize WRITE setCaptionMaxSize)

public:
    explicit TKvJvTabMenu(QWidget* parent = nullptr);

    QMdiArea* mdiArea() const { return m_area; }
    void setMdiArea(QMdiArea* area);

    // Tabs are added only while the bar is active. Switching it removes every tab
    // and, on, copies the pictures of the image source into the bar's own list.
    bool active() const { return m_active; }
    void SetActive(bool value);
    // The bar shows only while active and holding at least this many tabs.
    int minVisibleTab() const { return m_minVisibleTab; }
    void setMinVisibleTab(int count);
    zv::ImageList* imagesSource() const { return m_imagesSource; }
    void setImagesSource(zv::ImageList* images);
    const zv::ImageList& images() const { return m_images; }
    // The longest tab caption; a longer title is cut and ends in "...".
    int captionMaxSize() const { return m_captionMaxSize; }
    void setCaptionMaxSize(int size) { m_captionMaxSize = size; }

    // Registers a child window (nothing while the bar is off): a tab when it has
    // a header, and its tab follows the window from then on.
    void FormEkle(QWidget* form);

    // The window of a tab, and the tab of a window (-1 when it has none).
    QWidget* formAt(int index) const;
    int indexOfForm(const QWidget* form) const;

    // The caption a title gets on a tab.
    QString tabCaption(const QString& title) const;

private:
    friend class TFormEventControl;

    void addFormTab(QWidget* form, const zv::TKVFormHeader& header);
    void followHeader(QWidget* form);
    void formDestroyed(QObject* form);
    // The window of the form closed and goes: its tab goes at once, not when
    // the deferred deletion runs (which waits while a dialog's loop runs, such
    // as the login after a log-off); `previous`, the window worked in before
    // the closed one (when that was in front), comes forward.
    void formClosed(QWidget* form, QMdiSubWindow* previous);
    void windowActivated(QMdiSubWindow* window);
    void onTabSelected(int index);
    void onTabClicked(int index);
    void bringForward(int index);
    void onTabCloseRequested(int index);
    void applyVisibility();
    void copyImages();
    template <class Fn>
    void muted(Fn&& fn);

    QPointer<QMdiArea> m_area;
    bool m_active = false;
    int m_minVisibleTab = 2;
    int m_captionMaxSize = 30;
    QPointer<zv::ImageList> m_imagesSource;
    zv::ImageList m_images;
    // The window of each tab, by position. Held as plain addresses: a window
    // leaves the list when it is destroyed, before the address could be reused.
    QList<QWidget*> m_forms;
    bool m_muted = false;
};

// One per registered child window, owned by it: keeps the window's tab in step
// with its header's title and picture, and drops the tab as soon as a close of
// the window (or of its sub-window) is accepted and frees it.
class TFormEventControl : public QObject
{
    Q_OBJECT

public:
    TFormEventControl(QWidget* form, TKvJvTabMenu* bar);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void watchSubWindow();

    QWidget* m_form;
    QPointer<TKvJvTabMenu> m_bar;
    QPointer<QMdiSubWindow> m_subWindow;
    bool m_delivering = false; // the close is being delivered to the window itself
};

// Gives the main window's tab bar its look, its hint and its pictures (the main
// window's 32-pixel list), and shows it from the first tab on.
void KvJVTabMENUAyarla(TKvJvTabMenu& bar, zv::ImageList* images32);

} // namespace zv::shell
