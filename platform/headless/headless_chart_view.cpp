// The user's mouse operations on a strip chart, for tests on the headless face.
#include "platform/core_internal.h"
#include "platform/headless/headless.h"
#include "platform/model/chart_view.h"

namespace headless {
namespace {

// Finds the panel and the control, and returns -1 unless both exist and the control is a strip
// chart; otherwise it applies `op` to the chart's data and tells the face the control changed. The
// event queue is not touched, so no callback of the program runs.
template <typename Operation>
int OnChart(int panel, int control, Operation op) {
    model::Panel* p = model::FindPanel(panel);
    model::Control* c = model::FindControl(panel, control);
    if (!p || !c || c->kind != model::Kind::StripChart) return -1;
    op(c->chart);
    core::TheFace().controlChanged(*p, *c);
    return 0;
}

}  // namespace

// A turn of 0 notches leaves the view as it is. A zoom whose range would not be usable (not
// finite, or a span below 1e-9 of the values or above 1e12) also leaves the view unchanged, yet
// this still returns 0.
int ChartWheel(int panel, int control, double at, double notches) {
    return OnChart(panel, control, [&](model::ChartData& d) { model::ZoomY(d, at, notches); });
}

int ChartShiftWheel(int panel, int control, double notches) {
    return OnChart(panel, control, [&](model::ChartData& d) { model::ZoomX(d, notches); });
}

int ChartDrag(int panel, int control, double upFraction) {
    return OnChart(panel, control, [&](model::ChartData& d) { model::PanY(d, upFraction); });
}

// Sets xShown back to 0 and turns a user range back into autoscale or the chart's own scale,
// whichever it began from.
int ChartDoubleClick(int panel, int control) {
    return OnChart(panel, control, [](model::ChartData& d) { model::ResetView(d); });
}

// A user range reads as autoscale off, so from a zoom or pan this button turns autoscale on.
int ChartAutoscaleButton(int panel, int control) {
    return OnChart(panel, control,
                   [](model::ChartData& d) { model::SetAutoscale(d, !model::Autoscale(d)); });
}

// Both out pointers are required; the range is in chart units, before the y-axis gain.
int ChartYRange(int panel, int control, double* lo, double* hi) {
    const model::Control* c = model::FindControl(panel, control);
    if (!c || c->kind != model::Kind::StripChart || !lo || !hi) return -1;
    const model::YRange r = model::VisibleYRange(c->chart);
    *lo = r.lo;
    *hi = r.hi;
    return 0;
}

int ChartShownPoints(int panel, int control) {
    const model::Control* c = model::FindControl(panel, control);
    if (!c || c->kind != model::Kind::StripChart) return -1;
    return model::ShownPoints(c->chart);
}

int ChartRightAxisRange(int panel, int control, double* lo, double* hi) {
    const model::Control* c = model::FindControl(panel, control);
    if (!c || c->kind != model::Kind::StripChart || !lo || !hi) return -1;
    model::YRange r{};
    // Also -1 when rightScale is 0 or not finite. A negative scale flips the ends, and they are
    // swapped so that lo <= hi.
    if (!model::RightAxisRange(c->chart, &r)) return -1;
    *lo = r.lo;
    *hi = r.hi;
    return 0;
}

}  // namespace headless
