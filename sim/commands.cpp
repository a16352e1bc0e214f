/*
 * Plays the instrument's side of each settings command. AnswerSetting matches the two-letter
 * command, changes the State only when the argument is acceptable and the refuse fault is off, and
 * for most commands echoes the value now held, so a refused write replies with the old value.
 * Number and switch writes go through WriteNumber and WriteSwitch, which share ParseWireInt;
 * switches travel as 1 for on, 2 for off and 0 for a part not fitted. The sample rate, the sensors
 * and the external sensors are kept within a budget of devices times rate of at most 128. WT
 * stores the set time together with the engine time `now`, and the clock reads take `now`.
 */
#include "sim/commands.h"

#include <cctype>
#include <cstdio>

#include "sim/decimal_text.h"

namespace sim {

// At most 9 digits may follow the sign, so v stays below 10^9 and fits an int. Empty text or a
// lone sign is refused; "+5" gives 5, "12a" and "1234567890" give false.
bool ParseWireInt(const std::string& text, int& out) {
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    if (i == text.size() || text.size() - i > 9) return false;
    int v = 0;
    for (; i < text.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) return false;
        v = v * 10 + (text[i] - '0');
    }
    out = negative ? -v : v;
    return true;
}

namespace {

std::string Reply(const char* head, long value) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%s,%ld", head, value);
    return buf;
}

// This never yields 0; a 0 reply comes only from a part that is not fitted.
int OnOff(bool on) { return on ? 1 : 2; }

// An on/off argument: 1 on, 2 off; false for anything else.
bool ParseSwitch(const std::string& arg, bool& on) {
    int v = 0;
    if (!ParseWireInt(arg, v) || (v != 1 && v != 2)) return false;
    on = v == 1;
    return true;
}

// For example 4 devices at 32 Hz make 128, which fits, while 5 at 32 make 160, which is refused.
bool FitsBudget(int devices, int rate) { return devices * rate <= 128; }

bool ValidRate(int r) { return r == 1 || r == 2 || r == 4 || r == 8 || r == 16 || r == 32; }

// A switch setting of a part that may be missing: `fitted` false answers 0.
// `extraDevice` tells whether switching it on adds a device to the budget.
std::string WriteSwitch(State& s, const char* head, bool& setting, bool fitted, bool extraDevice,
                        const std::string& arg) {
    // For a part that is not fitted, the argument is ignored and the reply is 0.
    if (!fitted) return Reply(head, 0);
    bool on = false;
    if (!s.faults.refuse && ParseSwitch(arg, on)) {
        // Only switching an off sensor on is checked, counting one device more. Turning it off or
        // sending on again is accepted; at 32 Hz with 4 devices, turning another on needs 160, so
        // the reply stays 2.
        const bool addsDevice = extraDevice && on && !setting;
        if (!addsDevice || FitsBudget(s.deviceCount() + 1, s.sampleRate)) setting = on;
    }
    return Reply(head, OnOff(setting));
}

// A number setting kept within [lo, hi].
std::string WriteNumber(State& s, const char* head, int& setting, int lo, int hi,
                        const std::string& arg) {
    int v = 0;
    // A malformed or out-of-range value keeps the old setting, and the reply shows it.
    if (!s.faults.refuse && ParseWireInt(arg, v) && v >= lo && v <= hi) setting = v;
    return Reply(head, setting);
}

std::string ReadSwitch(const char* head, bool setting, bool fitted = true) {
    return Reply(head, fitted ? OnOff(setting) : 0);
}

std::string DateReply(const char* head, const CivilTime& t, bool withSeconds) {
    return std::string(head) + "," + FormatIso(t, withSeconds);
}

}  // namespace

bool AnswerSetting(State& s, const std::string& command, const std::string& arg, double now,
                   std::string& reply) {
    const Faults& f = s.faults;
    // ---- writes ----
    if (command == "WS") {
        int r = 0;
        // The rate must be a power of two from 1 to 32 and fit with the current device count; 3
        // devices allow 32 Hz, since 96 is within 128.
        if (!f.refuse && ParseWireInt(arg, r) && ValidRate(r) && FitsBudget(s.deviceCount(), r))
            s.sampleRate = r;
        reply = Reply("$WS", s.sampleRate);
    } else if (command == "WL") {
        reply = WriteNumber(s, "$WL", s.burstLength, 0, 9999, arg);
    } else if (command == "WI") {
        reply = WriteNumber(s, "$WI", s.burstInterval, 0, 9999, arg);
    } else if (command == "WF") {
        reply = WriteNumber(s, "$WF", s.newFileDays, 0, 999, arg);
    } else if (command == "WX") {
        int n = 0;
        // The budget swaps the current external sensors for n: with a count of 3 that includes 1
        // external sensor, n = 3 at 32 Hz makes 5 * 32 = 160, which is refused.
        if (!f.refuse && ParseWireInt(arg, n) && n >= 0 && n <= 15 &&
            FitsBudget(s.deviceCount() - s.externalSensors + n, s.sampleRate))
            s.externalSensors = n;
        reply = Reply("$WX", s.externalSensors);
    } else if (command == "WG") {
        reply = WriteSwitch(s, "$WG", s.timeTag, true, false, arg);
    } else if (command == "WE") {
        reply = WriteSwitch(s, "$WE", s.pressureSensor, true, true, arg);
    } else if (command == "WC") {
        reply = WriteSwitch(s, "$WC", s.tempChannel, s.tempChannelFitted, true, arg);
    } else if (command == "WW") {
        reply = WriteSwitch(s, "$WW", s.waterTemp, s.waterTempFitted, true, arg);
    } else if (command == "WR") {
        reply = WriteSwitch(s, "$WR", s.delayedStart, true, false, arg);
    } else if (command == "WB") {
        reply = WriteSwitch(s, "$WB", s.bluetoothPower, true, false, arg);
    } else if (command == "WQ") {
        CivilTime t;
        // The start time's wire form has no seconds. The reply is 1 when the time is stored and 0
        // otherwise, not the time itself.
        const bool ok = !f.refuse && ParseWire(arg, false, t);
        if (ok) s.startTime = t;
        reply = Reply("$WQ", ok ? 1 : 0);
    } else if (command == "WT") {
        CivilTime t;
        const bool ok = !f.refuse && ParseWire(arg, true, t);
        if (ok) {
            // The clock is kept as the set time plus the engine time at which it was set, so later
            // reads can add the time that has passed.
            s.clockBaseSec = ToSeconds(t);
            s.clockBaseNow = now;
        }
        reply = Reply("$WT", ok ? 1 : 0);
    } else if (command == "WZ") {
        // WZ echoes its argument unchanged: it is not parsed and the refuse fault does not apply.
        reply = "$WZ," + arg;
        // ---- outputs ----
    } else if (command == "OL") {
        reply = WriteSwitch(s, "$OL", s.outputLocal, true, false, arg);
    } else if (command == "OB") {
        reply = WriteSwitch(s, "$OB", s.outputBluetooth, true, false, arg);
    } else if (command == "OS") {
        reply = WriteSwitch(s, "$OS", s.outputShore, s.shorePortFitted, false, arg);
        // ---- reads ----
    } else if (command == "RH") {
        reply = "$RH," + s.partNumber;
    } else if (command == "RK") {
        reply = "$RK," + s.firmware;
    } else if (command == "RD") {
        reply = "$RD," + s.serial;
    } else if (command == "RS") {
        reply = Reply("$RS", s.sampleRate);
    } else if (command == "RL") {
        reply = Reply("$RL", s.burstLength);
    } else if (command == "RI") {
        reply = Reply("$RI", s.burstInterval);
    } else if (command == "RF") {
        reply = Reply("$RF", s.newFileDays);
    } else if (command == "RG") {
        reply = ReadSwitch("$RG", s.timeTag);
    } else if (command == "RE") {
        reply = ReadSwitch("$RE", s.pressureSensor);
    } else if (command == "RC") {
        reply = ReadSwitch("$RC", s.tempChannel, s.tempChannelFitted);
    } else if (command == "RW") {
        reply = ReadSwitch("$RW", s.waterTemp, s.waterTempFitted);
    } else if (command == "RX") {
        reply = Reply("$RX", s.externalSensors);
    } else if (command == "RR") {
        reply = ReadSwitch("$RR", s.delayedStart);
    } else if (command == "RQ") {
        reply = DateReply("$RQ", s.startTime, false);
    } else if (command == "RT") {
        reply = DateReply("$RT", s.clockAt(now), true);
    } else if (command == "RZ") {
        // RZ gives the same clock reading as RT; only the reply head differs.
        reply = DateReply("$RZ", s.clockAt(now), true);
    } else if (command == "RM") {
        reply = ReadSwitch("$RM", s.outputLocal);
    } else if (command == "RN") {
        reply = ReadSwitch("$RN", s.outputBluetooth);
    } else if (command == "RO") {
        reply = ReadSwitch("$RO", s.outputShore, s.shorePortFitted);
    } else if (command == "RB") {
        reply = ReadSwitch("$RB", s.bluetoothPower);
    } else if (command == "RV") {
        // FixedText writes two decimals with a point whatever the locale.
        reply = "$RV," + FixedText(s.batteryAt(now), 2);
    } else if (command == "RP") {
        reply = Reply("$RP", s.flash.activeNumber);
    } else {
        // For an unknown command `reply` is left untouched and the caller decides what happens
        // next.
        return false;
    }
    return true;
}

}  // namespace sim
