// Start-up and tear-down of the program, shared by main() and the test harness.
#pragma once

// Steps before the event loop: the subsystems connected, processing defaults,
// the run-time layer, the panel's geometry from the screen size, loading
// Kelvara.uir, its size and place, the port list. Returns the main panel's
// handle, or a negative value when the run-time layer or the resource cannot
// be prepared (the reason is written to standard error).
int PrepareMainPanel(int argc, char** argv);
// Displays the panel and runs the user interface until a callback quits.
int RunMainPanel(int panel);
// Puts every part's state (shared state, charts, playback, recording, upload,
// the link's supervisor and dispatcher, the wire's hold for a transfer) back
// as the program starts with, each subsystem's struct assigned fresh, and
// connects the subsystems again, for tests, benchmarks and fuzzing, which
// start the program more than once in one process.
void ResetProgramState();
// Closes the instrument's port and the analysis window, and discards the
// supervisor's timer and the main panel.
void TearDownMainPanel(int panel);
