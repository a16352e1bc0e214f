// What the parts of the run-time layer's core share among themselves (not for
// the program, not for the faces beyond face_interface.h).
#pragma once

#include <memory>
#include <string>

#include "platform/model/face_interface.h"
#include "platform/model/model.h"

namespace core {

// The face selected with SelectFace, or a built-in fallback (real clock, no
// widgets, popups answered "no") so that nothing dereferences a null face.
Face& TheFace();
double Now();

// True while a callback (or a modal popup) runs: events then wait.
bool CallbackRunning();
// RAII marker of a running callback or modal popup.
struct CallbackScope {
    CallbackScope();
    ~CallbackScope();
    CallbackScope(const CallbackScope&) = delete;
    CallbackScope& operator=(const CallbackScope&) = delete;
};
// The longest a callback (with its modal popups and waits) ran, in seconds
// of the face's clock, since the last reset.
double LongestCallbackHold();
void ResetLongestCallbackHold();
// The earliest time at which ProcessDue has something to run (a queued event:
// the time it was queued; a timer: its due time); a huge value for nothing.
double NextDueTime();
// Something can run now (no callback runs and an event or tick is due).
bool SomethingDue();
// Tells the face when to call ProcessDue next.
void ScheduleWake();

// Control values, shared by SetCtrlVal and the user's changes: rings select
// the item holding the value, numerics clamp to their range, switches hold
// 0/1, text controls take numbers as text. Return 0 or a negative error.
int StoreInt(model::Control& c, int value);
int StoreDouble(model::Control& c, double value);
int StoreText(model::Control& c, const std::string& text);

// Timers: (re)starts the countdown, next tick one interval from now.
void ArmTimer(model::Control& timer);

// Drops every panel, event, port, file handle and registration-independent
// state: a clean layer (the headless face calls it from Use()).
void ResetEvents();
void ResetSerial();
void ResetFiles();
void ResetPrinting();

// Files: the nth write (counting from 1) to handles opened after this call,
// and every later one, fails; 0 disables.
void FailFileWritesFrom(int nthWrite);

// Queues a serial event of a port (rs232.cpp); RunSerialEvent runs it.
void PostSerialEvent(int portNumber);
void RunSerialEvent(int portNumber);

// Serial: the device a port number stands for (empty when none), and
// forgetting every number given this run (serial_port_list.cpp).
std::string DeviceOfPortNumber(int portNumber);
void ResetPortNumbers();

// Serial: how many times bytes arrived on a port (waits watch it change).
long SerialArrivals(int portNumber);

}  // namespace core

namespace model {
// Adds a loaded panel; returns its handle. Handles of panels and menu bars
// come from one counter, so none is ever both.
int AddPanel(std::unique_ptr<Panel> panel);
void RemovePanel(int panel);
void RemoveAllPanels();
}  // namespace model
