// The functions through which the other folders change the charts' state.
#include "charts/chart_state_owner.h"
#include "charts/charts.h"
#include "platform/platform.h"

// Replaces the whole store with a fresh ChartVariables, so every field takes its default member
// initializer: port as plot source, range codes 1, zero wave numbers.
void ResetChartVariables() { ChartStateToChange() = ChartVariables{}; }

void SetProcessingDefaults() {
    ChartVariables& charts = ChartStateToChange();
    for (int i = 0; i < 4; ++i) {
        charts.wavePeriod[i] = 5.0;
        charts.sensorHeight[i] = 10.0;
    }
    // Reads wavePeriod through the read-only reference, which aliases the store just written, so
    // each wave number is 2π / 5 ≈ 1.257 rad/m.
    for (int i = 0; i < 4; ++i) charts.waveNumber[i] = 2.0 * Pi() / wavePeriod[i];
    charts.xAxisInSeconds = 1;
}

void InstrumentPressureRangeRead(int rangeCode) {
    ChartStateToChange().instrumentPressureRange = rangeCode;
    if (plotSource == kPlotFromPort) {  // during playback the file's range stays in force
        ChartStateToChange().pressureRange = rangeCode;
        // pressureRange is the read-only view of the field set just above, so the gain follows
        // rangeCode.
        SetChartsYAxisGain(pressureRange);
    }
}

void FilePressureRangeRead(int rangeCode) { ChartStateToChange().filePressureRange = rangeCode; }

void UsePressureRange(int rangeCode) { ChartStateToChange().pressureRange = rangeCode; }

void ForgetStreamSampleRate() { ChartStateToChange().streamSampleRate = 0; }
