// The real-time face: the panel model without widgets, on the machine's own
// clock, with real serial devices (termios) and popups answered from a
// script. It lets a program without a window (kelvara-cli) run the program's
// own callbacks, timers and serial reader exactly as the panel does: load the
// panel resource, set a control's value and commit it as a user would, and
// run the layer's event loop until the instrument's answer has arrived.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace realtime {

// Selects the real-time face and gives a clean layer (no panels, ports,
// files). Call before InitRuntime.
void Use();

// Runs the event loop (timer ticks, serial events, queued user actions, one
// callback at a time) until `done` holds, `seconds` have passed or Interrupt
// was called. Returns true when `done` held.
bool RunUntil(const std::function<bool()>& done, double seconds);
// Makes RunUntil return at its next turn; safe to call from a signal handler.
void Interrupt();
bool Interrupted();
// Forgets the interrupt once it has been acted on (the run goes on to close
// what it had open).
void ClearInterrupt();

// ---- the user's actions: each is queued and runs as the panel's would --------
// A dimmed or hidden control refuses a commit (-1, nothing runs), as does a
// ring asked for a value none of its items holds. A numeric keeps its value
// within its limits: read the value back to see what was taken.
int SetValue(int panel, int control, int value);  // typed, not yet committed
// A key typed into an entry (it takes the focus): its callback's hints and
// limits, before the value is set.
int KeyPress(int panel, int control, int key = '0');
int Commit(int panel, int control);
int CommitValue(int panel, int control, int value);  // set, then commit
int SelectMenu(int panel, int menuItem);

// ---- popups ----------------------------------------------------------------------
struct Popup {
    enum Kind { Message, Confirm, FileSelect } kind;
    std::string title;
    std::string text;
};
// Every popup shown since Use(), in order.
const std::vector<Popup>& Popups();
// The answer of every confirm popup (1 yes, 0 no; 0 until set).
void AnswerConfirms(int yesNo);
// The path the next file popups choose ("" for none): an existing file is
// answered as such, any other path as a new file.
void AnswerFileSelect(const std::string& path);

// ---- serial devices --------------------------------------------------------------
// Why the last open of a serial device failed: its errno (0 when none failed)
// and the system's words for it.
int LastOpenErrno();
std::string LastOpenError();

}  // namespace realtime
