// The spectrogram: every burst's band spectrum as a column of colours over
// the deployment's time. A month of bursts is far more than the page can
// show apart, so bursts are gathered into at most kColumns columns (their
// mean density); bands of one colour in a column are drawn as one rectangle.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "report/charts.h"
#include "report/text.h"

namespace report {
namespace {

constexpr int kColumns = 360;
constexpr int kLevels = 64;       // colours of the scale
constexpr double kDecades = 4.0;  // shown below the highest density
const pdf::Colour kNoData{255, 255, 255};

// A perceptually even scale from dark blue through green to yellow.
pdf::Colour ScaleColour(double share) {
    static const pdf::Colour anchors[] = {
        {68, 1, 84}, {59, 82, 139}, {33, 145, 140}, {94, 201, 98}, {253, 231, 37}};
    share = std::clamp(share, 0.0, 1.0) * 4.0;
    const int i = std::min(3, static_cast<int>(share));
    const double f = share - i;
    auto mix = [f](int a, int b) { return static_cast<int>(std::lround(a + (b - a) * f)); };
    return {mix(anchors[i].r, anchors[i + 1].r), mix(anchors[i].g, anchors[i + 1].g),
            mix(anchors[i].b, anchors[i + 1].b)};
}

pdf::TextStyle Small(pdf::Align align = pdf::Align::Left) {
    pdf::TextStyle s;
    s.sizePt = 6.5;
    s.align = align;
    return s;
}

}  // namespace

void DrawSpectrogram(pdf::Pages& pages, const Box& b, const std::string& title,
                     const analysis::Result& result,
                     const std::vector<analysis::BurstResult>& bursts) {
    pdf::TextStyle titleStyle;
    titleStyle.sizePt = 10;
    titleStyle.bold = true;
    pages.text(b.left, b.top - 2.0, title, titleStyle);
    const std::vector<double>& centres = result.bandCentres;
    const size_t bands = centres.size();
    const double bandWidth = bands > 1 ? centres[1] - centres[0] : result.settings.bandWidthHz;
    double top = bands ? centres.back() + bandWidth / 2 : 1.0;
    const TimeSpan span = DeploymentSpan(bursts);
    const double length = span.to - span.from;

    // Columns no narrower than the usual step between bursts, so a gap
    // between bursts shows as a gap only where bursts are really missing.
    const double step = BurstStep(bursts);
    int columns = kColumns;
    if (step > 0) columns = std::clamp(static_cast<int>(std::ceil(length / step)), 1, kColumns);
    std::vector<std::vector<double>> sum(columns, std::vector<double>(bands, 0.0));
    std::vector<std::vector<int>> count(columns, std::vector<int>(bands, 0));
    for (const analysis::BurstResult& burst : bursts) {
        const double middle =
            burst.startTime + (burst.rate > 0 ? burst.samples / burst.rate / 2 : 0);
        const int c =
            std::clamp(static_cast<int>((middle - span.from) / length * columns), 0, columns - 1);
        for (size_t k = 0; k < bands && k < burst.spectrum.size(); ++k)
            if (burst.spectrum[k] >= 0 && std::isfinite(burst.spectrum[k])) {
                sum[c][k] += burst.spectrum[k];
                ++count[c][k];
            }
    }
    double highest = 0;
    for (int c = 0; c < columns; ++c)
        for (size_t k = 0; k < bands; ++k)
            if (count[c][k]) highest = std::max(highest, sum[c][k] / count[c][k]);
    const double logTop = highest > 0 ? std::ceil(std::log10(highest)) : 0;  // a decade a tick
    const double logBottom = logTop - kDecades;
    // Up to the highest band any column shows on the scale (to a tenth of a
    // hertz): a month of 8 Hz bursts holds bands to 1 Hz that hold nothing.
    size_t shown = 0;
    for (int c = 0; c < columns; ++c)
        for (size_t k = shown; k < bands; ++k)
            if (count[c][k] && sum[c][k] / count[c][k] >= std::pow(10.0, logBottom)) shown = k + 1;
    if (shown > 0) {
        const double highestShown = centres[shown - 1] + bandWidth / 2;
        top = std::min(top, std::max(0.3, std::ceil(highestShown * 10 - 1e-9) / 10));
    }
    const size_t drawn = std::min(bands, static_cast<size_t>(std::lround(top / bandWidth)));

    pages.fillRect(b.left, b.top, b.width, b.height, kNoData);
    const double columnWidth = b.width / columns;
    const double bandHeight = b.height * bandWidth / top;
    for (int c = 0; c < columns; ++c) {
        size_t k = 0;
        while (k < drawn) {
            if (!count[c][k]) {
                ++k;
                continue;
            }
            auto level = [&](size_t band) {
                const double d = sum[c][band] / count[c][band];
                const double share = d > 0 ? (std::log10(d) - logBottom) / kDecades : 0.0;
                return std::clamp(static_cast<int>(share * kLevels), 0, kLevels - 1);
            };
            const int l = level(k);
            size_t end = k + 1;
            while (end < drawn && count[c][end] && level(end) == l) ++end;
            // A hair of overlap, so viewers that smooth edges show no seams.
            const double y = b.top + b.height - bandHeight * double(end);
            pages.fillRect(b.left + columnWidth * c, std::max(b.top, y - 0.05), columnWidth + 0.05,
                           bandHeight * double(end - k) + 0.05, ScaleColour((l + 0.5) / kLevels));
            k = end;
        }
    }

    // Frequency axis.
    const pdf::Colour axis{60, 60, 60};
    const double fStep = NiceStep(top, 8);
    for (double f = 0; f <= top + 1e-9; f += fStep) {
        const double y = b.top + b.height - f / top * b.height;
        pages.polyline({{b.left, y}, {b.left - 1.2, y}}, 0.25, axis);
        pages.text(b.left - 1.8, y + 0.9, Fixed(f, fStep < 0.1 ? 2 : 1), Small(pdf::Align::Right));
    }
    pdf::TextStyle vertical = Small(pdf::Align::Centre);
    vertical.sizePt = 7;
    vertical.vertical = true;
    pages.text(b.left - 11, b.top + b.height / 2, "frequency (Hz)", vertical);
    DrawTimeAxis(pages, b, span, false);
    DrawFrame(pages, b);

    // The colour bar, a decade a tick.
    const Box bar{b.left + b.width + 4, b.top, 5, b.height};
    for (int l = 0; l < kLevels; ++l) {
        const double y = bar.top + bar.height - bar.height * (l + 1) / kLevels;
        pages.fillRect(bar.left, y - 0.05, bar.width, bar.height / kLevels + 0.1,
                       ScaleColour((l + 0.5) / kLevels));
    }
    for (int d = 0; d <= static_cast<int>(kDecades); ++d) {
        const double y = bar.top + bar.height - bar.height * d / kDecades;
        char label[32];
        std::snprintf(label, sizeof label, "%g", std::pow(10.0, logBottom + d));
        pages.polyline({{bar.left + bar.width, y}, {bar.left + bar.width + 1.2, y}}, 0.25, axis);
        pages.text(bar.left + bar.width + 1.8, y + 0.9, label, Small());
    }
    vertical.sizePt = 7;
    pages.text(bar.left + bar.width + 13, b.top + b.height / 2,
               "surface elevation spectrum (m²/Hz)", vertical);
}

}  // namespace report
