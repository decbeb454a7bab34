#include "app/shell/windowarea.h"

#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QObject>

namespace zv::shell {
namespace {

// The room of the area: its inside without the scroll bars, so that a window
// that fits it needs none.
QSize oda(const QMdiArea& alan)
{
    return alan.contentsRect().size();
}

// Follows the size of the area's room and keeps the windows that stood inside it
// inside the smaller one.
class AlanBekcisi : public QObject
{
public:
    explicit AlanBekcisi(QMdiArea& alan)
        : QObject(&alan)
        , m_alan(alan)
        , m_oda(oda(alan))
    {
        alan.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == &m_alan && event->type() == QEvent::Resize)
            odaDegisti();
        return QObject::eventFilter(watched, event);
    }

private:
    void odaDegisti()
    {
        const QSize eski = m_oda;
        m_oda = oda(m_alan);
        if (m_oda.width() >= eski.width() && m_oda.height() >= eski.height())
            return;
        const QRect eskiOda(QPoint(0, 0), eski);
        for (QMdiSubWindow* pencere : m_alan.subWindowList())
            if (eski.isValid() && eskiOda.contains(pencere->geometry()))
                AlanaSigdir(*pencere);
    }

    QMdiArea& m_alan;
    QSize m_oda;
};

} // namespace

void AlanaSigdir(QMdiSubWindow& pencere)
{
    const QMdiArea* alan = pencere.mdiArea();
    if (!alan || pencere.isMaximized() || pencere.isMinimized())
        return;
    const QSize gorunen = oda(*alan);
    if (gorunen.isEmpty())
        return;
    // A least size the window was given (a placement's, not its layout's
    // need) yields to the room.
    if (const QSize enAz = pencere.minimumSize(); enAz.width() > gorunen.width() || enAz.height() > gorunen.height())
        pencere.setMinimumSize(enAz.boundedTo(gorunen));
    const QSize boyut = pencere.size().boundedTo(gorunen).expandedTo(pencere.minimumSizeHint());
    if (boyut != pencere.size())
        pencere.resize(boyut);
    QPoint yer = pencere.pos();
    yer.setX(qBound(0, yer.x(), gorunen.width() - boyut.width()));
    yer.setY(qBound(0, yer.y(), gorunen.height() - boyut.height()));
    if (yer != pencere.pos())
        pencere.move(yer);
}

void AlaniKoru(QMdiArea& alan)
{
    // Owned by the area.
    new AlanBekcisi(alan);
}

} // namespace zv::shell
