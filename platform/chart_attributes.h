// What the program tells a strip chart beyond its axes: each trace's legend
// name and whether it is shown, a hint across the plot, and the autoscale
// switch (which the user also finds on the chart itself), and a right-hand
// axis in another unit.
#pragma once

#include <string>

// Traces are numbered 1 to 4.
enum TraceAttribute {
    ATTR_TRACE_NAME,     // text: the trace's name in the legend
    ATTR_TRACE_VISIBLE,  // int 0/1: a hidden trace is neither drawn nor named
};
int SetTraceAttribute(int panel, int control, int trace, TraceAttribute attr, int value);
int SetTraceAttribute(int panel, int control, int trace, TraceAttribute attr, const char* value);
int GetTraceAttribute(int panel, int control, int trace, TraceAttribute attr, int* value);
int GetTraceAttribute(int panel, int control, int trace, TraceAttribute attr, std::string* value);

enum ChartAttribute {
    ATTR_CHART_HINT,       // text shown across the plot; empty: none
    ATTR_CHART_AUTOSCALE,  // int 0/1: the y axis fits the traces on screen
    // A second y axis on the right, reading value * scale (before the y-axis
    // gain) in its own unit: the scale a double (0: no right axis), the name
    // the unit's text.
    ATTR_CHART_RIGHT_AXIS_SCALE,
    ATTR_CHART_RIGHT_AXIS_NAME,
};
int SetChartAttribute(int panel, int control, ChartAttribute attr, int value);
int SetChartAttribute(int panel, int control, ChartAttribute attr, double value);
int SetChartAttribute(int panel, int control, ChartAttribute attr, const char* value);
int GetChartAttribute(int panel, int control, ChartAttribute attr, int* value);
int GetChartAttribute(int panel, int control, ChartAttribute attr, double* value);
int GetChartAttribute(int panel, int control, ChartAttribute attr, std::string* value);
