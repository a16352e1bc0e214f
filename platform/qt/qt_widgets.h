// Small widgets of the Qt face that Qt has no ready form for: an on/off
// switch, an indicator lamp and a meter coloured by its value.
#pragma once

#include <QAbstractButton>
#include <QString>
#include <QWidget>
#include <functional>

namespace qtface {

// An on/off switch: a slide track with the off text on its left and the on
// text on its right; the text of the present state is bold. A click or the
// space bar flips it and reports the new state through `onUserToggle`.
class SwitchWidget : public QWidget {
public:
    explicit SwitchWidget(QWidget* parent = nullptr);
    void setTexts(const QString& onText, const QString& offText);
    void setOn(bool on);  // from the model: reports nothing
    bool isOn() const { return on_; }
    std::function<void(bool)> onUserToggle;

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    QSize sizeHint() const override { return {110, 24}; }

private:
    void flip();
    bool on_ = false;
    QString onText_, offText_;
};

// An indicator lamp.
class LedWidget : public QWidget {
public:
    explicit LedWidget(QWidget* parent = nullptr);
    void setState(bool on, int onColor, int offColor);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    bool on_ = false;
    int onColor_ = 0x00CC00, offColor_ = 0x404040;
};

// A horizontal bar from minimum to maximum, filled in the colour the value's
// colour ramp gives, with the value written over it.
class MeterWidget : public QWidget {
public:
    explicit MeterWidget(QWidget* parent = nullptr);
    void setValue(double value, double minimum, double maximum, int precision, int color);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    double value_ = 0, min_ = 0, max_ = 1;
    int precision_ = 2;
    int color_ = 0x808080;
};

}  // namespace qtface
