// Tables and XY graphs: their data live in the panel model; every change is
// handed to the face whole (controlChanged), which redraws from the model.
#include "platform/table_graph.h"

#include <algorithm>

#include "platform/core_internal.h"
#include "platform/platform.h"

using model::Control;
using model::Kind;

namespace {

// Gives null for a missing control or one of another kind, so each entry point below answers -1
// for either.
Control* Find(int panel, int control, Kind kind) {
    Control* c = model::FindControl(panel, control);
    return c && c->kind == kind ? c : nullptr;
}

// Returns 0 so that setters can return its result. When the panel is not found, the model has
// still changed but the face is not told.
int Changed(int panel, const Control& c) {
    if (model::Panel* p = model::FindPanel(panel)) core::TheFace().controlChanged(*p, c);
    return 0;
}

}  // namespace

int SetTableColumns(int panel, int control, const std::vector<std::string>& headings) {
    Control* c = Find(panel, control, Kind::Table);
    if (!c || headings.size() > static_cast<std::size_t>(model::kMaxTableColumns)) return -1;
    c->table.columns = headings;
    // The rows go with the old headings, since their cells were laid out for the old columns.
    c->table.rows.clear();
    c->intValue = -1;
    return Changed(panel, *c);
}

int SetTableRows(int panel, int control, const std::vector<std::vector<std::string>>& rows) {
    Control* c = Find(panel, control, Kind::Table);
    if (!c || rows.size() > static_cast<std::size_t>(model::kMaxTableRows)) return -1;
    const std::size_t columns = c->table.columns.size();
    // Every row is checked before any is stored, so a refused call leaves the table as it was.
    for (const auto& row : rows)
        if (row.size() > columns) return -1;
    c->table.rows = rows;
    // Short rows are padded with empty cells: with three columns, {"a"} becomes {"a", "", ""}.
    // Every row therefore has one cell for each column.
    for (auto& row : c->table.rows) row.resize(columns);
    c->intValue = -1;
    return Changed(panel, *c);
}

int GetNumTableRows(int panel, int control, int* count) {
    Control* c = Find(panel, control, Kind::Table);
    if (!c || !count) return -1;
    *count = static_cast<int>(c->table.rows.size());
    return 0;
}

int GetTableCell(int panel, int control, int row, int column, std::string* text) {
    Control* c = Find(panel, control, Kind::Table);
    // Because every row is padded to the column count, a column index below it exists in every
    // row.
    if (!c || !text || row < 0 || column < 0 || row >= static_cast<int>(c->table.rows.size()) ||
        column >= static_cast<int>(c->table.columns.size()))
        return -1;
    *text = c->table.rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
    return 0;
}

int ClearGraph(int panel, int control) {
    Control* c = Find(panel, control, Kind::Graph);
    if (!c) return -1;
    c->graph.traces.clear();
    return Changed(panel, *c);
}

int PlotXY(int panel, int control, const double* x, const double* y, int count, const char* name,
           int color) {
    Control* c = Find(panel, control, Kind::Graph);
    // All limits are checked before the trace is added. A count of 0 with null arrays is allowed
    // and adds an empty trace.
    if (!c || count < 0 || count > model::kMaxGraphPoints || (count > 0 && (!x || !y)) ||
        c->graph.traces.size() >= static_cast<std::size_t>(model::kMaxGraphTraces))
        return -1;
    model::GraphTrace trace;
    trace.name = name ? name : "";
    // Only the low 24 bits of the colour are kept.
    trace.color = color & 0xFFFFFF;
    trace.x.assign(x, x + count);
    trace.y.assign(y, y + count);
    c->graph.traces.push_back(std::move(trace));
    Changed(panel, *c);
    // Returns the new trace's index, which is 0 for the first trace after ClearGraph. The result
    // of Changed is not needed here.
    return static_cast<int>(c->graph.traces.size()) - 1;
}

int SetGraphAxes(int panel, int control, const char* xName, const char* yName, int timeAxis,
                 int logY) {
    Control* c = Find(panel, control, Kind::Graph);
    if (!c) return -1;
    // A null name is stored as an empty one.
    c->graph.xName = xName ? xName : "";
    c->graph.yName = yName ? yName : "";
    c->graph.timeAxis = timeAxis != 0;
    c->graph.logY = logY != 0;
    return Changed(panel, *c);
}

int GetNumGraphTraces(int panel, int control, int* count) {
    Control* c = Find(panel, control, Kind::Graph);
    if (!c || !count) return -1;
    *count = static_cast<int>(c->graph.traces.size());
    return 0;
}

int GetGraphTrace(int panel, int control, int trace, std::vector<double>* x, std::vector<double>* y,
                  std::string* name) {
    Control* c = Find(panel, control, Kind::Graph);
    if (!c || trace < 0 || trace >= static_cast<int>(c->graph.traces.size())) return -1;
    const model::GraphTrace& t = c->graph.traces[static_cast<std::size_t>(trace)];
    // Each output is optional, and a null pointer skips it.
    if (x) *x = t.x;
    if (y) *y = t.y;
    if (name) *name = t.name;
    return 0;
}
