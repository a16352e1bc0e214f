// upload: the panel's upload button with the file number and the save popup
// answered, the transfer run by the program's own upload reader, which writes
// the copy to FILE.partial and renames it to FILE only when it is whole
// (files/partial_copy.h). With "-o -" the copy goes to a scratch folder whose
// blocks stream to standard output as they arrive.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cli/arguments.h"
#include "cli/progress.h"
#include "cli/session.h"
#include "files/files_state.h"
#include "files/partial_copy.h"
#include "files/upload_state.h"
#include "platform/platform.h"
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

// Why `path` cannot receive the copy, in the system's words, or "": checked
// before the instrument is asked for anything.
std::string DestinationProblem(const std::string& path) {
    struct stat status {};
    if (stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode)) return std::strerror(EISDIR);
    std::string folder = std::filesystem::path(path).parent_path().string();
    if (folder.empty()) folder = ".";
    if (stat(folder.c_str(), &status) != 0) return std::strerror(errno);
    if (!S_ISDIR(status.st_mode)) return std::strerror(ENOTDIR);
    if (access(folder.c_str(), W_OK | X_OK) != 0) return std::strerror(errno);
    return {};
}

// The scratch copy of "-o -": a path in a folder of its own, so the program's
// save finds nothing to replace there; the folder goes when the upload ends.
class Scratch {
public:
    explicit Scratch(bool wanted) {
        if (!wanted) return;
        const char* dir = std::getenv("TMPDIR");
        std::string pattern = std::string(dir && *dir ? dir : "/tmp") + "/kelvara-cli-XXXXXX";
        if (mkdtemp(pattern.data()) != nullptr) {
            folder_ = pattern;
            path_ = folder_ + "/copy";
        }
    }
    ~Scratch() {
        if (folder_.empty()) return;
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    const std::string& path() const { return path_; }

private:
    std::string folder_, path_;
};

// Copies what the scratch file holds past `*sent` to standard output.
void Stream(const std::string& path, long* sent) {
    std::ifstream in(path, std::ios::binary);
    in.seekg(*sent);
    char buffer[8192];
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        std::fwrite(buffer, 1, static_cast<std::size_t>(in.gcount()), stdout);
        *sent += static_cast<long>(in.gcount());
    }
    std::fflush(stdout);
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
    const bool toStdout = output == "-";
    if (!toStdout) {
        const std::string problem = DestinationProblem(output);
        if (!problem.empty()) {
            Error(output, problem);
            return kFailed;
        }
    }
    Scratch scratch(toStdout);
    if (toStdout && scratch.path().empty()) {
        Error("upload", std::string("no scratch file for -o -: ") + std::strerror(errno));
        return kFailed;
    }
    const std::string target = toStdout ? scratch.path() : output;
    const std::string partial = PartialCopyPath(target);
    const std::string what = "upload of file " + std::to_string(number);
    long streamed = 0;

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
    realtime::AnswerFileSelect(target);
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
        if (why.empty())
            why = started ? "the upload did not start" : "no answer to the size request";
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
        if (toStdout) Stream(partial, &streamed);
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
    if (toStdout) Stream(upLoad.upLoadCopyKept ? target : partial, &streamed);
    if (!upLoad.upLoadCopyKept) {
        // The user's abort also has the program's popup: "interrupted" says it first.
        std::string why = stopped ? "interrupted" : session.MessageSince(popups);
        if (why.empty()) why = "the copy is short";
        const std::string kept = toStdout ? "written to standard output" : "kept in " + partial;
        Error(session.name(), what + ": " + why + "; " + std::to_string(received) + " of " +
                                  std::to_string(size) + " bytes " + kept);
        return kFailed;
    }
    Status("file " + std::to_string(number) + ": " + std::to_string(received) + " bytes to " +
           (toStdout ? std::string("standard output") : output));
    return kDone;
}

}  // namespace cli
