// The shared application state: the process-wide variables that more than one
// subsystem reads or writes. Everything runs on the user-interface thread, one
// callback at a time, so none of it needs a lock. Each variable is a member of
// one struct (`shared`, defined in state.cpp) and keeps its own name through an
// alias; the subsystem that owns the behaviour is named beside it.
#pragma once

#include <cstddef>

// The connection supervisor's state (link/supervisor). Only link/ changes it;
// the others ask it to (RestartLink, LinkUploadStarted in link/link.h).
enum LinkState : int {
    kLinkStartOver = 0,             // the next tick starts the connection over
    kLinkReadingConfiguration = 1,  // every step of the configuration read
    kLinkConfigurationRead = 2,     // the next tick shows the link as connected
    kLinkProbing = 3,               // the link fell silent: the keep-alive asks
    kLinkConnected = 4,
};

constexpr std::size_t kLastCommandSize = 23;  // 22 characters + terminator

// Every variable of the shared state, with the value the program starts with,
// so that one assignment of a fresh struct resets all of it.
struct SharedState {
    // The main panel's handle (set by start-up).
    int mainPanel = 0;

    // ---- instrument link ---------------------------------------------------------
    int comPort = 0;  // open COM number; 0 while no port is open (link/ports)
    LinkState linkState = kLinkStartOver;
    char lastCommand[kLastCommandSize] = "";  // last command that expects an answer, CR LF included
    int awaitingReply = 0;                    // a tracked command is unanswered
    int retryCount = 0;                       // consecutive re-sends of lastCommand
    int dataLineSeen = 0;                     // a data line since the last liveness check
    int dataLineThisTick = 0;                 // a data line since the supervisor's last tick

    // ---- identity and pressure range -------------------------------------------------
    int instrumentPressureRange = 1;  // range code of the connected instrument
    int filePressureRange = 1;        // range code from the played-back file's header
    int pressureRange = 1;            // range code in effect for charts and processing

    // ---- charts and processing ----------------------------------------------------------
    int plotSource = 0;        // 0 serial port (live), 1 stored file
    int streamSampleRate = 0;  // Hz from the last sample-period line; 0 until one
    int rawPlotOn = 0;         // raw-chart start/stop switch
    int xAxisInSeconds = 1;    // 1 seconds, 0 samples (set by start-up)
    double wavePeriod[4] = {5.0, 5.0, 5.0, 5.0};        // s, per processed trace (set by start-up)
    double sensorHeight[4] = {10.0, 10.0, 10.0, 10.0};  // m above the sea bed (set by start-up)
    double waveNumber[4] = {0.0, 0.0, 0.0, 0.0};  // rad/m (set by start-up, replaced by processing)

    // ---- files ------------------------------------------------------------------------------
    int playbackFileOpen = 0;
    int playbackFile = 0;
    double playbackSampleRate = 2.0;
    int recordingOn = 0;
    int recordingFile = 0;
    int upLoadFileSize = 0;
    int upLoadSizePerCent = 0;
};
extern SharedState shared;

// The names the program uses, each an alias of its member.
inline int& mainPanel = shared.mainPanel;
inline int& comPort = shared.comPort;
inline LinkState& linkState = shared.linkState;
inline char (&lastCommand)[kLastCommandSize] = shared.lastCommand;
inline int& awaitingReply = shared.awaitingReply;
inline int& retryCount = shared.retryCount;
inline int& dataLineSeen = shared.dataLineSeen;
inline int& dataLineThisTick = shared.dataLineThisTick;
inline int& instrumentPressureRange = shared.instrumentPressureRange;
inline int& filePressureRange = shared.filePressureRange;
inline int& pressureRange = shared.pressureRange;
inline int& plotSource = shared.plotSource;
inline int& streamSampleRate = shared.streamSampleRate;
inline int& rawPlotOn = shared.rawPlotOn;
inline int& xAxisInSeconds = shared.xAxisInSeconds;
inline double (&wavePeriod)[4] = shared.wavePeriod;
inline double (&sensorHeight)[4] = shared.sensorHeight;
inline double (&waveNumber)[4] = shared.waveNumber;
inline int& playbackFileOpen = shared.playbackFileOpen;
inline int& playbackFile = shared.playbackFile;
inline double& playbackSampleRate = shared.playbackSampleRate;
inline int& recordingOn = shared.recordingOn;
inline int& recordingFile = shared.recordingFile;
inline int& upLoadFileSize = shared.upLoadFileSize;
inline int& upLoadSizePerCent = shared.upLoadSizePerCent;

// Puts every variable above back to its initial value (tests).
void ResetSharedState();
