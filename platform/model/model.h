// The model of panels that both faces show: controls with their values and
// attributes, menus, strip-chart data. The API functions of platform/userint.h
// read and write it; the face is told of every change (face_interface.h).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/model/table_graph.h"
#include "platform/userint.h"

namespace model {

enum class Kind {
    Ring,
    Numeric,
    Switch,
    Button,
    Toggle,
    Text,
    TextBox,
    Meter,
    StripChart,
    Timer,
    Led,
    Label,
    Table,
    Graph,
    Slider
};

struct RingItem {
    std::string label;
    int value = 0;
};

constexpr int kTraces = 4;

// Bounds of what a panel may ask for, so that no number from a resource or a
// caller can make a face allocate or draw without end: a chart's ring holds
// pointsPerScreen points, a numeric writes precision digits.
constexpr int kMaxPointsPerScreen = 100000;
constexpr int kMaxPrecision = 15;  // digits after the point a double can carry

// Which y range a strip chart shows (platform/model/chart_view.h): its own
// scale (yMin..yMax, set by the program), a fit of the traces on screen, or a
// range the user zoomed or panned to (userLo..userHi).
enum class YMode { Own, Auto, User };

// The data of a strip chart: a ring buffer of the last pointsPerScreen points.
struct ChartData {
    int pointsPerScreen = 100;
    double xGain = 1.0, xOffset = 0.0;
    std::string xName;
    int xPrecision = 0;
    double yGain = 1.0, yMin = -1.0, yMax = 1.0;
    std::string yName;
    std::array<std::string, kTraces> traceNames;
    std::array<int, kTraces> traceColors{0xFF0000, 0x00A000, 0x0000FF, 0xFF8000};
    // A hidden trace is neither drawn nor named in the legend (a trace that
    // carries no data); a point that is not a number leaves a gap.
    std::array<bool, kTraces> traceShown{true, true, true, true};
    std::string hint;  // shown across the plot while not empty
    YMode yMode = YMode::Own;
    double userLo = 0.0, userHi = 0.0;  // the range of YMode::User
    bool userFromAuto = false;          // the user range began from autoscale
    // The time axis zoomed by the user: the last xShown points fill the plot
    // (0: the whole screen of pointsPerScreen points).
    int xShown = 0;
    // A second y axis on the right: value * rightScale in rightName's unit
    // (the instrument's temperatures in degrees); 0: none.
    double rightScale = 0.0;
    std::string rightName;
    // Points since the last clear; x of point n is n * xGain + xOffset. Only the
    // last pointsPerScreen points are kept (ring buffer, capacity fixed when
    // pointsPerScreen is set, so plotting never allocates).
    std::vector<std::array<double, kTraces>> ring;
    std::int64_t total = 0;  // points plotted since the last clear
};

struct Control {
    int id = 0;
    std::string name;
    Kind kind = Kind::Label;
    std::string label;
    int left = 0, top = 0, width = 0, height = 0;
    CtrlCallbackPtr callback = nullptr;
    bool dimmed = false;
    bool visible = true;
    int textColor = 0x000000;
    bool indicator = false;  // display only: the user cannot change it

    // The value: numerics of type double, meters -> doubleValue; text kinds ->
    // text; every other kind -> intValue (rings: the selected item's value;
    // tables: the selected row).
    bool isDouble = false;
    int intValue = 0;
    double doubleValue = 0.0;
    std::string text;

    // Numerics, meters, sliders. A slider is a whole number that always keeps
    // within its limits; the user drags it, and its commit comes when the
    // handle is let go (one commit for one drag).
    double minValue = 0.0, maxValue = 0.0;
    // A numeric keeps its value within its limits once it has any: the
    // resource gave limits other than both 0, or the program set one.
    bool hasRange = false;
    int precision = 0;
    std::vector<RingItem> items;                  // rings
    int ringIndex = -1;                           // rings: selected item, -1 none
    std::string onText, offText;                  // switches, toggles
    int onColor = 0x00CC00, offColor = 0x404040;  // leds

    std::vector<ColorMapEntry> ramp;  // meters
    int hiColor = 0x006400;

    ChartData chart;  // strip charts
    TableData table;  // tables: the selected row is intValue (-1 none)
    GraphData graph;  // XY graphs

    // timers
    double interval = 1.0;
    bool enabled = false;
    double nextDue = 0.0;  // layer clock seconds
};

struct MenuItem {
    int id = 0;
    std::string name, label;
    MenuCallbackPtr callback = nullptr;
    bool separator = false, checkable = false, checked = false, dimmed = false;
};

struct Menu {
    std::string label;
    std::vector<MenuItem> items;
};

struct Decoration {
    std::string label;
    int left = 0, top = 0, width = 0, height = 0;
};

struct Panel {
    int handle = 0;
    int menuBar = 0;  // handle of its menu bar
    std::string name, title;
    int designWidth = 0, designHeight = 0;  // size the coordinates refer to
    int width = 0, height = 0, top = 0, left = 0;
    bool scaleContents = true;
    bool displayed = false;
    PanelCallbackPtr callback = nullptr;
    int activeControl = 0;  // keyboard focus
    std::vector<Menu> menus;
    std::vector<Decoration> decorations;
    std::vector<Control> controls;  // in the resource's order
};

// The limits a numeric keeps its value within: [min, max], and when max is
// below min the value is pinned at min (so min == max pins it there too).
// Integer numerics use the whole numbers inside. False when it has no range
// (or is no numeric). Both faces keep to this one rule.
bool NumericRange(const Control& c, double* lo, double* hi);

// Lookup; nullptr when there is no such panel, control, menu bar or item.
Panel* FindPanel(int panel);
Panel* FindPanelByMenuBar(int menuBar);
Control* FindControl(int panel, int control);
MenuItem* FindMenuItem(int menuBar, int menuItem);
// All panels loaded and not discarded.
std::vector<Panel*> Panels();

}  // namespace model
