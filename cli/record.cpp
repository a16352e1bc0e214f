// record: the panel's File > Save item with the file popup answered, the
// data lines appended by the program's own recorder, File > Stop at the end
// of the duration or at Ctrl-C.
#include <cstdio>
#include <string>
#include <vector>

#include "cli/arguments.h"
#include "cli/session.h"
#include "files/files_state.h"
#include "platform/platform.h"
#include "platform/realtime/realtime.h"
#include "ui/kelvara_ids.h"

namespace cli {

int Record(const Invocation& invocation) {
    Arguments args(invocation);
    int code = -1;
    std::string device, output, duration;
    if (!args.Device(&device, &code)) return code;
    if (!args.TakeValue("-o", &output, &code)) {
        if (code >= 0) return code;
        return UsageError("record", "no output FILE given (-o FILE)");
    }
    double seconds = 1e9;  // until Ctrl-C
    if (args.TakeValue("--for", &duration, &code)) {
        if (!ParseDuration(duration, &seconds))
            return UsageError("record", "'" + duration + "' is not a duration (90, 90s, 15m, 2h)");
    } else if (code >= 0) {
        return code;
    }
    std::vector<std::string> rest;
    if (!args.Rest(&rest, &code)) return code;
    if (!rest.empty()) return UsageError("record", "unexpected '" + rest.front() + "'");
    if (output.empty()) return UsageError("record", "the output FILE is empty");

    Session session(device, invocation.simulate);
    if (!session.Connect()) return kFailed;
    if (!session.Int(PANEL_OUTPUTLOCAL) && !session.Int(PANEL_OUTPUTBLUE) &&
        !session.Int(PANEL_OUTPUTSHORE))
        Error(session.name(),
              "no output is on, so the instrument streams nothing (kelvara-cli set DEVICE "
              "outputs=local)");
    const int panel = session.panel();
    realtime::AnswerFileSelect(output);
    realtime::AnswerConfirms(1);  // -o names the file to write, replaced if it exists
    const int popups = session.PopupCount();
    if (realtime::SelectMenu(panel, MENUBAR_FILE_SAVE) < 0 ||
        !session.RunUntil([] { return true; }, 0) || !recordingOn) {
        std::string why = session.MessageSince(popups);
        Error(output, why.empty() ? "the recording could not be started" : why);
        return kFailed;
    }
    const double t0 = Timer();
    // The recorder abandons a file it cannot write (and says so): stop then.
    session.RunUntil([] { return !recordingOn; }, seconds);
    const bool abandoned = !recordingOn;
    realtime::ClearInterrupt();
    if (!abandoned) {
        realtime::SelectMenu(panel, MENUBAR_FILE_STOP);
        session.RunUntil([] { return !recordingOn; }, 5.0);
    }
    if (abandoned) {
        const std::string why = session.MessageSince(popups);
        Error(output, why.empty() ? "the recording stopped" : why);
        return kFailed;
    }
    char took[32];
    std::snprintf(took, sizeof took, "%.0f", Timer() - t0);
    Status(std::string("recorded ") + took + " s to " + output);
    return kDone;
}

}  // namespace cli
