// The strip chart's y-axis view on the Qt face: the "Autoscale" button, the
// wheel, dragging and double-clicking, the hint across the plot, and the
// layout of the plot area and of the x-axis labels. The arithmetic lives in
// the model (platform/model/chart_view.h), shared with the headless face.
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>
#include <QWheelEvent>
#include <algorithm>

#include "platform/model/chart_view.h"
#include "platform/qt/qt_print.h"
#include "platform/qt/qt_strip_chart.h"

namespace qtface {

QRectF XLabelRect(double x, double top, double textWidth, double height, double widgetWidth) {
    QRectF r(x - textWidth / 2.0, top, textWidth, height);
    if (r.right() > widgetWidth) r.moveRight(widgetWidth);
    if (r.left() < 0) r.moveLeft(0);
    return r;
}

QRect StripChartWidget::plotRect() const {
    const QFontMetrics fm(font());
    const int lineH = fm.height();
    const int left = fm.horizontalAdvance(QStringLiteral("-00000.00")) + lineH + 6;
    const int top = lineH + 8;
    const int bottom = 2 * lineH + 8;
    // Room for the right-hand axis's labels and name when the chart has one.
    const model::ChartData* data = source_ ? source_() : nullptr;
    const int right = data && data->rightScale != 0.0
                          ? fm.horizontalAdvance(QStringLiteral("-0000.0")) + lineH + 10
                          : 12;
    return QRect(left, top, std::max(10, width() - left - right),
                 std::max(10, height() - top - bottom));
}

template <typename Operation>
void StripChartWidget::changeView(Operation op) {
    if (model::ChartData* data = source_ ? source_() : nullptr) {
        op(*data);
        showAutoscale(*data);
        dataChanged();  // a fast wheel or drag repaints at most 30 times a second too
    }
}

void StripChartWidget::buildAutoscaleButton() {
    auto* button = new QToolButton(this);
    button->setObjectName(QStringLiteral("autoscale"));
    button->setProperty(kScreenOnlyProperty, true);  // not on printouts
    button->setText(QStringLiteral("Autoscale"));
    button->setCheckable(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setAutoRaise(false);
    button->setToolTip(
        QStringLiteral("Fit the y axis to the traces on screen.\n"
                       "Mouse wheel: zoom the y axis about the pointer; drag: move it;\n"
                       "Shift + wheel: zoom the time axis;\n"
                       "double-click: the whole screen, and autoscale again if it was on."));
    connect(button, &QToolButton::toggled, this, [this](bool on) {
        changeView([on](model::ChartData& d) { model::SetAutoscale(d, on); });
    });
    autoscaleButton_ = button;
}

void StripChartWidget::showAutoscale(const model::ChartData& data) {
    auto* button = static_cast<QToolButton*>(autoscaleButton_);
    if (button->isChecked() == model::Autoscale(data)) return;
    const QSignalBlocker block(button);
    button->setChecked(model::Autoscale(data));
}

void StripChartWidget::resizeEvent(QResizeEvent*) {
    const QSize hint = autoscaleButton_->sizeHint();
    const int h = std::min(hint.height(), std::max(12, plotRect().top() - 2));
    autoscaleButton_->setGeometry(width() - hint.width() - 12, 1, hint.width(), h);
}

void StripChartWidget::drawHint(QPainter& p, const model::ChartData& data, const QRect& plot) {
    if (data.hint.empty()) return;
    const QString text = QString::fromStdString(data.hint);
    QFont f = font();
    f.setPointSizeF(f.pointSizeF() * 1.3);
    f.setBold(true);
    p.setFont(f);
    const QFontMetrics fm(f);
    const int w = std::min(plot.width() - 8, fm.horizontalAdvance(text) + 2 * fm.height());
    const int h = 2 * fm.height();
    const QRect box(plot.center().x() - w / 2, plot.center().y() - h / 2, w, h);
    p.setPen(QColor(0x80, 0x80, 0x80));
    p.setBrush(QColor(0xFF, 0xFF, 0xE8));
    p.drawRect(box);
    p.setPen(QColor(0x30, 0x30, 0x30));
    p.drawText(box, Qt::AlignCenter | Qt::TextWordWrap, text);
    p.setFont(font());
    p.setBrush(Qt::NoBrush);
}

void StripChartWidget::wheelEvent(QWheelEvent* e) {
    const QRect plot = plotRect();
    // Shift, or a wheel turned sideways (a tilt wheel, a touchpad's sideways
    // swipe), zooms the time axis. Some systems deliver Shift + wheel as a
    // sideways turn: either way it is the time axis.
    const QPoint turn = e->angleDelta();
    const bool time = (e->modifiers() & Qt::ShiftModifier) || (turn.x() != 0 && turn.y() == 0);
    if (time) {
        const double notches = (turn.y() != 0 ? turn.y() : turn.x()) / 120.0;
        if (notches == 0) return e->ignore();
        changeView([&](model::ChartData& d) { model::ZoomX(d, notches); });
        return e->accept();
    }
    const double notches = turn.y() / 120.0;
    if (notches == 0 || plot.height() <= 0) return e->ignore();
    const double at = (plot.bottom() - e->position().y()) / plot.height();
    changeView([&](model::ChartData& d) { model::ZoomY(d, at, notches); });
    e->accept();
}

void StripChartWidget::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return QWidget::mousePressEvent(e);
    dragging_ = true;
    dragY_ = e->position().y();
    setCursor(Qt::ClosedHandCursor);
}

void StripChartWidget::mouseMoveEvent(QMouseEvent* e) {
    if (!dragging_ || !(e->buttons() & Qt::LeftButton)) return QWidget::mouseMoveEvent(e);
    const double y = e->position().y();
    const double up = (dragY_ - y) / std::max(1, plotRect().height());
    dragY_ = y;
    changeView([up](model::ChartData& d) { model::PanY(d, up); });
}

void StripChartWidget::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(e);
    dragging_ = false;
    unsetCursor();
}

void StripChartWidget::mouseDoubleClickEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return QWidget::mouseDoubleClickEvent(e);
    changeView([](model::ChartData& d) { model::ResetView(d); });
}

}  // namespace qtface
