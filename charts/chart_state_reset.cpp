/*
 * Puts the raw chart's and the processing's state back to default-constructed values.
 */
#include "charts/processing.h"
#include "charts/raw_chart.h"

void ResetChartState() {
    rawChart = RawChartState{};
    processing = ProcessingState{};
}
