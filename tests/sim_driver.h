// A small driver for engine-only tests: talks to a sim::Engine on a clock the
// test moves by hand.
#pragma once

#include <string>
#include <vector>

#include "sim/engine.h"
#include "sim/state.h"

struct SimDriver {
    explicit SimDriver(const sim::Config& config = sim::Config{}) : engine(config) {
        engine.poll(0.0);
    }

    // Writes a command (CR LF added) at the present time and returns what
    // comes back at once.
    std::string ask(const std::string& command) {
        engine.receive(command + "\r\n", now);
        return engine.poll(now);
    }
    // Moves the clock on and returns what was sent meanwhile.
    std::string wait(double seconds) {
        now += seconds;
        return engine.poll(now);
    }
    sim::State& state() { return engine.state(); }

    sim::Engine engine;
    double now = 0.0;
};

// Splits at CR (the terminator is dropped; a trailing partial line is kept).
inline std::vector<std::string> SplitLines(const std::string& bytes) {
    std::vector<std::string> lines;
    std::string line;
    for (char c : bytes) {
        if (c == '\r') {
            lines.push_back(line);
            line.clear();
        } else {
            line += c;
        }
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}
