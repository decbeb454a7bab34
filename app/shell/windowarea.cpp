#include "app/shell/windowarea.h"

#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QObject>
#include <QVariant>

namespace zv::shell {
namespace {

// The room of the area: its inside without the scroll bars, so that a window
// that fits it needs none.
QSize oda(const QMdiArea& alan)
{
    return alan.contentsRect().size();
}

// What AlanaSigdir leaves on a window it made smaller or moved: the place it
// gave (a window found elsewhere was sized or moved since) and the place the
// window had before the first of these fittings.
constexpr char kVerilenYer[] = "zvAlanaSigdirilanYer";
constexpr char kOncekiYer[] = "zvSigdirilmadanOnceYer";

void unut(QMdiSubWindow& pencere)
{
    pencere.setProperty(kVerilenYer, QVariant());
    pencere.setProperty(kOncekiYer, QVariant());
}

// Notes a fitting that took the window from `once` to where it stands now. A
// window fitted again keeps the place it had before the first fitting, unless
// it was sized or moved in between: then the place it was given by hand counts.
void sigdirmeyiKaydet(QMdiSubWindow& pencere, const QRect& once)
{
    const QVariant verilen = pencere.property(kVerilenYer);
    if (!verilen.isValid() || verilen.toRect() != once)
        pencere.setProperty(kOncekiYer, once);
    pencere.setProperty(kVerilenYer, pencere.geometry());
}

// A window the program fitted into a smaller room takes back the size and place
// it had before, as far as the grown room allows. A window sized or moved since
// (by the user, or by its form) is left where it is and forgotten.
void eskiYerineDondur(QMdiSubWindow& pencere, const QSize& gorunen)
{
    const QVariant verilen = pencere.property(kVerilenYer);
    if (!verilen.isValid() || pencere.isMaximized() || pencere.isMinimized())
        return;
    if (pencere.geometry() != verilen.toRect()) {
        unut(pencere);
        return;
    }
    const QRect onceki = pencere.property(kOncekiYer).toRect();
    const QSize boyut = onceki.size().boundedTo(gorunen).expandedTo(pencere.size());
    const QPoint yer(qBound(0, onceki.x(), qMax(0, gorunen.width() - boyut.width())),
                     qBound(0, onceki.y(), qMax(0, gorunen.height() - boyut.height())));
    if (QRect(yer, boyut) != pencere.geometry())
        pencere.setGeometry(QRect(yer, boyut));
    if (pencere.geometry() == onceki)
        unut(pencere);
    else
        pencere.setProperty(kVerilenYer, pencere.geometry());
}

// Follows the size of the area's room: keeps the windows that stood inside it
// inside the smaller one, and gives the windows it fitted their size back in a
// larger one.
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
        if (!eski.isValid() || m_oda.isEmpty())
            return;
        const bool kuculdu = m_oda.width() < eski.width() || m_oda.height() < eski.height();
        const bool buyudu = m_oda.width() > eski.width() || m_oda.height() > eski.height();
        const QRect eskiOda(QPoint(0, 0), eski);
        for (QMdiSubWindow* pencere : m_alan.subWindowList()) {
            const bool icerideydi = eskiOda.contains(pencere->geometry());
            if (buyudu)
                eskiYerineDondur(*pencere, m_oda);
            if (kuculdu && icerideydi)
                AlanaSigdir(*pencere);
        }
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
    const QRect once = pencere.geometry();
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
    if (pencere.geometry() != once)
        sigdirmeyiKaydet(pencere, once);
}

void AlaniKoru(QMdiArea& alan)
{
    // Owned by the area.
    new AlanBekcisi(alan);
}

} // namespace zv::shell
