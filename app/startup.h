// Start-up and tear-down of the program, shared by main() and the test harness.
#pragma once

#include <string>

// Steps before the event loop: the subsystems connected, processing defaults,
// the run-time layer, the panel's geometry from the screen size, loading
// Kelvara.uir, its size and place, the port list. Returns the main panel's
// handle, or a negative value when the run-time layer or the resource cannot
// be prepared (the reason is written to standard error).
int PrepareMainPanel(int argc, char** argv);
// Loads the main panel as PrepareMainPanel does, without a display, and tears
// it down again: prints the resource's path on standard output and returns 0,
// or returns 1 with the reason (where it was looked for) on standard error.
// Lets an installation be checked where no display is at hand.
int CheckPanelResource(int argc, char** argv);
// Displays the panel and opens the instrument's port: with --simulate
// (simulatedPort > 0) the simulated instrument's, with its first plots set up
// (StartOnSimulatedInstrument); otherwise the port chosen in the last run, when
// the system lists it. Negative when the panel cannot be displayed.
int ShowMainPanel(int panel, int simulatedPort);
// ShowMainPanel, then runs the user interface until a callback quits.
int RunMainPanel(int panel, int simulatedPort = 0);
// The first run of `kelvara --simulate` shows live data without a click: the
// simulated instrument's port is opened as if the user chose it, raw trace 1
// plots device 1's pressure and processed trace 1 its water depth, both charts
// on. Without --simulate every control starts as the panel resource has it.
void StartOnSimulatedInstrument(int panel, int simulatedPort);
// Puts every part's state (each folder's own variables, charts, playback, recording, upload,
// the link's supervisor and dispatcher, the wire's hold for a transfer) back
// as the program starts with, each subsystem's struct assigned fresh, and
// connects the subsystems again, for tests, benchmarks and fuzzing, which
// start the program more than once in one process.
void ResetProgramState();
// Closes the instrument's port and the analysis window, and discards the
// supervisor's timer and the main panel.
void TearDownMainPanel(int panel);

// The main panel's size and place kept from the last run, when the store has
// them and they fit the screen; otherwise the values passed in stay.
void KeptPanelGeometry(int screenHeight, int screenWidth, int* height, int* width, int* top,
                       int* left);
// Keeps the panel's present size and place for the next run.
void KeepPanelGeometry(int panel);

// The text of Help > About kelvara: version, settings file, manuals, licence.
std::string AboutKelvaraText();
