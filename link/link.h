// The connection supervisor, port selection and reply dispatcher, as the rest
// of the program calls them.
#pragma once

#include <string>

struct DataLine;

// Port settings used for every open of the instrument's port.
constexpr long kBaudRate = 115200;
constexpr int kInputQueueSize = 4096;
constexpr int kOutputQueueSize = -1;
constexpr int kDispatcherNotifyCount = 50;

int GetComPortList(int panel);
// Opens the port chosen in the last run again when the system lists it (as
// if the user chose it); 1 when it is open.
int ReopenLastPort(int panel);
// Names a device by its path (listed first in the selector from now on) and
// opens it as if the user chose it there; 1 when it is open.
int OpenPortOfDevice(int panel, const std::string& device);
void GetAllConfig(int restart);
// How many steps the configuration read takes: one per command of its
// sequence (link/supervisor.cpp), the one place that counts them.
int ConfigurationStepCount();
void ReTryLast();
// Closes comPort now; the supervisor's next tick, half a second later at
// least, opens it again and reinstalls the dispatcher.
void ReOpenComPort();
void DimAllConfig(int uploading);
// Installs ComCallback on comPort (event character CR).
void InstallDispatcher();
// Opens the port with the instrument's settings (115200 8N1, queues 4096/-1);
// negative when it cannot be opened.
int OpenInstrumentPort(int portNumber);
// A port is open: the selector is dimmed, the change-port button shows.
void ShowPortOpen(int panel);
// The serial callback of the reply dispatcher.
void ComCallback(int portNumber, int eventMask, void* callbackData);
// The link's own rows of the reply table (link/replies.h), added by start-up.
void RegisterLinkReplies();
// The output data display's consumer of data lines
// (charts/data_line_consumers.h): it shows the last line read from the port;
// a played file's lines are not shown.
void ShowLastDataLine(const DataLine& line);

// ---- the link's state (link/link_state.h) as others change it --------------------
// The supervisor's next tick starts the connection over.
void RestartLink();
// An upload transfer has the port: the supervisor rests, and starts the
// connection over when it resumes.
void LinkUploadStarted();
// The transfer has ended: the supervisor ticks again.
void LinkUploadEnded();
// The data line of this tick has been taken note of (playback slowed down for
// it): dataLineThisTick is down until the next live line.
void ForgetDataLineThisTick();
// The program ends: the port is closed and forgotten.
void ClosePortAtExit();
// Shows the link on the panel from one place: the status text and its colour,
// the caption, the light, the re-scan button, and beside them why the link is
// not up (no port, a port that cannot be opened or was lost, no answer, the
// configuration step) or, while connected, how long ago the last data line
// came. Called after every change of the link (each tick, each dispatcher
// call, a restart, an upload's start and end, a port opened or given up), so
// what is shown never lags behind, also when a popup opens next.
void ShowLinkReason();
// The result of opening portNumber (0 or a kComOpen... failure), for that line.
void NoteOpenResult(int portNumber, int result);

// The supervisor's and the dispatcher's working state back as at start-up
// (ResetLinkVariables in link/link_state.h resets the shared part).
void ResetConnectionState();
