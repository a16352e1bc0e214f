// set: each NAME=VALUE typed into its control on the panel and committed, one
// after the other, each waiting for the instrument's echo. The controls'
// callbacks do the rest: the command, the device budget, the refusals.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "cli/arguments.h"
#include "cli/session.h"
#include "platform/realtime/realtime.h"
#include "ui/kelvara_ids.h"

namespace cli {
namespace {

enum class Kind { Number, Switch, Start, Outputs };

struct Setting {
    const char* name;
    int control;
    Kind kind;
    const char* unit;
};

// The names `set --help` lists, in its order.
constexpr Setting kSettings[] = {
    {"rate", PANEL_SAMPLERATE, Kind::Number, " Hz"},
    {"burst-length", PANEL_BURSTLENGTH, Kind::Number, " min"},
    {"burst-interval", PANEL_BURSTINTERVAL, Kind::Number, " min"},
    {"new-file", PANEL_NEWFILE, Kind::Number, " days"},
    {"time-tag", PANEL_TIMETAG, Kind::Switch, ""},
    {"pressure", PANEL_PRESSURESENSOR, Kind::Switch, ""},
    {"temperature", PANEL_TEMPSENSOR, Kind::Switch, ""},
    {"water-temperature", PANEL_WATERTEMP, Kind::Switch, ""},
    {"external", PANEL_EXTPRESSURESENSORS, Kind::Number, ""},
    {"start", PANEL_FILESTARTTIME, Kind::Start, ""},
    {"bluetooth", PANEL_BLUEPOWER, Kind::Switch, ""},
    {"outputs", 0, Kind::Outputs, ""},
};

constexpr int kStartFields[5] = {PANEL_STARTYEAR, PANEL_STARTMONTH, PANEL_STARTDAY,
                                 PANEL_STARTHOUR, PANEL_STARTMINUTE};

struct Output {
    const char* name;
    int control;
};
constexpr Output kOutputs[] = {
    {"local", PANEL_OUTPUTLOCAL}, {"bluetooth", PANEL_OUTPUTBLUE}, {"shore", PANEL_OUTPUTSHORE}};

// One control to commit with one value.
struct Step {
    std::string name;  // as the user wrote it, for messages
    int control;
    int value;
    std::string shown;  // the value for messages
    bool typed = false;  // a numeric entry: keys are typed before the value is set
};

struct Request {
    const Setting* setting;
    std::string name, value;
    // start=DATE: the five fields' values
    int start[5] = {};
    bool startTime = false;
    std::vector<Step> steps;  // switch, number, outputs: what to commit
};

bool ParseInt(const std::string& text, int* value) {
    if (text.empty()) return false;
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    if (*end || v < -1000000 || v > 1000000) return false;
    *value = static_cast<int>(v);
    return true;
}

bool ParseSwitch(const std::string& text, int* value) {
    if (text == "on" || text == "1") *value = 1;
    else if (text == "off" || text == "0") *value = 0;
    else return false;
    return true;
}

// Checks one NAME=VALUE; the usage error's reason, or "".
std::string Parse(const std::string& word, Request* r) {
    const auto eq = word.find('=');
    if (eq == std::string::npos) return "'" + word + "' is not NAME=VALUE";
    r->name = word.substr(0, eq);
    r->value = word.substr(eq + 1);
    r->setting = nullptr;
    for (const Setting& s : kSettings)
        if (r->name == s.name) r->setting = &s;
    if (!r->setting) return "unknown setting '" + r->name + "'";
    int v = 0;
    switch (r->setting->kind) {
    case Kind::Number:
        if (!ParseInt(r->value, &v)) return r->name + ": '" + r->value + "' is not a whole number";
        r->steps.push_back({r->name, r->setting->control, v, r->value + r->setting->unit,
                            r->setting->control != PANEL_SAMPLERATE});
        return {};
    case Kind::Switch:
        if (!ParseSwitch(r->value, &v)) return r->name + ": say on or off, not '" + r->value + "'";
        r->steps.push_back({r->name, r->setting->control, v, r->value});
        return {};
    case Kind::Start: {
        if (ParseSwitch(r->value, &v)) {
            r->steps.push_back({r->name, r->setting->control, v, r->value});
            return {};
        }
        char tail = 0;
        int* f = r->start;
        if (std::sscanf(r->value.c_str(), "%4d-%2d-%2dT%2d:%2d%c", &f[0], &f[1], &f[2], &f[3],
                        &f[4], &tail) != 5)
            return "start: say off, on or YYYY-MM-DDThh:mm, not '" + r->value + "'";
        r->startTime = true;
        return {};
    }
    case Kind::Outputs: {
        bool on[3] = {false, false, false};
        if (r->value != "off") {
            std::size_t at = 0;
            while (at <= r->value.size()) {
                const auto comma = r->value.find(',', at);
                const std::string item = r->value.substr(at, comma == std::string::npos
                                                                 ? std::string::npos
                                                                 : comma - at);
                bool known = false;
                for (int i = 0; i < 3; ++i)
                    if (item == kOutputs[i].name) on[i] = known = true;
                if (!known)
                    return "outputs: '" + item + "' is not local, bluetooth or shore";
                if (comma == std::string::npos) break;
                at = comma + 1;
            }
        }
        for (int i = 0; i < 3; ++i)
            r->steps.push_back({std::string("outputs ") + kOutputs[i].name, kOutputs[i].control,
                                on[i] ? 1 : 0, on[i] ? "on" : "off"});
        return {};
    }
    }
    return {};
}

// Commits one control with its value and waits for the echo; "" when the
// instrument took it (or already held it), else why not.
std::string Apply(Session& s, const Step& step) {
    // A value the instrument holds is not written again (a switch not fitted
    // holds off, dimmed).
    if (s.Int(step.control) == step.value) return {};
    if (s.Dimmed(step.control)) return "not available on this instrument now";
    const int popups = s.PopupCount();
    if (step.typed) {
        // Typing into the entry first lets its callback set the limits the
        // panel holds the value to (a burst shorter than its interval).
        realtime::KeyPress(s.panel(), step.control);
        realtime::RunUntil([] { return true; }, 0);
    }
    if (realtime::SetValue(s.panel(), step.control, step.value) < 0)
        return step.shown + " is not a value the panel offers";
    if (s.Int(step.control) != step.value)
        return step.shown + " is outside what the panel takes (it would be " +
               std::to_string(s.Int(step.control)) + ")";
    realtime::Commit(s.panel(), step.control);
    return s.AwaitConfirmation(step.control, popups);
}

// start=YYYY-MM-DDThh:mm: the five fields typed, the last one committed (one
// command for the whole time), then the switch turned on.
std::string ApplyStart(Session& s, const Request& r) {
    int changed = -1;
    for (int i = 0; i < 5; ++i) {
        if (s.Dimmed(kStartFields[i])) return "the start time is not available now";
        if (s.Int(kStartFields[i]) == r.start[i]) continue;
        if (realtime::SetValue(s.panel(), kStartFields[i], r.start[i]) < 0 ||
            s.Int(kStartFields[i]) != r.start[i]) {
            if (i == 2 && changed >= 0) {
                // The day's limit follows the month the panel holds: commit
                // the month first, as a user would.
                const int popups = s.PopupCount();
                realtime::Commit(s.panel(), kStartFields[changed]);
                const std::string why = s.AwaitConfirmation(kStartFields[changed], popups);
                if (!why.empty()) return why;
                if (realtime::SetValue(s.panel(), kStartFields[i], r.start[i]) == 0 &&
                    s.Int(kStartFields[i]) == r.start[i]) {
                    changed = i;
                    continue;
                }
            }
            return r.value + " is not a start time the panel takes";
        }
        changed = i;
    }
    if (changed >= 0) {
        const int popups = s.PopupCount();
        realtime::Commit(s.panel(), kStartFields[changed]);
        const std::string why = s.AwaitConfirmation(kStartFields[changed], popups);
        if (!why.empty()) return why;
    }
    return Apply(s, {"start", PANEL_FILESTARTTIME, 1, "on"});
}

}  // namespace

int Set(const Invocation& invocation) {
    Arguments args(invocation);
    int code = -1;
    std::string device;
    if (!args.Device(&device, &code)) return code;
    std::vector<std::string> words;
    if (!args.Rest(&words, &code)) return code;
    if (words.empty()) return UsageError("set", "no NAME=VALUE given");
    std::vector<Request> requests(words.size());
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string why = Parse(words[i], &requests[i]);
        if (!why.empty()) return UsageError("set", why);
    }

    Session session(device, invocation.simulate);
    if (!session.Connect()) return kFailed;
    int status = kDone;
    for (const Request& r : requests) {
        if (r.startTime) {
            const std::string why = ApplyStart(session, r);
            if (!why.empty()) {
                Error(session.name(), "start=" + r.value + ": " + why);
                status = kFailed;
            }
            continue;
        }
        for (const Step& step : r.steps) {
            const std::string why = Apply(session, step);
            if (why.empty()) continue;
            Error(session.name(), step.name + "=" + step.shown + ": " + why);
            status = kFailed;
        }
    }
    return status;
}

}  // namespace cli
