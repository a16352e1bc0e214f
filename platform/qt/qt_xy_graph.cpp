/*
 * Draws an x-y graph of the traces that source_ returns at each paint. paintEvent first scans
 * every finite point to find the x and y ranges; on a log y axis it keeps only positive y values.
 * It then widens and pads those ranges and maps values into the plot with px and py. Next it draws
 * grid lines and labels: time or number steps on x, and decades or round steps on y. Each trace is
 * drawn as a path broken at points that cannot be drawn, and a legend goes at the plot's top
 * right. Nothing is kept between paints.
 */
#include "platform/qt/qt_xy_graph.h"

#include <QDateTime>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/qt/axis_steps.h"

namespace qtface {

namespace {

QString Q(const std::string& s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// A step of whole seconds, minutes, hours or days giving about `wanted` intervals.
double TimeStep(double span, int wanted) {
    static const double steps[] = {1,     2,     5,      10,     15,     30,     60,    120,
                                   300,   600,   900,    1800,   3600,   7200,   10800, 21600,
                                   43200, 86400, 172800, 432000, 864000, 2592000};
    // The result is the first listed step at least span / wanted. A 3600-second span with 6 wanted
    // intervals gives raw 600, so the step is 600. Spans past the table's 30-day step fall back to
    // NiceStep counted in days.
    const double raw = span / std::max(1, wanted);
    for (double s : steps)
        if (s >= raw) return s;
    return NiceStep(span / 86400.0, wanted) * 86400.0;
}

QString NumberLabel(double v, double step) {
    // Gives enough decimals to show the step, capped at 6: a step of 0.05 has -log10 of 1.30, so 2
    // digits. The 1e-9 keeps an exact power such as 0.1 at 1 digit when rounding lifts the
    // logarithm a hair.
    const int digits =
        step >= 1.0 ? 0 : std::min(6, static_cast<int>(std::ceil(-std::log10(step) - 1e-9)));
    // Values within a millionth of a step of zero print as 0, so rounding that builds up over the
    // loop shows no tiny number or -0.
    if (std::fabs(v) < step * 1e-6) v = 0.0;
    return QString::number(v, 'f', digits);
}

QString TimeLabel(double seconds, double span) {
    // Reads the value as seconds since the epoch in UTC. The format grows coarser with the span:
    // two days or more show month and day, and ten minutes or more show hours and minutes.
    const QDateTime t = QDateTime::fromMSecsSinceEpoch(
        static_cast<qint64>(std::llround(seconds * 1000.0)), Qt::UTC);
    if (span >= 2 * 86400.0) return t.toString(QStringLiteral("MM-dd hh:mm"));
    if (span >= 600.0) return t.toString(QStringLiteral("hh:mm"));
    return t.toString(QStringLiteral("hh:mm:ss"));
}

struct Range {
    double lo = std::numeric_limits<double>::infinity();
    double hi = -std::numeric_limits<double>::infinity();
    void add(double v) {
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    // An untouched range has lo = +inf and hi = -inf, so it counts as empty.
    bool empty() const { return !(lo <= hi); }
};

}  // namespace

XYGraphWidget::XYGraphWidget(std::function<const model::GraphData*()> source, QWidget* parent)
    : QWidget(parent), source_(std::move(source)) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void XYGraphWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), isEnabled() ? Qt::white : QColor(240, 240, 240));
    const model::GraphData* g = source_ ? source_() : nullptr;
    const QFontMetrics fm = p.fontMetrics();
    const int lh = fm.height();
    // The left margin fits a wide y label like the sample text. The top leaves one line for the y
    // name, and the bottom leaves two lines for the x labels and x name.
    const QRect plot = rect().adjusted(fm.horizontalAdvance(QStringLiteral("0.0000e-00")) + 8,
                                       lh + 6, -10, -(2 * lh + 10));
    p.setPen(QColor(60, 60, 60));
    p.drawRect(plot);
    // The frame is drawn even with no data. A plot under 10 pixels in either direction gets
    // nothing more.
    if (!g || plot.width() < 10 || plot.height() < 10) return;

    // The ranges of what can be drawn.
    Range xr, yr;
    for (const model::GraphTrace& t : g->traces)
        for (std::size_t i = 0; i < t.x.size() && i < t.y.size(); ++i) {
            // These tests match the ones for the path and the markers, so the ranges cover exactly
            // the points that are drawn.
            if (!std::isfinite(t.x[i]) || !std::isfinite(t.y[i]) || (g->logY && t.y[i] <= 0))
                continue;
            xr.add(t.x[i]);
            // On a log axis the y range is kept in decades, as log10 of each value.
            yr.add(g->logY ? std::log10(t.y[i]) : t.y[i]);
        }
    if (!Q(g->yName).isEmpty())
        p.drawText(QRect(plot.left(), 2, plot.width(), lh), Qt::AlignLeft, Q(g->yName));
    if (!Q(g->xName).isEmpty())
        p.drawText(QRect(plot.left(), height() - lh - 2, plot.width(), lh), Qt::AlignHCenter,
                   Q(g->xName));
    // Both ranges take points together, so an empty x range means no point can be drawn.
    if (xr.empty()) {
        p.drawText(plot, Qt::AlignCenter, QStringLiteral("no data"));
        return;
    }
    // A single x value gets a span of 1 centred on it, so px never divides by zero.
    if (xr.hi == xr.lo) xr.lo -= 0.5, xr.hi += 0.5;
    if (g->logY) {
        // The log range is rounded out to whole decades, at least one. Values 3 to 40 have log10
        // 0.48 to 1.60, which becomes 0 to 2, labelled 1e0 to 1e2.
        yr.lo = std::floor(yr.lo);
        yr.hi = std::max(yr.lo + 1.0, std::ceil(yr.hi));
    } else {
        if (yr.hi == yr.lo) yr.lo -= 0.5, yr.hi += 0.5;
        // The linear range is padded by 5% on each side: 0 to 100 becomes -5 to 105.
        const double pad = 0.05 * (yr.hi - yr.lo);
        yr.lo -= pad;
        yr.hi += pad;
    }
    auto px = [&](double x) { return plot.left() + (x - xr.lo) / (xr.hi - xr.lo) * plot.width(); };
    auto py = [&](double y) {
        return plot.bottom() - (y - yr.lo) / (yr.hi - yr.lo) * plot.height();
    };

    // Grid and labels.
    const QPen grid(QColor(220, 220, 220), 0);
    // There is about one x label per 110 pixels for times and per 90 for numbers, with never fewer
    // than 2 intervals.
    const double xs = g->timeAxis ? TimeStep(xr.hi - xr.lo, std::max(2, plot.width() / 110))
                                  : NiceStep(xr.hi - xr.lo, std::max(2, plot.width() / 90));
    // The slack of a billionth of a step keeps the last line when rounding leaves it just past the
    // range's end.
    for (double x = std::ceil(xr.lo / xs) * xs; x <= xr.hi + xs * 1e-9; x += xs) {
        const double X = px(x);
        p.setPen(grid);
        p.drawLine(QPointF(X, plot.top()), QPointF(X, plot.bottom()));
        p.setPen(Qt::black);
        const QString label = g->timeAxis ? TimeLabel(x, xr.hi - xr.lo) : NumberLabel(x, xs);
        p.drawText(QRectF(X - 60, plot.bottom() + 3, 120, lh), Qt::AlignHCenter, label);
    }
    // A log axis gets one line per decade, which fits because its range is whole decades.
    const double ys = g->logY ? 1.0 : NiceStep(yr.hi - yr.lo, std::max(2, plot.height() / 40));
    for (double y = std::ceil(yr.lo / ys) * ys; y <= yr.hi + ys * 1e-9; y += ys) {
        const double Y = py(y);
        p.setPen(grid);
        p.drawLine(QPointF(plot.left(), Y), QPointF(plot.right(), Y));
        p.setPen(Qt::black);
        const QString label = g->logY ? QStringLiteral("1e%1").arg(static_cast<int>(std::lround(y)))
                                      : NumberLabel(y, ys);
        p.drawText(QRectF(0, Y - lh / 2.0, plot.left() - 4, lh), Qt::AlignRight | Qt::AlignVCenter,
                   label);
    }

    // The traces, each a line broken where a value cannot be drawn.
    p.setClipRect(plot.adjusted(-1, -1, 1, 1));
    p.setRenderHint(QPainter::Antialiasing, true);
    for (const model::GraphTrace& t : g->traces) {
        QPainterPath path;
        bool open = false;
        for (std::size_t i = 0; i < t.x.size() && i < t.y.size(); ++i) {
            const bool drawable =
                std::isfinite(t.x[i]) && std::isfinite(t.y[i]) && !(g->logY && t.y[i] <= 0);
            if (!drawable) {
                // A point that cannot be drawn ends the current segment, so the next drawable
                // point starts a new subpath with moveTo.
                open = false;
                continue;
            }
            const QPointF point(px(t.x[i]), py(g->logY ? std::log10(t.y[i]) : t.y[i]));
            if (open) path.lineTo(point);
            else path.moveTo(point);
            open = true;
        }
        p.setPen(QPen(QColor::fromRgb(static_cast<QRgb>(t.color)), 1.5));
        p.drawPath(path);
        // The count is of x values before any are skipped, so a trace with 60 or more entries gets
        // no markers even if few can be drawn.
        if (t.x.size() < 60) {  // few points: mark each
            p.setBrush(QColor::fromRgb(static_cast<QRgb>(t.color)));
            for (std::size_t i = 0; i < t.x.size() && i < t.y.size(); ++i)
                if (std::isfinite(t.x[i]) && std::isfinite(t.y[i]) && !(g->logY && t.y[i] <= 0))
                    p.drawEllipse(QPointF(px(t.x[i]), py(g->logY ? std::log10(t.y[i]) : t.y[i])),
                                  2.0, 2.0);
            p.setBrush(Qt::NoBrush);
        }
    }
    p.setClipping(false);
    p.setRenderHint(QPainter::Antialiasing, false);

    // Legend, top right inside the plot.
    int y = plot.top() + 4;
    for (const model::GraphTrace& t : g->traces) {
        // Unnamed traces get no legend entry; named ones stack one line each, down from the top of
        // the plot.
        if (t.name.empty()) continue;
        const QString name = Q(t.name);
        const int w = fm.horizontalAdvance(name);
        const int x = plot.right() - w - 30;
        // A translucent white box behind each entry keeps it readable over traces and grid lines.
        p.fillRect(QRect(x - 4, y, w + 32, lh), QColor(255, 255, 255, 220));
        p.setPen(QPen(QColor::fromRgb(static_cast<QRgb>(t.color)), 2));
        p.drawLine(x, y + lh / 2, x + 18, y + lh / 2);
        p.setPen(Qt::black);
        p.drawText(QRect(x + 22, y, w + 6, lh), Qt::AlignLeft | Qt::AlignVCenter, name);
        y += lh;
    }
}

}  // namespace qtface
