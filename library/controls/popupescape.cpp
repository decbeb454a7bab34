#include "library/controls/popupescape.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>

namespace zv {

namespace {

// Claims Esc for the open pop-up: an accepted shortcut override keeps the
// shortcuts from firing, and the key press then goes to the pop-up, which
// closes.
class PopupEscapeFilter : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::ShortcutOverride && QApplication::activePopupWidget()) {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier) {
                event->accept();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

void popupsTakeEscape()
{
    static QPointer<PopupEscapeFilter> filter;
    if (filter || !qApp)
        return;
    filter = new PopupEscapeFilter(qApp);
    qApp->installEventFilter(filter);
}

} // namespace zv
