/*
 * Paints three small custom widgets by hand with QPainter. SwitchWidget keeps an on/off state that
 * setOn changes without reporting it. A left-button release inside the switch, or Space, Return or
 * Enter, flips it and calls onUserToggle. LedWidget paints a shaded circle in its on or off
 * colour. MeterWidget fills a bar by where the value lies between minimum and maximum and writes
 * the value over it. Each setter stores its values and calls update(), so painting happens later
 * from the stored state.
 */
#include "platform/qt/qt_widgets.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

namespace qtface {

namespace {

// Keeps the low 24 bits as red, green and blue; QColor::fromRgb of a QRgb ignores alpha, so the
// colour is opaque.
QColor Rgb(int rgb) { return QColor::fromRgb(static_cast<QRgb>(rgb & 0xFFFFFF)); }

// Black or white text, whichever reads better on the background.
QColor TextOn(const QColor& background) {
    // Weighted luma on a 0 to 255 scale. Pure green (0, 255, 0) gives 587 * 255 / 1000 = 149,
    // which is above 140, so the text is black.
    const int luma =
        (299 * background.red() + 587 * background.green() + 114 * background.blue()) / 1000;
    return luma > 140 ? Qt::black : Qt::white;
}

}  // namespace

// ---- SwitchWidget ----------------------------------------------------------------

SwitchWidget::SwitchWidget(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
}

void SwitchWidget::setTexts(const QString& onText, const QString& offText) {
    onText_ = onText;
    offText_ = offText;
    update();
}

void SwitchWidget::setOn(bool on) {
    if (on_ == on) return;
    on_ = on;
    update();
}

void SwitchWidget::flip() {
    on_ = !on_;
    update();
    if (onUserToggle) onUserToggle(on_);
}

void SwitchWidget::mousePressEvent(QMouseEvent* e) {
    // Accepting the left press keeps it from passing on to the parent; other buttons go to the
    // base handler.
    if (e->button() == Qt::LeftButton) e->accept();
    else QWidget::mousePressEvent(e);
}

void SwitchWidget::mouseReleaseEvent(QMouseEvent* e) {
    // A release outside the widget, after dragging off it, leaves the state unchanged.
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) flip();
}

void SwitchWidget::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Space || e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
        flip();
    else QWidget::keyPressEvent(e);
}

void SwitchWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool enabled = isEnabled();
    const QPalette& pal = palette();
    const QFontMetrics fm(font());
    // The track is the text height plus 4, but at most the widget's height minus 2. It is twice as
    // wide as it is high, and at least 26 pixels.
    const int h = std::min(height() - 2, fm.height() + 4);
    const int trackW = std::max(26, h * 2);
    const int offW = fm.horizontalAdvance(offText_), onW = fm.horizontalAdvance(onText_);
    // Both texts beside the track when they fit, else only the present state's.
    const bool both = offW + onW + trackW + 12 <= width();
    const int trackX = both ? offW + 6 : 0;
    // The half-pixel offset lays the antialiased one-pixel outline on whole pixels.
    const QRectF track(trackX + 0.5, (height() - h) / 2.0 + 0.5, trackW - 1, h - 1);

    QColor fill = on_ ? QColor(0x2E, 0x8B, 0x2E) : QColor(0x9A, 0x9A, 0x9A);
    if (!enabled) fill = fill.lighter(150);
    p.setPen(enabled ? QColor(0x50, 0x50, 0x50) : QColor(0xB0, 0xB0, 0xB0));
    p.setBrush(fill);
    p.drawRoundedRect(track, h / 2.0, h / 2.0);
    const double knob = h - 4;
    // The knob sits 2 pixels inside the track: at its right end when on, its left end when off.
    const double knobX = on_ ? track.right() - knob - 2 : track.left() + 2;
    p.setBrush(enabled ? Qt::white : QColor(0xF0, 0xF0, 0xF0));
    p.drawEllipse(QRectF(knobX, track.top() + 2, knob, knob));
    if (hasFocus()) {
        p.setPen(QPen(pal.color(QPalette::Highlight), 1, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(track.adjusted(-2, -2, 2, 2), h / 2.0 + 2, h / 2.0 + 2);
    }

    const QColor active = enabled ? pal.color(QPalette::WindowText)
                                  : pal.color(QPalette::Disabled, QPalette::WindowText);
    const QColor inactive = pal.color(QPalette::Disabled, QPalette::WindowText);
    QFont bold = font();
    bold.setBold(true);
    // The present state's text is bold in the normal text colour; the other state's text uses the
    // disabled text colour.
    auto drawText = [&](const QRect& r, const QString& text, bool current, int align) {
        p.setFont(current ? bold : font());
        p.setPen(current ? active : inactive);
        p.drawText(r, align | Qt::AlignVCenter, text);
    };
    if (both) {
        drawText(QRect(0, 0, offW + 4, height()), offText_, !on_, Qt::AlignLeft);
        drawText(QRect(trackX + trackW + 6, 0, width() - trackX - trackW - 6, height()), onText_,
                 on_, Qt::AlignLeft);
    } else {
        drawText(QRect(trackW + 6, 0, width() - trackW - 6, height()), on_ ? onText_ : offText_,
                 true, Qt::AlignLeft);
    }
}

// ---- LedWidget ------------------------------------------------------------------

LedWidget::LedWidget(QWidget* parent) : QWidget(parent) {}

void LedWidget::setState(bool on, int onColor, int offColor) {
    on_ = on;
    onColor_ = onColor;
    offColor_ = offColor;
    update();
}

void LedWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const int d = std::min(width(), height()) - 2;
    QColor c = Rgb(on_ ? onColor_ : offColor_);
    // A disabled lamp is grey whatever its state.
    if (!isEnabled()) c = QColor(0xC0, 0xC0, 0xC0);
    p.setPen(QColor(0x30, 0x30, 0x30));
    // The lighter centre sits above and left of the lamp's middle and fades to the plain colour
    // over 0.7 of its diameter.
    QRadialGradient g(QPointF(1 + d * 0.35, 1 + d * 0.35), d * 0.7);
    g.setColorAt(0, c.lighter(160));
    g.setColorAt(1, c);
    p.setBrush(g);
    p.drawEllipse(QRectF(1, 1, d, d));
}

// ---- MeterWidget ------------------------------------------------------------------

MeterWidget::MeterWidget(QWidget* parent) : QWidget(parent) {}

void MeterWidget::setValue(double value, double minimum, double maximum, int precision, int color) {
    value_ = value;
    min_ = minimum;
    max_ = maximum;
    precision_ = precision;
    color_ = color;
    update();
}

void MeterWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRect r = rect().adjusted(0, 0, -1, -1);
    const bool enabled = isEnabled();
    p.fillRect(r, enabled ? Qt::white : palette().color(QPalette::Disabled, QPalette::Base));
    // A range whose maximum is not above its minimum draws no fill. Values outside the range
    // clamp: minimum 0, maximum 10 and value 12.5 give f = 1, a full bar.
    double f = max_ > min_ ? (value_ - min_) / (max_ - min_) : 0.0;
    f = std::clamp(f, 0.0, 1.0);
    QColor c = Rgb(color_);
    if (!enabled) c = QColor(0xC8, 0xC8, 0xC8);
    // The bar can fill the frame's inner width less 2. In a 102-pixel widget, half a range fills
    // int(0.5 * 99) = 49 pixels.
    const int w = static_cast<int>(f * (r.width() - 2));
    p.fillRect(QRect(r.left() + 1, r.top() + 1, w, r.height() - 1), c);
    p.setPen(enabled ? QColor(0x60, 0x60, 0x60) : QColor(0xB0, 0xB0, 0xB0));
    p.drawRect(r);
    // A negative precision shows no decimals.
    const QString text = QString::number(value_, 'f', std::max(0, precision_));
    // Filled more than 55%, the centred text is set against the bar's colour; otherwise it is set
    // against white.
    p.setPen(enabled ? TextOn(f > 0.55 ? c : QColor(Qt::white)) : QColor(0x90, 0x90, 0x90));
    QFont bold = font();
    bold.setBold(true);
    p.setFont(bold);
    p.drawText(r, Qt::AlignCenter, text);
}

}  // namespace qtface
