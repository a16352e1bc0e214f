// The simulated Kelvara: fed the bytes the program writes and told the time,
// it returns the bytes the instrument sends. It reads no clock of its own, so
// tests drive it on the virtual clock and the front ends (pseudo-terminal,
// serial device, the program's --simulate) in real time.
#pragma once

#include <memory>
#include <string>

#include "sim/sea.h"

namespace sim {

// Start-up settings of the simulated instrument (the rest of its state lives in
// the engine, readable through Engine::state()). Fields are added by the
// simulator's own work; defaults give a working instrument.
struct Config {
    bool paced = false;  // bytes leave at 11,520 bytes/s (115200 baud 8N1)
    unsigned seed = 1;   // the random sea

    // Identity. An empty part number is made from the pressure range code
    // (1, 3 or 10), which stands at its fifteenth character.
    int pressureRange = 1;
    std::string partNumber;
    std::string firmware = "3.07";
    std::string serial = "KV10457";

    // The instrument's clock at the engine's first call (local time).
    std::string clockStart = "2026-03-05T07:04:09";

    // Settings at power-up.
    int sampleRate = 4;
    int burstLength = 0;
    int burstInterval = 60;
    int newFileDays = 0;
    bool timeTag = true;
    bool pressureSensor = true;
    bool tempChannel = true;
    bool waterTemp = true;
    int externalSensors = 0;
    bool tempChannelFitted = true;
    bool waterTempFitted = true;
    bool shorePortFitted = false;
    bool delayedStart = false;
    std::string startTime = "2026-03-06T00:00";
    bool bluetoothPower = true;
    bool outputLocal = false;
    bool outputBluetooth = false;
    bool outputShore = false;
    double batteryVolts = 16.80;
    double batteryDropPerHour = 0.01;

    // Closed files already on the card (small, medium, over 1 MB, in turn);
    // the active file is the next number.
    int preloadedFiles = 3;

    // The sea (its seed is taken from `seed` above).
    SeaConfig sea;
};

// The part number the simulator gives an instrument of a pressure range code.
std::string PartNumberForRange(int rangeCode);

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
