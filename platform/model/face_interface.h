// What a face (Qt or headless) provides to the run-time layer's core, and what
// the core offers the face. The core (platform/*.cpp, platform/model/*.cpp)
// owns the model, the event queue, timers and the serial input queues; a face
// shows the model, delivers the user's actions, and gives time and devices.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/model/model.h"
#include "platform/rs232.h"

// Why a face could not open a serial device.
enum class SerialOpenFailure {
    BusyOrGone,    // held by another program, unplugged, or no such device
    NoPermission,  // the user may not open it (on Linux: not in the dialout group)
};

// An open serial device of a face.
struct SerialDevice {
    virtual ~SerialDevice() = default;
    // Returns bytes written, or negative when the device has vanished.
    virtual int write(const char* data, int count) = 0;
};

struct Face {
    virtual ~Face() = default;

    // ---- start-up -----------------------------------------------------------
    virtual bool init(int argc, char** argv) = 0;
    virtual void screenSize(int* height, int* width) = 0;

    // ---- time -------------------------------------------------------------------
    virtual double now() = 0;  // monotonic seconds
    virtual void localTime(int* year, int* month, int* day, int* hour, int* minute,
                           double* second) = 0;
    // Blocks for `seconds` running no callback. Serial bytes that arrive
    // meanwhile must still reach the core (SerialBytesArrived), so nothing is
    // lost while the program waits.
    virtual void sleep(double seconds) = 0;

    // ---- the event loop --------------------------------------------------------
    // Runs until quit(); whenever the core asks (wakeAt), the face calls
    // core::ProcessDue() at or after that time.
    virtual int runEventLoop() = 0;
    virtual void quit(int code) = 0;
    virtual void wakeAt(double time) = 0;

    // ---- the model changed --------------------------------------------------------
    virtual void panelLoaded(const model::Panel&) {}
    virtual void panelDisplayed(const model::Panel&) {}
    virtual void panelDiscarded(int /*panel*/) {}
    virtual void panelChanged(const model::Panel&) {}  // geometry, title, scale flag
    virtual void controlChanged(const model::Panel&, const model::Control&) {}
    virtual void controlDiscarded(int /*panel*/, int /*control*/) {}
    virtual void menuChanged(const model::Panel&, const model::MenuItem&) {}
    virtual void chartPlotted(const model::Panel&, const model::Control&) {}
    virtual void chartCleared(const model::Panel&, const model::Control&) {}
    virtual void focusChanged(const model::Panel&, int /*control*/) {}

    // ---- popups (modal) ------------------------------------------------------------
    virtual int messagePopup(const std::string& title, const std::string& text) = 0;
    virtual int confirmPopup(const std::string& title, const std::string& text) = 0;
    virtual int fileSelectPopup(const std::string& defaultDirectory, const std::string& fileSpec,
                                const std::string& typeList, const std::string& title,
                                int buttonLabel, bool allowCancel, std::string* path) = 0;
    // A line of text: true with the text, false when the user cancelled.
    virtual bool promptPopup(const std::string& /*title*/, const std::string& /*text*/,
                             std::string* /*response*/) {
        return false;
    }

    // ---- printing -----------------------------------------------------------------
    // control 0: the whole panel. areaHeight/areaWidth: the print-area attributes.
    // header: a line printed above the item (empty: none).
    // Returns 0 when printed, negative when cancelled or failed.
    virtual int print(const model::Panel&, int control, const std::string& fileName,
                      int scaleToPrintArea, int area, int interactive, int areaHeight,
                      int areaWidth, const std::string& header) = 0;
    virtual void waitCursor(bool on) = 0;

    // ---- serial ------------------------------------------------------------------------
    virtual bool listPorts(std::vector<SerialPortEntry>* systemPorts) = 0;
    // Opens a device; bytes it receives go to core::SerialBytesArrived(portNumber, ...).
    // On failure returns nullptr and says why in *failure.
    virtual std::unique_ptr<SerialDevice> openSerial(int portNumber, const std::string& device,
                                                     long baudRate, int parity, int dataBits,
                                                     int stopBits, SerialOpenFailure* failure) = 0;
    // Waits until more bytes of the port arrive or `deadline` (now() seconds),
    // running no callback (ComRdTerm waiting for its terminator).
    virtual void waitForSerial(int portNumber, double deadline) = 0;

    // ---- values kept between runs (platform/settings_store.h) ----------------------
    // No store by default: nothing is found, nothing is kept.
    virtual bool loadSetting(const std::string& /*key*/, std::string* /*value*/) { return false; }
    virtual bool saveSetting(const std::string& /*key*/, const std::string& /*value*/) {
        return false;
    }
    // Where the values are kept, for the user ("" when nowhere).
    virtual std::string settingsLocation() { return {}; }
};

namespace core {
// Runs every due event (user actions, serial events, timer ticks) one at a
// time; returns at once when called while a callback runs (a modal popup's
// nested loop): those events then wait until that callback has returned.
void ProcessDue();
// The face's reports of the user's actions; they are queued and run by
// ProcessDue, one callback at a time.
void PostControlEvent(int panel, int control, int event, int eventData1 = 0, int eventData2 = 0);
void PostMenuEvent(int panel, int menuItem);
void PostPanelEvent(int panel, int event);
// The user changed a control's value on screen (before its commit event).
void UserSetValue(int panel, int control, int value);
void UserSetValue(int panel, int control, double value);
void UserSetValue(int panel, int control, const std::string& text);
void UserSetFocus(int panel, int control);
// The user moved or resized a panel's window: the model takes its size and
// place (what GetPanelAttribute reads) without telling the face back.
void UserMovedPanel(int panel, int top, int left, int width, int height);
// The help key (F1): the control with the keyboard focus gets the event of a
// right click, its help request. Returns the control, 0 when none has it.
int UserAskedForHelp(int panel);
// Bytes received on a port; queued (past the queue's bound the oldest are
// dropped and counted, rs232.cpp) and, when the event character is among
// them, a serial event is queued.
void SerialBytesArrived(int portNumber, const char* data, int count);
// The device of a port has gone (unplugged, far end closed).
void SerialDeviceLost(int portNumber);
// Device paths given on the command line (listed first).
const std::vector<std::string>& ExtraDevices();
}  // namespace core
