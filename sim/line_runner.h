// Runs the engine in real time on a serial line: bytes from the line go to
// the engine, the engine's bytes to the line, waiting in poll() between
// events (never a busy loop). The hang-up fault closes the line and opens it
// again (a new pseudo-terminal, or the same device) when the fault ends.
#pragma once

#include <atomic>
#include <functional>
#include <string>

#include "sim/engine.h"
#include "sim/serial_line.h"
#include "sim/wire_log.h"

namespace sim {

struct RunnerOptions {
    bool pty = true;         // reopen as a new pseudo-terminal, else the device path
    std::string devicePath;  // the device to reopen
    std::string linkPath;    // kept pointing at the line's path
    int consoleFd = -1;      // commands (see console.h); -1 for none
    // Told where the line is after it has been opened again (and "" when it
    // has been closed).
    std::function<void(const std::string&)> onLineMoved;
    std::function<void(const std::string&)> onConsoleAnswer;
};

class LineRunner {
public:
    LineRunner(Engine& engine, SerialLine& line, WireLog* log, RunnerOptions options);
    // Until `stop` is set (wakeFd, when readable, cuts a wait short) or a
    // "quit" command.
    void run(const std::atomic<bool>& stop, int wakeFd);
    double now() const;  // seconds since the runner was made

private:
    void closeLine(double t);
    void reopenLine(double t);
    void flush(double t);
    void readLine(double t);
    bool readConsole(double t);

    Engine& engine_;
    SerialLine& line_;
    WireLog* log_;
    RunnerOptions options_;
    long long startNs_;
    std::string pending_;  // bytes due but not yet taken by the line
    std::string console_;
    double nextReopenTry_ = 0.0;
};

}  // namespace sim
