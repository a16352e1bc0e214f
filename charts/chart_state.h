// The charts' state that the floors above read: the plot source, the stream's
// sample rate, the Plotting switch, the x-axis unit, the processing's wave
// parameters and the pressure range in effect. Only charts/ writes it
// (charts/chart_state_owner.h); the others change it through the functions
// below. The pressure ranges of the instrument (read by link/) and of the
// played-back file (read by files/) live here too, with the range in effect
// they choose between, because the charts are their lowest reader.
#pragma once

#include "base/owned_state.h"

// plotSource: where the charts take their lines from.
constexpr int kPlotFromPort = 0;  // the instrument's live stream
constexpr int kPlotFromFile = 1;  // the played-back file

struct ChartVariables {
    int plotSource = kPlotFromPort;
    int streamSampleRate = 0;  // Hz from the last sample-period line; 0 until one
    int rawPlotOn = 0;         // raw-chart start/stop switch
    int xAxisInSeconds = 1;    // 1 seconds, 0 samples (set by start-up)
    double wavePeriod[4] = {5.0, 5.0, 5.0, 5.0};        // s, per processed trace (set by start-up)
    double sensorHeight[4] = {10.0, 10.0, 10.0, 10.0};  // m above the sea bed (set by start-up)
    double waveNumber[4] = {0.0, 0.0, 0.0, 0.0};  // rad/m (set by start-up, replaced by processing)
    int instrumentPressureRange = 1;              // range code of the connected instrument
    int filePressureRange = 1;                    // range code from the played-back file's header
    int pressureRange = 1;                        // range code in effect for charts and processing
};
struct ChartStateOwner;  // charts/chart_state_owner.h
using ChartStore = OwnedState<ChartVariables, ChartStateOwner>;

inline const int& plotSource = ChartStore::Read().plotSource;
inline const int& streamSampleRate = ChartStore::Read().streamSampleRate;
inline const int& rawPlotOn = ChartStore::Read().rawPlotOn;
inline const int& xAxisInSeconds = ChartStore::Read().xAxisInSeconds;
inline const double (&wavePeriod)[4] = ChartStore::Read().wavePeriod;
inline const double (&sensorHeight)[4] = ChartStore::Read().sensorHeight;
inline const double (&waveNumber)[4] = ChartStore::Read().waveNumber;
inline const int& instrumentPressureRange = ChartStore::Read().instrumentPressureRange;
inline const int& filePressureRange = ChartStore::Read().filePressureRange;
inline const int& pressureRange = ChartStore::Read().pressureRange;

// The processing's parameters as the program starts with them (start-up):
// 5 s and 10 m for each trace, the wave numbers that go with them, seconds on
// the x axis.
void SetProcessingDefaults();
// The instrument's part number gave its range code (link/): it rules the
// charts while they plot the port.
void InstrumentPressureRangeRead(int rangeCode);
// The played-back file's header gave its range code (files/).
void FilePressureRangeRead(int rangeCode);
// The file's range rules the charts from now on (files/, while they plot it).
void UsePressureRange(int rangeCode);
// The processing waits for the next sample-period line (a new start of the
// stream: playback opened or moved).
void ForgetStreamSampleRate();
// Every variable above back to its initial value (the tests' reset).
void ResetChartVariables();
