// One full repaint of a strip chart holding 4 traces x 10,000 points in an
// 1800 x 450 widget, on the offscreen raster, with the chart's own y scale
// and with autoscale on (which reads every point on screen once more to fit
// the axis). Goal: at most 4 ms each.
//
//   build/bench_stripchart            (sets QT_QPA_PLATFORM=offscreen itself)
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/model/chart_view.h"
#include "platform/model/model.h"
#include "platform/qt/qt_strip_chart.h"

namespace {

// A chart as the program fills it in the 10000-sample window: waves on
// pressure, slow temperatures, one trace stale at -1.
model::ChartData FullChart(int points) {
    model::ChartData d;
    d.pointsPerScreen = points;
    d.xGain = 1.0;
    d.xName = "Sample Number";
    d.yMin = -1.0;
    d.yMax = 2.0;
    d.yName = "Bar";
    d.traceNames = {"Trace 1", "Trace 2", "Trace 3", "Trace 4"};
    d.ring.assign(points, {});
    const int total = points + points / 3;  // wrapped once: the ring's start is mid-buffer
    for (int n = 0; n < total; ++n) {
        auto& p = d.ring[n % points];
        p[0] = 1.0 + 0.3 * std::sin(n * 0.05) + 0.05 * std::sin(n * 1.7);
        p[1] = 0.5 + 0.01 * std::sin(n * 0.001);
        p[2] = 1.2 + 0.4 * std::sin(n * 0.013) * std::cos(n * 0.31);
        p[3] = -1.0;
    }
    d.total = total;
    return d;
}

// Median of 200 repaints after 5 to warm up; returns false when above the goal.
bool Measure(const char* what, qtface::StripChartWidget& chart, QImage& image) {
    auto repaint = [&] {
        QPainter p(&image);
        chart.render(&p);
    };
    for (int i = 0; i < 5; ++i) repaint();  // warm up caches and fonts

    std::vector<double> ms;
    for (int i = 0; i < 200; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        repaint();
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                .count());
    }
    if (const char* path = std::getenv("KELVARA_BENCH_IMAGE")) image.save(path);  // to look at it
    std::sort(ms.begin(), ms.end());
    const double median = ms[ms.size() / 2];
    std::printf(
        "strip chart full repaint, 4 x 10000 points, 1800 x 450, %s: median %.3f ms, "
        "p90 %.3f ms, min %.3f ms (goal <= 4 ms) %s\n",
        what, median, ms[ms.size() * 9 / 10], ms.front(), median <= 4.0 ? "OK" : "SLOW");
    return median <= 4.0;
}

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    model::ChartData data = FullChart(10000);
    qtface::StripChartWidget chart([&data] { return &data; });
    chart.resize(1800, 450);
    QImage image(chart.size(), QImage::Format_ARGB32_Premultiplied);
    Measure("own scale", chart, image);
    model::SetAutoscale(data, true);
    Measure("autoscale on", chart, image);
    return 0;
}
