// Tables and XY graphs of the run-time layer. The selected row of a table is
// its value: GetCtrlVal/SetCtrlVal (int, -1 none); the user selecting a row
// sets it and posts EVENT_COMMIT. Return values: 0 or a count on success,
// negative on failure (no such control, wrong kind, a bound exceeded).
#pragma once

#include <string>
#include <vector>

// ---- tables ----------------------------------------------------------------------
// Replaces the column headings; the rows are emptied.
int SetTableColumns(int panel, int control, const std::vector<std::string>& headings);
// Replaces every row at once (each row as many cells as there are columns,
// shorter rows are filled with empty cells, longer ones refused). The
// selection is cleared.
int SetTableRows(int panel, int control, const std::vector<std::vector<std::string>>& rows);
int GetNumTableRows(int panel, int control, int* count);
int GetTableCell(int panel, int control, int row, int column, std::string* text);

// ---- XY graphs -----------------------------------------------------------------------
// Removes every trace.
int ClearGraph(int panel, int control);
// Adds a trace of `count` points; returns its index (>= 0). A non-finite y
// breaks the line there.
int PlotXY(int panel, int control, const double* x, const double* y, int count, const char* name,
           int color);
int SetGraphAxes(int panel, int control, const char* xName, const char* yName, int timeAxis,
                 int logY);
int GetNumGraphTraces(int panel, int control, int* count);
// The points of a trace (tests read what a face draws).
int GetGraphTrace(int panel, int control, int trace, std::vector<double>* x, std::vector<double>* y,
                  std::string* name);
