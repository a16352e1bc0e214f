// The report's figures: charts over the deployment's time, drawn from
// pdf::Pages primitives (axes, ticks, lines), and the spectrogram.
#pragma once

#include <string>
#include <vector>

#include "analysis/results.h"
#include "platform/pdf_pages.h"

namespace report {

struct Box {
    double left = 0, top = 0, width = 0, height = 0;  // mm: the plot area, axes outside it
};

struct TimeSpan {
    double from = 0, to = 0;  // seconds since 1970
};

struct Series {
    std::string name;
    pdf::Colour colour;
    std::vector<double> values;  // one per burst; NaN where the burst has none
};

// A second y axis on the right reading the same line as `value - offset`
// (the tide beside the depth it is made from).
struct RightAxis {
    std::string title;
    double offset = 0;
};

// The bursts' start times spread over a time axis: lines are broken where
// bursts are missing (a gap of more than two and a half of the usual step).
struct TimeChart {
    std::string title;
    std::string yTitle;
    bool fromZero = false;  // heights and periods: the axis starts at 0
    const RightAxis* right = nullptr;
};

// The deployment's span: the first burst's start to the last one's end.
TimeSpan DeploymentSpan(const std::vector<analysis::BurstResult>& bursts);
// The usual time from one burst's start to the next (their median), 0 for one burst.
double BurstStep(const std::vector<analysis::BurstResult>& bursts);

void DrawTimeChart(pdf::Pages& pages, const Box& box, const TimeChart& chart, const TimeSpan& span,
                   const std::vector<double>& times, double burstStep,
                   const std::vector<Series>& series);

// Time × frequency, the colour the band's density on a log scale (four
// decades below the deployment's highest), a colour bar at the right.
void DrawSpectrogram(pdf::Pages& pages, const Box& box, const std::string& title,
                     const analysis::Result& result,
                     const std::vector<analysis::BurstResult>& bursts);

// The plot area's outline.
void DrawFrame(pdf::Pages& pages, const Box& box);
// Ticks and labels of the time axis under the box (and grid lines up it).
void DrawTimeAxis(pdf::Pages& pages, const Box& box, const TimeSpan& span, bool grid);

// A step of 1, 2, 2.5 or 5 times a power of ten giving at most maxTicks over span.
double NiceStep(double span, int maxTicks);

}  // namespace report
