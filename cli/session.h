// A connection to the instrument as the panel makes it: the layer started on
// the real-time face, Kelvara.uir loaded, the device chosen in the port
// selector, and the configuration read by the supervisor's 22 steps.
#pragma once

#include <string>

namespace cli {

class Session {
public:
    // `device`: a serial device path; empty with `simulate` for the built-in
    // simulator.
    Session(std::string device, bool simulate);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Starts the layer and loads the panel, opening no port (the built-in
    // simulator is started); false after one line on standard error.
    bool Load();
    // Opens the port (after Load, which it does itself when needed) and waits
    // for the whole configuration; false after one line on standard error
    // (the port could not be opened, no answer).
    bool Connect();
    int panel() const { return panel_; }
    // The device as the user named it (for messages).
    const std::string& name() const { return device_; }

    // Runs the layer until `done` or `seconds`; false when the time ran out
    // or the user interrupted.
    template <typename Done>
    bool RunUntil(Done done, double seconds);

    // Value, dimming and text of a control of the main panel.
    int Int(int control) const;
    double Double(int control) const;
    std::string Text(int control) const;
    bool Dimmed(int control) const;
    // A button pressed (committed) as the user would; false when it is dimmed.
    bool Press(int control);
    // Waits until `control` is enabled again, as the instrument's echo or
    // answer enables it. Returns an empty text, or why not (the instrument
    // echoed another value, no answer, a message the program showed).
    std::string AwaitConfirmation(int control, int popupsBefore);
    // The latest message popup from index `from` on, on one line, or "".
    std::string MessageSince(int from) const;
    int PopupCount() const;

private:
    std::string device_;
    bool simulate_;
    bool started_ = false;
    int panel_ = 0;
    int port_ = 0;
};

// Parses "90", "90s", "15m", "2h" into seconds; false for anything else.
bool ParseDuration(const std::string& text, double* seconds);

}  // namespace cli

#include <functional>

#include "platform/realtime/realtime.h"

template <typename Done>
bool cli::Session::RunUntil(Done done, double seconds) {
    return realtime::RunUntil(std::function<bool()>(done), seconds);
}
