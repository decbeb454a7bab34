#pragma once

#include <QCoreApplication>
#include <QEvent>

namespace zv::test {

// Delivers posted events and deferred deletes.
inline void settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

} // namespace zv::test
