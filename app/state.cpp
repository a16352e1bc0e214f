/*
 * Defines the program's shared globals with their starting values. ResetSharedState writes back
 * the same values, so a changed initializer needs the same change there.
 */
#include "app/state.h"

int mainPanel = 0;

int comPort = 0;
LinkState linkState = kLinkStartOver;
char lastCommand[kLastCommandSize] = "";
int awaitingReply = 0;
int retryCount = 0;
int dataLineSeen = 0;
int dataLineThisTick = 0;

int instrumentPressureRange = 1;
int filePressureRange = 1;
int pressureRange = 1;

int plotSource = 0;
int streamSampleRate = 0;
int rawPlotOn = 0;
int xAxisInSeconds = 1;
// Four entries per array, indexed 0 to 3, which the reset loop covers in full.
double wavePeriod[4] = {5.0, 5.0, 5.0, 5.0};
double sensorHeight[4] = {10.0, 10.0, 10.0, 10.0};
double waveNumber[4] = {0.0, 0.0, 0.0, 0.0};

int playbackFileOpen = 0;
int playbackFile = 0;
double playbackSampleRate = 2.0;
int recordingOn = 0;
int recordingFile = 0;
int upLoadFileSize = 0;
int upLoadSizePerCent = 0;

// Zeroing comPort and the file handles only forgets them; nothing here closes a port or a file.
void ResetSharedState() {
    mainPanel = 0;
    comPort = 0;
    linkState = kLinkStartOver;
    lastCommand[0] = '\0';
    awaitingReply = retryCount = dataLineSeen = dataLineThisTick = 0;
    instrumentPressureRange = filePressureRange = pressureRange = 1;
    plotSource = streamSampleRate = rawPlotOn = 0;
    xAxisInSeconds = 1;
    for (int i = 0; i < 4; ++i) {
        wavePeriod[i] = 5.0;
        sensorHeight[i] = 10.0;
        waveNumber[i] = 0.0;
    }
    playbackFileOpen = playbackFile = 0;
    playbackSampleRate = 2.0;
    recordingOn = recordingFile = 0;
    upLoadFileSize = upLoadSizePerCent = 0;
}
