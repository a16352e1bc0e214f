// Runs the Qt event loop until a condition holds: the one way the tests of
// the Qt face, the end-to-end tests and the benchmarks over a pseudo-terminal
// wait, always for a condition with a limit, never a fixed sleep.
#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <functional>

// Runs the event loop until `done` holds or `ms` have passed; returns `done()`.
// Without `done` it runs the event loop for `ms`.
inline bool Pump(int ms, const std::function<bool()>& done = [] { return false; }) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        QApplication::processEvents(QEventLoop::AllEvents, 5);
        if (done()) return true;
    }
    return done();
}
