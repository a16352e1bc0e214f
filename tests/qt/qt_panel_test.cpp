// The main panel shown by the Qt face: widgets named after their controls, user
// actions reaching the callbacks exactly once, dimmed controls, scaling.
//
// The callbacks bound here only record what reaches them, so the tests see the
// face's work alone.
#include <gtest/gtest.h>

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QFocusEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTimer>
#include <QTreeView>
#include <QWindow>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "app/panel_callbacks.h"
#include "platform/model/model.h"
#include "platform/platform.h"
#include "platform/qt/qt_panel_window.h"
#include "platform/qt/qt_strip_chart.h"
#include "platform/qt/qt_widgets.h"
#include "platform/resource.h"
#include "tests/qt/print_pdf.h"
#include "tests/qt/pump.h"
#include "ui/kelvara_ids.h"

namespace {

struct Recorded {
    int id;     // control, menu item, or 0 for the panel
    int event;  // control/panel event; -1 for a menu selection
};
std::vector<Recorded> g_events;

int RecordCtrl(int, int control, int event, void*, int, int) {
    if (event != EVENT_TIMER_TICK) g_events.push_back({control, event});
    return 0;
}
void RecordMenu(int, int item, void*, int) { g_events.push_back({item, -1}); }
int RecordPanel(int, int event, void*, int, int) {
    g_events.push_back({0, event});
    return 0;
}

#define NAME_ID(id, name) {name, id},
const NameIdBinding kControls[] = {KELVARA_CONTROLS(NAME_ID)};
const NameIdBinding kMenuItems[] = {KELVARA_MENU_ITEMS(NAME_ID)};
#undef NAME_ID
#define BIND_CTRL(fn) {#fn, RecordCtrl, nullptr, nullptr},
#define BIND_MENU(fn) {#fn, nullptr, RecordMenu, nullptr},
const CallbackBinding kCallbacks[] = {
    KELVARA_CONTROL_CALLBACKS(BIND_CTRL)
        KELVARA_MENU_CALLBACKS(BIND_MENU){"panelCB", nullptr, nullptr, RecordPanel},
};
#undef BIND_CTRL
#undef BIND_MENU

int Count(int id, int event) {
    int n = 0;
    for (const Recorded& r : g_events) n += r.id == id && r.event == event;
    return n;
}

void Key(QWidget* w, int key, const QString& text = QString()) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &press);
    QApplication::sendEvent(w, &release);
}

// A click as the window system delivers it: to the window, at the place of
// the widget's centre, so the window picks the receiver (also a dimmed one).
void Click(QWidget* w, Qt::MouseButton button) {
    QWidget* top = w->window();
    QWindow* handle = top->windowHandle();
    ASSERT_NE(handle, nullptr);
    const QPointF local = w->mapTo(top, w->rect().center());
    const QPointF global = w->mapToGlobal(w->rect().center());
    QMouseEvent press(QEvent::MouseButtonPress, local, local, global, button, button,
                      Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, local, local, global, button, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(handle, &press);
    QApplication::sendEvent(handle, &release);
}

class QtPanel : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterResourceNames(kControls, static_cast<int>(std::size(kControls)), kMenuItems,
                              static_cast<int>(std::size(kMenuItems)), kCallbacks,
                              static_cast<int>(std::size(kCallbacks)));
        panel = LoadPanel(0, KELVARA_UIR_PATH, KELVARA_MAIN_PANEL);
        ASSERT_GT(panel, 0) << LastLoadError();
        ASSERT_GE(DisplayPanel(panel), 0);
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* mw = qobject_cast<QMainWindow*>(w);
                mw && mw->objectName() == KELVARA_MAIN_PANEL)
                window = mw;
        ASSERT_NE(window, nullptr);
        window->activateWindow();
        Pump(2000, [this] { return window->isActiveWindow() && window->isVisible(); });
        g_events.clear();
    }
    void TearDown() override {
        if (panel > 0) DiscardPanel(panel);
        Pump(20);
    }
    template <class W = QWidget>
    W* widget(const char* name) {
        return window->findChild<W*>(QString::fromLatin1(name));
    }

    int panel = 0;
    QMainWindow* window = nullptr;
};

TEST_F(QtPanel, EveryControlAndMenuItemHasANamedWidgetOfItsKind) {
    const std::string timers = " SecondTimer ReadFileTimer UpLoadTimer RecordingTimer ";
    for (const NameIdBinding& c : kControls) {
        if (timers.find(std::string(" ") + c.name + " ") != std::string::npos) continue;
        EXPECT_NE(widget(c.name), nullptr) << c.name;
    }
    for (const NameIdBinding& m : kMenuItems)
        EXPECT_NE(window->findChild<QAction*>(QString::fromLatin1(m.name)), nullptr) << m.name;

    EXPECT_NE(widget<QComboBox>("ComPort"), nullptr);
    EXPECT_NE(widget<QSpinBox>("BurstLength"), nullptr);
    EXPECT_NE(widget<QDoubleSpinBox>("Trace1SensorDepth"), nullptr);
    EXPECT_NE(widget<qtface::SwitchWidget>("RawStartStop"), nullptr);
    EXPECT_NE(widget<qtface::MeterWidget>("BatteryVoltage"), nullptr);
    EXPECT_NE(widget<qtface::LedWidget>("LinkLed"), nullptr);
    EXPECT_NE(widget<qtface::StripChartWidget>("ChartProcessedData"), nullptr);
    EXPECT_NE(widget<QPlainTextEdit>("HeaderBox"), nullptr);
    ASSERT_NE(widget<QPushButton>("UpLoadFile"), nullptr);
    EXPECT_TRUE(widget<QPushButton>("UpLoadFile")->isCheckable());

    // The resting state the panel resource gives.
    ASSERT_NE(widget<QLineEdit>("Status"), nullptr);
    EXPECT_EQ(widget<QLineEdit>("Status")->text(), "Not Connected");
    EXPECT_FALSE(widget("ChangeComport")->isVisible());
    EXPECT_FALSE(widget("SampleRate")->isEnabled());
    EXPECT_TRUE(widget("RawPlotXAsis")->isEnabled());
    EXPECT_EQ(widget<QComboBox>("ComPort")->itemText(0), "Select COM? port");
    EXPECT_DOUBLE_EQ(widget<QDoubleSpinBox>("Trace2WavePeriod")->value(), 5.0);
    auto* scale = window->findChild<QAction*>("ViewScale");
    EXPECT_TRUE(scale->isCheckable() && scale->isChecked());
    EXPECT_FALSE(window->findChild<QAction*>("FileStop")->isEnabled());
}

struct CommitCase {
    const char* name;
    int control;
    std::function<void(QWidget*)> act;  // the user's action on the widget
    int expectedValue;                  // GetCtrlVal afterwards (int view)
    int programValue;                   // a value the program then sets
};

TEST_F(QtPanel, AUserChangeReachesTheCallbackOnceAndModelChangesAreNotEchoed) {
    const CommitCase cases[] = {
        {"RawPlotXAsis", PANEL_RAWPLOTXASIS, [](QWidget* w) { Key(w, Qt::Key_Down); }, 5, 2},
        {"RawStartStop", PANEL_RAWSTARTSTOP, [](QWidget* w) { Click(w, Qt::LeftButton); }, 1, 0},
        {"NewFile", PANEL_NEWFILE,
         [](QWidget* w) {
             w->setFocus();
             ASSERT_TRUE(Pump(1000, [w] { return w->hasFocus(); }));
             w->findChild<QLineEdit*>()->selectAll();
             Key(QApplication::focusWidget(), Qt::Key_7, "7");
             Key(QApplication::focusWidget(), Qt::Key_Return);
         },
         7, 3},
        {"UpLoadFile", PANEL_UPLOADFILE, [](QWidget* w) { Click(w, Qt::LeftButton); }, 1, 0},
    };
    SetCtrlAttribute(panel, PANEL_NEWFILE, ATTR_DIMMED, 0);
    SetCtrlAttribute(panel, PANEL_UPLOADFILE, ATTR_DIMMED, 0);
    Pump(20);
    for (const CommitCase& c : cases) {
        SCOPED_TRACE(c.name);
        g_events.clear();
        QWidget* w = widget(c.name);
        ASSERT_NE(w, nullptr);
        c.act(w);
        EXPECT_TRUE(Pump(2000, [&] { return Count(c.control, EVENT_COMMIT) >= 1; }));
        Pump(100);  // a second commit would have arrived by now
        EXPECT_EQ(Count(c.control, EVENT_COMMIT), 1);
        int value = -1;
        GetCtrlVal(panel, c.control, &value);
        EXPECT_EQ(value, c.expectedValue);

        // The program setting the value shows it and reports nothing back.
        g_events.clear();
        SetCtrlVal(panel, c.control, c.programValue);
        Pump(100);
        EXPECT_EQ(Count(c.control, EVENT_COMMIT), 0);
        GetCtrlVal(panel, c.control, &value);
        EXPECT_EQ(value, c.programValue);
    }
    EXPECT_EQ(widget<QSpinBox>("NewFile")->value(), 3);
    EXPECT_EQ(widget<QComboBox>("RawPlotXAsis")->currentIndex(), 2);
}

TEST_F(QtPanel, LeavingAnEntryKeepsTheValueInEffectAndOnlyEnterCommits) {
    SetCtrlAttribute(panel, PANEL_TRACE1WAVEPERIOD, ATTR_DIMMED, 0);
    Pump(20);
    auto* spin = widget<QDoubleSpinBox>("Trace1WavePeriod");
    auto typeSeven = [&] {
        spin->setFocus();
        ASSERT_TRUE(Pump(1000, [spin] { return spin->hasFocus(); }));
        spin->findChild<QLineEdit*>()->selectAll();
        Key(QApplication::focusWidget(), Qt::Key_7, "7");
    };
    typeSeven();
    Pump(50);
    EXPECT_EQ(Count(PANEL_TRACE1WAVEPERIOD, EVENT_KEYPRESS), 1);

    widget("RawPlotXAsis")->setFocus();  // leave the entry without Enter
    ASSERT_TRUE(Pump(2000, [] { return Count(PANEL_TRACE1WAVEPERIOD, EVENT_LOST_FOCUS) == 1; }));
    Pump(50);
    EXPECT_EQ(Count(PANEL_TRACE1WAVEPERIOD, EVENT_COMMIT), 0);
    double period = 0;
    GetCtrlVal(panel, PANEL_TRACE1WAVEPERIOD, &period);
    EXPECT_DOUBLE_EQ(period, 5.0);
    EXPECT_DOUBLE_EQ(spin->value(), 5.0);  // the screen shows the value in effect
    EXPECT_EQ(spin->text(), spin->textFromValue(5.0));

    // Another window taking the focus is not leaving the entry: the typed
    // text stays, uncommitted, until Enter.
    g_events.clear();
    typeSeven();
    QFocusEvent away(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(spin, &away);
    Pump(50);
    EXPECT_EQ(Count(PANEL_TRACE1WAVEPERIOD, EVENT_LOST_FOCUS), 0);
    EXPECT_EQ(spin->text(), spin->textFromValue(7.0));
    GetCtrlVal(panel, PANEL_TRACE1WAVEPERIOD, &period);
    EXPECT_DOUBLE_EQ(period, 5.0);
    Key(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_TRUE(Pump(2000, [] { return Count(PANEL_TRACE1WAVEPERIOD, EVENT_COMMIT) == 1; }));
    Pump(50);
    GetCtrlVal(panel, PANEL_TRACE1WAVEPERIOD, &period);
    EXPECT_DOUBLE_EQ(period, 7.0);
    std::vector<int> order;
    for (const Recorded& r : g_events)
        if (r.id == PANEL_TRACE1WAVEPERIOD) order.push_back(r.event);
    EXPECT_EQ(order, (std::vector<int>{EVENT_KEYPRESS, EVENT_KEYPRESS, EVENT_COMMIT}));
}

TEST_F(QtPanel, ADimmedControlRefusesInputButAnswersARightClick) {
    QWidget* rate = widget("SampleRate");
    QWidget* sensor = widget("PressureSensor");
    ASSERT_FALSE(rate->isEnabled());
    int before = 0;
    GetCtrlVal(panel, PANEL_SAMPLERATE, &before);
    Key(rate, Qt::Key_Down);
    Click(sensor, Qt::LeftButton);
    Pump(150);
    EXPECT_EQ(Count(PANEL_SAMPLERATE, EVENT_COMMIT), 0);
    EXPECT_EQ(Count(PANEL_PRESSURESENSOR, EVENT_COMMIT), 0);
    int after = 0, sensorOn = 0;
    GetCtrlVal(panel, PANEL_SAMPLERATE, &after);
    GetCtrlVal(panel, PANEL_PRESSURESENSOR, &sensorOn);
    EXPECT_EQ(after, before);
    EXPECT_EQ(sensorOn, 0);

    Click(rate, Qt::RightButton);
    EXPECT_TRUE(Pump(2000, [] { return Count(PANEL_SAMPLERATE, EVENT_RIGHT_CLICK) == 1; }));

    // Enabled again by the program, it takes input.
    SetCtrlAttribute(panel, PANEL_PRESSURESENSOR, ATTR_DIMMED, 0);
    Pump(20);
    Click(sensor, Qt::LeftButton);
    EXPECT_TRUE(Pump(2000, [] { return Count(PANEL_PRESSURESENSOR, EVENT_COMMIT) == 1; }));
}

// While a setting is written its control is dimmed, and enabled again by the
// instrument's echo. The keyboard focus must come back to it, and never land
// in another control meanwhile, where the next key would change another
// setting. F1 asks the control with the focus for its help, as a right click.
TEST_F(QtPanel, TheFocusOutlastsDimmingAndF1AsksTheFocusedControlForHelp) {
    QWidget* contents = widget("contents");
    auto holds = [](QWidget* w) {
        QWidget* f = QApplication::focusWidget();
        return f && (f == w || w->isAncestorOf(f));
    };
    int checked = 0;
    for (const NameIdBinding& c : kControls) {
        QWidget* w = widget(c.name);
        if (!w || !(w->focusPolicy() & Qt::TabFocus)) continue;
        SCOPED_TRACE(c.name);
        SetCtrlAttribute(panel, c.id, ATTR_DIMMED, 0);
        SetCtrlAttribute(panel, c.id, ATTR_VISIBLE, 1);
        w->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(Pump(1000, [&] { return holds(w); }));
        for (CtrlAttribute attribute : {ATTR_DIMMED, ATTR_VISIBLE}) {
            SetCtrlAttribute(panel, c.id, attribute, attribute == ATTR_DIMMED ? 1 : 0);
            Pump(5);
            EXPECT_EQ(QApplication::focusWidget(), contents) << "the focus went to another control";
            g_events.clear();
            Key(QApplication::focusWidget(), Qt::Key_Down);
            Key(QApplication::focusWidget(), Qt::Key_Space, " ");
            SetCtrlAttribute(panel, c.id, attribute, attribute == ATTR_DIMMED ? 0 : 1);
            Pump(5);
            EXPECT_TRUE(holds(w)) << "the focus did not come back";
            EXPECT_TRUE(g_events.empty()) << "a key reached a control while its own was dimmed";
        }
        ++checked;
        if (!model::FindControl(panel, c.id)->callback) continue;  // no help to ask for
        g_events.clear();
        Key(QApplication::focusWidget(), Qt::Key_F1);
        EXPECT_TRUE(Pump(2000, [&] { return Count(c.id, EVENT_RIGHT_CLICK) == 1; }));
        Pump(5);
        EXPECT_EQ(g_events.size(), 1u) << "F1 did more than ask for help";
    }
    EXPECT_GT(checked, 40);

    // The user moved on while the control waited: the focus stays there.
    QWidget* rate = widget("SampleRate");
    QWidget* period = widget("Trace1WavePeriod");
    rate->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(Pump(1000, [&] { return holds(rate); }));
    SetCtrlAttribute(panel, PANEL_SAMPLERATE, ATTR_DIMMED, 1);
    period->setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(Pump(1000, [&] { return holds(period); }));
    SetCtrlAttribute(panel, PANEL_SAMPLERATE, ATTR_DIMMED, 0);
    Pump(5);
    EXPECT_TRUE(holds(period));
}

TEST_F(QtPanel, TheFileDialogOpensAtAUsableSizeWithReadableColumns) {
    QSize size;
    int nameWidth = 0, dateWidth = 0;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog) return;
        size = dialog->size();
        // KELVARA_SHOTS=DIR keeps a picture of the dialog for a look.
        if (const char* shots = std::getenv("KELVARA_SHOTS"))
            dialog->grab().save(QString::fromLocal8Bit(shots) + "/file_dialog.png");
        if (auto* tree = dialog->findChild<QTreeView*>("treeView")) {
            nameWidth = tree->header()->sectionSize(0);
            dateWidth = tree->header()->sectionSize(3);
        }
        dialog->reject();
    });
    char path[300] = "";
    EXPECT_EQ(FileSelectPopup(QDir::tempPath().toUtf8().constData(), "*.csv", "*.csv", "Open",
                              VAL_LOAD_BUTTON, 0, 0, 1, 0, path, sizeof path),
              VAL_NO_FILE_SELECTED);
    // 960 x 600, or nine tenths of a smaller screen's width.
    const QSize room = QGuiApplication::primaryScreen()->availableSize();
    EXPECT_GE(size.width(), std::min(960, room.width() * 9 / 10) - 2);
    EXPECT_GE(size.height(), std::min(600, room.height() * 8 / 10) - 2);
    EXPECT_GE(nameWidth, 250) << "names of stored files cut short";
    EXPECT_GE(dateWidth, 130) << "dates cut short";
}

// The stream changes a dozen displays per sample period: their values reach
// the screen in batches, the latest value of each, while dimming and showing
// take effect at once. A printout shows what the model holds.
TEST_F(QtPanel, DisplaysShowTheirLatestValueInBatchesAndDimmingAtOnce) {
    auto* value = widget<QDoubleSpinBox>("RawValue1");
    auto* time = widget<QLineEdit>("TimeDisplay");
    ASSERT_TRUE(value && time);
    Pump(50);
    const QString shownTime = time->text();
    for (int i = 1; i <= 100; ++i) {
        SetCtrlVal(panel, PANEL_RAWVALUE1, i * 0.01);
        SetCtrlVal(panel, PANEL_TIMEDISPLAY, ("07:04:" + std::to_string(10 + i % 50)).c_str());
    }
    EXPECT_EQ(time->text(), shownTime) << "each value drawn as it came";
    SetCtrlAttribute(panel, PANEL_TIMEDISPLAY, ATTR_DIMMED, 1);
    EXPECT_FALSE(time->isEnabled()) << "dimming waited for the batch";
    EXPECT_EQ(time->text(), "07:04:10") << "the dimmed display shows the value in effect";
    EXPECT_TRUE(Pump(2000, [&] { return value->value() == 1.0; }));

    const std::string dir = QDir::tempPath().toStdString() + "/kelvara_qt_batch_" +
                            std::to_string(QCoreApplication::applicationPid());
    QDir().mkpath(QString::fromStdString(dir));
    SetCtrlVal(panel, PANEL_STATUS, "Printed as it stands");
    ASSERT_EQ(PrintPanel(panel, (dir + "/panel.pdf").c_str(), 1, VAL_VISIBLE_AREA, 0), 0);
    EXPECT_NE(ReadPdf(dir + "/panel.pdf").text.find("Printed as it stands"), std::string::npos);
    QDir(QString::fromStdString(dir)).removeRecursively();
}

// A numeric's spin box holds the range the model's rule gives (what the
// headless face clamps to): limits as set, whole limits on a whole-number
// control, min == max pinning the value (a burst length limited to 0 by a
// burst interval of 1), and a maximum below the minimum pinned at the minimum.
TEST_F(QtPanel, ANumericsSpinBoxShowsTheRangeOfTheSharedRule) {
    struct Case {
        int control;
        double min, max;
        double lo, hi;  // what the spin box must offer
    };
    const Case cases[] = {
        {PANEL_BURSTLENGTH, 0, 59, 0, 59},
        {PANEL_BURSTLENGTH, 0, 0, 0, 0},
        {PANEL_BURSTLENGTH, 5, 2, 5, 5},
        {PANEL_BURSTLENGTH, 0.5, 7.5, 1, 7},
        {PANEL_TRACE1WAVEPERIOD, 0.1, 30, 0.1, 30},
        {PANEL_TRACE1WAVEPERIOD, 2.5, 2.5, 2.5, 2.5},
        {PANEL_TRACE1WAVEPERIOD, 3, 1, 3, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(ControlName(c.control)) + " " + std::to_string(c.min) + ".." +
                     std::to_string(c.max));
        // The last case's minimum out of the way first, so each sets its own limits.
        SetCtrlAttribute(panel, c.control, ATTR_MIN_VALUE, -1000.0);
        SetCtrlAttribute(panel, c.control, ATTR_MAX_VALUE, c.max);
        SetCtrlAttribute(panel, c.control, ATTR_MIN_VALUE, c.min);
        SetCtrlVal(panel, c.control, 40);  // above most of the ranges: the model clamps it
        Pump(50);
        const auto* spin = widget<QAbstractSpinBox>(ControlName(c.control));
        ASSERT_NE(spin, nullptr);
        double lo = 0.0, hi = 0.0, value = 0.0;
        if (const auto* d = qobject_cast<const QDoubleSpinBox*>(spin)) {
            lo = d->minimum(), hi = d->maximum(), value = d->value();
        } else {
            const auto* i = qobject_cast<const QSpinBox*>(spin);
            ASSERT_NE(i, nullptr);
            lo = i->minimum(), hi = i->maximum(), value = i->value();
        }
        EXPECT_DOUBLE_EQ(lo, c.lo);
        EXPECT_DOUBLE_EQ(hi, c.hi);
        double held = 0.0;
        GetCtrlVal(panel, c.control, &held);
        EXPECT_DOUBLE_EQ(value, held);
        EXPECT_GE(value, c.lo);
        EXPECT_LE(value, c.hi);
    }
}

qtface::PanelWindow* Window(QMainWindow* w) { return dynamic_cast<qtface::PanelWindow*>(w); }

TEST_F(QtPanel, ScaleContentsOnResizeScalesControlsOnlyWhileOn) {
    QWidget* chart = widget("ChartRawData");
    const QRect full = chart->geometry();
    const QSize fullWindow = window->size();
    ASSERT_NE(Window(window), nullptr);
    // Narrower, but not below the scale that keeps the texts readable.
    const double factor = (1.0 + Window(window)->readableScale()) / 2.0;

    window->resize(static_cast<int>(fullWindow.width() * factor), fullWindow.height());
    ASSERT_TRUE(Pump(2000, [&] { return chart->width() != full.width(); }));
    EXPECT_NEAR(chart->width(), full.width() * factor, 3);
    EXPECT_NEAR(chart->x(), full.x() * factor, 3);

    SetPanelAttribute(panel, ATTR_SCALE_CONTENTS_ON_RESIZE, 0);
    const QRect narrower = chart->geometry();
    window->resize(fullWindow);
    Pump(200);
    EXPECT_EQ(chart->geometry(), narrower);  // off: size and place kept

    SetPanelAttribute(panel, ATTR_SCALE_CONTENTS_ON_RESIZE, 1);
    ASSERT_TRUE(Pump(2000, [&] { return chart->geometry() != narrower; }));
    EXPECT_NEAR(chart->width(), full.width(), 3);
}

// On a 1366 x 768 screen (the panel 1311 x 729, as start-up sizes it) no text
// is smaller than the system's default font and every caption, button and
// frame title fits its place; what the window cannot hold scrolls into view.
// At the design size nothing scrolls.
TEST_F(QtPanel, OnA1366x768ScreenEveryTextKeepsTheDefaultFontAndFitsItsPlace) {
    auto* scroll = widget<QScrollArea>("contentsScroll");
    ASSERT_NE(scroll, nullptr);
    Pump(200);
    EXPECT_FALSE(scroll->horizontalScrollBar()->isVisible()) << "at the design size";
    EXPECT_FALSE(scroll->verticalScrollBar()->isVisible()) << "at the design size";

    SetPanelAttribute(panel, ATTR_WIDTH, 1366 * 96 / 100);
    SetPanelAttribute(panel, ATTR_HEIGHT, 768 * 95 / 100);
    ASSERT_TRUE(Pump(2000, [&] { return window->width() == 1311; }));
    Pump(200);
    const double defaultPoints = QApplication::font().pointSizeF();
    int checked = 0;
    for (QWidget* w : scroll->widget()->findChildren<QWidget*>()) {
        if (!w->property("kelvaraControl").isValid() && !qobject_cast<QGroupBox*>(w)) continue;
        const std::string name = w->objectName().toStdString();
        EXPECT_GE(w->font().pointSizeF(), defaultPoints - 1e-6) << name;
        const QFontMetrics fm(w->font());
        QString text;
        if (auto* label = qobject_cast<QLabel*>(w); label && name.ends_with("Caption"))
            text = label->text();
        if (auto* button = qobject_cast<QPushButton*>(w)) text = button->text();
        if (auto* frame = qobject_cast<QGroupBox*>(w)) text = frame->title();
        if (text.isEmpty()) continue;
        ++checked;
        EXPECT_LE(fm.horizontalAdvance(text), w->width())
            << name << ": \"" << text.toStdString() << '"';
        EXPECT_LE(fm.height(), w->height()) << name;
    }
    EXPECT_GT(checked, 80) << "captions, buttons and frames";
    // Every control can be scrolled to: the contents hold them all.
    const QRect contents = scroll->widget()->rect();
    for (QWidget* w : scroll->widget()->findChildren<QWidget*>())
        if (w->property("kelvaraControl").isValid() && w->isVisibleTo(scroll->widget()))
            EXPECT_TRUE(contents.contains(w->geometry())) << w->objectName().toStdString();
}

TEST_F(QtPanel, MenuAndCloseBoxGoToTheProgramWhichDecides) {
    QAction* scale = window->findChild<QAction*>("ViewScale");
    scale->trigger();
    EXPECT_TRUE(Pump(2000, [] { return Count(MENUBAR_VIEW_SCALE, -1) == 1; }));
    // The recording callback did not toggle the item: it stays as the model has it.
    EXPECT_TRUE(scale->isChecked());

    window->close();
    EXPECT_TRUE(Pump(2000, [] { return Count(0, EVENT_CLOSE) == 1; }));
    EXPECT_TRUE(window->isVisible());  // only QuitUserInterface ends the program
}

TEST_F(QtPanel, ModelChangesReachTheWidgets) {
    SetCtrlVal(panel, PANEL_STATUS, "Connected");
    SetCtrlAttribute(panel, PANEL_STATUS, ATTR_TEXT_COLOR, VAL_GREEN);
    SetCtrlAttribute(panel, PANEL_RESCAN, ATTR_VISIBLE, 1);
    SetCtrlAttribute(panel, PANEL_SAMPLERATE, ATTR_DIMMED, 0);
    SetCtrlVal(panel, PANEL_SAMPLERATE, 16);
    ClearListCtrl(panel, PANEL_COMPORT);
    InsertListItem(panel, PANEL_COMPORT, -1, "Select COM? port", 0);
    InsertListItem(panel, PANEL_COMPORT, -1, "ttyUSB0 (COM3)", 3);
    SetMenuBarAttribute(GetPanelMenuBar(panel), MENUBAR_FILE_STOP, ATTR_MENU_DIMMED, 0);
    Pump(50);
    auto* status = widget<QLineEdit>("Status");
    EXPECT_EQ(status->text(), "Connected");
    EXPECT_EQ(status->palette().color(QPalette::Text), QColor(0, 153, 0));
    EXPECT_TRUE(widget("ReScan")->isVisible());
    auto* rate = widget<QComboBox>("SampleRate");
    EXPECT_TRUE(rate->isEnabled());
    EXPECT_EQ(rate->currentText(), "16 Hz");
    EXPECT_EQ(widget<QComboBox>("ComPort")->count(), 2);
    EXPECT_TRUE(window->findChild<QAction*>("FileStop")->isEnabled());
    EXPECT_TRUE(g_events.empty());
}

}  // namespace

namespace {

TEST_F(QtPanel, PrintingAChartOrThePanelToAFileRendersThatWidget) {
    const std::string dir = QDir::tempPath().toStdString() + "/kelvara_qt_print_" +
                            std::to_string(QCoreApplication::applicationPid());
    QDir().mkpath(QString::fromStdString(dir));
    const std::string chart = dir + "/chart.pdf", whole = dir + "/panel.pdf";
    EXPECT_EQ(PrintCtrl(panel, PANEL_CHARTRAWDATA, chart.c_str(), 1, 0), 0);
    EXPECT_EQ(PrintPanel(panel, whole.c_str(), 1, VAL_VISIBLE_AREA, 0), 0);
    EXPECT_GT(QFileInfo(QString::fromStdString(chart)).size(), 0);
    EXPECT_GT(QFileInfo(QString::fromStdString(whole)).size(), 0);
    EXPECT_LT(PrintCtrl(panel, PANEL_SECONDTIMER, chart.c_str(), 1, 0), 0);  // a timer has no look
    QDir(QString::fromStdString(dir)).removeRecursively();
}

}  // namespace
