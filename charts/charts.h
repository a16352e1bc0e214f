// The data-line parser and the pressure processing, as the rest of the program
// calls them.
#pragma once

struct DataLine;

// One data line into the sample-rate, date and time displays, the raw traces,
// the processing and, at a sample-period line, both charts.
void RawDataPlot(const DataLine& line);
// The same for a line given as text alone (read first with ReadDataLine).
void RawDataPlot(const char* line);
// The charts' consumer of data lines (charts/data_line_consumers.h): the
// lines of the plot source go to RawDataPlot, the others are left alone.
void PlotDataLine(const DataLine& line);
void ResetProcessCharting(int scope);
// The scale of a pressure range: the range code 1, 3 or 10 as a number, and
// `otherCodes` for any other code. The charts' y-axis gain and the divisor of
// the processed values give 10 to an unknown code; the raw values plot an
// unknown code's pressure unscaled (1).
double PressureRangeScale(int rangeCode, double otherCodes);
void SetChartsYAxisGain(int rangeCode);

// The legend and the shown traces of both charts, from the trace selections,
// the processing modes and whether each trace's data came: a trace without
// data chosen is not drawn, one whose data never came says "no data". A
// temperature on the raw chart adds the axis in degrees on its right.
void ShowChartTraces(int panel);
// The instrument's temperatures share the raw chart's pressure axis at this
// many bar per degree Celsius.
constexpr double kTemperatureBarPerDegree = 0.02;
// The hint across the raw-data chart: the one next step while nothing can
// plot. No port open, no file for the file source, or a file opened while
// the port is the source; or, while lines arrive (or a file is open for the
// file source), no trace's data chosen or plotting off.
constexpr const char* kPlotHint = "Choose a trace's data and switch Plotting on";
constexpr const char* kChooseTraceHint = "Choose a trace's data to plot";
constexpr const char* kSwitchPlottingHint = "Switch Plotting on";
constexpr const char* kChoosePortHint =
    "Choose the instrument's serial port in the Serial port list";
constexpr const char* kOpenFileHint = "Open a file with File / Open File To Plot";
constexpr const char* kFileSourceHint = "Set Plot source to File to plot the opened file";
// `dataArrived` 1: a data line came from the plot source; 0: the source
// changed, and the hints that wait for lines wait again.
void ShowPlotHint(int dataArrived);
// The same after a change of port, file, trace choice or the Plotting switch.
void RefreshPlotHint();
// When the charts start again on another source or place (playback, plot
// source), the values collected from the old one are dropped: the first
// point of a trace that has no value yet is left out instead of repeating the
// last one of the old stream.
void ForgetPlotValues();
// The charts' switches kept between runs (autoscale of each chart).
void RestoreChartSwitches(int panel);
void KeepChartSwitches(int panel);
