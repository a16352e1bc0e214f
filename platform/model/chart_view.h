// The y axis a strip chart shows, shared by both faces: the chart's own scale
// (the range the program set), a fit of the traces on screen (autoscale), or
// a range the user chose with the wheel (zoom about the cursor) and by
// dragging (pan). A double click goes back to the chart's own scale.
//
// All ranges are in the chart's units before the y-axis gain, as the points
// are stored; the labels show value * gain.
#pragma once

#include <cstdint>

#include "platform/model/model.h"

namespace model {

struct YRange {
    double lo, hi;
};

// What autoscale adds above and below the traces, as a fraction of their span.
constexpr double kAutoscaleMargin = 0.05;
// One notch of the mouse wheel shrinks (zoom in) or widens (zoom out) the
// range by this factor about the cursor.
constexpr double kWheelZoomFactor = 0.8;

// The fewest points the time axis can be zoomed in to.
constexpr int kMinShownPoints = 10;

// The y range the chart shows now.
YRange VisibleYRange(const ChartData& chart);
// The range of the right-hand axis (the y range in its unit); false when the
// chart has none.
bool RightAxisRange(const ChartData& chart, YRange* range);
// How many of the latest points fill the plot's width now (at most
// pointsPerScreen), and the first of them (numbered since the last clear).
int ShownPoints(const ChartData& chart);
std::int64_t FirstShownPoint(const ChartData& chart);
// The fit of the traces shown on screen with the margin; false when they hold
// no finite value (the chart then keeps its own scale).
bool FitVisibleTraces(const ChartData& chart, YRange* range);

// The user's operations. `at` is the cursor's height in the plot as a
// fraction, 0 the bottom edge and 1 the top; `notches` > 0 zooms in.
void ZoomY(ChartData& chart, double at, double notches);
// Moves the range by `fraction` of its span (positive: the traces move up,
// as a drag upward moves them).
void PanY(ChartData& chart, double fraction);
// Zooms the time axis in (`notches` > 0) or out, down to kMinShownPoints and
// up to the whole screen.
void ZoomX(ChartData& chart, double notches);
// The double click: the whole screen, and the y axis as it was before the
// user zoomed or panned (autoscale, or the chart's own scale).
void ResetView(ChartData& chart);
void SetAutoscale(ChartData& chart, bool on);  // off: the chart's own scale
inline bool Autoscale(const ChartData& chart) { return chart.yMode == YMode::Auto; }

}  // namespace model
