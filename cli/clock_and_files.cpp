// clock, files, new-file: the panel's clock buttons and flash-card file
// buttons, pressed and answered as on screen.
#include <cstdio>
#include <string>
#include <vector>

#include "cli/arguments.h"
#include "cli/session.h"
#include "ui/kelvara_ids.h"

namespace cli {
namespace {

// Presses `button` and waits until `answered` is enabled again; one error
// line when the instrument does not confirm.
bool PressAndAwait(Session& session, int button, int answered, const std::string& what) {
    // Counted before the press, so AwaitConfirmation gets the popup count as it stood before this
    // button acted.
    const int popups = session.PopupCount();
    if (!session.Press(button)) {
        Error(session.name(), what + ": the instrument does not offer it now");
        return false;
    }
    // An empty reason means the instrument confirmed; any other text is the reason, reported after
    // `what`.
    const std::string why = session.AwaitConfirmation(answered, popups);
    if (why.empty()) return true;
    Error(session.name(), what + ": " + why);
    return false;
}

std::string ClockText(const Session& s) {
    char text[40];
    // Each control's integer is zero-padded, the year to four digits and the rest to two.
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", s.Int(PANEL_SETYEAR),
                  s.Int(PANEL_SETMONTH), s.Int(PANEL_SETDAY), s.Int(PANEL_SETHOUR),
                  s.Int(PANEL_SETMINUTE), s.Int(PANEL_SETSECOND));
    return text;
}

// Only DEVICE (and, for `extra`, one more word).
bool Words(const Invocation& invocation, std::string* device, std::string* extra, int* code) {
    Arguments args(invocation);
    if (!args.Device(device, code)) return false;
    std::vector<std::string> rest;
    if (!args.Rest(&rest, code)) return false;
    // A non-null `extra` allows exactly one leftover word. With wanted 0 the first leftover,
    // rest[0], is the one named; with wanted 1 it is the second, rest[1].
    const std::size_t wanted = extra ? 1 : 0;
    if (rest.size() > wanted) {
        *code = UsageError(invocation.command, "unexpected '" + rest[wanted] + "'");
        return false;
    }
    if (extra) {
        // Only Clock passes `extra`, hence a message naming its actions.
        if (rest.empty()) {
            *code = UsageError(invocation.command, "say sync, read or compare");
            return false;
        }
        *extra = rest.front();
    }
    return true;
}

}  // namespace

int Clock(const Invocation& invocation) {
    std::string device, action;
    int code = -1;
    if (!Words(invocation, &device, &action, &code)) return code;
    // The action is checked before connecting, so a mistyped action costs no connection.
    if (action != "sync" && action != "read" && action != "compare")
        return UsageError("clock", "unknown action '" + action + "' (sync, read or compare)");
    Session session(device, invocation.simulate);
    if (!session.Connect()) return kFailed;
    if (action == "sync") {
        // Sync and read both wait for the year control to be enabled again and then print the
        // clock the panel holds.
        if (!PressAndAwait(session, PANEL_SYNCTOPC, PANEL_SETYEAR, "clock sync")) return kFailed;
        std::printf("%s\n", ClockText(session).c_str());
    } else if (action == "read") {
        if (!PressAndAwait(session, PANEL_READCLOCK, PANEL_SETYEAR, "clock read")) return kFailed;
        std::printf("%s\n", ClockText(session).c_str());
    } else {
        if (!PressAndAwait(session, PANEL_COMPCLOCK, PANEL_CLOCKDELTA, "clock compare"))
            return kFailed;
        // The panel's text may start with spaces; they are dropped, so the output starts with the
        // number.
        std::string delta = session.Text(PANEL_CLOCKDELTA);
        while (!delta.empty() && delta.front() == ' ') delta.erase(delta.begin());
        std::printf("%s\n", delta.c_str());
    }
    return kDone;
}

int Files(const Invocation& invocation) {
    std::string device;
    int code = -1;
    if (!Words(invocation, &device, nullptr, &code)) return code;
    Session session(device, invocation.simulate);
    if (!session.Connect()) return kFailed;
    // The configuration read ends with the active file number.
    std::printf("%d\n", session.Int(PANEL_ACTIVEFILENUMBER));
    return kDone;
}

int NewFile(const Invocation& invocation) {
    std::string device;
    int code = -1;
    if (!Words(invocation, &device, nullptr, &code)) return code;
    Session session(device, invocation.simulate);
    if (!session.Connect()) return kFailed;
    // An unchanged active file number after a confirmed press is still a failure, so the number is
    // read before and after.
    const int before = session.Int(PANEL_ACTIVEFILENUMBER);
    // The button itself is the control awaited: being enabled again marks the end of its work.
    if (!PressAndAwait(session, PANEL_STARTNEWFILE, PANEL_STARTNEWFILE, "new-file")) return kFailed;
    const int after = session.Int(PANEL_ACTIVEFILENUMBER);
    if (after == before) {
        Error(session.name(), "new-file: the instrument kept file " + std::to_string(before));
        return kFailed;
    }
    std::printf("%d\n", after);
    return kDone;
}

}  // namespace cli
