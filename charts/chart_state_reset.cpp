#include "app/state.h"
#include "charts/processing.h"
#include "charts/raw_chart.h"

void ResetChartState() {
    for (int i = 0; i < 4; ++i) {
        traceSelection[i] = {0, 0};
        rawPlotValues[i] = rawDisplayValues[i] = 0.0;
        traceStale[i] = 0;
        processMode[i] = 0;
        processedPlotValues[i] = processedDisplayValues[i] = 0.0;
        tideSamples[i] = tideCountdown[i] = tideAlpha[i] = tideBeta[i] = tideLevel[i] = 0.0;
        waveSamples[i] = waveCountdown[i] = waveAlpha[i] = waveBeta[i] = waveMean[i] = 0.0;
    }
    processedRate = 0;
    timeTagReset = 0;
    processingOn = 0;
    freshWater = 0;
    tideInitPending = waveInitPending = 1;
}
