// info: the configuration the supervisor read, and the clock compared, as
// the panel shows them.
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "base/state.h"
#include "cli/arguments.h"
#include "cli/session.h"
#include "ui/kelvara_ids.h"

namespace cli {
namespace {

std::string OnOff(const Session& s, int control) {
    // A switch the instrument reports as not fitted is dimmed after the read.
    if (s.Dimmed(control)) return "not fitted";
    return s.Int(control) ? "on" : "off";
}

std::string Format(const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

std::string Date(const Session& s, const int (&fields)[6], int count) {
    char text[40];
    if (count == 6)
        std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", s.Int(fields[0]),
                       s.Int(fields[1]), s.Int(fields[2]), s.Int(fields[3]), s.Int(fields[4]),
                       s.Int(fields[5]));
    else
        std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d", s.Int(fields[0]),
                      s.Int(fields[1]), s.Int(fields[2]), s.Int(fields[3]), s.Int(fields[4]));
    return text;
}

std::string JsonText(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            out += escaped;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

struct Field {
    std::string label;  // for people
    std::string key;    // for machines
    std::string value;
    bool number;        // a JSON number rather than text
};

std::vector<Field> Fields(const Session& s, const std::string& clockDelta) {
    constexpr int kStart[6] = {PANEL_STARTYEAR, PANEL_STARTMONTH, PANEL_STARTDAY,
                               PANEL_STARTHOUR, PANEL_STARTMINUTE, 0};
    constexpr int kClock[6] = {PANEL_SETYEAR, PANEL_SETMONTH, PANEL_SETDAY,
                               PANEL_SETHOUR, PANEL_SETMINUTE, PANEL_SETSECOND};
    const bool shore = !s.Dimmed(PANEL_OUTPUTSHORE);
    return {
        {"Device", "device", s.name(), false},
        {"Part number", "part_number", s.Text(PANEL_PARTNUMBER), false},
        {"Pressure range code", "pressure_range", std::to_string(instrumentPressureRange), true},
        {"Serial number", "serial_number", s.Text(PANEL_SERIALNUMBER), false},
        {"Firmware", "firmware", s.Text(PANEL_FIRMWAREVERSION), false},
        {"Battery (V)", "battery_v", Format("%.2f", s.Double(PANEL_BATTERYVOLTAGE)), true},
        {"Sample rate (Hz)", "sample_rate_hz", std::to_string(s.Int(PANEL_SAMPLERATE)), true},
        {"Burst length (min)", "burst_length_min", std::to_string(s.Int(PANEL_BURSTLENGTH)), true},
        {"Burst interval (min)", "burst_interval_min", std::to_string(s.Int(PANEL_BURSTINTERVAL)), true},
        {"New file (days)", "new_file_days", std::to_string(s.Int(PANEL_NEWFILE)), true},
        {"Time tag", "time_tag", OnOff(s, PANEL_TIMETAG), false},
        {"Pressure sensor", "pressure", OnOff(s, PANEL_PRESSURESENSOR), false},
        {"Temperature", "temperature", OnOff(s, PANEL_TEMPSENSOR), false},
        {"Water temperature", "water_temperature", OnOff(s, PANEL_WATERTEMP), false},
        {"External sensors", "external", std::to_string(s.Int(PANEL_EXTPRESSURESENSORS)), true},
        {"Delayed start", "delayed_start", OnOff(s, PANEL_FILESTARTTIME), false},
        {"Start time", "start_time", Date(s, kStart, 5), false},
        {"Clock", "clock", Date(s, kClock, 6), false},
        {"Clock minus computer (s)", "clock_minus_computer_s", clockDelta, !clockDelta.empty()},
        {"Bluetooth power", "bluetooth_power", OnOff(s, PANEL_BLUEPOWER), false},
        {"Output local", "output_local", OnOff(s, PANEL_OUTPUTLOCAL), false},
        {"Output Bluetooth", "output_bluetooth", OnOff(s, PANEL_OUTPUTBLUE), false},
        {"Output shore", "output_shore", shore ? OnOff(s, PANEL_OUTPUTSHORE) : "not fitted", false},
        {"Active file", "active_file", std::to_string(s.Int(PANEL_ACTIVEFILENUMBER)), true},
    };
}

std::string Trim(std::string text) {
    while (!text.empty() && text.front() == ' ') text.erase(text.begin());
    return text;
}

}  // namespace

int Info(const Invocation& invocation) {
    Arguments args(invocation);
    int code = -1;
    std::string device;
    if (!args.Device(&device, &code)) return code;
    const bool json = args.TakeFlag("--json");
    std::vector<std::string> rest;
    if (!args.Rest(&rest, &code)) return code;
    if (!rest.empty()) return UsageError("info", "unexpected '" + rest.front() + "'");

    Session session(device, invocation.simulate);
    if (!session.Connect()) return kFailed;
    // The compare button, as the panel's user presses it.
    std::string delta;
    const int popups = session.PopupCount();
    if (session.Press(PANEL_COMPCLOCK)) {
        const std::string why = session.AwaitConfirmation(PANEL_CLOCKDELTA, popups);
        if (why.empty()) delta = Trim(session.Text(PANEL_CLOCKDELTA));
        else Error(session.name(), "clock comparison: " + why);
    }
    const std::vector<Field> fields = Fields(session, delta);
    if (json) {
        std::printf("{");
        for (std::size_t i = 0; i < fields.size(); ++i) {
            const Field& f = fields[i];
            const std::string value =
                f.number ? f.value : (f.value.empty() && f.key == "clock_minus_computer_s"
                                          ? std::string("null")
                                          : JsonText(f.value));
            std::printf("%s%s: %s", i ? ", " : "", JsonText(f.key).c_str(), value.c_str());
        }
        std::printf("}\n");
    } else {
        for (const Field& f : fields)
            std::printf("%-26s %s\n", (f.label + ":").c_str(), f.value.c_str());
    }
    std::fflush(stdout);
    return delta.empty() ? kFailed : kDone;
}

}  // namespace cli
