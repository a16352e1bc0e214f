// upload: the panel's upload button with the file number and the save popup
// answered, the transfer run by the program's own upload reader, which writes
// the copy to FILE.partial and renames it to FILE only when it is whole
// (files/partial_copy.h).
#include <cstdio>
#include <string>
#include <vector>

#include "base/state.h"
#include "cli/arguments.h"
#include "cli/progress.h"
#include "cli/session.h"
#include "platform/platform.h"
#include "files/partial_copy.h"
#include "files/upload_state.h"
#include "platform/realtime/realtime.h"
#include "ui/kelvara_ids.h"

namespace cli {
namespace {

// The size request ("OI") is not re-sent by the program: an instrument that
// never answers it leaves the button on.
constexpr double kSizeAnswerSeconds = 10.0;
constexpr double kProgressStep = 0.2;

bool ParseFileNumber(const std::string& text, int* number) {
    if (text.empty() || text.size() > 4) return false;
    for (const char c : text)
        if (c < '0' || c > '9') return false;
    *number = std::stoi(text);
    return *number > 0;
}

}  // namespace

int Upload(const Invocation& invocation) {
    Arguments args(invocation);
    int code = -1;
    std::string device, output;
    if (!args.Device(&device, &code)) return code;
    if (!args.TakeValue("-o", &output, &code)) {
        if (code >= 0) return code;
        return UsageError("upload", "no output FILE given (-o FILE)");
    }
    std::vector<std::string> rest;
    if (!args.Rest(&rest, &code)) return code;
    if (rest.empty()) return UsageError("upload", "no file NUMBER given");
    if (rest.size() > 1) return UsageError("upload", "unexpected '" + rest[1] + "'");
    int number = 0;
    if (!ParseFileNumber(rest.front(), &number))
        return UsageError("upload", "'" + rest.front() + "' is not a file number (1 to 9999)");
    if (output.empty()) return UsageError("upload", "the output FILE is empty");
    const std::string partial = PartialCopyPath(output);
    const std::string what = "upload of file " + std::to_string(number);

    Session session(device, invocation.simulate);
    if (!session.Connect()) return kFailed;
    const int panel = session.panel();
    const int active = session.Int(PANEL_ACTIVEFILENUMBER);
    if (session.Dimmed(PANEL_UPLOADFILENUMBER) ||
        realtime::SetValue(panel, PANEL_UPLOADFILENUMBER, number) < 0 ||
        session.Int(PANEL_UPLOADFILENUMBER) != number) {
        Error(session.name(), what + ": not a closed file on the card (closed files: " +
                                  (active > 1 ? "1 to " + std::to_string(active - 1) : "none") +
                                  ")");
        return kFailed;
    }
    // The save popup chooses FILE; replacing it (or FILE.partial), or a large
    // file, is what the user asked for.
    realtime::AnswerFileSelect(output);
    realtime::AnswerConfirms(1);
    const int popups = session.PopupCount();
    if (realtime::CommitValue(panel, PANEL_UPLOADFILE, 1) < 0) {
        Error(session.name(), what + ": the upload button is not available now");
        return kFailed;
    }
    // Until the transfer has started: the size answer, the outputs and rate checks.
    const bool started = session.RunUntil(
        [&] { return upLoad.upLoadFileOpen || session.Int(PANEL_UPLOADFILE) == 0; },
        kSizeAnswerSeconds);
    if (!upLoad.upLoadFileOpen) {
        std::string why = session.MessageSince(popups);
        if (why.empty()) why = started ? "the upload did not start" : "no answer to the size request";
        if (realtime::Interrupted()) why = "interrupted";
        Error(session.name(), what + ": " + why);
        return kFailed;
    }
    const long size = upLoadFileSize;
    ProgressBar bar(size);
    const double t0 = Timer();
    bool stopped = false;
    while (upLoad.upLoadFileOpen) {
        session.RunUntil([] { return !upLoad.upLoadFileOpen; }, kProgressStep);
        bar.Show(upLoad.upLoadDataBytes, Timer() - t0);
        if (realtime::Interrupted() && !stopped && upLoad.upLoadFileOpen) {
            // Ctrl-C: the upload button switched off, as the user's abort.
            stopped = true;
            bar.Finish();
            realtime::CommitValue(panel, PANEL_UPLOADFILE, 0);
            realtime::ClearInterrupt();
        }
    }
    bar.Finish();
    const long received = upLoad.upLoadDataBytes;
    if (!upLoad.upLoadCopyKept) {
        // The user's abort also has the program's popup: "interrupted" says it first.
        std::string why = stopped ? "interrupted" : session.MessageSince(popups);
        if (why.empty()) why = "the copy is short";
        Error(session.name(), what + ": " + why + " " + std::to_string(received) + " of " +
                                  std::to_string(size) + " bytes kept in " + partial);
        return kFailed;
    }
    std::printf("file %d: %ld bytes to %s\n", number, received, output.c_str());
    return kDone;
}

}  // namespace cli
