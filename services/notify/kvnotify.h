#pragma once

#include "services/notify/notifyform.h"

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QTimer>

#include <deque>
#include <memory>
#include <vector>

#include <QMenu>

namespace zv::notify {

// Shows notification pop-ups that slide up from the bottom right corner of the
// screen's work area, stay for their display time and slide away, stacking in
// the shared grid of screen slots while several are open. With MaxNotify set,
// further notifications wait in a queue that a timer works off every ten
// seconds. Clicking a pop-up's text reports its click id.
//
// All on the interface thread: the animation is a 20 ms timer of that thread
// that moves and resizes the pop-ups and closes the finished ones.
class TKvNotify : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int NotifyWidth READ NotifyWidth WRITE setNotifyWidth)
    Q_PROPERTY(int NotifyHeight READ NotifyHeight WRITE setNotifyHeight)
    Q_PROPERTY(int StartColor READ StartColor WRITE setStartColor)
    Q_PROPERTY(int EndColor READ EndColor WRITE setEndColor)
    Q_PROPERTY(int MaxNotify READ MaxNotify WRITE setMaxNotify)

public:
    static constexpr int kQueueIntervalMs = 10000;
    static constexpr int kAnimationIntervalMs = TNotifyForm::kStepMs;

    // Clears the screen-slot grid and starts the queue timer.
    explicit TKvNotify(QObject* parent = nullptr);
    // Stops both timers, drops the queue and frees the open pop-ups and their slots.
    ~TKvNotify() override;

    int NotifyWidth() const { return m_width; }
    void setNotifyWidth(int width) { m_width = width; }
    int NotifyHeight() const { return m_height; }
    void setNotifyHeight(int height) { m_height = height; }
    // Windows colour integers (0x00BBGGRR).
    int StartColor() const { return m_startColor; }
    void setStartColor(int colour) { m_startColor = colour; }
    int EndColor() const { return m_endColor; }
    void setEndColor(int colour) { m_endColor = colour; }
    // The menu of the pop-ups' button "Secenekler"; none by default.
    QMenu* PopupMenu() const { return m_menu; }
    void setPopupMenu(QMenu* menu) { m_menu = menu; }
    // Most pop-ups open at once; -1: no limit.
    int MaxNotify() const { return m_maxNotify; }
    void setMaxNotify(int count) { m_maxNotify = count; }

    // Opens a pop-up now when the limit allows one more (playing the sound when
    // one is given), otherwise queues the notification. `delay` is the display
    // time in milliseconds, -1 to stay until closed; a colour of 0 or less takes
    // the component's colour.
    void ShowNotify(const QString& title, const QString& text, const QString& clickId, int delay, int startColor,
                    int endColor, bool showMenu, const QString& soundFile);

    int openCount() const { return m_openCount; }
    int queuedCount() const { return int(m_queue.size()); }
    std::vector<TNotifyForm*> popups() const;
    // The queue timer (its interval may be changed) and the animation timer,
    // which runs only while pop-ups are open.
    QTimer& queueTimer() { return m_queueTimer; }
    const QTimer& animationTimer() const { return m_animationTimer; }
    // The area pop-ups are placed in: the primary screen's work area.
    static QRect workArea();

signals:
    // A pop-up's text was clicked: `sender` is the pop-up.
    void KvNotifyClick(QObject* sender, const QString& clickId);

private:
    bool canOpen() const { return m_maxNotify == -1 || m_openCount < m_maxNotify; }
    void openPopup(const ANotifyPaket& paket);
    void animationStep();
    void workOffQueue();
    void popupClosed(TNotifyForm* popup);

    int m_width = 150;
    int m_height = 150;
    int m_startColor = 15921131;
    int m_endColor = 12093776;
    QPointer<QMenu> m_menu;
    int m_maxNotify = -1;
    int m_openCount = 0;
    std::deque<ANotifyPaket> m_queue;
    std::vector<std::unique_ptr<TNotifyForm>> m_popups;
    QTimer m_queueTimer;
    QTimer m_animationTimer;
    bool m_stepping = false;
};

} // namespace zv::notify
