#include "platform/model/chart_view.h"

#include <algorithm>
#include <cmath>

namespace model {

namespace {

// The narrowest and the widest range the user can zoom to, so that labels
// stay readable and the arithmetic finite: a span below a billionth of the
// values shown, or beyond 1e12, is refused.
constexpr double kMinRelativeSpan = 1e-9;
constexpr double kMaxSpan = 1e12;

bool Usable(double lo, double hi) {
    if (!std::isfinite(lo) || !std::isfinite(hi) || !(hi > lo)) return false;
    const double span = hi - lo;
    const double size = std::max({1.0, std::fabs(lo), std::fabs(hi)});
    return span >= kMinRelativeSpan * size && span <= kMaxSpan;
}

YRange OwnRange(const ChartData& chart) { return {chart.yMin, chart.yMax}; }

void UseUserRange(ChartData& chart, double lo, double hi) {
    if (!Usable(lo, hi)) return;  // the view stays as it was
    if (chart.yMode != YMode::User) chart.userFromAuto = chart.yMode == YMode::Auto;
    chart.yMode = YMode::User;
    chart.userLo = lo;
    chart.userHi = hi;
}

}  // namespace

bool FitVisibleTraces(const ChartData& chart, YRange* range) {
    const std::size_t size = chart.ring.size();
    const std::int64_t pps = std::max(1, chart.pointsPerScreen);
    if (size == 0 || chart.total <= 0) return false;
    const std::int64_t first = FirstShownPoint(chart);  // what the plot shows, zoomed or not
    const std::size_t capacity = static_cast<std::size_t>(pps);
    double lo = INFINITY, hi = -INFINITY;
    for (int t = 0; t < kTraces; ++t) {
        if (!chart.traceShown[static_cast<std::size_t>(t)]) continue;
        std::size_t index = static_cast<std::size_t>(first) % capacity;
        for (std::int64_t n = first; n < chart.total; ++n) {
            if (index < size) {
                const double v = chart.ring[index][static_cast<std::size_t>(t)];
                if (std::isfinite(v)) {
                    lo = std::min(lo, v);
                    hi = std::max(hi, v);
                }
            }
            if (++index == capacity) index = 0;
        }
    }
    if (!(lo <= hi)) return false;
    double margin = (hi - lo) * kAutoscaleMargin;
    // A flat line gets a band of 1 % of its value (or 0.01 about zero) so it
    // sits in the middle instead of on an edge.
    if (!(margin > 0)) margin = std::max(std::fabs(lo) * 0.01, 0.01);
    const YRange fit{lo - margin, hi + margin};
    if (!Usable(fit.lo, fit.hi)) return false;
    *range = fit;
    return true;
}

YRange VisibleYRange(const ChartData& chart) {
    switch (chart.yMode) {
        case YMode::User: return {chart.userLo, chart.userHi};
        case YMode::Auto: {
            YRange fit{};
            return FitVisibleTraces(chart, &fit) ? fit : OwnRange(chart);
        }
        case YMode::Own: break;
    }
    return OwnRange(chart);
}

void ZoomY(ChartData& chart, double at, double notches) {
    if (notches == 0) return;  // no turn: the view stays (a user range would begin)
    at = std::clamp(at, 0.0, 1.0);
    const YRange r = VisibleYRange(chart);
    const double anchor = r.lo + at * (r.hi - r.lo);  // stays under the cursor
    const double factor = std::pow(kWheelZoomFactor, notches);
    UseUserRange(chart, anchor - (anchor - r.lo) * factor, anchor + (r.hi - anchor) * factor);
}

void PanY(ChartData& chart, double fraction) {
    const YRange r = VisibleYRange(chart);
    const double shift = fraction * (r.hi - r.lo);
    UseUserRange(chart, r.lo - shift, r.hi - shift);
}

bool RightAxisRange(const ChartData& chart, YRange* range) {
    if (!(chart.rightScale != 0.0) || !std::isfinite(chart.rightScale)) return false;
    const YRange r = VisibleYRange(chart);
    *range = {r.lo * chart.rightScale, r.hi * chart.rightScale};
    if (range->lo > range->hi) std::swap(range->lo, range->hi);
    return true;
}

int ShownPoints(const ChartData& chart) {
    const int pps = std::max(1, chart.pointsPerScreen);
    return chart.xShown > 0 ? std::min(chart.xShown, pps) : pps;
}

std::int64_t FirstShownPoint(const ChartData& chart) {
    return std::max<std::int64_t>(0, chart.total - ShownPoints(chart));
}

void ZoomX(ChartData& chart, double notches) {
    if (notches == 0 || !std::isfinite(notches)) return;
    const int pps = std::max(1, chart.pointsPerScreen);
    const double wanted = ShownPoints(chart) * std::pow(kWheelZoomFactor, notches);
    const int fewest = std::min(pps, kMinShownPoints);
    const int shown =
        static_cast<int>(std::lround(std::clamp(wanted, double(fewest), double(pps))));
    chart.xShown = shown >= pps ? 0 : shown;
}

void ResetView(ChartData& chart) {
    chart.xShown = 0;
    if (chart.yMode == YMode::User) chart.yMode = chart.userFromAuto ? YMode::Auto : YMode::Own;
}

void SetAutoscale(ChartData& chart, bool on) { chart.yMode = on ? YMode::Auto : YMode::Own; }

}  // namespace model
