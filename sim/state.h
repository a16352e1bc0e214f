// Everything the simulated Kelvara holds: its identity, settings, clock,
// outputs, battery, flash card, the sea above it and the faults it shows.
// Tests and the fronts may read and change it between calls to the engine;
// the engine picks changes up at its next call.
#pragma once

#include <map>
#include <string>

#include "sim/civil_time.h"
#include "sim/faults.h"
#include "sim/sea.h"

namespace sim {

// A closed file that exists on the card from the start; its bytes are made
// on first use (so making an engine stays cheap).
struct PreloadedFile {
    CivilTime start;
    int sampleRate = 4;
    int periods = 0;  // sample periods recorded
};

struct FlashCard {
    int activeNumber = 1;                  // the file being written
    std::string active;                    // its bytes so far (header, data lines)
    long long activeOpenedDay = 0;         // day (since 1970) it was opened
    std::map<int, std::string> closed;     // closed files by number
    std::map<int, PreloadedFile> pending;  // closed files not made yet
    size_t fileLimit = 8u << 20;           // a fuller active file is closed, the next opened
    size_t cardLimit = 256u << 20;         // beyond this the oldest closed files are erased
};

struct State {
    // ---- identity ----
    std::string partNumber;  // its fifteenth character (or pair "10") is the pressure range code
    std::string firmware;
    std::string serial;

    // ---- sampling and sensors ----
    int sampleRate = 4;      // Hz: 1, 2, 4, 8, 16 or 32
    int burstLength = 0;     // minutes, 0 continuous
    int burstInterval = 60;  // minutes from burst start to burst start
    int newFileDays = 0;     // days between new files (at midnight), 0 never
    bool timeTag = true;
    bool pressureSensor = true;
    bool tempChannel = true;  // temperature channel of the pressure sensor
    bool waterTemp = true;
    int externalSensors = 0;  // 0 to 15
    // Optional parts; read replies carry 0 for a part that is not fitted.
    bool tempChannelFitted = true;
    bool waterTempFitted = true;
    bool shorePortFitted = false;

    // ---- delayed start ----
    bool delayedStart = false;
    CivilTime startTime;  // seconds unused

    // ---- power and outputs ----
    bool bluetoothPower = true;
    bool outputLocal = false;
    bool outputBluetooth = false;
    bool outputShore = false;
    double batteryStart = 16.80;       // V at the start
    double batteryDropPerHour = 0.01;  // V per hour

    FlashCard flash;
    Sea sea;
    Faults faults;

    // ---- clock: instrument seconds = clockBaseSec + (now - clockBaseNow) ----
    bool anchored = false;   // set at the engine's first call
    double anchorNow = 0.0;  // engine time of that call: sea time 0
    long long clockBaseSec = 0;
    double clockBaseNow = 0.0;

    // ---- what happened (read by tests and benchmarks) ----
    struct Sample {
        double time = -1.0;  // engine time of the last sample period
        double seaTime = 0.0;
        double eta = 0.0;       // true surface elevation, m
        double depth = 0.0;     // true water over the sensor, m
        double pressure = 0.0;  // bar, as sent
    } lastSample;
    bool lineClosed = false;  // the hang-up fault has closed the line
    bool uploading = false;
    unsigned long long samplePeriods = 0;  // sample periods taken
    unsigned long long bytesQueued = 0;    // bytes handed to the wire
    double wireIdleAt = -1e300;            // paced: when the last of them will have left

    // ---- derived values ----
    int deviceCount() const;  // sensors sampled (the budget: count x rate <= 128)
    // Bluetooth output reaches nobody while the transceiver is off.
    bool anyOutput() const {
        return outputLocal || (outputBluetooth && bluetoothPower) ||
               (outputShore && shorePortFitted);
    }
    double clockSeconds(double now) const { return double(clockBaseSec) + (now - clockBaseNow); }
    CivilTime clockAt(double now) const;
    double seaTime(double now) const { return now - anchorNow; }
    double etaAt(double now) const { return sea.eta(seaTime(now)); }
    double depthAt(double now) const { return sea.depthOverSensor(seaTime(now)); }
    double batteryAt(double now) const;
};

}  // namespace sim
