#pragma once

#include <QKeySequence>
#include <QList>
#include <QObject>
#include <QString>

// Keys typed while a window gets ready. A window that sets itself up through
// messages posted to it (its record, its defaults, its lists) cannot take keys
// before they ran: a key would reach a box with no record behind it and be
// lost, or land in front of text that is set later. From the call below until
// the messages posted by then have been handled, the program holds every key
// typed (shortcuts too), then delivers them in their order to the widget that
// has the focus, one at a time with the program's own work between them, as if
// they were typed then. Keys typed meanwhile queue behind them. A key that
// opens another such window holds the keys after it until that one is ready.
namespace zv::widgets {

// Starts holding the keys, or keeps holding them until the messages posted
// from now on have been handled too.
void holdKeysUntilSettled();

// True while keys are held.
bool keysHeld();

class KeyHold : public QObject
{
    Q_OBJECT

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

} // namespace zv::widgets
