// The strip chart of the Qt face: draws a chart's ring buffer of points
// (model::ChartData) with its axes, grid and legend, and lets the user fit the
// y axis to the traces (the "Autoscale" button on the chart), zoom it with the
// wheel about the cursor, pan it by dragging, and double-click back to the
// chart's own scale (platform/model/chart_view.h; qt_chart_view.cpp).
//
// It stays cheap at any data rate: a plotted point only marks the chart dirty
// (repaints are coalesced to at most 30 a second), and when a screen holds more
// points than the plot has pixel columns, each column is reduced to the first,
// lowest, highest and last value of the points that fall in it, so a repaint
// costs the same for 100 or 10,000 points per screen. Painting reuses buffers
// kept by the widget; nothing is allocated per point.
#pragma once

#include <QElapsedTimer>
#include <QLine>
#include <QPointF>
#include <QRectF>
#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/model/model.h"

namespace qtface {

// One pixel column of one trace after reduction.
struct ColumnExtremes {
    double first, min, max, last;
    bool any;  // at least one point fell in the column
};

// Reduces the points `firstPoint` .. `firstPoint + count - 1` (numbered since the
// chart's last clear) of one trace to `columns` columns. Point k of the screen
// (k = n - firstPoint, 0 <= k < pointsPerScreen) falls in column
// k * columns / pointsPerScreen. `out` must hold `columns` entries.
void ReduceToColumns(const model::ChartData& data, int trace, std::int64_t firstPoint,
                     std::int64_t count, int columns, ColumnExtremes* out);

// The value of point n (numbered since the last clear) of a trace.
inline double ChartValue(const model::ChartData& data, std::int64_t n, int trace) {
    const std::size_t size = data.ring.size();
    const std::size_t capacity =
        data.pointsPerScreen > 0 ? static_cast<std::size_t>(data.pointsPerScreen) : size;
    const std::size_t index = capacity ? static_cast<std::size_t>(n) % capacity : 0;
    return index < size ? data.ring[index][trace] : 0.0;
}

// Where an x-axis label of width `textWidth` centred on `x` is drawn: moved
// inwards where it would stand past either edge of a widget `widgetWidth` wide,
// so the labels at the ends of the axis are never cut off.
QRectF XLabelRect(double x, double top, double textWidth, double height, double widgetWidth);

class StripChartWidget : public QWidget {
public:
    // `source` returns the chart's data at paint time (nullptr: nothing to draw).
    explicit StripChartWidget(std::function<model::ChartData*()> source, QWidget* parent = nullptr);

    // New points arrived: repaint soon, at most 30 times a second.
    void dataChanged();
    // Axes or traces changed (or a clear): same coalescing.
    void settingsChanged() { dataChanged(); }

    static constexpr int kMinRepaintIntervalMs = 34;

    // The plot area inside the widget (where the traces are drawn).
    QRect plotRect() const;
    // The chart's "Autoscale" button (tests).
    QWidget* autoscaleButton() const { return autoscaleButton_; }

protected:
    void paintEvent(QPaintEvent*) override;
    void wheelEvent(QWheelEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void mouseDoubleClickEvent(QMouseEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    void drawTrace(QPainter& p, const model::ChartData& data, int trace, const QRect& plot,
                   std::int64_t first, std::int64_t count, double yMin, double yMax);
    void drawPolyline(QPainter& p);
    void drawHint(QPainter& p, const model::ChartData& data, const QRect& plot);
    void buildAutoscaleButton();
    void showAutoscale(const model::ChartData& data);
    // Applies a user operation on the chart's view and repaints.
    template <typename Operation>
    void changeView(Operation op);

    std::function<model::ChartData*()> source_;
    QWidget* autoscaleButton_ = nullptr;
    bool dragging_ = false;
    double dragY_ = 0.0;
    QTimer repaintTimer_;
    QElapsedTimer sinceLastPaint_;
    std::vector<ColumnExtremes> columns_;  // reused between repaints
    std::vector<QPointF> polyline_;        // reused between repaints
    std::vector<QLine> gridLines_;         // reused between repaints
};

}  // namespace qtface
