#pragma once

#include <QCursor>
#include <QGuiApplication>

namespace zv::widgets {

// The busy cursor for as long as the object lives: back to the normal cursor
// however the work ends.
class WaitCursor
{
public:
    WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

} // namespace zv::widgets
