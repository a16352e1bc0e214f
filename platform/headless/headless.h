// The headless face: the panel model without widgets, a virtual clock, an
// in-memory serial line, scripted popups and a log of print jobs. Tests drive
// it the way a user and an instrument would; nothing here reads the real clock.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace headless {

// Selects the headless face and resets everything it holds: panels, timers,
// ports, popups, print log. The virtual clock starts at the given local time.
void Use(int year = 2026, int month = 3, int day = 5, int hour = 7, int minute = 4,
         double second = 9.0);
void SetScreenSize(int height, int width);

// ---- virtual clock --------------------------------------------------------
double Now();  // seconds since Use()
void SetLocalTime(int year, int month, int day, int hour, int minute, double second);
// Lets `seconds` of virtual time pass: due timer ticks, serial events and far
// ends run in time order, one callback at a time, exactly as the event loop
// would. A Delay inside a callback moves the clock too.
void Advance(double seconds);
// Delivers what is already due (serial events, a tick that fell due during a
// callback) without moving the clock.
void RunPending();

// The longest any one callback held the user interface (its Delays and
// waits moved the virtual clock) since Use() or the last reset: a panel that
// answers a click at once has callbacks that take no time.
double LongestCallbackHold();
void ResetLongestCallbackHold();

// ---- the user's actions -----------------------------------------------------
// Each runs the control's callback with that event once no other callback
// runs, as a real click or key would. A dimmed or hidden control refuses
// commits (returns a negative value and calls nothing), as does a ring asked
// for a value none of its items holds; a dimmed menu item refuses selection.
int Commit(int panel, int control);                  // value already set
int CommitValue(int panel, int control, int value);  // set, then commit
int CommitValue(int panel, int control, double value);
int CommitValue(int panel, int control, const char* text);
int RightClick(int panel, int control);
int KeyPress(int panel, int control, int key = 'x');
int LostFocus(int panel, int control);
int ClosePanel(int panel);  // the close box
int SelectMenu(int panel, int menuItem);
int ActiveControl(int panel);       // keyboard focus
int Focus(int panel, int control);  // a click or Tab into a control: it takes the focus
int HelpKey(int panel);  // F1: the focused control's help; -1 when no control has the focus

// ---- popups ------------------------------------------------------------------
struct Popup {
    enum Kind { Message, Confirm, FileSelect, Prompt } kind;
    std::string title;
    std::string text;     // message/confirm/prompt text; FileSelect: the default file pattern
    int buttonLabel = 0;  // FileSelect: VAL_OK_BUTTON, VAL_SAVE_BUTTON, ...
};
// Answers, used in order by the next confirm / file popups.
void AnswerConfirm(int yesNo);
void AnswerFileSelect(int result, const std::string& path);  // VAL_..._SELECTED
// The text typed into the next prompt popup; cancel: the user cancelled it.
void AnswerPrompt(const std::string& text, bool cancel = false);
const std::vector<Popup>& Popups();
void ClearPopups();
// Runs `action` once, inside the next popup while it is open (the user acting
// on the rest of the panel, time passing, bytes arriving): nothing it causes
// runs before the popup's callback has returned.
void WhilePopupOpen(std::function<void()> action);
// Confirm or file popups shown without a scripted answer (they answer "no" /
// "no file"). A test fails if this is not empty.
const std::vector<std::string>& UnexpectedPopups();

// ---- serial line ----------------------------------------------------------------
// What stands at the far end of a port: an instrument, a simulator, a test.
struct FarEnd {
    virtual ~FarEnd() = default;
    // Bytes the program wrote, at virtual time `now`.
    virtual void Receive(const std::string& bytes, double now) = 0;
    // Bytes the far end sends by virtual time `now` (called as time passes,
    // also during a Delay inside a callback).
    virtual std::string Poll(double now) = 0;
    // The next time the far end wants to be polled; a large value for never.
    virtual double NextEventTime(double now) = 0;
};
// Adds a port the machine offers (listed in ListSerialPorts).
int AddPort(const std::string& label, int number, const std::string& device = "");
// A device the system enumerates as the Qt face does: by path, with its
// description and serial number, the number and label left to the layer.
// Ports are listed in the order added, as a system may list them in any order.
void AddSystemPort(const std::string& device, const std::string& description = "",
                   const std::string& serialNumber = "");
void RemoveSystemPort(const std::string& device);  // unplugged: no longer listed
// A device that exists but that the system does not list (a pseudo-terminal,
// a path typed by the user): it opens under whatever number the layer gives.
void AddUnlistedDevice(const std::string& device);
void AttachFarEnd(int portNumber, FarEnd* farEnd);  // not owned; nullptr detaches
// Puts bytes into the port's input queue now (if the port is open); the
// serial callback runs at the next Advance, RunPending or user action.
void SendToProgram(int portNumber, const std::string& bytes);
// Bytes the program wrote to the port since the last call.
std::string TakeWritten(int portNumber);
// The program's writes to the port, with the virtual time of each: at least
// the latest 4096 of them. The log is for tests to read, so a long run (a soak,
// a benchmark) must not grow it without end: when it holds 8192 writes, the
// older 4096 are dropped.
struct Write {
    double time;
    std::string bytes;
};
const std::vector<Write>& Writes(int portNumber);
void HoldPort(int portNumber, bool held);  // another program holds it: open fails
// The user may not open it (not in the device's group): open fails with a
// permission error.
void DenyPort(int portNumber, bool denied);
void VanishPort(int portNumber, bool gone);  // unplugged: writes fail, reopen fails
bool PortIsOpen(int portNumber);

// ---- files ------------------------------------------------------------------------
// Counting the writes to file handles opened after this call from 1, the
// nth and every later one fail (-1), as on a full or removed disk. Handles
// opened before are not affected; 0 disables.
void FailWritesFrom(int nthWrite);

// ---- printing ----------------------------------------------------------------------
struct PrintJob {
    int panel;
    int control;  // 0 for the whole panel
    int scaleToPrintArea;
    int areaHeight, areaWidth;  // print-area attributes in force
    std::string header;         // the line above the item
};
void AnswerPrintDialog(bool print);  // default: print
const std::vector<PrintJob>& PrintJobs();
int WaitCursor();
int QuitCalls();  // how many times QuitUserInterface was called

// ---- strip charts -------------------------------------------------------------------
// Every point plotted on a chart since its last clear: one vector per call.
const std::vector<std::vector<double>>& ChartPoints(int panel, int control);
int ChartClears(int panel, int control);
// The user's operations on a chart, as the Qt face offers them with the
// mouse: the wheel (notches > 0 zoom in about the cursor, `at` its height in
// the plot from 0 at the bottom to 1 at the top), a drag by a fraction of the
// plot's height (upward positive), a double click (the chart's own scale), the
// chart's autoscale button. They act at once; no callback of the program runs.
int ChartWheel(int panel, int control, double at, double notches);
// The wheel with Shift held (or turned sideways): zooms the time axis.
int ChartShiftWheel(int panel, int control, double notches);
int ChartDrag(int panel, int control, double upFraction);
int ChartDoubleClick(int panel, int control);
int ChartAutoscaleButton(int panel, int control);
// The y range the chart shows now (before the y-axis gain).
int ChartYRange(int panel, int control, double* lo, double* hi);
// The points the plot's width shows now (the time axis's zoom), and the range
// of the right-hand axis (-1 when the chart has none).
int ChartShownPoints(int panel, int control);
int ChartRightAxisRange(int panel, int control, double* lo, double* hi);

// ---- values kept between runs ----------------------------------------------------------
// The in-memory configuration folder: Use() empties it; a test that starts
// the program again keeps a copy across Use() to play a second run.
std::map<std::string, std::string>& StoredSettings();

}  // namespace headless
