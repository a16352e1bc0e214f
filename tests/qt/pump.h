// Runs the Qt event loop in the tests of the Qt face.
#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <functional>

// Runs the event loop until `done` holds or `ms` have passed; returns `done()`.
inline bool Pump(int ms, const std::function<bool()>& done = [] { return false; }) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        QApplication::processEvents(QEventLoop::AllEvents, 5);
        if (done()) return true;
    }
    return done();
}
