#include "platform/widgets/keyhold.h"

#include <QApplication>
#include <QKeyEvent>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

namespace zv::widgets {
namespace {

// Holds the keys from the first call until the messages posted by the last
// one have been handled, then delivers them one at a time; deletes itself
// when none is left.
class KeyHold : public QObject
{
public:
    explicit KeyHold(QObject* parent = nullptr);

    // Waits again for the messages posted from now on.
    void extend();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;

private:
    struct HeldKey
    {
        bool press;
        int key;
        Qt::KeyboardModifiers modifiers;
        QString text;
        bool autoRepeat;
        quint16 count;
    };

    void deliverNext();
    void finish();
    static void deliver(const HeldKey& key);

    QList<HeldKey> m_held;
    int m_generation = 0;
    // Waiting for the messages posted before the last extend() to be handled.
    bool m_waiting = false;
    // A held key is being delivered: its events pass.
    bool m_delivering = false;
};

// The message that ends the wait; it carries the hold's generation, so that
// an earlier one does not end a wait that was extended since.
class ReleaseEvent : public QEvent
{
public:
    explicit ReleaseEvent(int generation)
        : QEvent(type())
        , m_generation(generation)
    {}
    static QEvent::Type type()
    {
        static const auto registered = QEvent::Type(QEvent::registerEventType());
        return registered;
    }
    int generation() const { return m_generation; }

private:
    int m_generation;
};

// The message that delivers the next held key.
QEvent::Type nextKeyType()
{
    static const auto registered = QEvent::Type(QEvent::registerEventType());
    return registered;
}

QPointer<KeyHold>& activeHold()
{
    static QPointer<KeyHold> hold;
    return hold;
}

bool isKeyEvent(const QEvent& event)
{
    return event.type() == QEvent::KeyPress || event.type() == QEvent::KeyRelease
        || event.type() == QEvent::ShortcutOverride;
}

} // namespace

void holdKeysUntilSettled()
{
    QPointer<KeyHold>& hold = activeHold();
    if (!hold) {
        hold = new KeyHold(qApp);
        qApp->installEventFilter(hold);
    }
    hold->extend();
}

bool keysHeld()
{
    return !activeHold().isNull();
}

KeyHold::KeyHold(QObject* parent)
    : QObject(parent)
{}

void KeyHold::extend()
{
    // After every message of normal priority posted before it, and those that
    // their handling posts in turn.
    m_waiting = true;
    QCoreApplication::postEvent(this, new ReleaseEvent(++m_generation), Qt::LowEventPriority);
}

bool KeyHold::eventFilter(QObject* watched, QEvent* event)
{
    if (!isKeyEvent(*event) || m_delivering)
        return QObject::eventFilter(watched, event);
    // A message box or a pop-up that comes up meanwhile takes its keys at once.
    if (QApplication::activeModalWidget() || QApplication::activePopupWidget())
        return false;
    if (event->type() == QEvent::ShortcutOverride) {
        // Taken as the widget's own key: no shortcut runs now; the key press
        // that follows is held and runs it when delivered.
        event->accept();
        return true;
    }
    const auto* key = static_cast<const QKeyEvent*>(event);
    m_held.append({event->type() == QEvent::KeyPress, key->key(), key->modifiers(), key->text(), key->isAutoRepeat(),
                   quint16(key->count())});
    return true;
}

bool KeyHold::event(QEvent* event)
{
    if (event->type() == ReleaseEvent::type()) {
        if (static_cast<const ReleaseEvent*>(event)->generation() == m_generation) {
            m_waiting = false;
            QCoreApplication::postEvent(this, new QEvent(nextKeyType()));
        }
        return true;
    }
    if (event->type() == nextKeyType()) {
        deliverNext();
        return true;
    }
    return QObject::event(event);
}

void KeyHold::deliverNext()
{
    if (m_waiting)
        return; // a delivered key opened another window: its release goes on
    if (m_held.isEmpty()) {
        finish();
        return;
    }
    const HeldKey key = m_held.takeFirst();
    m_delivering = true;
    deliver(key);
    m_delivering = false;
    // The work the key posted (a box selecting its text as it takes the focus)
    // runs before the next key.
    if (!m_waiting)
        QCoreApplication::postEvent(this, new QEvent(nextKeyType()));
}

void KeyHold::finish()
{
    qApp->removeEventFilter(this);
    if (activeHold() == this)
        activeHold() = nullptr;
    deleteLater();
}

void KeyHold::deliver(const HeldKey& key)
{
    QWidget* target = QApplication::focusWidget();
    if (!target)
        target = QApplication::activeWindow();
    if (!target)
        return;
    // Sent as typed now: a key press that is not the window system's own goes
    // through the shortcuts first (QApplication does so for played-back keys).
    QKeyEvent event(key.press ? QEvent::KeyPress : QEvent::KeyRelease, key.key, key.modifiers, key.text, key.autoRepeat,
                    key.count);
    QCoreApplication::sendEvent(target, &event);
}

} // namespace zv::widgets
