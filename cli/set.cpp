// set: the whole request checked first, then each NAME=VALUE typed into its
// control on the panel and committed, each waiting for the instrument's echo.
// The controls' callbacks do the writing; the rules between settings are the
// panel's own (settings/settings.h).
//
// All or nothing, in any order: a value no control can hold is a usage error
// before any port is opened; a request that breaks a rule between settings
// (the device budget, a burst within its interval, a start ahead of the
// clock) writes nothing; the writes go in an order that keeps every rule at
// every step; a write the instrument refuses ends the run, naming what was
// written and what not.
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "base/help.h"
#include "cli/arguments.h"
#include "cli/session.h"
#include "platform/platform.h"
#include "platform/realtime/realtime.h"
#include "settings/settings.h"
#include "ui/kelvara_ids.h"

namespace cli {
namespace {

enum class Kind { Number, Ring, Switch, Start, Outputs };

struct Setting {
    const char* name;
    int control;
    Kind kind;
    const char* unit;
};

// The names `set --help` lists, in its order.
constexpr Setting kSettings[] = {
    {"rate", PANEL_SAMPLERATE, Kind::Ring, " Hz"},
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

constexpr int kStartFields[5] = {PANEL_STARTYEAR, PANEL_STARTMONTH, PANEL_STARTDAY, PANEL_STARTHOUR,
                                 PANEL_STARTMINUTE};
constexpr int kClockFields[6] = {PANEL_SETYEAR, PANEL_SETMONTH,  PANEL_SETDAY,
                                 PANEL_SETHOUR, PANEL_SETMINUTE, PANEL_SETSECOND};
// The controls the rules between settings read.
constexpr int kRuled[] = {PANEL_SAMPLERATE,         PANEL_BURSTLENGTH,  PANEL_BURSTINTERVAL,
                          PANEL_PRESSURESENSOR,     PANEL_TEMPSENSOR,   PANEL_WATERTEMP,
                          PANEL_EXTPRESSURESENSORS, PANEL_FILESTARTTIME};

struct Output {
    const char* name;
    int control;
};
constexpr Output kOutputs[] = {
    {"local", PANEL_OUTPUTLOCAL}, {"bluetooth", PANEL_OUTPUTBLUE}, {"shore", PANEL_OUTPUTSHORE}};

// One write: a control committed with one value, or the five start-time
// fields committed as one command.
struct Step {
    std::string label;  // for messages: "rate=8 Hz"
    int control = 0;    // 0 for the start time
    int value = 0;
    int start[5] = {};
    bool typed = false;    // a numeric entry: a key is typed before the value is set
    std::size_t word = 0;  // which NAME=VALUE it comes from
};

struct Request {
    const Setting* setting = nullptr;
    std::string word, name, value;
};

// The panel's values of the ruled controls, the start time and the clock.
using Values = std::map<int, int>;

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

int Attribute(int panel, int control, CtrlAttribute attribute) {
    int value = 0;
    GetCtrlAttribute(panel, control, attribute, &value);
    return value;
}

// The values the sample-rate ring offers, "1, 2, 4, 8, 16 or 32".
std::string RingValues(int panel, int control, int wanted, bool* offered) {
    int count = 0;
    GetNumListItems(panel, control, &count);
    std::string list;
    *offered = false;
    for (int i = 0; i < count; ++i) {
        int value = 0;
        GetValueFromIndex(panel, control, i, &value);
        *offered = *offered || value == wanted;
        list += (i == 0 ? "" : i + 1 == count ? " or " : ", ") + std::to_string(value);
    }
    return list;
}

// A number within the control's limits on the panel; the reason if not.
std::string WithinLimits(int panel, int control, int value, const std::string& shown) {
    const int low = Attribute(panel, control, ATTR_MIN_VALUE);
    const int high = Attribute(panel, control, ATTR_MAX_VALUE);
    if (value >= low && value <= high) return {};
    return shown + " is outside " + std::to_string(low) + " to " + std::to_string(high);
}

// Reads one NAME=VALUE into its steps; the usage error's reason, or "".
// `panel` is loaded (no port open): the values a control can never hold are
// refused here, by the control's own limits.
std::string Parse(int panel, std::size_t index, Request* r, std::vector<Step>* steps) {
    const auto eq = r->word.find('=');
    if (eq == std::string::npos) return "'" + r->word + "' is not NAME=VALUE";
    r->name = r->word.substr(0, eq);
    r->value = r->word.substr(eq + 1);
    for (const Setting& s : kSettings)
        if (r->name == s.name) r->setting = &s;
    if (!r->setting) return "unknown setting '" + r->name + "'";
    const Setting& s = *r->setting;
    const std::string label = r->name + "=" + r->value + s.unit;
    int v = 0;
    Step step;
    step.label = label;
    step.control = s.control;
    step.word = index;
    switch (s.kind) {
        case Kind::Ring: {
            if (!ParseInt(r->value, &v))
                return r->name + ": '" + r->value + "' is not a whole number";
            bool offered = false;
            const std::string list = RingValues(panel, s.control, v, &offered);
            if (!offered) return r->name + ": " + r->value + s.unit + " is not one of " + list;
            step.value = v;
            steps->push_back(step);
            return {};
        }
        case Kind::Number: {
            if (!ParseInt(r->value, &v))
                return r->name + ": '" + r->value + "' is not a whole number";
            const std::string why = WithinLimits(panel, s.control, v, r->value);
            if (!why.empty()) return r->name + ": " + why;
            step.value = v;
            step.typed = true;
            steps->push_back(step);
            return {};
        }
        case Kind::Switch:
            if (!ParseSwitch(r->value, &v))
                return r->name + ": say on or off, not '" + r->value + "'";
            step.value = v;
            steps->push_back(step);
            return {};
        case Kind::Start: {
            if (ParseSwitch(r->value, &v)) {
                step.value = v;
                steps->push_back(step);
                return {};
            }
            char tail = 0;
            int f[5] = {};
            const std::string form =
                "start: say off, on or YYYY-MM-DDThh:mm, not '" + r->value + "'";
            if (std::sscanf(r->value.c_str(), "%4d-%2d-%2dT%2d:%2d%c", &f[0], &f[1], &f[2], &f[3],
                            &f[4], &tail) != 5)
                return form;
            for (int i = 0; i < 5; ++i)
                if (!WithinLimits(panel, kStartFields[i], f[i], "").empty())
                    return "start: " + r->value + " is not a date and time the start fields hold";
            if (!IsDate(f[0], f[1], f[2]) || !IsTimeOfDay(f[3], f[4], 0))
                return "start: " + r->value + " is not a date and time";
            Step fields = step;
            fields.control = 0;
            fields.label = "start time " + r->value;
            for (int i = 0; i < 5; ++i) fields.start[i] = f[i];
            steps->push_back(fields);
            step.value = 1;  // a start time switches the delayed start on
            step.label = "start=on";
            steps->push_back(step);
            return {};
        }
        case Kind::Outputs: {
            bool on[3] = {false, false, false};
            if (r->value != "off") {
                std::size_t at = 0;
                while (at <= r->value.size()) {
                    const auto comma = r->value.find(',', at);
                    const std::string item = r->value.substr(
                        at, comma == std::string::npos ? std::string::npos : comma - at);
                    bool known = false;
                    for (int i = 0; i < 3; ++i)
                        if (item == kOutputs[i].name) on[i] = known = true;
                    if (!known) return "outputs: '" + item + "' is not local, bluetooth or shore";
                    if (comma == std::string::npos) break;
                    at = comma + 1;
                }
            }
            for (int i = 0; i < 3; ++i) {
                Step output = step;
                output.control = kOutputs[i].control;
                output.value = on[i] ? 1 : 0;
                output.label =
                    std::string("outputs ") + kOutputs[i].name + "=" + (on[i] ? "on" : "off");
                steps->push_back(output);
            }
            return {};
        }
    }
    return {};
}

// ---- the rules between settings -------------------------------------------------

int Devices(const Values& v) {
    return v.at(PANEL_PRESSURESENSOR) + v.at(PANEL_TEMPSENSOR) + v.at(PANEL_WATERTEMP) +
           v.at(PANEL_EXTPRESSURESENSORS);
}

bool KeepsRules(const Values& v) {
    return FitsDeviceBudget(Devices(v), v.at(PANEL_SAMPLERATE)) &&
           BurstFitsInterval(v.at(PANEL_BURSTLENGTH), v.at(PANEL_BURSTINTERVAL));
}

void ApplyTo(const Step& step, Values* v) {
    if (step.control == 0)
        for (int i = 0; i < 5; ++i) (*v)[kStartFields[i]] = step.start[i];
    else (*v)[step.control] = step.value;
}

std::string Date(const Values& v, const int* fields, int count) {
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d", v.at(fields[0]), v.at(fields[1]),
                  v.at(fields[2]), v.at(fields[3]), v.at(fields[4]));
    std::string date = text;
    if (count == 6) {
        std::snprintf(text, sizeof text, ":%02d", v.at(fields[5]));
        date += text;
    }
    return date;
}

std::string OneLine(std::string text) {
    for (char& c : text)
        if (c == '\n') c = ' ';
    return text;
}

// Why the request as a whole breaks a rule between settings, or "". `now`
// is the instrument as read, `after` with every step applied.
std::string BrokenRule(const Values& now, const Values& after, bool startRequested) {
    const int devices = Devices(after), rate = after.at(PANEL_SAMPLERATE);
    if (!FitsDeviceBudget(devices, rate))
        return std::to_string(devices) + " devices at " + std::to_string(rate) +
               " Hz: " + OneLine(MessageText(MSG_NUMBER_OF_DEVICES));
    const int length = after.at(PANEL_BURSTLENGTH), interval = after.at(PANEL_BURSTINTERVAL);
    if (!BurstFitsInterval(length, interval))
        return "a burst of " + std::to_string(length) + " min every " + std::to_string(interval) +
               " min: a burst ends at least one minute before the next one starts";
    const bool switchedOn = after.at(PANEL_FILESTARTTIME) && !now.at(PANEL_FILESTARTTIME);
    if (after.at(PANEL_FILESTARTTIME) && (startRequested || switchedOn)) {
        int start[5], clock[6];
        for (int i = 0; i < 5; ++i) start[i] = after.at(kStartFields[i]);
        for (int i = 0; i < 6; ++i) clock[i] = after.at(kClockFields[i]);
        if (!StartIsAfterClock(start, clock))
            return "the start time " + Date(after, kStartFields, 5) +
                   " is not ahead of the instrument's clock (" + Date(after, kClockFields, 6) + ")";
    }
    return {};
}

// The steps in an order that keeps the rules after each write: repeatedly the
// first one (in the order asked) that does. Lowering a load never breaks a
// rule, so with the whole request within the rules every step finds its turn.
std::vector<Step> Ordered(std::vector<Step> pending, Values v) {
    std::vector<Step> ordered;
    while (!pending.empty()) {
        std::size_t pick = 0;
        for (std::size_t i = 0; i < pending.size(); ++i) {
            Values next = v;
            ApplyTo(pending[i], &next);
            if (KeepsRules(next) || !KeepsRules(v)) {
                pick = i;
                break;
            }
        }
        ApplyTo(pending[pick], &v);
        ordered.push_back(pending[pick]);
        pending.erase(pending.begin() + static_cast<long>(pick));
    }
    return ordered;
}

// ---- writing --------------------------------------------------------------------

// Commits one control with its value and waits for the echo; "" when the
// instrument took it (or already held it), else why not.
std::string Apply(Session& s, const Step& step) {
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
        return "not a value the panel offers";
    if (s.Int(step.control) != step.value)
        return "outside what the panel takes (it would be " + std::to_string(s.Int(step.control)) +
               ")";
    realtime::Commit(s.panel(), step.control);
    return s.AwaitConfirmation(step.control, popups);
}

// The five fields typed, the last one changed committed (one command for
// the whole time).
std::string ApplyStart(Session& s, const Step& step) {
    int changed = -1;
    for (int i = 0; i < 5; ++i) {
        if (s.Dimmed(kStartFields[i])) return "the start time is not available now";
        if (s.Int(kStartFields[i]) == step.start[i]) continue;
        if (realtime::SetValue(s.panel(), kStartFields[i], step.start[i]) < 0 ||
            s.Int(kStartFields[i]) != step.start[i]) {
            if (i == 2 && changed >= 0) {
                // The day's limit follows the month the panel holds: commit
                // the month first, as a user would.
                const int popups = s.PopupCount();
                realtime::Commit(s.panel(), kStartFields[changed]);
                const std::string why = s.AwaitConfirmation(kStartFields[changed], popups);
                if (!why.empty()) return why;
                if (realtime::SetValue(s.panel(), kStartFields[i], step.start[i]) == 0 &&
                    s.Int(kStartFields[i]) == step.start[i]) {
                    changed = i;
                    continue;
                }
            }
            return "not a start time the panel takes";
        }
        changed = i;
    }
    if (changed < 0) return {};
    const int popups = s.PopupCount();
    realtime::Commit(s.panel(), kStartFields[changed]);
    return s.AwaitConfirmation(kStartFields[changed], popups);
}

std::string Joined(const std::vector<std::string>& words) {
    std::string text;
    for (const std::string& w : words) text += (text.empty() ? "" : ", ") + w;
    return text.empty() ? "none" : text;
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

    // The panel, loaded without a port, holds the limits of every value.
    Session session(device, invocation.simulate);
    if (!session.Load()) return kFailed;
    std::vector<Request> requests(words.size());
    std::vector<Step> steps;
    bool startRequested = false;
    for (std::size_t i = 0; i < words.size(); ++i) {
        requests[i].word = words[i];
        const std::string why = Parse(session.panel(), i, &requests[i], &steps);
        if (!why.empty()) return UsageError("set", why);
        for (std::size_t j = 0; j < i; ++j)
            if (requests[j].setting == requests[i].setting)
                return UsageError("set", requests[i].name + " is given twice");
        startRequested = startRequested || requests[i].setting->kind == Kind::Start;
    }

    if (!session.Connect()) return kFailed;
    Values now;
    for (int control : kRuled) now[control] = session.Int(control);
    for (int control : kStartFields) now[control] = session.Int(control);
    for (int control : kClockFields) now[control] = session.Int(control);
    Values after = now;
    for (const Step& step : steps) {
        ApplyTo(step, &after);
        // A switch not fitted holds off, dimmed: it cannot be switched on.
        if (step.control != 0 && session.Int(step.control) != step.value &&
            session.Dimmed(step.control)) {
            Error(session.name(), "nothing written: " + step.label +
                                      ": not available on this instrument (not fitted)");
            return kFailed;
        }
    }
    const std::string broken = BrokenRule(now, after, startRequested);
    if (!broken.empty()) {
        Error(session.name(), "nothing written: " + broken);
        return kFailed;
    }

    std::vector<int> total(requests.size(), 0), done(requests.size(), 0);
    for (const Step& step : steps) ++total[step.word];
    for (const Step& step : Ordered(steps, now)) {
        const std::string why =
            step.control == 0 ? ApplyStart(session, step) : Apply(session, step);
        if (why.empty()) {
            ++done[step.word];
            continue;
        }
        // Name what the instrument holds now: what was written, what not.
        std::vector<std::string> written, partly, notWritten;
        for (std::size_t i = 0; i < requests.size(); ++i)
            (done[i] == total[i] ? written
             : done[i] == 0      ? notWritten
                                 : partly)
                .push_back(requests[i].word);
        std::string held = "written: " + Joined(written);
        if (!partly.empty()) held += "; partly written: " + Joined(partly);
        Error(session.name(),
              step.label + ": " + why + "; " + held + "; not written: " + Joined(notWritten));
        return kFailed;
    }
    return kDone;
}

}  // namespace cli
