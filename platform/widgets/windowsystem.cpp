#include "platform/widgets/windowsystem.h"

#include <QByteArray>
#include <QGuiApplication>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace zv::widgets {

namespace {

struct FreeReply
{
    void operator()(void* reply) const { std::free(reply); }
};
template <typename T>
using Reply = std::unique_ptr<T, FreeReply>;

xcb_connection_t* x11Connection()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

// The screen number the display names (":0.1" names screen 1).
int screenNumber()
{
    return qgetenv("DISPLAY").split('.').value(1).toInt();
}

xcb_screen_t* displayScreen(xcb_connection_t* connection)
{
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; i < screenNumber() && screens.rem > 0; ++i)
        xcb_screen_next(&screens);
    return screens.rem > 0 ? screens.data : nullptr;
}

xcb_atom_t atom(xcb_connection_t* connection, const QByteArray& name)
{
    const Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 1, uint16_t(name.size()), name.constData()), nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// The window a window property of `owner` names (none when it is not set).
xcb_window_t windowProperty(xcb_connection_t* connection, xcb_window_t owner, xcb_atom_t property)
{
    if (property == XCB_ATOM_NONE)
        return XCB_WINDOW_NONE;
    const Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, owner, property, XCB_ATOM_WINDOW, 0, 1), nullptr));
    if (!reply || reply->type != XCB_ATOM_WINDOW || xcb_get_property_value_length(reply.get()) < 4)
        return XCB_WINDOW_NONE;
    return *static_cast<const xcb_window_t*>(xcb_get_property_value(reply.get()));
}

} // namespace

std::optional<bool> windowManagerRuns()
{
    xcb_connection_t* connection = x11Connection();
    xcb_screen_t* screen = connection ? displayScreen(connection) : nullptr;
    if (!screen)
        return std::nullopt;
    // A window manager of today announces itself by a window named on the root
    // window that names itself again (the check fails once it is gone).
    const xcb_atom_t check = atom(connection, QByteArrayLiteral("_NET_SUPPORTING_WM_CHECK"));
    const xcb_window_t announced = windowProperty(connection, screen->root, check);
    return announced != XCB_WINDOW_NONE && windowProperty(connection, announced, check) == announced;
}

std::optional<bool> compositorRuns()
{
    xcb_connection_t* connection = x11Connection();
    xcb_screen_t* screen = connection ? displayScreen(connection) : nullptr;
    if (!screen)
        return std::nullopt;
    // A compositor owns the selection _NET_WM_CM_S<screen>.
    const xcb_atom_t selection = atom(connection, "_NET_WM_CM_S" + QByteArray::number(screenNumber()));
    if (selection == XCB_ATOM_NONE)
        return std::nullopt;
    const Reply<xcb_get_selection_owner_reply_t> reply(
        xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, selection), nullptr));
    if (!reply)
        return std::nullopt;
    return reply->owner != XCB_WINDOW_NONE;
}

} // namespace zv::widgets
