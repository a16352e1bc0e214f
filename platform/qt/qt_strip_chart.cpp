#include "platform/qt/qt_strip_chart.h"

#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "platform/model/chart_view.h"
#include "platform/qt/axis_steps.h"

namespace qtface {

void ReduceToColumns(const model::ChartData& data, int trace, std::int64_t firstPoint,
                     std::int64_t count, int columns, ColumnExtremes* out) {
    for (int c = 0; c < columns; ++c) out[c].any = false;
    const std::int64_t pps = std::max(1, data.pointsPerScreen);
    const std::int64_t shown = model::ShownPoints(data);  // the plot's width, zoomed or not
    const std::size_t size = data.ring.size();
    if (size == 0 || columns <= 0) return;
    const std::size_t capacity = static_cast<std::size_t>(pps);
    std::size_t index = static_cast<std::size_t>(firstPoint) % capacity;
    for (std::int64_t k = 0; k < count; ++k) {
        if (index < size && !std::isnan(data.ring[index][trace])) {  // not a number: no point
            const double v = data.ring[index][trace];
            const int c = static_cast<int>(k * columns / shown);
            if (c >= 0 && c < columns) {
                ColumnExtremes& e = out[c];
                if (!e.any) {
                    e = {v, v, v, v, true};
                } else {
                    e.last = v;
                    if (v < e.min) e.min = v;
                    if (v > e.max) e.max = v;
                }
            }
        }
        if (++index == capacity) index = 0;
    }
}

namespace {

// Digits after the point that show a step of the given size.
int DigitsFor(double step) {
    if (step >= 1.0) return 0;
    return std::min(6, static_cast<int>(std::ceil(-std::log10(step) - 1e-9)));
}

// Keeps pixel coordinates within a sane range so wild values cannot overflow
// the rasteriser; the plot clip hides what lies outside.
double ClampY(double y, const QRect& plot) {
    return std::clamp(y, static_cast<double>(plot.top() - 2),
                      static_cast<double>(plot.bottom() + 2));
}

}  // namespace

StripChartWidget::StripChartWidget(std::function<model::ChartData*()> source, QWidget* parent)
    : QWidget(parent), source_(std::move(source)) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    buildAutoscaleButton();
    repaintTimer_.setSingleShot(true);
    QObject::connect(&repaintTimer_, &QTimer::timeout, this, [this] { update(); });
    sinceLastPaint_.start();
}

void StripChartWidget::dataChanged() {
    if (repaintTimer_.isActive()) return;  // a repaint is already on its way
    const qint64 wait = kMinRepaintIntervalMs - sinceLastPaint_.elapsed();
    repaintTimer_.start(static_cast<int>(std::max<qint64>(0, wait)));
}

void StripChartWidget::paintEvent(QPaintEvent*) {
    sinceLastPaint_.restart();
    QPainter p(this);
    const QPalette& pal = palette();
    const model::ChartData* data = source_ ? source_() : nullptr;

    const QFontMetrics fm(font());
    const int lineH = fm.height();
    const QRect plot = plotRect();
    const int left = plot.left();
    // The margins in the window's colour and the plot in white, each pixel
    // filled once: filling the whole widget first doubled the cost of the
    // largest part of a repaint.
    const QColor window = pal.color(QPalette::Window);
    p.fillRect(QRect(0, 0, width(), plot.top()), window);
    p.fillRect(QRect(0, plot.bottom() + 1, width(), height() - plot.bottom() - 1), window);
    p.fillRect(QRect(0, plot.top(), plot.left(), plot.height()), window);
    p.fillRect(QRect(plot.right() + 1, plot.top(), width() - plot.right() - 1, plot.height()),
               window);
    p.fillRect(plot, Qt::white);
    if (!data) return;
    showAutoscale(*data);
    const model::YRange shown = model::VisibleYRange(*data);

    // The time axis shows the latest `pps` points: the whole screen, or the
    // part the user zoomed to.
    const int pps = model::ShownPoints(*data);
    const std::int64_t first = model::FirstShownPoint(*data);
    const std::int64_t count = data->total - first;

    // ---- grid and labels ----
    // The grid's lines are drawn at once, on whole pixels, after the labels:
    // one pen change and the raster engine's fast path for straight lines
    // instead of a stroked line each.
    gridLines_.clear();
    const QPen gridPen(QColor(0xD8, 0xD8, 0xD8));
    const QColor axisText = isEnabled() ? pal.color(QPalette::WindowText)
                                        : pal.color(QPalette::Disabled, QPalette::WindowText);
    const double yLo = shown.lo * data->yGain, yHi = shown.hi * data->yGain;
    const double ySpan = yHi - yLo;
    if (ySpan != 0 && std::isfinite(ySpan)) {
        const double step = NiceStep(std::fabs(ySpan), std::max(2, plot.height() / (2 * lineH)));
        const int digits = DigitsFor(step);
        const double lo = std::min(yLo, yHi), hi = std::max(yLo, yHi);
        for (double v = std::ceil(lo / step) * step; v <= hi + step * 1e-9; v += step) {
            const double y = plot.bottom() - (v - yLo) / ySpan * plot.height();
            gridLines_.emplace_back(plot.left(), qRound(y), plot.right(), qRound(y));
            p.setPen(axisText);
            const QString label =
                QString::number(std::fabs(v) < step * 1e-6 ? 0.0 : v, 'f', digits);
            p.drawText(QRectF(0, y - lineH / 2.0, left - 4, lineH),
                       Qt::AlignRight | Qt::AlignVCenter, label);
        }
    }
    model::YRange right{};
    if (model::RightAxisRange(*data, &right) && right.hi > right.lo) {
        // The right-hand axis: its own round steps, each label at the height
        // of its value on the left axis's scale.
        const double step = NiceStep(right.hi - right.lo, std::max(2, plot.height() / (2 * lineH)));
        const int digits = DigitsFor(step);
        const bool flipped = data->rightScale < 0;
        p.setPen(axisText);
        for (double v = std::ceil(right.lo / step) * step; v <= right.hi + step * 1e-9; v += step) {
            const double f = (v - right.lo) / (right.hi - right.lo);
            const double y = plot.bottom() - (flipped ? 1.0 - f : f) * plot.height();
            p.drawLine(plot.right() + 1, qRound(y), plot.right() + 4, qRound(y));
            const QString label =
                QString::number(std::fabs(v) < step * 1e-6 ? 0.0 : v, 'f', digits);
            p.drawText(QRectF(plot.right() + 6, y - lineH / 2.0, width() - plot.right() - 6, lineH),
                       Qt::AlignLeft | Qt::AlignVCenter, label);
        }
        p.save();
        p.translate(width() - 2, plot.center().y());
        p.rotate(90);
        p.drawText(QRect(-plot.height() / 2, 0, plot.height(), lineH), Qt::AlignCenter,
                   QString::fromStdString(data->rightName));
        p.restore();
    }
    const double xLo = first * data->xGain + data->xOffset;
    const double xHi = (first + pps) * data->xGain + data->xOffset;
    if (xHi != xLo && std::isfinite(xHi - xLo)) {
        const int labelW = fm.horizontalAdvance(QStringLiteral("000000.0")) + 16;
        const double step = NiceStep(std::fabs(xHi - xLo), std::max(2, plot.width() / labelW));
        for (double v = std::ceil(xLo / step) * step; v <= xHi + step * 1e-9; v += step) {
            const double x = plot.left() + (v - xLo) / (xHi - xLo) * plot.width();
            gridLines_.emplace_back(qRound(x), plot.top(), qRound(x), plot.bottom());
            p.setPen(axisText);
            const QString label = QString::number(v, 'f', std::max(0, data->xPrecision));
            p.drawText(
                XLabelRect(x, plot.bottom() + 3, fm.horizontalAdvance(label) + 2, lineH, width()),
                Qt::AlignCenter, label);
        }
    }
    p.setPen(gridPen);
    p.drawLines(gridLines_.data(), static_cast<int>(gridLines_.size()));
    p.setPen(axisText);
    p.drawText(QRect(plot.left(), plot.bottom() + 3 + lineH, plot.width(), lineH), Qt::AlignCenter,
               QString::fromStdString(data->xName));
    p.save();
    p.translate(2, plot.center().y());
    p.rotate(-90);
    p.drawText(QRect(-plot.height() / 2, 0, plot.height(), lineH), Qt::AlignCenter,
               QString::fromStdString(data->yName));
    p.restore();

    // ---- legend ----
    int lx = plot.left();
    for (int t = 0; t < model::kTraces; ++t) {
        const QString name = QString::fromStdString(data->traceNames[t]);
        if (name.isEmpty() || !data->traceShown[t]) continue;
        p.fillRect(QRect(lx, 4 + lineH / 2 - 2, 18, 4), QColor::fromRgb(data->traceColors[t]));
        p.setPen(axisText);
        p.drawText(QRect(lx + 22, 4, fm.horizontalAdvance(name) + 2, lineH), Qt::AlignVCenter,
                   name);
        lx += 22 + fm.horizontalAdvance(name) + 18;
    }

    // ---- traces ----
    p.setClipRect(plot);
    p.setRenderHint(QPainter::Antialiasing, false);
    for (int t = 0; t < model::kTraces; ++t)
        if (data->traceShown[t]) drawTrace(p, *data, t, plot, first, count, shown.lo, shown.hi);
    p.setClipping(false);
    drawHint(p, *data, plot);
    p.setPen(QColor(0x80, 0x80, 0x80));
    p.setBrush(Qt::NoBrush);
    p.drawRect(plot.adjusted(0, 0, -1, -1));
}

void StripChartWidget::drawTrace(QPainter& p, const model::ChartData& data, int trace,
                                 const QRect& plot, std::int64_t first, std::int64_t count,
                                 double yMin, double yMax) {
    if (count <= 0) return;
    const int pps = model::ShownPoints(data);
    const double span = yMax - yMin;
    if (span == 0 || !std::isfinite(span)) return;
    const double yScale = plot.height() / span;
    auto toY = [&](double v) { return ClampY(plot.bottom() - (v - yMin) * yScale, plot); };
    const int columns = plot.width();
    polyline_.clear();
    QPen pen(QColor::fromRgb(data.traceColors[trace]));
    pen.setWidth(1);
    p.setPen(pen);
    if (pps > columns) {
        // More points per screen than pixel columns: one vertical stroke per
        // column from its lowest to its highest value, joined in time order.
        if (columns_.size() < static_cast<std::size_t>(columns)) columns_.resize(columns);
        if (polyline_.capacity() < static_cast<std::size_t>(2 * columns))
            polyline_.reserve(2 * columns);
        ReduceToColumns(data, trace, first, count, columns, columns_.data());
        for (int c = 0; c < columns; ++c) {
            const ColumnExtremes& e = columns_[c];
            if (!e.any) {  // no point in the column: a gap
                drawPolyline(p);
                continue;
            }
            const double x = plot.left() + c + 0.5;
            // Enter the column at the end nearer its first value, leave at the
            // end nearer its last, so the line stays continuous.
            if (e.first <= e.last) {
                polyline_.emplace_back(x, toY(e.min));
                polyline_.emplace_back(x, toY(e.max));
            } else {
                polyline_.emplace_back(x, toY(e.max));
                polyline_.emplace_back(x, toY(e.min));
            }
        }
    } else {
        if (polyline_.capacity() < static_cast<std::size_t>(pps)) polyline_.reserve(pps);
        const double dx = pps > 1 ? static_cast<double>(plot.width() - 1) / (pps - 1) : 0.0;
        for (std::int64_t k = 0; k < count; ++k) {
            const double v = ChartValue(data, first + k, trace);
            if (std::isnan(v)) {  // no value: a gap
                drawPolyline(p);
                continue;
            }
            polyline_.emplace_back(plot.left() + k * dx, toY(v));
        }
    }
    drawPolyline(p);
}

void StripChartWidget::drawPolyline(QPainter& p) {
    if (polyline_.size() == 1) p.drawPoint(polyline_.front());
    else if (polyline_.size() > 1)
        p.drawPolyline(polyline_.data(), static_cast<int>(polyline_.size()));
    polyline_.clear();
}

}  // namespace qtface
