#include "app/shell/kvjvtabmenu.h"

#include "app/shell/childwindow.h"

#include "library/controls/kvformheader.h"
#include "platform/desktop/wincolor.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTimer>

namespace zv::shell {
namespace {

const QString kHeaderName = QStringLiteral("KVFormHeader1");
const QString kEllipsis = QStringLiteral("...");

// Runs the step once control is back in the event loop, and only while the
// window still exists: the tab bar must not change windows from inside its own
// signals.
template <class Fn>
void later(QWidget* window, Fn&& step)
{
    QTimer::singleShot(0, window, std::forward<Fn>(step));
}

} // namespace

zv::TKVFormHeader* formHeader(const QWidget* form)
{
    if (!form)
        return nullptr;
    const auto headers = form->findChildren<zv::TKVFormHeader*>();
    for (zv::TKVFormHeader* header : headers) {
        if (header->objectName().compare(kHeaderName, Qt::CaseInsensitive) == 0)
            return header;
    }
    return nullptr;
}

QMdiSubWindow* subWindowOf(const QMdiArea* area, const QWidget* form)
{
    if (!area || !form)
        return nullptr;
    const auto windows = area->subWindowList();
    for (QMdiSubWindow* window : windows) {
        if (window == form || window->widget() == form)
            return window;
    }
    return nullptr;
}

TKvJvTabMenu::TKvJvTabMenu(QWidget* parent)
    : QTabBar(parent)
    , m_images(QSize(32, 32))
{
    setCursor(Qt::PointingHandCursor);
    setTabsClosable(true);
    setExpanding(false);
    setDocumentMode(true);
    setIconSize(m_images.imageSize());
    hide();
    connect(this, &QTabBar::currentChanged, this, &TKvJvTabMenu::onTabSelected);
    connect(this, &QTabBar::tabBarClicked, this, &TKvJvTabMenu::onTabClicked);
    connect(this, &QTabBar::tabCloseRequested, this, &TKvJvTabMenu::onTabCloseRequested);
}

void TKvJvTabMenu::setMdiArea(QMdiArea* area)
{
    if (m_area)
        disconnect(m_area, nullptr, this, nullptr);
    m_area = area;
    if (area)
        connect(area, &QMdiArea::subWindowActivated, this, &TKvJvTabMenu::windowActivated);
}

void TKvJvTabMenu::SetActive(bool value)
{
    if (value == m_active)
        return;
    muted([this] {
        while (count() > 0)
            removeTab(count() - 1);
        m_forms.clear();
    });
    m_active = value;
    applyVisibility();
    if (m_active)
        copyImages();
}

void TKvJvTabMenu::setMinVisibleTab(int count)
{
    m_minVisibleTab = count;
    applyVisibility();
}

void TKvJvTabMenu::setImagesSource(zv::ImageList* images)
{
    m_imagesSource = images;
}

void TKvJvTabMenu::FormEkle(QWidget* form)
{
    if (!m_active || !form)
        return;
    // The control belongs to the window and goes with it.
    new TFormEventControl(form, this);
}

QWidget* TKvJvTabMenu::formAt(int index) const
{
    return index >= 0 && index < m_forms.size() ? m_forms[index] : nullptr;
}

int TKvJvTabMenu::indexOfForm(const QWidget* form) const
{
    return int(m_forms.indexOf(form));
}

QString TKvJvTabMenu::tabCaption(const QString& title) const
{
    const int room = m_captionMaxSize - int(kEllipsis.size());
    return title.size() > room ? title.left(std::max(room, 0)) + kEllipsis : title;
}

void TKvJvTabMenu::addFormTab(QWidget* form, const zv::TKVFormHeader& header)
{
    if (m_forms.contains(form))
        return;
    muted([&] {
        const int index = addTab(QIcon(m_images.pixmap(header.imageIndex())), tabCaption(header.title()));
        m_forms.insert(index, form);
        setCurrentIndex(index);
    });
    connect(form, &QObject::destroyed, this, &TKvJvTabMenu::formDestroyed, Qt::UniqueConnection);
    connect(&header, &zv::TKVFormHeader::titleChanged, this, [this, form] { followHeader(form); });
    connect(&header, &zv::TKVFormHeader::imageIndexChanged, this, [this, form] { followHeader(form); });
}

void TKvJvTabMenu::followHeader(QWidget* form)
{
    const int index = indexOfForm(form);
    const zv::TKVFormHeader* header = formHeader(form);
    if (index < 0 || !header)
        return;
    muted([&] {
        setTabText(index, tabCaption(header->title()));
        setTabIcon(index, QIcon(m_images.pixmap(header->imageIndex())));
    });
}

void TKvJvTabMenu::formDestroyed(QObject* form)
{
    formClosed(static_cast<QWidget*>(form), nullptr);
}

void TKvJvTabMenu::formClosed(QWidget* form, QMdiSubWindow* previous)
{
    const int index = int(m_forms.indexOf(form));
    if (index >= 0) {
        muted([&] {
            m_forms.removeAt(index);
            removeTab(index);
        });
        // The area brings forward a window of its own choosing and the bar
        // marks the tab beside the removed one; the window in front must be
        // the one the user worked in before (its tab then marked), whether it
        // has a tab or not (the headerless main menu).
        QTimer::singleShot(0, this, [this, previous = QPointer<QMdiSubWindow>(previous)] {
            if (!m_active || !m_area)
                return;
            QMdiSubWindow* window = previous ? previous.data() : OncekiPencere(*m_area, nullptr);
            if (window)
                OneGetir(*m_area, *window);
        });
    }
    applyVisibility();
}

void TKvJvTabMenu::windowActivated(QMdiSubWindow* window)
{
    if (!window)
        return;
    int index = indexOfForm(window->widget());
    if (index < 0)
        index = indexOfForm(window);
    if (index >= 0)
        muted([&] { setCurrentIndex(index); });
}

void TKvJvTabMenu::onTabSelected(int index)
{
    if (!m_muted)
        bringForward(index);
}

void TKvJvTabMenu::onTabClicked(int index)
{
    // A click on the selected tab changes no selection, yet its window may be
    // minimised or behind another.
    if (index >= 0 && index == currentIndex())
        bringForward(index);
}

void TKvJvTabMenu::bringForward(int index)
{
    if (!m_active)
        return;
    QMdiSubWindow* window = subWindowOf(m_area, formAt(index));
    if (!window)
        return;
    QPointer<QMdiArea> area = m_area;
    later(window, [window, area] {
        if (area)
            OneGetir(*area, *window);
    });
}

void TKvJvTabMenu::onTabCloseRequested(int index)
{
    if (!m_active)
        return;
    QWidget* form = formAt(index);
    QWidget* window = subWindowOf(m_area, form);
    if (!window)
        window = form;
    if (window)
        ChildFormKapatSonra(*window);
}

void TKvJvTabMenu::applyVisibility()
{
    setVisible(m_active && count() >= m_minVisibleTab);
}

void TKvJvTabMenu::copyImages()
{
    if (!m_imagesSource)
        return;
    m_images.clear();
    for (int i = 0; i < m_imagesSource->count(); ++i)
        m_images.add(m_imagesSource->pixmap(i));
}

template <class Fn>
void TKvJvTabMenu::muted(Fn&& fn)
{
    const bool was = m_muted;
    m_muted = true;
    fn();
    m_muted = was;
}

TFormEventControl::TFormEventControl(QWidget* form, TKvJvTabMenu* bar)
    : QObject(form)
    , m_form(form)
    , m_bar(bar)
{
    if (const zv::TKVFormHeader* header = formHeader(form))
        bar->addFormTab(form, *header);
    bar->applyVisibility();
    form->installEventFilter(this);
    watchSubWindow();
}

void TFormEventControl::watchSubWindow()
{
    auto* subWindow = qobject_cast<QMdiSubWindow*>(m_form->parentWidget());
    if (subWindow == m_subWindow)
        return;
    if (m_subWindow)
        m_subWindow->removeEventFilter(this);
    m_subWindow = subWindow;
    if (subWindow)
        subWindow->installEventFilter(this);
}

bool TFormEventControl::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_form && event->type() == QEvent::ParentChange)
        watchSubWindow();
    if (m_delivering || event->type() != QEvent::Close || (watched != m_form && watched != m_subWindow))
        return QObject::eventFilter(watched, event);
    // The window (and every other filter on it) decides first: its save
    // question, its refusal. Only a close that it accepts and that frees the
    // window takes the tab away.
    auto* window = static_cast<QWidget*>(watched);
    const QPointer<QWidget> alive = window;
    const QPointer<TFormEventControl> self = this;
    // The window worked in before is known before the area picks its own.
    QPointer<QMdiSubWindow> previous;
    if (m_bar && m_bar->m_area && m_subWindow && m_bar->m_area->activeSubWindow() == m_subWindow)
        previous = OncekiPencere(*m_bar->m_area, m_subWindow);
    m_delivering = true;
    QCoreApplication::sendEvent(window, event);
    if (!self)
        return true;
    m_delivering = false;
    if (alive && m_bar && event->isAccepted() && window->testAttribute(Qt::WA_DeleteOnClose))
        m_bar->formClosed(m_form, previous);
    return true;
}

void KvJVTabMENUAyarla(TKvJvTabMenu& bar, zv::ImageList* images32)
{
    using zv::desktop::fromWinColor;
    bar.setObjectName(QStringLiteral("KvJVTabMENU"));
    bar.setToolTip(QStringLiteral("Menü Geçişleri için Alt+A kullanabilirsiniz..."));
    bar.setMinVisibleTab(1);
    bar.setImagesSource(images32);
    const QString tab = fromWinColor(13538147).name();
    const QString background = fromWinColor(14596248).name();
    const QString selected = fromWinColor(8454143).name();
    bar.setStyleSheet(QStringLiteral("QTabBar { background: %2; border: 1px solid %2; }"
                                     "QTabBar::tab { background: %1; color: white; font-weight: bold;"
                                     " border-right: 1px solid yellow; padding: 4px 8px; }"
                                     "QTabBar::tab:hover { background: %2; }"
                                     "QTabBar::tab:selected { color: %3; }")
                          .arg(tab, background, selected));
}

} // namespace zv::shell
