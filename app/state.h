// The shared application state: the process-wide variables that more than one
// subsystem reads or writes. Everything runs on the user-interface thread, one
// callback at a time, so none of it needs a lock. Each variable is defined once,
// in state.cpp; the subsystem that owns the behaviour is named beside it.
#pragma once

#include <cstddef>

// The main panel's handle (set by start-up).
extern int mainPanel;

// ---- instrument link ---------------------------------------------------------
extern int comPort;                  // open COM number; 0 while no port is open (link/ports)
// The connection supervisor's state (link/supervisor). Only link/ changes it;
// the others ask it to (RestartLink, LinkUploadStarted in link/link.h).
enum LinkState : int {
    kLinkStartOver = 0,             // the next tick starts the connection over
    kLinkReadingConfiguration = 1,  // the 22 reads of the configuration
    kLinkConfigurationRead = 2,     // the next tick shows the link as connected
    kLinkProbing = 3,               // the link fell silent: the keep-alive asks
    kLinkConnected = 4,
};
extern LinkState linkState;
constexpr std::size_t kLastCommandSize = 23;  // 22 characters + terminator
extern char lastCommand[kLastCommandSize];    // last command that expects an answer, CR LF included
extern int awaitingReply;            // a tracked command is unanswered
extern int retryCount;               // consecutive re-sends of lastCommand
extern int dataLineSeen;             // a data line since the last liveness check
extern int dataLineThisTick;         // a data line since the supervisor's last tick

// ---- identity and pressure range -------------------------------------------------
extern int instrumentPressureRange;  // range code of the connected instrument
extern int filePressureRange;        // range code from the played-back file's header
extern int pressureRange;            // range code in effect for charts and processing

// ---- charts and processing ----------------------------------------------------------
extern int plotSource;               // 0 serial port (live), 1 stored file
extern int streamSampleRate;         // Hz from the last sample-period line; 0 until one
extern int rawPlotOn;                // raw-chart start/stop switch
extern int xAxisInSeconds;           // 1 seconds, 0 samples (set by start-up)
extern double wavePeriod[4];         // s, per processed trace (set by start-up)
extern double sensorHeight[4];       // m above the sea bed (set by start-up)
extern double waveNumber[4];         // rad/m (set by start-up, replaced by processing)

// ---- files ------------------------------------------------------------------------------
extern int playbackFileOpen;
extern int playbackFile;
extern double playbackSampleRate;
extern int recordingOn;
extern int recordingFile;
extern int upLoadFileSize;
extern int upLoadSizePerCent;

// Puts every variable above back to its initial value (tests).
void ResetSharedState();
