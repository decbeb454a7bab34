#include "services/notify/kvnotify.h"

#include "platform/desktop/wincolor.h"
#include "services/notify/wavsound.h"

#include <QGuiApplication>
#include <QMenu>
#include <QScreen>

#include <algorithm>

namespace zv::notify {

TKvNotify::TKvNotify(QObject* parent)
    : QObject(parent)
{
    clearSlots();
    m_queueTimer.setInterval(kQueueIntervalMs);
    connect(&m_queueTimer, &QTimer::timeout, this, &TKvNotify::workOffQueue);
    m_queueTimer.start();
    m_animationTimer.setInterval(kAnimationIntervalMs);
    connect(&m_animationTimer, &QTimer::timeout, this, &TKvNotify::animationStep);
}

TKvNotify::~TKvNotify()
{
    m_queueTimer.stop();
    m_queue.clear();
    m_animationTimer.stop();
    for (const auto& popup : m_popups) {
        popup->disconnect(this);
        freeSlot(popup->takeSlot());
    }
    m_popups.clear();
}

QRect TKvNotify::workArea()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

std::vector<TNotifyForm*> TKvNotify::popups() const
{
    std::vector<TNotifyForm*> list;
    for (const auto& popup : m_popups)
        list.push_back(popup.get());
    return list;
}

void TKvNotify::ShowNotify(const QString& title, const QString& text, const QString& clickId, int delay, int startColor,
                           int endColor, bool showMenu, const QString& soundFile)
{
    const ANotifyPaket paket{title, text, clickId, delay, startColor, endColor, showMenu, soundFile};
    if (canOpen()) {
        openPopup(paket);
    } else {
        m_queue.push_back(paket);
        m_queueTimer.start();
    }
}

void TKvNotify::openPopup(const ANotifyPaket& paket)
{
    if (!paket.soundFile.isEmpty())
        playSound(paket.soundFile);

    const QRect area = workArea();
    // With every usable slot taken the pop-up shares the place of slot {1, 1}
    // without taking a cell.
    const NotifySlot slot = takeFreeSlot(usableRows(area, m_height), usableColumns(area, m_width));
    ++m_openCount;

    auto popup = std::make_unique<TNotifyForm>();
    const int start = paket.startColor > 0 ? paket.startColor : m_startColor;
    const int end = paket.endColor > 0 ? paket.endColor : m_endColor;
    QMenu* menu = paket.showMenu ? m_menu.data() : nullptr;
    popup->setup(paket, desktop::fromWinColor(start), desktop::fromWinColor(end), m_width, m_height, slot,
                 slotBottomLeft(area, m_width, m_height, slot), menu);
    connect(popup.get(), &TNotifyForm::textClicked, this,
            [this](TNotifyForm* sender, const QString& clickId) { emit KvNotifyClick(sender, clickId); });
    connect(popup.get(), &TNotifyForm::closed, this, &TKvNotify::popupClosed);
    popup->show();
    m_popups.push_back(std::move(popup));

    if (!m_animationTimer.isActive())
        m_animationTimer.start();
}

void TKvNotify::animationStep()
{
    if (m_stepping)
        return;
    m_stepping = true;
    for (const auto& popup : m_popups) {
        if (popup->animate())
            freeSlot(popup->takeSlot());
    }
    m_stepping = false;
    if (m_popups.empty())
        m_animationTimer.stop();
}

void TKvNotify::workOffQueue()
{
    while (canOpen() && !m_queue.empty()) {
        const ANotifyPaket paket = m_queue.front();
        m_queue.pop_front();
        openPopup(paket);
    }
}

void TKvNotify::popupClosed(TNotifyForm* popup)
{
    const auto found =
        std::find_if(m_popups.begin(), m_popups.end(), [popup](const auto& owned) { return owned.get() == popup; });
    if (found == m_popups.end())
        return;
    --m_openCount;
    freeSlot(popup->takeSlot());
    // The pop-up is still inside its own close handling: it goes when the event
    // loop comes back.
    found->release()->deleteLater();
    m_popups.erase(found);
    if (m_popups.empty())
        m_animationTimer.stop();
}

} // namespace zv::notify
