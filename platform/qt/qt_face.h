// The Qt face: renders the panel model into real widgets, turns the user's
// actions into events, reaches serial devices through QSerialPort, and prints
// through Qt's print dialog.
#pragma once

// Selects the Qt face; call before InitRuntime. InitRuntime then creates the
// QApplication from argc/argv.
void UseQtFace();
