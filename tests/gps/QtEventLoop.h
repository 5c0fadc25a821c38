#pragma once

// The event loop the ports deliver their bytes on, for tests without windows.

#include <QCoreApplication>
#include <QElapsedTimer>

namespace korva::test {

inline QCoreApplication &App()
{
    static int argc = 1;
    static char name[] = "korva_gps_tests";
    static char *argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    return app;
}

// Runs the event loop until done() or five seconds have passed.
template<class Done> void Pump(Done done)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

} // namespace korva::test
