#include "cli/session.h"

#include <cerrno>
#include <cstdlib>

#include "app/startup.h"
#include "cli/cli.h"
#include "link/link_state.h"
#include "platform/platform.h"
#include "sim/embedded.h"
#include "ui/kelvara_ids.h"

namespace cli {
namespace {

// The supervisor reads the configuration within about two seconds of the
// port's opening; past this the instrument is taken as not answering (the
// supervisor itself would go on trying for ever).
constexpr double kConnectSeconds = 15.0;
// A setting's echo comes within a tenth of a second; the supervisor re-sends
// four times a second apart and then reopens the port.
constexpr double kConfirmSeconds = 10.0;

bool ConfigurationRead() {
    return (linkState == kLinkConfigurationRead && !awaitingReply) || linkState == kLinkConnected;
}

// A popup's text on one line: errors are one line each.
std::string OneLine(const std::string& text) {
    std::string line;
    for (const char c : text) {
        const bool space = c == '\n' || c == '\r' || c == '\t' || c == ' ';
        if (space && (line.empty() || line.back() == ' ')) continue;
        line += space ? ' ' : c;
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    return line;
}

}  // namespace

Session::Session(std::string device, bool simulate)
    : device_(std::move(device)), simulate_(simulate) {}

Session::~Session() {
    if (started_) TearDownMainPanel(panel_);
    if (simulate_) StopEmbeddedSimulator();
}

bool Session::Load() {
    if (started_) return true;
    if (simulate_) {
        device_ = StartEmbeddedSimulator();
        if (device_.empty()) {
            Error("the simulated instrument", "it could not be started");
            return false;
        }
    }
    realtime::Use();
    port_ = AddSerialDevice(device_);
    char name[] = "kelvara-cli";
    char* argv[] = {name, nullptr};
    panel_ = PrepareMainPanel(1, argv);  // says why on standard error when it fails
    if (panel_ <= 0) return false;
    started_ = true;
    DisplayPanel(panel_);  // nothing to show: the timers and callbacks run as on screen
    return true;
}

bool Session::Connect() {
    if (!Load()) return false;
    const int port = port_;
    // The user picks the device in the port selector.
    if (realtime::CommitValue(panel_, PANEL_COMPORT, port) < 0) {
        Error(device_, "the port selector does not offer it");
        return false;
    }
    realtime::RunUntil([] { return true; }, 0);  // the selector's callback opens the port
    if (comPort == 0) {
        const int e = realtime::LastOpenErrno();
        if (e == EACCES || e == EPERM)
            Error(device_,
                  "permission denied: this user may not open the serial device (add it to "
                  "the dialout group: sudo usermod -aG dialout $USER, then log in again)");
        else Error(device_, e ? realtime::LastOpenError() : "it cannot be opened");
        return false;
    }
    if (!realtime::RunUntil(ConfigurationRead, kConnectSeconds)) {
        Error(device_, realtime::Interrupted()
                           ? "interrupted"
                           : "the instrument does not answer (no configuration read)");
        return false;
    }
    return true;
}

int Session::Int(int control) const {
    int value = 0;
    GetCtrlVal(panel_, control, &value);
    return value;
}

double Session::Double(int control) const {
    double value = 0;
    GetCtrlVal(panel_, control, &value);
    return value;
}

std::string Session::Text(int control) const {
    std::string text;
    GetCtrlVal(panel_, control, &text);
    return text;
}

bool Session::Dimmed(int control) const {
    int dimmed = 0;
    GetCtrlAttribute(panel_, control, ATTR_DIMMED, &dimmed);
    return dimmed != 0;
}

bool Session::Press(int control) { return realtime::Commit(panel_, control) == 0; }

int Session::PopupCount() const { return static_cast<int>(realtime::Popups().size()); }

std::string Session::MessageSince(int from) const {
    const auto& popups = realtime::Popups();
    for (std::size_t i = popups.size(); i-- > static_cast<std::size_t>(from);)
        if (popups[i].kind == realtime::Popup::Message) return OneLine(popups[i].text);
    return {};
}

std::string Session::AwaitConfirmation(int control, int popupsBefore) {
    // RunUntil runs the queued commit before it first asks, so the control
    // is dimmed and the command pending by then. A reopen after unanswered
    // re-sends starts the connection over: the setting is not confirmed.
    const bool done = realtime::RunUntil(
        [&] {
            if (PopupCount() > popupsBefore) return true;
            if (linkState == kLinkStartOver || linkState == kLinkReadingConfiguration) return true;
            return !Dimmed(control) || !awaitingReply;
        },
        kConfirmSeconds);
    const std::string message = MessageSince(popupsBefore);
    if (!message.empty()) return message;
    if (!done) return realtime::Interrupted() ? "interrupted" : "the instrument did not answer";
    if (linkState == kLinkStartOver || linkState == kLinkReadingConfiguration)
        return "the instrument did not answer";
    if (Dimmed(control)) return "the instrument did not take it (its echo carried another value)";
    return {};
}

bool ParseDuration(const std::string& text, double* seconds) {
    if (text.empty()) return false;
    char* end = nullptr;
    errno = 0;
    const double value = std::strtod(text.c_str(), &end);
    if (errno || end == text.c_str() || !(value > 0)) return false;
    const std::string unit(end);
    double scale = 0;
    if (unit.empty() || unit == "s") scale = 1;
    else if (unit == "m" || unit == "min") scale = 60;
    else if (unit == "h") scale = 3600;
    else return false;
    *seconds = value * scale;
    return *seconds < 1e9;
}

}  // namespace cli
