// The simulated Kelvara: fed the bytes the program writes and told the time,
// it returns the bytes the instrument sends. It reads no clock of its own, so
// tests drive it on the virtual clock and the front ends (pseudo-terminal,
// serial device, the program's --simulate) in real time.
#pragma once

#include <memory>
#include <string>

namespace sim {

// Start-up settings of the simulated instrument (the rest of its state lives in
// the engine, readable through Engine::state()). Fields are added by the
// simulator's own work; defaults give a working instrument.
struct Config {
    bool paced = false;  // bytes leave at 11,520 bytes/s (115200 baud 8N1)
    unsigned seed = 1;   // the random sea
};

struct State;  // defined in sim/state.h

class Engine {
public:
    explicit Engine(const Config& config = Config{});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // Bytes the program wrote, at time `now` (seconds, any origin, never
    // decreasing).
    void receive(const std::string& bytes, double now);
    // Bytes the instrument has sent by `now`.
    std::string poll(double now);
    // When the instrument next has something to send (or to do); a large value
    // for never.
    double nextEventTime(double now) const;

    State& state();
    const State& state() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace sim
