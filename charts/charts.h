// The data-line parser and the pressure processing, as the rest of the program
// calls them.
#pragma once

void RawDataPlot(const char* line);
void ResetProcessCharting(int scope);
// The scale of a pressure range: the range code 1, 3 or 10 as a number, and
// `otherCodes` for any other code. The charts' y-axis gain and the divisor of
// the processed values give 10 to an unknown code; the raw values plot an
// unknown code's pressure unscaled (1).
double PressureRangeScale(int rangeCode, double otherCodes);
void SetChartsYAxisGain(int rangeCode);

// The legend and the shown traces of both charts, from the trace selections
// and the processing modes: a trace without data is not drawn.
void ShowChartTraces(int panel);
// The hint on the raw-data chart while data lines arrive and nothing plots
// (no trace's data chosen, or plotting off); `dataArrived` 0 takes it away
// until the next line.
constexpr const char* kPlotHint = "Choose a trace's data and switch Plotting on";
void ShowPlotHint(int dataArrived);
// When the charts start again on another source or place (playback, plot
// source), the values collected from the old one are dropped: the first
// point of a trace that has no value yet is left out instead of repeating the
// last one of the old stream.
void ForgetPlotValues();
// The charts' switches kept between runs (autoscale of each chart).
void RestoreChartSwitches(int panel);
void KeepChartSwitches(int panel);
