// Runs the Qt event loop until a condition holds: the one way the tests of
// the Qt face, the end-to-end tests and the benchmarks over a pseudo-terminal
// wait, always for a condition with a limit, never a fixed sleep.
#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <functional>

// Runs the event loop until `done` holds or `ms` have passed; returns `done()`.
// Without `done` it runs the event loop for `ms`. The loop sleeps between
// events as the program's own loop does (a loop that spins competes with the
// simulator for the processor and, on a busy machine, answers late); a 5 ms
// tick makes sure `done` is looked at often enough.
inline bool Pump(
    int ms, const std::function<bool()>& done = [] { return false; }) {
    QElapsedTimer t;
    t.start();
    QTimer tick;
    tick.start(5);
    while (t.elapsed() < ms) {
        QApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        if (done()) return true;
    }
    return done();
}
