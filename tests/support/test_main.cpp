#include "app/forms/messages.h"

#include "platform/fb/client.h"

#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Every test program runs with a QApplication on the offscreen platform, so widget
// tests and event-loop code (sockets, timers) work the same as in the program.
// The user's home is a folder of the run's own: defaults that point into the
// home (the backup folder, for one) never touch the real one. The data module
// speaks to the user through the forms' messages, as in the program. The
// Firebird client ends its work before the exit handlers run, as the program's does.
int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    const QTemporaryDir home;
    if (home.isValid())
        qputenv("HOME", home.path().toLocal8Bit());
    QApplication app(argc, argv);
    zv::forms::installDataModuleMessages();
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    zv::fb::shutdownClient();
    return result;
}
