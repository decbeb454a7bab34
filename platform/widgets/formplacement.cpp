#include "platform/widgets/formplacement.h"

#include "platform/ini/inifile.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace zv::widgets {

namespace {

enum Durum : int { Normal = 0, Kucuk = 1, Buyuk = 2 };

const QString kLeft = QStringLiteral("Left");
const QString kTop = QStringLiteral("Top");
const QString kWidth = QStringLiteral("Width");
const QString kHeight = QStringLiteral("Height");
const QString kState = QStringLiteral("State");

// The room the window may take: its screen's work area for a window of its
// own, else its parent's inside; an empty one when that is not known yet.
QRect room(const QWidget& window)
{
    if (!window.isWindow())
        return window.parentWidget() ? window.parentWidget()->rect() : QRect();
    const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

// The place kept inside the room: no larger than it, moved back so that every
// edge shows (a place kept on a larger screen or in a larger window).
QRect inside(QRect place, const QRect& room)
{
    if (room.isEmpty())
        return place;
    place.setSize(place.size().boundedTo(room.size()));
    place.moveLeft(std::clamp(place.left(), room.left(), room.right() + 1 - place.width()));
    place.moveTop(std::clamp(place.top(), room.top(), room.bottom() + 1 - place.height()));
    return place;
}

} // namespace

void restorePlacement(QWidget& window, const QString& fileName, const QString& section)
{
    const ini::IniFile file(fileName);
    if (!file.sectionExists(section))
        return;
    const QRect now = window.geometry();
    const int width = file.readInteger(section, kWidth, now.width());
    const int height = file.readInteger(section, kHeight, now.height());
    window.setGeometry(inside(QRect(file.readInteger(section, kLeft, now.x()), file.readInteger(section, kTop, now.y()),
                                    width > 0 ? width : now.width(), height > 0 ? height : now.height()),
                              room(window)));
    switch (file.readInteger(section, kState, Normal)) {
    case Kucuk:
        window.setWindowState(window.windowState() | Qt::WindowMinimized);
        break;
    case Buyuk:
        window.setWindowState((window.windowState() & ~Qt::WindowMinimized) | Qt::WindowMaximized);
        break;
    default:
        window.setWindowState(window.windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
        break;
    }
}

void savePlacement(const QWidget& window, const QString& fileName, const QString& section)
{
    ini::IniFile file(fileName);
    const Qt::WindowStates state = window.windowState();
    const int durum = state & Qt::WindowMinimized ? Kucuk : (state & Qt::WindowMaximized ? Buyuk : Normal);
    if (durum == Normal) {
        const QRect now = window.geometry();
        file.writeInteger(section, kLeft, now.x());
        file.writeInteger(section, kTop, now.y());
        file.writeInteger(section, kWidth, now.width());
        file.writeInteger(section, kHeight, now.height());
    }
    file.writeInteger(section, kState, durum);
    file.save();
}

} // namespace zv::widgets
