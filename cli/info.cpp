// info: the configuration the supervisor read, and the clock compared, as
// the panel shows them.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "charts/chart_state.h"
#include "cli/arguments.h"
#include "cli/session.h"
#include "cli/wire_trace.h"
#include "ui/kelvara_ids.h"

namespace cli {
namespace {

std::string OnOff(const Session& s, int control) {
    // A switch the instrument reports as not fitted is dimmed after the read.
    if (s.Dimmed(control)) return "not fitted";
    // Any nonzero value of the control reads as on.
    return s.Int(control) ? "on" : "off";
}

std::string Format(const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// A count of 6 prints all six fields with seconds. Any other count prints the first five without
// seconds, so kStart's sixth entry, 0, is never read.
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

// The type picks the JSON form of a value: a bare number, true/false/null, or a quoted string.
enum class Type { Text, Number, Switch };

struct Field {
    std::string label;  // for people
    std::string key;    // for machines
    std::string value;  // a switch: "on", "off" or "not fitted"
    Type type;
};

// A number the instrument reported that the panel could not hold: the
// control keeps another value, so the instrument's own text is shown (and a
// warning given) rather than the control's.
Field Reported(const Session& s, Field field, int control, const char* reply) {
    const std::string line = LatestReply(reply);
    // The number is read from the fifth character on. A line shorter than five characters gives
    // nothing to compare, so the panel's value stands.
    if (line.size() < 5) return field;
    const std::string text = line.substr(4);
    char* end = nullptr;
    const long number = std::strtol(text.c_str(), &end, 10);
    // The panel's value stands only when the text is wholly a decimal integer equal to the
    // control's value. With the control at 8, the text "8" keeps the field, while "8.5" stops
    // strtol at ".5" and the instrument's text replaces it. The field then becomes Text, so JSON
    // quotes it.
    if (*end == '\0' && end != text.c_str() && number == s.Int(control)) return field;
    Error(s.name(), "the instrument reports " + field.label + " as '" + text +
                        "', which the panel cannot hold");
    field.value = text;
    field.type = Type::Text;
    return field;
}

std::vector<Field> Fields(const Session& s, const std::string& clockDelta) {
    // The 0 fills the array to six entries; Date is called with 5 for the start time.
    constexpr int kStart[6] = {PANEL_STARTYEAR, PANEL_STARTMONTH,  PANEL_STARTDAY,
                               PANEL_STARTHOUR, PANEL_STARTMINUTE, 0};
    constexpr int kClock[6] = {PANEL_SETYEAR, PANEL_SETMONTH,  PANEL_SETDAY,
                               PANEL_SETHOUR, PANEL_SETMINUTE, PANEL_SETSECOND};
    // An undimmed shore output means the port is fitted. This one test feeds both output_shore and
    // shore_fitted.
    const bool shore = !s.Dimmed(PANEL_OUTPUTSHORE);
    // Builds a Number field from the control's integer and lets Reported swap in the instrument's
    // own text when the two differ.
    const auto number = [&](const char* label, const char* key, int control, const char* reply) {
        return Reported(s, {label, key, std::to_string(s.Int(control)), Type::Number}, control,
                        reply);
    };
    // This order is the output order, in JSON and in the text listing alike.
    return {
        {"Device", "device", s.name(), Type::Text},
        {"Part number", "part_number", s.Text(PANEL_PARTNUMBER), Type::Text},
        {"Pressure range code", "pressure_range", std::to_string(instrumentPressureRange),
         Type::Number},
        {"Serial number", "serial_number", s.Text(PANEL_SERIALNUMBER), Type::Text},
        {"Firmware", "firmware", s.Text(PANEL_FIRMWAREVERSION), Type::Text},
        {"Battery (V)", "battery_v", Format("%.2f", s.Double(PANEL_BATTERYVOLTAGE)), Type::Number},
        number("Sample rate (Hz)", "sample_rate_hz", PANEL_SAMPLERATE, "$RS"),
        number("Burst length (min)", "burst_length_min", PANEL_BURSTLENGTH, "$RL"),
        number("Burst interval (min)", "burst_interval_min", PANEL_BURSTINTERVAL, "$RI"),
        number("New file (days)", "new_file_days", PANEL_NEWFILE, "$RF"),
        {"Time tag", "time_tag", OnOff(s, PANEL_TIMETAG), Type::Switch},
        {"Pressure sensor", "pressure", OnOff(s, PANEL_PRESSURESENSOR), Type::Switch},
        {"Temperature", "temperature", OnOff(s, PANEL_TEMPSENSOR), Type::Switch},
        {"Water temperature", "water_temperature", OnOff(s, PANEL_WATERTEMP), Type::Switch},
        number("External sensors", "external", PANEL_EXTPRESSURESENSORS, "$RX"),
        {"Delayed start", "delayed_start", OnOff(s, PANEL_FILESTARTTIME), Type::Switch},
        {"Start time", "start_time", Date(s, kStart, 5), Type::Text},
        {"Clock", "clock", Date(s, kClock, 6), Type::Text},
        {"Clock minus computer (s)", "clock_minus_computer_s", clockDelta, Type::Number},
        {"Bluetooth power", "bluetooth_power", OnOff(s, PANEL_BLUEPOWER), Type::Switch},
        {"Output local", "output_local", OnOff(s, PANEL_OUTPUTLOCAL), Type::Switch},
        {"Output Bluetooth", "output_bluetooth", OnOff(s, PANEL_OUTPUTBLUE), Type::Switch},
        {"Output shore", "output_shore", shore ? OnOff(s, PANEL_OUTPUTSHORE) : "not fitted",
         Type::Switch},
        {"Shore port fitted", "shore_fitted", shore ? "on" : "off", Type::Switch},
        {"Active file", "active_file", std::to_string(s.Int(PANEL_ACTIVEFILENUMBER)), Type::Number},
    };
}

// A field's JSON value: a number, true or false, null for a switch not
// fitted or a number not known, or text.
std::string JsonValue(const Field& f) {
    switch (f.type) {
        // An empty number becomes null. This happens to the clock difference when the comparison
        // gave no text.
        case Type::Number: return f.value.empty() ? "null" : f.value;
        // Any value other than "on" or "off", that is "not fitted", becomes null.
        case Type::Switch: return f.value == "on" ? "true" : f.value == "off" ? "false" : "null";
        case Type::Text: break;
    }
    return JsonText(f.value);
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
    // When the press is not offered, no line is printed here and delta stays empty. The clock
    // difference then prints as null or blank, and the exit code is kFailed.
    if (session.Press(PANEL_COMPCLOCK)) {
        const std::string why = session.AwaitConfirmation(PANEL_CLOCKDELTA, popups);
        if (why.empty()) delta = Trim(session.Text(PANEL_CLOCKDELTA));
        else Error(session.name(), "clock comparison: " + why);
    }
    const std::vector<Field> fields = Fields(session, delta);
    if (json) {
        std::printf("{");
        // JSON is written on one line with keys in field order, each key quoted by JsonText.
        for (std::size_t i = 0; i < fields.size(); ++i)
            std::printf("%s%s: %s", i ? ", " : "", JsonText(fields[i].key).c_str(),
                        JsonValue(fields[i]).c_str());
        std::printf("}\n");
    } else {
        for (const Field& f : fields) {
            // shore_fitted only appears in JSON; in the listing, output shore's "not fitted"
            // already carries it.
            if (f.key == "shore_fitted") continue;  // "not fitted" says it
            // Labels with their colon are padded to 26 columns. Values are escaped so that each
            // field stays on one line.
            std::printf("%-26s %s\n", (f.label + ":").c_str(), Escaped(f.value).c_str());
        }
    }
    std::fflush(stdout);
    // The exit code depends only on the clock comparison: every field is printed either way, but
    // an empty delta fails the command.
    return delta.empty() ? kFailed : kDone;
}

}  // namespace cli
