/*
 * Draws report charts onto PDF pages: a framed box, a UTC time axis, value axes with gridlines, a
 * legend and the series lines. DrawTimeChart ties them together: it takes one value range from all
 * series, draws the time axis and the left value axis, optionally a right axis showing the same
 * range shifted by an offset, then plots each series against the shared times. DeploymentSpan and
 * BurstStep derive the time span and the typical burst spacing from burst results, and NiceStep
 * picks round tick steps. Within a box, y grows downward, so top + height is the bottom edge.
 */
#include "report/charts.h"

#include <algorithm>
#include <cmath>
#include <ctime>

#include "report/text.h"

namespace report {
namespace {

const pdf::Colour kAxis{60, 60, 60};
const pdf::Colour kGrid{215, 215, 215};

pdf::TextStyle Style(double sizePt, pdf::Align align = pdf::Align::Left, bool bold = false) {
    pdf::TextStyle s;
    s.sizePt = sizePt;
    s.align = align;
    s.bold = bold;
    return s;
}

}  // namespace

void DrawFrame(pdf::Pages& pages, const Box& b) {
    pages.polyline({{b.left, b.top},
                    {b.left + b.width, b.top},
                    {b.left + b.width, b.top + b.height},
                    {b.left, b.top + b.height},
                    {b.left, b.top}},
                   0.25, kAxis);
}

namespace {

// Decimal digits needed to print multiples of step. Examples: 0.5 gives 1; 2.5 starts at 0 and the
// fraction check adds one, giving 1; 0.25 gives 2; 20 gives 0. The 1e-9 keeps exact powers such as
// 0.1 from flooring a decade low.
int Decimals(double step) {
    int d = std::max(0, -static_cast<int>(std::floor(std::log10(step) + 1e-9)));
    if (std::fabs(step * std::pow(10.0, d) - std::round(step * std::pow(10.0, d))) > 1e-6)
        ++d;  // 2.5
    return d;
}

}  // namespace

// The time axis's ticks: steps that read well on a clock and a calendar.
void DrawTimeAxis(pdf::Pages& pages, const Box& b, const TimeSpan& span, bool grid) {
    // Steps from ten minutes up to four weeks. The first step giving at most 7 intervals wins;
    // e.g. a 20 h span (72000 s) skips 2 h (10 ticks) and takes 3 h (6.7). Longer spans keep the
    // four-week step.
    static const double kSteps[] = {600,   1800,   3600,   2 * 3600, 3 * 3600, 6 * 3600, 12 * 3600,
                                    86400, 172800, 345600, 604800,   1209600,  2419200};
    // A span of at least 1 s avoids dividing by zero when placing ticks.
    const double length = std::max(1.0, span.to - span.from);
    double step = kSteps[std::size(kSteps) - 1];
    for (double s : kSteps)
        if (length / s <= 7) {
            step = s;
            break;
        }
    const bool days = step >= 86400;
    // Ticks fall on multiples of the step in absolute seconds, starting at the first one at or
    // after span.from.
    for (double t = std::ceil(span.from / step) * step; t <= span.to; t += step) {
        const double x = b.left + (t - span.from) / length * b.width;
        if (grid) pages.polyline({{x, b.top}, {x, b.top + b.height}}, 0.1, kGrid);
        pages.polyline({{x, b.top + b.height}, {x, b.top + b.height + 1.2}}, 0.25, kAxis);
        // Day-sized steps label with the date, shorter ones with the time to the minute.
        const std::string label = days ? UtcDate(t).substr(5) : UtcMinute(t).substr(5);
        pages.text(x, b.top + b.height + 4.2, label, Style(6.5, pdf::Align::Centre));
    }
    pages.text(b.left + b.width, b.top + b.height + 8.2, "time (UTC), from " + UtcMinute(span.from),
               Style(6.5, pdf::Align::Right));
}

namespace {

struct Range {
    double low, high;
};

Range ValueRange(const std::vector<Series>& series, bool fromZero) {
    double low = INFINITY, high = -INFINITY;
    for (const Series& s : series)
        for (double v : s.values)
            if (std::isfinite(v)) {
                low = std::min(low, v);
                high = std::max(high, v);
            }
    if (!std::isfinite(low)) return {0, 1};
    if (fromZero) low = std::min(0.0, low);
    if (high - low < 1e-6) {
        low -= 0.5;
        high += 0.5;
    }
    const double pad = (high - low) * 0.05;
    return {fromZero && low >= 0 ? low : low - pad, high + pad};
}

// A right-side axis shows the same range as value - offset: ticks fall on round readings v, and
// each is placed at v + offset. Gridlines are drawn only for the left axis so a right axis does
// not repeat them.
void ValueAxis(pdf::Pages& pages, const Box& b, Range r, double offset, bool rightSide) {
    const double step = NiceStep(r.high - r.low, 6);
    const int decimals = Decimals(step);
    // Ticks at round values of the axis's own reading (value - offset).
    for (double v = std::ceil((r.low - offset) / step) * step; v <= r.high - offset + 1e-9;
         v += step) {
        const double y = b.top + b.height - (v + offset - r.low) / (r.high - r.low) * b.height;
        const double x = rightSide ? b.left + b.width : b.left;
        if (!rightSide) pages.polyline({{b.left, y}, {b.left + b.width, y}}, 0.1, kGrid);
        pages.polyline({{x, y}, {x + (rightSide ? 1.2 : -1.2), y}}, 0.25, kAxis);
        // Near-zero tick values print as 0 so floating residue does not show as a tiny negative.
        pages.text(x + (rightSide ? 1.8 : -1.8), y + 0.9,
                   Fixed(std::fabs(v) < step * 1e-6 ? 0.0 : v, decimals),
                   Style(6.5, rightSide ? pdf::Align::Left : pdf::Align::Right));
    }
}

void AxisTitle(pdf::Pages& pages, double x, const Box& b, const std::string& title) {
    pdf::TextStyle s = Style(7, pdf::Align::Centre);
    s.vertical = true;
    pages.text(x, b.top + b.height / 2, title, s);
}

// Entries are laid right to left from the box's right edge, iterating in reverse so the first
// series ends leftmost; each takes an estimated text width, a 5-unit colour swatch and 10 units of
// spacing.
void Legend(pdf::Pages& pages, const Box& b, const std::vector<Series>& series) {
    double x = b.left + b.width;
    for (auto it = series.rbegin(); it != series.rend(); ++it) {
        pages.text(x, b.top - 2.0, it->name, Style(7.5, pdf::Align::Right));
        x -= 1.6 * double(it->name.size()) + 1.5;  // about the name's width at 7.5 pt
        pages.polyline({{x - 5, b.top - 2.9}, {x, b.top - 2.9}}, 0.6, it->colour);
        x -= 10;
    }
}

}  // namespace

// Example: span 17, maxTicks 6 gives raw 2.83 and magnitude 1; 1, 2 and 2.5 are too small, so 5. A
// zero span is clamped to 1e-12 and maxTicks below 1 counts as 1.
double NiceStep(double span, int maxTicks) {
    const double raw = std::max(span, 1e-12) / std::max(1, maxTicks);
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 2.5, 5.0, 10.0})
        if (m * magnitude >= raw * (1 - 1e-9)) return m * magnitude;
    return 10 * magnitude;
}

// From the earliest start to the latest end (start + samples / rate); a burst with rate 0 counts
// as zero length. Spans under 60 s are widened to 60; no bursts gives 0..1.
TimeSpan DeploymentSpan(const std::vector<analysis::BurstResult>& bursts) {
    if (bursts.empty()) return {0, 1};
    TimeSpan span{bursts.front().startTime, bursts.front().startTime};
    for (const analysis::BurstResult& b : bursts) {
        span.from = std::min(span.from, b.startTime);
        const double length = b.rate > 0 ? double(b.samples) / b.rate : 0;
        span.to = std::max(span.to, b.startTime + length);
    }
    if (span.to - span.from < 60) span.to = span.from + 60;
    return span;
}

// The median of consecutive start differences, in the order given; for an even count, the upper
// middle one. Fewer than two bursts give 0.
double BurstStep(const std::vector<analysis::BurstResult>& bursts) {
    std::vector<double> steps;
    for (size_t i = 1; i < bursts.size(); ++i)
        steps.push_back(bursts[i].startTime - bursts[i - 1].startTime);
    if (steps.empty()) return 0;
    std::nth_element(steps.begin(), steps.begin() + steps.size() / 2, steps.end());
    return steps[steps.size() / 2];
}

void DrawTimeChart(pdf::Pages& pages, const Box& b, const TimeChart& chart, const TimeSpan& span,
                   const std::vector<double>& times, double burstStep,
                   const std::vector<Series>& series) {
    pages.text(b.left, b.top - 2.0, chart.title, Style(10, pdf::Align::Left, true));
    const Range r = ValueRange(series, chart.fromZero);
    DrawTimeAxis(pages, b, span, true);
    ValueAxis(pages, b, r, 0, false);
    AxisTitle(pages, b.left - 11, b, chart.yTitle);
    if (chart.right) {
        ValueAxis(pages, b, r, chart.right->offset, true);
        AxisTitle(pages, b.left + b.width + 11, b, chart.right->title);
    }
    const double length = std::max(1.0, span.to - span.from);
    // Points further apart in time than 2.5 burst steps are not joined; a step of 0 disables these
    // breaks.
    const double gap = burstStep > 0 ? burstStep * 2.5 : INFINITY;
    for (const Series& s : series) {
        std::vector<pdf::Point> line;
        auto flush = [&] {
            if (line.size() == 1) {  // a lone burst: a short dash, so it shows
                const pdf::Point p = line[0];
                line = {{p.x - 0.4, p.y}, {p.x + 0.4, p.y}};
            }
            pages.polyline(line, 0.35, s.colour);
            line.clear();
        };
        // Times and values pair by index; extra entries in the longer one are ignored.
        for (size_t i = 0; i < times.size() && i < s.values.size(); ++i) {
            const double v = s.values[i];
            // A non-finite value ends the current line and is skipped; a long time gap ends the
            // line, but its point starts the next one.
            if (!std::isfinite(v) || (i > 0 && times[i] - times[i - 1] > gap)) {
                if (!line.empty()) flush();
                if (!std::isfinite(v)) continue;
            }
            line.push_back({b.left + (times[i] - span.from) / length * b.width,
                            b.top + b.height - (v - r.low) / (r.high - r.low) * b.height});
        }
        if (!line.empty()) flush();
    }
    Legend(pages, b, series);
    DrawFrame(pages, b);
}

}  // namespace report
