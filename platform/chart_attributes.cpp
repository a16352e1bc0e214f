// Legend names, shown traces, the hint, the autoscale switch and the right-hand
// axis of strip charts.
#include "platform/chart_attributes.h"

#include <cmath>

#include "platform/core_internal.h"
#include "platform/model/chart_view.h"

namespace {

// Resolves the handle pair to chart data only when the control is a strip chart. An unknown handle
// or any other kind gives null, and every setter and getter below then returns -1.
model::ChartData* Chart(int panel, int control) {
    model::Control* c = model::FindControl(panel, control);
    return c && c->kind == model::Kind::StripChart ? &c->chart : nullptr;
}

// Traces are numbered from 1, so trace n addresses slot n - 1 of the per-trace arrays. Both 0 and
// numbers above model::kTraces are refused.
bool ValidTrace(int trace) { return trace >= 1 && trace <= model::kTraces; }

// Tells the face, only when something changed: the program may set the same
// value for every data line.
int Changed(int panel, int control, bool changed) {
    if (changed) {
        model::Panel* p = model::FindPanel(panel);
        model::Control* c = model::FindControl(panel, control);
        // The panel and control are looked up again because the face takes both records. If either
        // is gone, the value stays stored and no redraw is asked for.
        if (p && c) core::TheFace().controlChanged(*p, *c);
    }
    // Always 0, so each setter can return this as its success code whether or not the face was
    // told.
    return 0;
}

}  // namespace

int SetTraceAttribute(int panel, int control, int trace, TraceAttribute attr, int value) {
    model::ChartData* chart = Chart(panel, control);
    // Each overload accepts only the attribute of its own value type. Asking for the name with an
    // int, or for visibility with text, returns -1 and does not convert.
    if (!chart || !ValidTrace(trace) || attr != ATTR_TRACE_VISIBLE) return -1;
    bool& shown = chart->traceShown[static_cast<std::size_t>(trace - 1)];
    const bool was = shown;
    // Any non-zero value shows the trace. The old and new booleans are compared, not the raw ints,
    // so setting 1 and then 5 asks for no second redraw.
    shown = value != 0;
    return Changed(panel, control, was != shown);
}

int SetTraceAttribute(int panel, int control, int trace, TraceAttribute attr, const char* value) {
    model::ChartData* chart = Chart(panel, control);
    if (!chart || !ValidTrace(trace) || attr != ATTR_TRACE_NAME) return -1;
    std::string& name = chart->traceNames[static_cast<std::size_t>(trace - 1)];
    // A null pointer is stored as the empty name. Because only real differences notify, repeating
    // the same name per data line costs nothing.
    const std::string text = value ? value : "";
    const bool changed = name != text;
    name = text;
    return Changed(panel, control, changed);
}

int GetTraceAttribute(int panel, int control, int trace, TraceAttribute attr, int* value) {
    const model::ChartData* chart = Chart(panel, control);
    // Getters also refuse a null output pointer, and in that case they leave the trace untouched.
    if (!chart || !ValidTrace(trace) || attr != ATTR_TRACE_VISIBLE || !value) return -1;
    *value = chart->traceShown[static_cast<std::size_t>(trace - 1)] ? 1 : 0;
    return 0;
}

int GetTraceAttribute(int panel, int control, int trace, TraceAttribute attr, std::string* value) {
    const model::ChartData* chart = Chart(panel, control);
    if (!chart || !ValidTrace(trace) || attr != ATTR_TRACE_NAME || !value) return -1;
    *value = chart->traceNames[static_cast<std::size_t>(trace - 1)];
    return 0;
}

int SetChartAttribute(int panel, int control, ChartAttribute attr, int value) {
    model::ChartData* chart = Chart(panel, control);
    if (!chart || attr != ATTR_CHART_AUTOSCALE) return -1;
    // Autoscale is read and written through model helpers, not through a field. With autoscale on,
    // a value of 2 compares true == true and returns 0 without calling SetAutoscale.
    const bool was = model::Autoscale(*chart);
    if (was == (value != 0)) return 0;  // a zoomed view stays while autoscale stays off
    model::SetAutoscale(*chart, value != 0);
    return Changed(panel, control, true);
}

int SetChartAttribute(int panel, int control, ChartAttribute attr, double value) {
    model::ChartData* chart = Chart(panel, control);
    // NaN and infinite scales are refused. Rejecting NaN also keeps the comparison below
    // meaningful, since NaN != NaN would report a change on every call.
    if (!chart || attr != ATTR_CHART_RIGHT_AXIS_SCALE || !std::isfinite(value)) return -1;
    const bool changed = chart->rightScale != value;
    chart->rightScale = value;
    return Changed(panel, control, changed);
}

int SetChartAttribute(int panel, int control, ChartAttribute attr, const char* value) {
    model::ChartData* chart = Chart(panel, control);
    if (!chart || (attr != ATTR_CHART_HINT && attr != ATTR_CHART_RIGHT_AXIS_NAME)) return -1;
    // Both text attributes share this path by binding a reference to whichever string the
    // attribute selects.
    std::string& field = attr == ATTR_CHART_HINT ? chart->hint : chart->rightName;
    const std::string text = value ? value : "";
    const bool changed = field != text;
    field = text;
    return Changed(panel, control, changed);
}

int GetChartAttribute(int panel, int control, ChartAttribute attr, int* value) {
    const model::ChartData* chart = Chart(panel, control);
    if (!chart || attr != ATTR_CHART_AUTOSCALE || !value) return -1;
    *value = model::Autoscale(*chart) ? 1 : 0;
    return 0;
}

int GetChartAttribute(int panel, int control, ChartAttribute attr, double* value) {
    const model::ChartData* chart = Chart(panel, control);
    if (!chart || attr != ATTR_CHART_RIGHT_AXIS_SCALE || !value) return -1;
    *value = chart->rightScale;
    return 0;
}

int GetChartAttribute(int panel, int control, ChartAttribute attr, std::string* value) {
    const model::ChartData* chart = Chart(panel, control);
    if (!chart || (attr != ATTR_CHART_HINT && attr != ATTR_CHART_RIGHT_AXIS_NAME) || !value)
        return -1;
    *value = attr == ATTR_CHART_HINT ? chart->hint : chart->rightName;
    return 0;
}
