#pragma once

#include "services/notify/notifyslots.h"

#include <QColor>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>
#include <utility>

#include <QMenu>

namespace Ui {
class TNotifyForm;
}

namespace zv::notify {

// One notification as the caller gave it: shown at once or kept in the queue.
struct ANotifyPaket
{
    QString title;
    QString text;
    QString clickId;
    int delay = 0;      // display time in milliseconds; -1 until closed
    int startColor = 0; // Windows colour integers; 0 or less: the component's
    int endColor = 0;
    bool showMenu = false;
    QString soundFile;
};

// A notification pop-up: a borderless, always-on-top tool window without a
// taskbar button that is shown without taking the focus. It sits in a screen
// slot and is animated by its component: it grows upwards out of the slot's
// bottom edge, stays for its display time and shrinks back down.
class TNotifyForm : public QWidget
{
    Q_OBJECT

public:
    enum AnimationState { Growing = 1, Showing = 2, Shrinking = 3, Finished = -1 };
    // Pixels a pop-up grows or shrinks, and milliseconds of one animation step.
    static constexpr int kStepPixels = 4;
    static constexpr int kStepMs = 20;

    explicit TNotifyForm(QWidget* parent = nullptr);
    ~TNotifyForm() override;

    // Lays the pop-up out for the size and the notification (the colours already
    // resolved), gives it its slot and places it with height 0 at the bottom
    // edge of the slot, which lies at `bottomLeft`. The button drops `menu`
    // down; without a menu it is hidden.
    void setup(const ANotifyPaket& paket, const QColor& startColor, const QColor& endColor, int notifyWidth,
               int notifyHeight, NotifySlot slot, QPoint bottomLeft, QMenu* menu);

    NotifySlot slot() const { return m_slot; }
    // Gives up the slot: answers it and holds none from then on, so that a cell
    // is freed once only.
    NotifySlot takeSlot() { return std::exchange(m_slot, NotifySlot{}); }
    AnimationState state() const { return m_state; }
    int shownMs() const { return m_shownMs; }
    int delay() const { return m_delay; }
    QString clickId() const { return m_clickId; }
    // The height the animation has reached (the window's own height may not go
    // below one pixel).
    int animatedHeight() const { return m_height; }

    // One animation step. Answers true when the pop-up has just finished: it
    // then closes itself as soon as the event loop runs.
    bool animate();

signals:
    // The text was clicked; the pop-up closes right after.
    void textClicked(TNotifyForm* popup, const QString& clickId);
    // The pop-up was closed (sent once).
    void closed(TNotifyForm* popup);

protected:
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void applyHeight(int height);

    std::unique_ptr<Ui::TNotifyForm> ui;
    QPointer<QMenu> m_menu;
    NotifySlot m_slot;
    QString m_clickId;
    QColor m_startColor;
    QColor m_endColor;
    int m_delay = 0;
    int m_fullHeight = 0;
    int m_height = 0;
    int m_shownMs = 0;
    QPoint m_bottomLeft;
    AnimationState m_state = Growing;
    bool m_closed = false;
};

} // namespace zv::notify
