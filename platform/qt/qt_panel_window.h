// One panel of the model shown as a window of real widgets.
//
// Every control becomes a widget whose objectName is the control's name, placed
// at its design coordinates times the present scale. The window reports the
// user's actions to the layer's core (value, then commit; right click; key
// press; focus) and follows every change of the model without reporting it back.
#pragma once

#include <QElapsedTimer>
#include <QMainWindow>
#include <QPointer>
#include <QTimer>
#include <map>
#include <vector>

#include "platform/model/model.h"

class QAction;
class QLabel;
class QGroupBox;

class QScrollArea;

namespace qtface {

class StripChartWidget;

class PanelWindow : public QMainWindow {
public:
    explicit PanelWindow(const model::Panel& panel);
    ~PanelWindow() override;

    int handle() const { return handle_; }
    // The widget showing a control (nullptr: none, e.g. a timer); 0 gives the
    // panel's contents.
    QWidget* controlWidget(int control) const;

    void applyPanel(const model::Panel& panel);  // geometry, title, scale flag
    // Shows a change of the model. A display's new value (a control that
    // takes no input: an indicator, a meter, a lamp, a label) is shown with
    // the next batch, at most 20 batches a second (charts included):
    // the stream changes a dozen displays per sample period, up to 512 periods
    // a second in playback, and drawing each change on its own kept the
    // program and the X server busy with pictures nobody can read. Whether a
    // control is dimmed or shown changes at once.
    void applyControl(const model::Control& control);
    // Shows the displays' pending values now (before printing, say).
    void flushDisplays();
    void removeControl(int control);
    void applyMenuItem(const model::MenuItem& item);
    void chartPlotted(int control);  // new points or a clear: repainted with the next batch
    void focusControl(int control);

    // Design size of the contents area and the present scale (tests).
    QSize designContentsSize() const;
    double scaleX() const { return sx_; }
    double scaleY() const { return sy_; }
    // The smallest scale at which every caption, button and frame title in
    // the system's default font fits its place: the contents shrink with the
    // window down to it, and a smaller window scrolls them instead.
    double readableScale() const { return minScale_; }

protected:
    void closeEvent(QCloseEvent*) override;
    void moveEvent(QMoveEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct View {
        int id = 0;
        model::Kind kind = model::Kind::Label;
        QRect design;  // left, top, width, height in design pixels
        QWidget* widget = nullptr;
        QLabel* caption = nullptr;
        bool entry = false;                  // numeric or text the user types into
        std::vector<model::RingItem> items;  // rings: items as last shown
        bool display = false;                // takes no input: its values may wait for the batch
        bool pending = false;                // a value waits for the next batch
    };

    void showControl(View& view, const model::Control& control);
    void scheduleDisplays();
    void buildMenus(const model::Panel& panel);
    void buildControl(const model::Control& control);
    void connectInput(View& view, const model::Control& control);
    void relayout();
    void placeView(const View& view);
    View* viewOf(QObject* object);
    void post(int control, int event, int data1 = 0, int data2 = 0);
    void commitEntry(View& view);
    void showValueInEffect(View& view);
    void onContentsResized();
    double smallestReadableScale() const;
    void keepContentsReachable();
    bool holdsFocus(const View& view) const;
    void setAvailable(View& view, bool enabled, bool visible);

    int handle_ = 0;
    QWidget* contents_ = nullptr;
    QScrollArea* scroll_ = nullptr;  // holds contents_: scrolls below readableScale()
    double minScale_ = 1.0;
    std::map<int, View> views_;
    std::vector<std::pair<QGroupBox*, QRect>> frames_;
    std::map<int, QAction*> actions_;
    double sx_ = 1.0, sy_ = 1.0;
    int designWidth_ = 0, designHeight_ = 0;
    bool scaleContents_ = true;
    double baseFontPt_ = 9.0;
    QSize appliedSize_;
    QPoint appliedPos_{-1, -1};
    bool shownOnce_ = false;
    // The control that had the keyboard focus when it was dimmed or hidden
    // (0: none); it gets the focus back when it is usable again, unless the
    // user has put the focus elsewhere meanwhile.
    int focusParkedFor_ = 0;
    std::vector<int> pendingDisplays_;  // controls whose new value waits for the batch
    QTimer displayTimer_;
    QElapsedTimer sinceDisplays_;  // since the last batch
    friend class ContentsWidget;
};

}  // namespace qtface
