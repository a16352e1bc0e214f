// The data of two control kinds for windows that show results rather than
// settings: a table of text cells with one selectable row, and an XY graph of
// several traces (an x axis that may be a time of day and date, a y axis that
// may be logarithmic).
#pragma once

#include <string>
#include <vector>

namespace model {

// Bounds, as for the strip chart's ring: no caller or resource makes a face
// allocate or draw without end.
constexpr int kMaxTableColumns = 64;
constexpr int kMaxTableRows = 1000000;
constexpr int kMaxGraphTraces = 16;
constexpr int kMaxGraphPoints = 1000000;  // per trace

struct TableData {
    std::vector<std::string> columns;
    std::vector<std::vector<std::string>> rows;  // each as many cells as columns
    // The selected row is the control's value (Control::intValue): -1 none.
};

struct GraphTrace {
    std::string name;
    int color = 0x0000FF;
    std::vector<double> x, y;  // the same length; a non-finite y is a break in the line
};

struct GraphData {
    std::string xName, yName;
    bool timeAxis = false;  // x in seconds since 1970-01-01 UTC, labelled as dates and times
    bool logY = false;      // y on a logarithmic scale: values <= 0 are not drawn
    std::vector<GraphTrace> traces;
};

}  // namespace model
