// Control values and attributes: GetCtrlVal/SetCtrlVal and Get/SetCtrlAttribute.
//
// Conversions, so that callers need not know how a control stores its value:
// - int and double convert both ways; a double read as int is rounded to the
//   nearest integer;
// - numerics keep their value within [min, max] like a real numeric control:
//   a value outside is clamped to the nearer limit (also when the limits
//   change); min == max pins the value there (a burst length limited to 0
//   by a burst interval of 1 is 0, not anything the user types), and a max
//   below min pins it at min (model::NumericRange, which the Qt face's spin
//   boxes follow too). Only a numeric that never had limits (both 0 in the
//   resource, none set since) takes any value. Meters are not clamped: the
//   needle pins at the end, the colour ramp sees the true value;
// - sliders are whole numbers kept within [min, max] like an integer numeric;
// - rings: setting a value selects the item holding it (no such item: -1 and
//   nothing changes); ATTR_CTRL_INDEX selects by index;
// - switches, toggles and leds hold 0/1 (any non-zero value is 1);
// - text controls take numbers as their text; numerics take text only when it
//   is a whole number.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/core_internal.h"
#include "platform/platform.h"

using model::Control;
using model::Kind;

namespace {

// Kinds whose value lives in c.text. Labels count as text, so SetCtrlVal can rewrite them.
bool IsTextKind(Kind k) { return k == Kind::Text || k == Kind::TextBox || k == Kind::Label; }
// Meters and sliders share the numeric path: the same storage (intValue or doubleValue, chosen by
// isDouble) and the same Clamp.
bool IsNumericKind(Kind k) { return k == Kind::Numeric || k == Kind::Meter || k == Kind::Slider; }
// Kinds that hold 0/1 in intValue. A button counts here as well.
bool IsBinaryKind(Kind k) {
    return k == Kind::Switch || k == Kind::Toggle || k == Kind::Led || k == Kind::Button;
}

// Saturating conversion so that lround never sees a value an int cannot hold. NaN gives 0, values
// at or past the int limits give those limits, and the rest round half away from zero (2.5 gives
// 3, -2.5 gives -3).
int RoundToInt(double v) {
    if (std::isnan(v)) return 0;
    if (v >= 2147483647.0) return 2147483647;
    if (v <= -2147483648.0) return -2147483647 - 1;
    return static_cast<int>(std::lround(v));
}

// %.15g prints up to 15 significant digits with no trailing zeros: 2.0 gives "2", 0.1 gives "0.1",
// 1e20 gives "1e+20".
std::string NumberText(double v) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.15g", v);
    return buffer;
}

void Clamp(Control& c) {
    double lo = 0, hi = 0;
    // model::NumericRange decides whether the control has limits at all. When it returns false,
    // the value is left as it is.
    if (!model::NumericRange(c, &lo, &hi)) return;
    if (c.isDouble) {
        // fmax then fmin. With limits 0 to 10, 12.5 becomes 10 and -3 becomes 0. Because fmax
        // ignores a NaN argument, a NaN value becomes lo.
        c.doubleValue = std::fmin(std::fmax(c.doubleValue, lo), hi);
    } else {
        // Integer values are compared with the double limits and replaced by the rounded limit.
        // With limits 0.6 to 9.4, -2 becomes 1 and 12 becomes 9.
        if (c.intValue < lo) c.intValue = RoundToInt(lo);
        else if (c.intValue > hi) c.intValue = RoundToInt(hi);
    }
}

void Notify(int panel, const Control& c) {
    // The face is told with the panel record. An unknown panel skips the redraw silently.
    if (model::Panel* p = model::FindPanel(panel)) core::TheFace().controlChanged(*p, c);
}

// The value of a control as a number (rings, switches, numerics).
bool NumberOf(const Control& c, double* v) {
    // Numerics report whichever field isDouble selects. Rings report the selected item's value,
    // tables the selected row (-1 for none), and binaries 0/1. Text kinds return false, so numeric
    // reads of a text control fail.
    if (IsNumericKind(c.kind)) {
        *v = c.isDouble ? c.doubleValue : c.intValue;
        return true;
    }
    if (c.kind == Kind::Ring || c.kind == Kind::Table || IsBinaryKind(c.kind)) {
        *v = c.intValue;
        return true;
    }
    return false;
}

}  // namespace

namespace core {

int StoreInt(Control& c, int value) {
    // A ring is set by value, not by index. The first item holding the value is selected, so with
    // duplicate values the earliest wins. No match returns -1 and leaves ringIndex and intValue as
    // they were.
    if (c.kind == Kind::Ring) {
        for (std::size_t i = 0; i < c.items.size(); ++i)
            if (c.items[i].value == value) {
                c.ringIndex = static_cast<int>(i);
                c.intValue = value;
                return 0;
            }
        return -1;
    }
    if (IsNumericKind(c.kind)) {
        // An int written to a double numeric goes into doubleValue, so isDouble alone decides
        // which field is live.
        if (c.isDouble) c.doubleValue = value;
        else c.intValue = value;
        Clamp(c);
        return 0;
    }
    if (IsBinaryKind(c.kind)) {
        // Normalised to 0/1: both 5 and -1 store 1.
        c.intValue = value != 0;
        return 0;
    }
    if (c.kind == Kind::Table) {  // the selected row, -1 none
        // With 3 rows, -1 through 2 are stored and 3 fails.
        if (value < -1 || value >= static_cast<int>(c.table.rows.size())) return -1;
        c.intValue = value;
        return 0;
    }
    if (IsTextKind(c.kind)) {
        c.text = std::to_string(value);
        return 0;
    }
    // Any other kind, a timer or strip chart for example, takes no value.
    return -1;
}

int StoreDouble(Control& c, double value) {
    // Only double-valued numerics keep the fraction. Integer numerics, rings, binaries and tables
    // go through RoundToInt and StoreInt. So 2.6 sent to an integer slider stores 3, and 0.4 sent
    // to a switch stores 0.
    if (IsNumericKind(c.kind) && c.isDouble) {
        c.doubleValue = value;
        Clamp(c);
        return 0;
    }
    if (IsTextKind(c.kind)) {
        // Text controls get the number formatted by NumberText, so 3.0 becomes "3".
        c.text = NumberText(value);
        return 0;
    }
    return StoreInt(c, RoundToInt(value));
}

int StoreText(Control& c, const std::string& text) {
    if (IsTextKind(c.kind)) {
        c.text = text;
        return 0;
    }
    // Rings matched by text compare whole labels exactly, and the first match wins. The stored
    // value is the item's value, not its label.
    if (c.kind == Kind::Ring) {  // by label
        for (std::size_t i = 0; i < c.items.size(); ++i)
            if (c.items[i].label == text) {
                c.ringIndex = static_cast<int>(i);
                c.intValue = c.items[i].value;
                return 0;
            }
        return -1;
    }
    // The text is accepted only when strtod consumes all of it. "12" and "3.5" pass on to
    // StoreDouble, so "3.5" on an integer numeric stores 4. "12 V" and "12 " fail with -1.
    if (IsNumericKind(c.kind) && !text.empty()) {
        char* end = nullptr;
        const double v = std::strtod(text.c_str(), &end);
        if (end && *end == '\0') return StoreDouble(c, v);
    }
    return -1;
}

}  // namespace core

// ---- values -----------------------------------------------------------------

int GetCtrlVal(int panel, int control, int* value) {
    // The number is rounded, so a double numeric holding 2.5 reads as 3.
    const Control* c = model::FindControl(panel, control);
    double v = 0;
    if (!c || !value || !NumberOf(*c, &v)) return -1;
    *value = RoundToInt(v);
    return 0;
}

int GetCtrlVal(int panel, int control, double* value) {
    const Control* c = model::FindControl(panel, control);
    double v = 0;
    if (!c || !value || !NumberOf(*c, &v)) return -1;
    *value = v;
    return 0;
}

int GetCtrlVal(int panel, int control, std::string* value) {
    const Control* c = model::FindControl(panel, control);
    if (!c || !value) return -1;
    // Text kinds return their text verbatim. Other kinds format their number, so a ring reads as
    // its item value, not its label.
    if (IsTextKind(c->kind)) {
        *value = c->text;
        return 0;
    }
    double v = 0;
    if (!NumberOf(*c, &v)) return -1;
    *value = NumberText(v);
    return 0;
}

int GetCtrlVal(int panel, int control, char* value, int bufferSize) {
    std::string text;
    if (!value || bufferSize <= 0 || GetCtrlVal(panel, control, &text) < 0) return -1;
    // At most bufferSize - 1 characters are copied and the result is always terminated. With
    // bufferSize 4 and the text "12345", the buffer holds "123", and 0 is still returned.
    const std::size_t n = std::min(text.size(), static_cast<std::size_t>(bufferSize - 1));
    std::memcpy(value, text.data(), n);
    value[n] = '\0';
    return 0;
}

int SetCtrlVal(int panel, int control, int value) {
    Control* c = model::FindControl(panel, control);
    if (!c) return -1;
    const int result = core::StoreInt(*c, value);
    // The face is told only on success, so a refused value such as an unknown ring value causes no
    // redraw.
    if (result == 0) Notify(panel, *c);
    return result;
}

int SetCtrlVal(int panel, int control, double value) {
    Control* c = model::FindControl(panel, control);
    if (!c) return -1;
    const int result = core::StoreDouble(*c, value);
    if (result == 0) Notify(panel, *c);
    return result;
}

int SetCtrlVal(int panel, int control, const char* value) {
    // A null pointer becomes the empty string, which numerics refuse.
    return SetCtrlVal(panel, control, std::string(value ? value : ""));
}

int SetCtrlVal(int panel, int control, const std::string& value) {
    Control* c = model::FindControl(panel, control);
    if (!c) return -1;
    const int result = core::StoreText(*c, value);
    if (result == 0) Notify(panel, *c);
    return result;
}

int ResetTextBox(int panel, int control, const char* text) {
    Control* c = model::FindControl(panel, control);
    // Unlike SetCtrlVal, only text kinds are accepted, and the face is told even when the text is
    // unchanged.
    if (!c || !IsTextKind(c->kind)) return -1;
    c->text = text ? text : "";
    Notify(panel, *c);
    return 0;
}

// ---- attributes -----------------------------------------------------------------

namespace {

void ResizeChart(model::ChartData& chart, int points) {
    // Points below 1 become 1, so the modulo below never divides by zero.
    if (points < 1) points = 1;
    // Keep the most recent points that still fit, in their ring positions.
    const std::int64_t total = chart.total;
    // The number of points kept is limited by the points ever added, by what the old ring can
    // still hold, and by the new size.
    const std::int64_t keep =
        std::min<std::int64_t>({total, static_cast<std::int64_t>(chart.pointsPerScreen), points});
    std::vector<std::array<double, model::kTraces>> ring(static_cast<std::size_t>(points));
    // Point n sits at n % size in either ring. Shrinking from 100 to 40 with 250 points keeps
    // points 210 to 249: old slots 10 to 49 move to new slots 10 through 39 and then 0 to 9. Slots
    // nothing is copied to stay zero.
    for (std::int64_t n = total - keep; n < total; ++n)
        ring[static_cast<std::size_t>(n % points)] =
            chart.ring[static_cast<std::size_t>(n % chart.pointsPerScreen)];
    chart.ring = std::move(ring);
    chart.pointsPerScreen = points;
    chart.xShown = 0;  // a new screen is shown whole
}

// Sets a numeric attribute; returns 1 if it is not numeric for this control.
int SetNumericAttribute(Control& c, CtrlAttribute attr, double v) {
    switch (attr) {
        // The value goes through StoreDouble, so it obeys the ring, clamping and 0/1 rules. Any
        // error is reported as -1.
        case ATTR_CTRL_VAL: return core::StoreDouble(c, v) < 0 ? -1 : 0;
        case ATTR_DIMMED: c.dimmed = v != 0; return 0;
        case ATTR_VISIBLE: c.visible = v != 0; return 0;
        case ATTR_TEXT_COLOR: c.textColor = RoundToInt(v); return 0;
        case ATTR_CTRL_INDEX: {
            const int index = RoundToInt(v);
            // Selecting by index also copies that item's value into intValue, so value reads stay
            // consistent with the selection.
            if (c.kind != Kind::Ring || index < 0 || index >= static_cast<int>(c.items.size()))
                return -1;
            c.ringIndex = index;
            c.intValue = c.items[static_cast<std::size_t>(index)].value;
            return 0;
        }
        case ATTR_MIN_VALUE:
        case ATTR_MAX_VALUE:
            if (!IsNumericKind(c.kind)) return -1;
            // Non-finite limits are refused. Setting a limit on a numeric or slider marks it as
            // having a range, so clamping applies from now on even if both limits were 0. Meters
            // store the limit without that flag. With limits 0 to 10 and a value of 8 on a
            // numeric, setting max 5 makes it 5 at once.
            if (!std::isfinite(v)) return -1;
            (attr == ATTR_MIN_VALUE ? c.minValue : c.maxValue) = v;
            if (c.kind == Kind::Numeric || c.kind == Kind::Slider) c.hasRange = true;
            Clamp(c);
            return 0;
        case ATTR_PRECISION:
            // The negated test also rejects NaN, since every comparison with NaN is false.
            if (!IsNumericKind(c.kind) || !(v >= 0 && v <= model::kMaxPrecision)) return -1;
            c.precision = RoundToInt(v);
            return 0;
        case ATTR_ENABLED:
            if (c.kind != Kind::Timer) return -1;
            c.enabled = v != 0;
            // Enabling restarts the countdown, with the next tick one interval from now. Disabling
            // only clears the flag.
            if (c.enabled) core::ArmTimer(c);
            return 0;
        case ATTR_INTERVAL:
            // The interval must be positive, and NaN fails this test. A running timer restarts its
            // countdown with the new interval.
            if (c.kind != Kind::Timer || !(v > 0)) return -1;
            c.interval = v;
            if (c.enabled) core::ArmTimer(c);
            return 0;
        default: break;
    }
    // Only attributes missing from the switch above get here, and they all belong to strip charts.
    if (c.kind != Kind::StripChart) return -1;
    model::ChartData& chart = c.chart;
    switch (attr) {
        case ATTR_POINTS_PER_SCREEN:
            // The range is checked before rounding, so 1.4 gives 1 point and NaN is refused.
            // ResizeChart keeps the newest points.
            if (!(v >= 1 && v <= model::kMaxPointsPerScreen)) return -1;
            ResizeChart(chart, RoundToInt(v));
            return 0;
        // Gains, offset and the y limits are stored without any check.
        case ATTR_XAXIS_GAIN: chart.xGain = v; return 0;
        case ATTR_XAXIS_OFFSET: chart.xOffset = v; return 0;
        case ATTR_XPRECISION:
            if (!(v >= 0 && v <= model::kMaxPrecision)) return -1;
            chart.xPrecision = RoundToInt(v);
            return 0;
        case ATTR_YAXIS_GAIN: chart.yGain = v; return 0;
        case ATTR_YMIN: chart.yMin = v; return 0;
        case ATTR_YMAX: chart.yMax = v; return 0;
        default: return -1;
    }
}

int GetNumericAttribute(const Control& c, CtrlAttribute attr, double* v) {
    switch (attr) {
        case ATTR_CTRL_VAL: return NumberOf(c, v) ? 0 : -1;
        // Flags read back as 0 or 1 through the bool-to-double conversion.
        case ATTR_DIMMED: *v = c.dimmed; return 0;
        case ATTR_VISIBLE: *v = c.visible; return 0;
        case ATTR_TEXT_COLOR: *v = c.textColor; return 0;
        case ATTR_CTRL_INDEX:
            if (c.kind != Kind::Ring) return -1;
            *v = c.ringIndex;
            return 0;
        case ATTR_MIN_VALUE:
            if (!IsNumericKind(c.kind)) return -1;
            *v = c.minValue;
            return 0;
        case ATTR_MAX_VALUE:
            if (!IsNumericKind(c.kind)) return -1;
            *v = c.maxValue;
            return 0;
        case ATTR_PRECISION:
            if (!IsNumericKind(c.kind)) return -1;
            *v = c.precision;
            return 0;
        case ATTR_ENABLED:
            if (c.kind != Kind::Timer) return -1;
            *v = c.enabled;
            return 0;
        case ATTR_INTERVAL:
            if (c.kind != Kind::Timer) return -1;
            *v = c.interval;
            return 0;
        default: break;
    }
    if (c.kind != Kind::StripChart) return -1;
    const model::ChartData& chart = c.chart;
    switch (attr) {
        case ATTR_POINTS_PER_SCREEN: *v = chart.pointsPerScreen; return 0;
        case ATTR_XAXIS_GAIN: *v = chart.xGain; return 0;
        case ATTR_XAXIS_OFFSET: *v = chart.xOffset; return 0;
        case ATTR_XPRECISION: *v = chart.xPrecision; return 0;
        case ATTR_YAXIS_GAIN: *v = chart.yGain; return 0;
        case ATTR_YMIN: *v = chart.yMin; return 0;
        case ATTR_YMAX: *v = chart.yMax; return 0;
        default: return -1;
    }
}

// Maps a text attribute to the string that holds it. The label exists on every kind, the axis
// names only on strip charts. Null means the attribute has no text for this control.
std::string* TextAttribute(Control& c, CtrlAttribute attr) {
    switch (attr) {
        case ATTR_LABEL_TEXT: return &c.label;
        case ATTR_XNAME: return c.kind == Kind::StripChart ? &c.chart.xName : nullptr;
        case ATTR_YNAME: return c.kind == Kind::StripChart ? &c.chart.yName : nullptr;
        default: return nullptr;
    }
}

}  // namespace

int SetCtrlAttribute(int panel, int control, CtrlAttribute attr, int value) {
    // An int goes through the double path, so setting an attribute with 3 or with 3.0 behaves the
    // same.
    return SetCtrlAttribute(panel, control, attr, static_cast<double>(value));
}

int SetCtrlAttribute(int panel, int control, CtrlAttribute attr, double value) {
    Control* c = model::FindControl(panel, control);
    if (!c) return -1;
    const int result = SetNumericAttribute(*c, attr, value);
    if (result == 0) Notify(panel, *c);
    return result;
}

int SetCtrlAttribute(int panel, int control, CtrlAttribute attr, const char* value) {
    Control* c = model::FindControl(panel, control);
    if (!c) return -1;
    const std::string text = value ? value : "";
    // Text for the value goes through SetCtrlVal, which parses it for the control's kind and tells
    // the face itself.
    if (attr == ATTR_CTRL_VAL) return SetCtrlVal(panel, control, text);
    std::string* target = TextAttribute(*c, attr);
    if (!target) return -1;
    *target = text;
    Notify(panel, *c);
    return 0;
}

int GetCtrlAttribute(int panel, int control, CtrlAttribute attr, int* value) {
    double v = 0;
    // The attribute is read as a double and rounded, so an x gain of 0.5 reads back as 1.
    if (!value || GetCtrlAttribute(panel, control, attr, &v) < 0) return -1;
    *value = RoundToInt(v);
    return 0;
}

int GetCtrlAttribute(int panel, int control, CtrlAttribute attr, double* value) {
    const Control* c = model::FindControl(panel, control);
    if (!c || !value) return -1;
    return GetNumericAttribute(*c, attr, value);
}

int GetCtrlAttribute(int panel, int control, CtrlAttribute attr, std::string* value) {
    Control* c = model::FindControl(panel, control);
    if (!c || !value) return -1;
    // The value as text comes from GetCtrlVal, so numeric kinds format their number.
    if (attr == ATTR_CTRL_VAL) return GetCtrlVal(panel, control, value);
    const std::string* source = TextAttribute(*c, attr);
    if (!source) return -1;
    *value = *source;
    return 0;
}
