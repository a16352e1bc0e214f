// Strip charts and the numeric colour ramp.
#include <algorithm>

#include "platform/core_internal.h"
#include "platform/platform.h"

using model::Control;
using model::Kind;

int PlotStripChart(int panel, int control, const double* values, int count) {
    Control* c = model::FindControl(panel, control);
    model::Panel* p = model::FindPanel(panel);
    if (!c || !p || c->kind != Kind::StripChart || !values || count < 1) return -1;
    model::ChartData& chart = c->chart;
    if (chart.ring.size() != static_cast<std::size_t>(chart.pointsPerScreen))
        chart.ring.resize(static_cast<std::size_t>(std::max(chart.pointsPerScreen, 1)));
    // The ring is sized when points-per-screen is set: no allocation here.
    auto& point = chart.ring[static_cast<std::size_t>(chart.total % chart.pointsPerScreen)];
    // Traces beyond count are plotted at 0.0, and values past kTraces are ignored.
    for (int i = 0; i < model::kTraces; ++i)
        point[static_cast<std::size_t>(i)] = i < count ? values[i] : 0.0;
    ++chart.total;
    core::TheFace().chartPlotted(*p, *c);
    return 0;
}

int ClearStripChart(int panel, int control) {
    Control* c = model::FindControl(panel, control);
    model::Panel* p = model::FindPanel(panel);
    if (!c || !p || c->kind != Kind::StripChart) return -1;
    // The ring keeps its old points, which new ones overwrite in turn; only the count restarts,
    // and the face is told to clear what it shows.
    c->chart.total = 0;  // x starts again at zero
    core::TheFace().chartCleared(*p, *c);
    return 0;
}

int GetNumericColorRamp(int panel, int control, ColorMapEntry* entries, int* hiColor,
                        int* numEntries) {
    Control* c = model::FindControl(panel, control);
    if (!c || (c->kind != Kind::Meter && c->kind != Kind::Numeric)) return -1;
    // With entries null only the count and the high colour are reported, so a caller can size its
    // buffer first. Otherwise entries must have room for the whole ramp.
    if (entries) std::copy(c->ramp.begin(), c->ramp.end(), entries);
    if (hiColor) *hiColor = c->hiColor;
    if (numEntries) *numEntries = static_cast<int>(c->ramp.size());
    return 0;
}

int SetNumericColorRamp(int panel, int control, const ColorMapEntry* entries, int hiColor,
                        int numEntries, int /*interpolate: colours are never blended*/) {
    Control* c = model::FindControl(panel, control);
    model::Panel* p = model::FindPanel(panel);
    if (!c || !p || (c->kind != Kind::Meter && c->kind != Kind::Numeric)) return -1;
    if (numEntries < 0 || numEntries > kMaxColorMapEntries || (numEntries > 0 && !entries))
        return -1;
    c->ramp.assign(entries, entries + numEntries);
    // The stable sort keeps entries with equal values in the order given, so the first of them is
    // the one NumericRampColor finds.
    std::stable_sort(
        c->ramp.begin(), c->ramp.end(),
        [](const ColorMapEntry& a, const ColorMapEntry& b) { return a.dataValue < b.dataValue; });
    c->hiColor = hiColor;
    core::TheFace().controlChanged(*p, *c);
    return 0;
}

int NumericRampColor(int panel, int control) {
    Control* c = model::FindControl(panel, control);
    if (!c) return -1;
    const double v = c->isDouble ? c->doubleValue : c->intValue;
    // The first bound not below the value wins, and a bound is inclusive. With entries 10 green
    // and 20 yellow and a red high colour, 10 is green, 15 yellow and 25 red. An empty ramp gives
    // the high colour.
    for (const ColorMapEntry& e : c->ramp)
        if (v <= e.dataValue) return e.color;
    return c->hiColor;
}
