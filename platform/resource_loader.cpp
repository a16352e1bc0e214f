// LoadPanel: reads a panel resource (JSON, docs/PANEL_RESOURCE.md) into the
// panel model. Every name is checked against the names the program registered;
// any fault leaves nothing loaded and LastLoadError() says where and what.
#include <unistd.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QSet>
#include <QString>
#include <cmath>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <vector>

#include "platform/core_internal.h"
#include "platform/platform.h"
#include "platform/resource.h"

namespace {

// A registered callback with its name copied into a std::string, so the caller's array need not
// outlive the registration.
struct CallbackName {
    std::string name;
    CtrlCallbackPtr control;
    MenuCallbackPtr menu;
    PanelCallbackPtr panel;
};

// The names one panel may use. The program's main registration serves every
// panel without one of its own (RegisterPanelResourceNames).
struct Registration {
    // The deque keeps each name in place as more are added, so the c_str pointers held in controls
    // and menuItems stay valid.
    std::deque<std::string> store;  // owns the names' text (a deque never moves it)
    std::vector<NameIdBinding> controls, menuItems;
    std::vector<CallbackName> callbacks;
    // Compared with LastRead::names, so a cached panel is reused only under an identical
    // registration. Register builds it.
    std::string key;  // every name, id and callback, as one text
};
Registration mainNames;
std::map<std::string, Registration> panelNames;
// LoadPanel points this at the panel's own registration, or at mainNames, before each Load.
// FindCallback, ReadControl, ReadMenuBar and ReadPanel all read through it.
const Registration* reading = &mainNames;  // the names of the panel being read
// Maps a bare resource name to the path that ResolvePath returns in its place.
std::map<std::string, std::string> overrides;
std::string dataFolder;  // SetResourceDataFolder; "" for none
std::string lastLoadError;

// The last panel read, with what it was read from. Every run of the program,
// every test and every fuzzing run loads the same resource again; reading it
// again only when its bytes, the panel asked for or the registered names
// differ spares checking 27 KB of JSON each time (most of a start-up's cost
// under the sanitizers). Only panels that loaded are kept.
struct LastRead {
    // names holds the reading registration's key as it was when this panel was read.
    std::string path, panelName, names;
    QByteArray text;
    std::unique_ptr<model::Panel> panel;
};
LastRead lastRead;

// Limits of the numbers a resource may hold (see docs/PANEL_RESOURCE.md).
constexpr double kMaxMagnitude = 1e15;  // any number: finite, at most this in size
constexpr int kMaxPixels = 20000;       // places and sizes in design pixels
constexpr int kMaxRingItems = 1000;
constexpr int kMaxControls = 2000;  // controls, decorations, menus, menu items
// 16 MiB, far above the size of a real panel resource.
constexpr qint64 kMaxResourceBytes = 16 << 20;

// Every reader reports its first fault by throwing this. LoadPanel and ResourceFilePath catch it,
// so a fault stops the read with nothing added to the model.
struct LoadError {
    std::string message;
};

// With where "a.json: panel \"main\"" and what "unknown field \"x\"", the message becomes "a.json:
// panel \"main\": unknown field \"x\""; an empty where gives the bare what.
[[noreturn]] void Fail(const std::string& where, const std::string& what) {
    throw LoadError{where.empty() ? what : where + ": " + what};
}

std::string Quoted(const std::string& s) { return "\"" + s + "\""; }
std::string Quoted(const QString& s) { return Quoted(s.toStdString()); }

// Names a JSON value's type for messages; an absent field (Undefined) reads as "nothing".
const char* TypeName(const QJsonValue& v) {
    switch (v.type()) {
        case QJsonValue::Null: return "null";
        case QJsonValue::Bool: return "a true/false value";
        case QJsonValue::Double: return "a number";
        case QJsonValue::String: return "a text";
        case QJsonValue::Array: return "a list";
        case QJsonValue::Object: return "an object";
        default: return "nothing";
    }
}

// Reads the fields of one JSON object, each at most once, and refuses fields
// it does not know (a misspelt field would otherwise be silently ignored).
// Fields whose name starts with "_" are comments.
class Fields {
public:
    Fields(const QJsonObject& object, std::string where) : o_(object), where_(std::move(where)) {}
    const std::string& where() const { return where_; }

    bool has(const char* key) const { return o_.contains(QLatin1String(key)); }

    // Marks the field as used before its type is checked. For an absent key, Qt returns an
    // undefined value.
    QJsonValue take(const char* key) {
        used_.insert(QString::fromLatin1(key));
        return o_.value(QLatin1String(key));
    }
    // Builds messages such as field "width": expected a whole number, found a text.
    [[noreturn]] void wrong(const char* key, const char* expected, const QJsonValue& v) {
        Fail(where_, std::string("field ") + Quoted(std::string(key)) + ": expected " + expected +
                         ", found " + TypeName(v));
    }
    QJsonValue required(const char* key) {
        if (!has(key))
            Fail(where_, std::string("required field ") + Quoted(std::string(key)) + " is missing");
        return take(key);
    }

    std::string text(const char* key, const std::string& fallback = "") {
        if (!has(key)) return fallback;
        const QJsonValue v = take(key);
        if (!v.isString()) wrong(key, "a text", v);
        return v.toString().toStdString();
    }
    std::string requiredText(const char* key) {
        const QJsonValue v = required(key);
        if (!v.isString()) wrong(key, "a text", v);
        return v.toString().toStdString();
    }
    // An absent field gives the fallback; a present field must be a number within the size limit.
    double number(const char* key, double fallback) {
        if (!has(key)) return fallback;
        return AsNumber(key, take(key));
    }
    double AsNumber(const char* key, const QJsonValue& v) {
        if (!v.isDouble()) wrong(key, "a number", v);
        const double d = v.toDouble();
        // Written as a negated test so that a NaN, for which every comparison is false, is refused
        // as well.
        if (!(std::fabs(d) <= kMaxMagnitude))
            Fail(where_, std::string("field ") + Quoted(std::string(key)) + ": " +
                             "a number beyond 1e15 in size");
        return d;
    }
    int integer(const char* key, int fallback) {
        if (!has(key)) return fallback;
        return AsInteger(key, take(key));
    }
    int requiredInteger(const char* key) { return AsInteger(key, required(key)); }
    // A whole number within [lo, hi]: sizes, places, precisions and counts
    // are bounded so that no resource can make a face allocate or draw
    // without end.
    int bounded(const char* key, int fallback, int lo, int hi) {
        if (!has(key)) return fallback;
        return InRange(key, AsInteger(key, take(key)), lo, hi);
    }
    int requiredBounded(const char* key, int lo, int hi) {
        return InRange(key, requiredInteger(key), lo, hi);
    }
    // Example: width 25000 with hi 20000 fails with field "width": 25000 is outside 0 to 20000.
    int InRange(const char* key, int value, int lo, int hi) {
        if (value < lo || value > hi)
            Fail(where_, std::string("field ") + Quoted(std::string(key)) + ": " +
                             std::to_string(value) + " is outside " + std::to_string(lo) + " to " +
                             std::to_string(hi));
        return value;
    }
    int AsInteger(const char* key, const QJsonValue& v) {
        const double d = AsNumber(key, v);
        // Fractions and magnitudes beyond 2147483647 are refused: 3.5 and 3e9 both give expected a
        // whole number, and the bound is the same for negative values.
        if (d != std::floor(d) || std::fabs(d) > 2147483647.0) wrong(key, "a whole number", v);
        return static_cast<int>(d);
    }
    bool flag(const char* key, bool fallback) {
        if (!has(key)) return fallback;
        const QJsonValue v = take(key);
        if (!v.isBool()) wrong(key, "true or false", v);
        return v.toBool();
    }
    int color(const char* key, int fallback) {
        if (!has(key)) return fallback;
        return AsColor(key, take(key));
    }
    int AsColor(const char* key, const QJsonValue& v) {
        const QString s = v.toString();
        // The colour must be exactly seven characters, a '#' and six hex digits, read in base 16:
        // "#ff8000" gives 0xFF8000. A non-string reports its type, and a bad string is quoted in
        // the message.
        bool ok = v.isString() && s.size() == 7 && s[0] == QLatin1Char('#');
        for (int i = 1; ok && i < s.size(); ++i)
            ok = QStringLiteral("0123456789abcdefABCDEF").contains(s[i]);
        const int rgb = ok ? s.mid(1).toInt(&ok, 16) : 0;
        if (!ok)
            Fail(where_, std::string("field ") + Quoted(std::string(key)) +
                             ": expected a colour \"#RRGGBB\", found " +
                             (v.isString() ? Quoted(s) : std::string(TypeName(v))));
        return rgb;
    }
    QJsonArray list(const char* key) {
        if (!has(key)) return {};
        const QJsonValue v = take(key);
        if (!v.isArray()) wrong(key, "a list", v);
        return v.toArray();
    }
    // There is no has check here: an absent key gives an undefined value and fails with expected
    // an object, found nothing. The ramp caller asks has first.
    QJsonObject object(const char* key) {
        const QJsonValue v = take(key);
        if (!v.isObject()) wrong(key, "an object", v);
        return v.toObject();
    }
    // Must come after every take for this object. A key that was never taken and does not start
    // with '_' fails the load, which catches misspelt fields.
    void noOthers() const {
        for (const QString& key : o_.keys())
            if (!used_.contains(key) && !key.startsWith(QLatin1Char('_')))
                Fail(where_, "unknown field " + Quoted(key));
    }

private:
    // Each Fields keeps its own used_ set, so two Fields over one object track their fields
    // separately.
    QJsonObject o_;  // implicitly shared: a cheap copy
    std::string where_;
    QSet<QString> used_;
};

// Maps a resource's kind text to the model's kind. It is built once; any other text fails in
// ReadControl.
const std::map<std::string, model::Kind>& Kinds() {
    using model::Kind;
    static const std::map<std::string, Kind> kinds = {
        {"ring", Kind::Ring},       {"numeric", Kind::Numeric}, {"switch", Kind::Switch},
        {"button", Kind::Button},   {"toggle", Kind::Toggle},   {"text", Kind::Text},
        {"textBox", Kind::TextBox}, {"meter", Kind::Meter},     {"stripChart", Kind::StripChart},
        {"timer", Kind::Timer},     {"led", Kind::Led},         {"label", Kind::Label},
        {"table", Kind::Table},     {"graph", Kind::Graph},     {"slider", Kind::Slider},
    };
    return kinds;
}

// Searches only the registration being read; the first callback with the name wins.
const CallbackName* FindCallback(const std::string& name) {
    for (const CallbackName& c : reading->callbacks)
        if (c.name == name) return &c;
    return nullptr;
}

// 0 stands for an unknown name in both callers, so a name registered with id 0 reads as unknown.
int FindId(const std::vector<NameIdBinding>& names, const std::string& name) {
    for (const NameIdBinding& n : names)
        if (name == n.name) return n.id;
    return 0;
}

void ReadKindFields(Fields& f, model::Control& c) {
    using model::Kind;
    switch (c.kind) {
        // Ring items are [label, whole number] pairs. A given value selects the item holding it,
        // and since the search does not stop at a match, the last such item wins:
        // [["Low",1],["High",1]] with value 1 selects index 1. Without a value, the first item is
        // chosen.
        case Kind::Ring: {
            const QJsonArray items = f.list("items");
            if (items.size() > kMaxRingItems)
                Fail(f.where(),
                     "field \"items\": at most " + std::to_string(kMaxRingItems) + " items");
            for (int i = 0; i < items.size(); ++i) {
                const QJsonArray pair = items[i].toArray();
                if (!items[i].isArray() || pair.size() != 2 || !pair[0].isString() ||
                    !pair[1].isDouble() || pair[1].toDouble() != std::floor(pair[1].toDouble()) ||
                    std::fabs(pair[1].toDouble()) > 2147483647.0)
                    Fail(f.where(), "field \"items\", entry " + std::to_string(i) +
                                        ": expected [label, whole number]");
                c.items.push_back({pair[0].toString().toStdString(), pair[1].toInt()});
            }
            if (f.has("value")) {
                const int value = f.AsInteger("value", f.take("value"));
                for (std::size_t i = 0; i < c.items.size(); ++i)
                    if (c.items[i].value == value) c.ringIndex = static_cast<int>(i);
                if (c.ringIndex < 0)
                    Fail(f.where(),
                         "field \"value\": no item holds the value " + std::to_string(value));
            } else if (!c.items.empty()) {
                c.ringIndex = 0;
            }
            // intValue follows the chosen item's value, so a ring reports the value of its
            // selected item from the start.
            if (c.ringIndex >= 0) c.intValue = c.items[static_cast<std::size_t>(c.ringIndex)].value;
            break;
        }
        case Kind::Numeric:
        case Kind::Meter: {
            // A meter only accepts "double" and defaults to it; a numeric accepts "int" or
            // "double" and defaults to "int".
            const bool meter = c.kind == Kind::Meter;
            const std::string type = f.text("type", meter ? "double" : "int");
            if (type != "double" && (meter || type != "int"))
                Fail(f.where(),
                     std::string("field \"type\": expected ") +
                         (meter ? "\"double\" (a meter shows a double)" : "\"int\" or \"double\"") +
                         ", found " + Quoted(type));
            c.isDouble = type == "double";
            c.minValue = f.number("min", 0.0);
            c.maxValue = f.number("max", 0.0);
            // For a numeric, min and max both 0 (the defaults) mean no limits; any other pair sets
            // hasRange. A meter never gets hasRange here.
            c.hasRange = c.kind == Kind::Numeric && !(c.minValue == 0 && c.maxValue == 0);
            // Default precision is 2 for doubles and 0 for integers, within 0 to
            // model::kMaxPrecision.
            c.precision = f.bounded("precision", c.isDouble ? 2 : 0, 0, model::kMaxPrecision);
            if (c.kind == Kind::Numeric) c.indicator = f.flag("indicator", false);
            if (c.isDouble) c.doubleValue = f.number("value", 0.0);
            else c.intValue = f.integer("value", 0);
            // Ramp entries are [dataValue, colour] pairs with strictly ascending data values: 0,
            // 50, 100 is accepted, while 50 followed by 50 fails at the second entry.
            if (c.kind == Kind::Meter && f.has("colorRamp")) {
                Fields ramp(f.object("colorRamp"), f.where() + ", colorRamp");
                const QJsonArray entries = ramp.list("entries");
                if (entries.size() > kMaxColorMapEntries)
                    Fail(ramp.where(),
                         "at most " + std::to_string(kMaxColorMapEntries) + " entries");
                for (int i = 0; i < entries.size(); ++i) {
                    const QJsonArray pair = entries[i].toArray();
                    if (!entries[i].isArray() || pair.size() != 2 || !pair[0].isDouble())
                        Fail(ramp.where(),
                             "entry " + std::to_string(i) + ": expected [dataValue, \"#RRGGBB\"]");
                    const double data = pair[0].toDouble();
                    if (!c.ramp.empty() && data <= c.ramp.back().dataValue)
                        Fail(ramp.where(),
                             "entry " + std::to_string(i) + ": data values must ascend");
                    // The colour is checked under the key "entries", so a bad colour's message
                    // names the entries field.
                    c.ramp.push_back({data, ramp.AsColor("entries", pair[1])});
                }
                c.hiColor = ramp.color("hiColor", c.hiColor);
                ramp.noOthers();
            }
            // The value passes through core::StoreDouble only after type, min, max and precision
            // are read, so the store sees the control's final settings.
            if (c.kind == Kind::Numeric)
                core::StoreDouble(c, c.isDouble ? c.doubleValue : c.intValue);
            break;
        }
        case Kind::Switch:
        case Kind::Toggle:
        case Kind::Led:
            // The value may be true or false, or the numbers 0 or 1; 2 fails with expected 0 or 1.
            if (f.has("value")) {
                const QJsonValue v = f.take("value");
                if (v.isBool()) c.intValue = v.toBool();
                else {
                    const int i = f.AsInteger("value", v);
                    if (i != 0 && i != 1) f.wrong("value", "0 or 1", v);
                    c.intValue = i;
                }
            }
            if (c.kind == Kind::Led) {
                c.onColor = f.color("onColor", c.onColor);
                c.offColor = f.color("offColor", c.offColor);
            } else {
                // Switches and toggles show "On" and "Off" unless the resource names other texts.
                c.onText = f.text("onText", "On");
                c.offText = f.text("offText", "Off");
            }
            break;
        case Kind::Text:
        case Kind::TextBox:
        case Kind::Label:
            c.text = f.text("value");
            if (c.kind == Kind::Text) c.indicator = f.flag("indicator", false);
            else c.indicator = c.kind == Kind::Label;
            break;
        case Kind::StripChart: {
            model::ChartData& chart = c.chart;
            chart.pointsPerScreen =
                f.bounded("pointsPerScreen", chart.pointsPerScreen, 1, model::kMaxPointsPerScreen);
            chart.xGain = f.number("xGain", chart.xGain);
            chart.xOffset = f.number("xOffset", chart.xOffset);
            chart.xName = f.text("xName");
            chart.xPrecision = f.bounded("xPrecision", chart.xPrecision, 0, model::kMaxPrecision);
            chart.yGain = f.number("yGain", chart.yGain);
            chart.yMin = f.number("yMin", chart.yMin);
            chart.yMax = f.number("yMax", chart.yMax);
            chart.yName = f.text("yName");
            const QJsonArray traces = f.list("traces");
            // At most model::kTraces traces, so index i stays within the traceNames and
            // traceColors arrays.
            if (traces.size() > model::kTraces)
                Fail(f.where(),
                     "field \"traces\": at most " + std::to_string(model::kTraces) + " traces");
            for (int i = 0; i < traces.size(); ++i) {
                if (!traces[i].isObject())
                    Fail(f.where(), "traces[" + std::to_string(i) + "]: expected an object");
                const QJsonObject traceObject = traces[i].toObject();
                Fields trace(traceObject, f.where() + ", traces[" + std::to_string(i) + "]");
                chart.traceNames[static_cast<std::size_t>(i)] = trace.text("name");
                chart.traceColors[static_cast<std::size_t>(i)] =
                    trace.color("color", chart.traceColors[static_cast<std::size_t>(i)]);
                trace.noOthers();
            }
            // The point ring is sized after pointsPerScreen is read, which bounds it to between 1
            // and model::kMaxPointsPerScreen.
            chart.ring.assign(static_cast<std::size_t>(chart.pointsPerScreen), {});
            break;
        }
        case Kind::Timer: {
            // The interval is required and must lie between 0.001 s and 86400 s. The negated test
            // also refuses NaN. LoadPanel arms a timer only when it is enabled.
            const QJsonValue interval = f.required("interval");
            c.interval = f.AsNumber("interval", interval);
            if (!(c.interval >= 0.001 && c.interval <= 86400))
                Fail(f.where(), "field \"interval\": must be 0.001 s to 86400 s");
            c.enabled = f.flag("enabled", false);
            break;
        }
        case Kind::Table: {
            const QJsonArray columns = f.list("columns");
            if (columns.size() > model::kMaxTableColumns)
                Fail(f.where(), "field \"columns\": at most " +
                                    std::to_string(model::kMaxTableColumns) + " columns");
            for (int i = 0; i < columns.size(); ++i) {
                if (!columns[i].isString())
                    Fail(f.where(),
                         "field \"columns\", entry " + std::to_string(i) + ": expected a text");
                c.table.columns.push_back(columns[i].toString().toStdString());
            }
            c.intValue = -1;  // no row selected
            break;
        }
        case Kind::Graph:
            c.graph.xName = f.text("xName");
            c.graph.yName = f.text("yName");
            c.graph.timeAxis = f.flag("timeAxis", false);
            c.graph.logY = f.flag("logY", false);
            break;
        // Slider limits default to 0 and 0. Unlike a numeric, hasRange is set regardless of the
        // values, and the value goes through core::StoreInt after the limits are read.
        case Kind::Slider:  // a whole number always within its limits
            c.minValue = f.integer("min", 0);
            c.maxValue = f.integer("max", 0);
            c.hasRange = true;
            core::StoreInt(c, f.integer("value", 0));
            break;
        case Kind::Button: break;
    }
}

// f reads only the name, so its messages use the index alone. named reads the rest with the name
// in every message, and its take of "name" keeps named.noOthers from reporting the name as
// unknown. The name must be registered before the kind is even read.
model::Control ReadControl(const QJsonObject& object, int index, const std::string& file) {
    std::string where = file + ": controls[" + std::to_string(index) + "]";
    Fields f(object, where);
    model::Control c;
    c.name = f.requiredText("name");
    where += " " + Quoted(c.name);
    Fields named(object, where);  // the same fields, named in messages
    c.id = FindId(reading->controls, c.name);
    if (c.id == 0) Fail(where, "the program knows no control of this name");
    const std::string kind = named.requiredText("kind");
    named.take("name");
    const auto k = Kinds().find(kind);
    if (k == Kinds().end()) Fail(where, "field \"kind\": unknown kind " + Quoted(kind));
    c.kind = k->second;
    c.label = named.text("label");
    // A timer has no place or size; giving them fails as unknown fields at noOthers.
    if (c.kind != model::Kind::Timer) {
        c.left = named.requiredBounded("left", 0, kMaxPixels);
        c.top = named.requiredBounded("top", 0, kMaxPixels);
        c.width = named.requiredBounded("width", 0, kMaxPixels);
        c.height = named.requiredBounded("height", 0, kMaxPixels);
    }
    const std::string callback = named.text("callback");
    if (!callback.empty()) {
        const CallbackName* cb = FindCallback(callback);
        if (!cb || !cb->control)
            Fail(where,
                 "field \"callback\": the program has no control callback " + Quoted(callback));
        c.callback = cb->control;
    }
    c.dimmed = named.flag("dimmed", false);
    c.visible = named.flag("visible", true);
    c.textColor = named.color("textColor", 0x000000);
    // Refused here with a clear message, since these kinds never take "value" and noOthers would
    // otherwise call it an unknown field.
    if (named.has("value") && (c.kind == model::Kind::Button || c.kind == model::Kind::StripChart ||
                               c.kind == model::Kind::Timer || c.kind == model::Kind::Table ||
                               c.kind == model::Kind::Graph))
        Fail(where, "field \"value\": a " + kind + " has no value");
    ReadKindFields(named, c);
    named.noOthers();
    return c;
}

// Reads menus and their items in order. An item's id must not repeat, either in earlier menus or
// earlier in the same menu.
void ReadMenuBar(Fields& panelFields, model::Panel& panel, const std::string& file) {
    const QJsonArray menus = panelFields.list("menuBar");
    if (menus.size() > kMaxControls)
        Fail(panelFields.where(), "at most " + std::to_string(kMaxControls) + " menus");
    for (int m = 0; m < menus.size(); ++m) {
        const std::string where = file + ": menuBar[" + std::to_string(m) + "]";
        if (!menus[m].isObject()) Fail(where, "expected an object");
        const QJsonObject menuObject = menus[m].toObject();
        Fields mf(menuObject, where);
        model::Menu menu;
        menu.label = mf.requiredText("label");
        const QJsonArray items = mf.list("items");
        if (items.size() > kMaxControls)
            Fail(where, "at most " + std::to_string(kMaxControls) + " items");
        for (int i = 0; i < items.size(); ++i) {
            std::string itemWhere = where + ", items[" + std::to_string(i) + "]";
            if (!items[i].isObject()) Fail(itemWhere, "expected an object");
            const QJsonObject itemObject = items[i].toObject();
            Fields f(itemObject, itemWhere);
            model::MenuItem item;
            // A separator's other fields are never taken, so a name, label or callback on a
            // separator fails at noOthers.
            item.separator = f.flag("separator", false);
            if (!item.separator) {
                item.name = f.requiredText("name");
                itemWhere += " " + Quoted(item.name);
                item.id = FindId(reading->menuItems, item.name);
                if (item.id == 0) Fail(itemWhere, "the program knows no menu item of this name");
                item.label = f.text("label");
                const std::string callback = f.text("callback");
                if (!callback.empty()) {
                    const CallbackName* cb = FindCallback(callback);
                    if (!cb || !cb->menu)
                        Fail(itemWhere, "field \"callback\": the program has no menu callback " +
                                            Quoted(callback));
                    item.callback = cb->menu;
                }
                item.checkable = f.flag("checkable", false);
                item.checked = f.flag("checked", false);
                item.dimmed = f.flag("dimmed", false);
                for (const model::Menu& other : panel.menus)
                    for (const model::MenuItem& o : other.items)
                        if (o.id == item.id && !o.separator) Fail(itemWhere, "named twice");
                for (const model::MenuItem& o : menu.items)
                    if (o.id == item.id && !o.separator) Fail(itemWhere, "named twice");
            }
            f.noOthers();
            menu.items.push_back(std::move(item));
        }
        mf.noOthers();
        panel.menus.push_back(std::move(menu));
    }
}

// Uses two Fields over the panel object, as ReadControl does: one to read the name, and one that
// names the panel in every later message.
std::unique_ptr<model::Panel> ReadPanel(const QJsonObject& object, const std::string& file) {
    auto panel = std::make_unique<model::Panel>();
    Fields f(object, file + ": panel");
    panel->name = f.requiredText("name");
    const std::string where = file + ": panel " + Quoted(panel->name);
    Fields pf(object, where);
    pf.take("name");
    panel->title = pf.text("title");
    panel->designWidth = panel->width = pf.requiredBounded("width", 1, kMaxPixels);
    panel->designHeight = panel->height = pf.requiredBounded("height", 1, kMaxPixels);
    panel->top = pf.bounded("top", 0, -kMaxPixels, kMaxPixels);
    panel->left = pf.bounded("left", 0, -kMaxPixels, kMaxPixels);
    panel->scaleContents = pf.flag("scaleContentsOnResize", true);
    const std::string callback = pf.text("callback");
    // Once the registration holds any panel callback, every panel read under it must name one.
    bool panelCallbackRegistered = false;
    for (const CallbackName& c : reading->callbacks) panelCallbackRegistered |= c.panel != nullptr;
    if (!callback.empty()) {
        const CallbackName* cb = FindCallback(callback);
        if (!cb || !cb->panel)
            Fail(where,
                 "field \"callback\": the program has no panel callback " + Quoted(callback));
        panel->callback = cb->panel;
    } else if (panelCallbackRegistered) {
        Fail(where, "required field \"callback\" is missing (the panel's close box needs it)");
    }
    // The menu bar is read first, then decorations, then controls; noOthers runs only after all
    // three.
    ReadMenuBar(pf, *panel, file);
    const QJsonArray decorations = pf.list("decorations");
    if (decorations.size() > kMaxControls)
        Fail(where, "at most " + std::to_string(kMaxControls) + " decorations");
    for (int i = 0; i < decorations.size(); ++i) {
        const std::string dwhere = file + ": decorations[" + std::to_string(i) + "]";
        if (!decorations[i].isObject()) Fail(dwhere, "expected an object");
        const QJsonObject decorationObject = decorations[i].toObject();
        Fields d(decorationObject, dwhere);
        model::Decoration decoration;
        decoration.label = d.text("label");
        decoration.left = d.requiredBounded("left", 0, kMaxPixels);
        decoration.top = d.requiredBounded("top", 0, kMaxPixels);
        decoration.width = d.requiredBounded("width", 0, kMaxPixels);
        decoration.height = d.requiredBounded("height", 0, kMaxPixels);
        d.noOthers();
        panel->decorations.push_back(decoration);
    }
    const QJsonArray controls = pf.list("controls");
    if (controls.size() > kMaxControls)
        Fail(where, "at most " + std::to_string(kMaxControls) + " controls");
    for (int i = 0; i < controls.size(); ++i) {
        if (!controls[i].isObject())
            Fail(file + ": controls[" + std::to_string(i) + "]", "expected an object");
        model::Control c = ReadControl(controls[i].toObject(), i, file);
        // Two entries whose names map to the same id count as named twice as well.
        for (const model::Control& other : panel->controls)
            if (other.id == c.id)
                Fail(file + ": controls[" + std::to_string(i) + "] " + Quoted(c.name),
                     "named twice");
        panel->controls.push_back(std::move(c));
    }
    pf.noOthers();

    // Every control the registration lists must appear in the panel; all the missing ones are
    // named in one message. missing is still empty when the menu-item check begins, since any
    // control gap has already failed the load.
    std::string missing;
    for (const NameIdBinding& n : reading->controls) {
        bool found = false;
        for (const model::Control& c : panel->controls) found |= c.id == n.id;
        if (!found) missing += (missing.empty() ? "" : ", ") + Quoted(std::string(n.name));
    }
    if (!missing.empty()) Fail(where, "the program's controls " + missing + " are missing");
    for (const NameIdBinding& n : reading->menuItems) {
        bool found = false;
        for (const model::Menu& m : panel->menus)
            for (const model::MenuItem& item : m.items) found |= !item.separator && item.id == n.id;
        if (!found) missing += (missing.empty() ? "" : ", ") + Quoted(std::string(n.name));
    }
    if (!missing.empty()) Fail(where, "the program's menu items " + missing + " are missing");
    return panel;
}

// Resolves the link /proc/self/exe to the executable's folder; returns "" when the link cannot be
// read.
std::string ExecutableFolder() {
    std::error_code error;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : exe.parent_path().string();
}

struct Place {
    const char* what;
    std::string path;
};

// The places a bare name is looked for, in order: beside the executable, then
// in the program's data folder.
std::vector<Place> PlacesFor(const std::string& bareName) {
    // Example: executable folder /opt/app/bin, data folder "../share/app" and name "p.json" give
    // /opt/app/bin/p.json, then /opt/app/share/app/p.json. A relative data folder is dropped when
    // the executable's folder is unknown.
    std::vector<Place> places;
    const std::filesystem::path exe = ExecutableFolder();
    if (!exe.empty()) places.push_back({"beside the program", (exe / bareName).string()});
    std::filesystem::path data = dataFolder;
    if (data.is_relative() && !data.empty())
        data = exe.empty() ? std::filesystem::path() : exe / data;
    if (!data.empty())
        places.push_back({"in its data folder", (data / bareName).lexically_normal().string()});
    return places;
}

// The file LoadPanel reads for `resourceFile`; a bare name that is in none of
// its places fails the load with the places named.
std::string ResolvePath(const std::string& resourceFile) {
    // An override wins, then any name containing '/' is used as it is; only a bare name is
    // searched. For example: p.json: not found beside the program (/a/p.json) nor in its data
    // folder (/b/p.json).
    const auto o = overrides.find(resourceFile);
    if (o != overrides.end()) return o->second;
    if (resourceFile.find('/') != std::string::npos) return resourceFile;
    std::string looked;
    for (const Place& place : PlacesFor(resourceFile)) {
        std::error_code error;
        if (std::filesystem::exists(place.path, error)) return place.path;
        looked +=
            std::string(looked.empty() ? " " : " nor ") + place.what + " (" + place.path + ")";
    }
    // No place could be formed at all: the executable's folder is unknown and there is no absolute
    // data folder.
    if (looked.empty()) Fail(resourceFile, "not found: the program's own folder is unknown");
    Fail(resourceFile, "not found" + looked);
}

std::string LineAndColumn(const QByteArray& text, int offset) {
    int line = 1, column = 1;
    for (int i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

std::unique_ptr<model::Panel> Load(const std::string& resourceFile, const std::string& panelName) {
    const std::string path = ResolvePath(resourceFile);
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly))
        Fail(path, "cannot be read: " + file.errorString().toStdString());
    // A panel resource is some tens of kilobytes; reading a device or a huge
    // file by mistake must not take the memory.
    const QByteArray text = file.read(kMaxResourceBytes + 1);
    if (text.size() > kMaxResourceBytes)
        Fail(path, "larger than " + std::to_string(kMaxResourceBytes >> 20) +
                       " MiB: not a panel resource");
    // The comparison comes after the file is read, so changed bytes cause a fresh read. A hit
    // returns a copy, so the kept panel is never handed out.
    if (lastRead.panel && lastRead.path == path && lastRead.panelName == panelName &&
        lastRead.names == reading->key && lastRead.text == text)
        return std::make_unique<model::Panel>(*lastRead.panel);
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(text, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        Fail(path + ": " + LineAndColumn(text, parseError.offset),
             "not valid JSON: " + parseError.errorString().toStdString());
    if (!document.isObject()) Fail(path, "expected a JSON object at the top");
    const QJsonObject root = document.object();
    Fields top(root, path);
    if (top.requiredText("format") != "kelvara-panel-resource")
        Fail(path, "field \"format\": expected \"kelvara-panel-resource\"");
    if (top.requiredInteger("version") != 1)
        Fail(path, "field \"version\": only version 1 is known");
    const QJsonArray panels = top.list("panels");
    top.noOthers();
    for (int i = 0; i < panels.size(); ++i) {
        if (!panels[i].isObject())
            Fail(path + ": panels[" + std::to_string(i) + "]", "expected an object");
        const QJsonObject panelObject = panels[i].toObject();
        // Only the first panel with the asked name is read in full. Earlier panels are only
        // checked to be objects, and later ones are not looked at.
        if (panelObject.value(QLatin1String("name")).toString().toStdString() == panelName) {
            auto panel = ReadPanel(panelObject, path);
            // The cache is updated only after ReadPanel succeeds, so a failed read leaves the
            // previous entry in place.
            lastRead = {path, panelName, reading->key, text,
                        std::make_unique<model::Panel>(*panel)};
            return panel;
        }
    }
    Fail(path, "no panel named " + Quoted(panelName));
}

}  // namespace

namespace {

// Replaces any earlier registration entirely. Null names become "", and null arrays or counts of 0
// or less register nothing.
void Register(Registration& r, const NameIdBinding* controls, int controlCount,
              const NameIdBinding* menuItems, int menuItemCount, const CallbackBinding* callbacks,
              int callbackCount) {
    r = Registration{};
    auto copy = [&r](const NameIdBinding* from, int count, std::vector<NameIdBinding>* to) {
        for (int i = 0; from && i < count; ++i) {
            r.store.emplace_back(from[i].name ? from[i].name : "");
            to->push_back({r.store.back().c_str(), from[i].id});
        }
    };
    copy(controls, controlCount, &r.controls);
    copy(menuItems, menuItemCount, &r.menuItems);
    for (int i = 0; callbacks && i < callbackCount; ++i)
        r.callbacks.push_back({callbacks[i].name ? callbacks[i].name : "", callbacks[i].control,
                               callbacks[i].menu, callbacks[i].panel});
    // Builds the key: control POWER with id 3 adds "POWER=3;". The callback pointers are printed
    // too, so binding a name to another function also changes the key.
    for (const auto* list : {&r.controls, &r.menuItems})
        for (const NameIdBinding& n : *list)
            r.key += std::string(n.name) + '=' + std::to_string(n.id) + ';';
    for (const CallbackName& c : r.callbacks) {
        char pointers[80];
        std::snprintf(pointers, sizeof pointers, "%p,%p,%p", reinterpret_cast<void*>(c.control),
                      reinterpret_cast<void*>(c.menu), reinterpret_cast<void*>(c.panel));
        r.key += c.name + '=' + pointers + ';';
    }
}

}  // namespace

void RegisterResourceNames(const NameIdBinding* controls, int controlCount,
                           const NameIdBinding* menuItems, int menuItemCount,
                           const CallbackBinding* callbacks, int callbackCount) {
    Register(mainNames, controls, controlCount, menuItems, menuItemCount, callbacks, callbackCount);
}

void RegisterPanelResourceNames(const char* panelName, const NameIdBinding* controls,
                                int controlCount, const NameIdBinding* menuItems, int menuItemCount,
                                const CallbackBinding* callbacks, int callbackCount) {
    // A null panel name registers nothing.
    if (!panelName) return;
    Register(panelNames[panelName], controls, controlCount, menuItems, menuItemCount, callbacks,
             callbackCount);
}

// The main registration is searched first, then the panel registrations in name order; the first
// id that matches gives the name.
const char* ControlName(int control) {
    for (const NameIdBinding& n : mainNames.controls)
        if (n.id == control) return n.name;
    for (const auto& [panel, names] : panelNames)
        for (const NameIdBinding& n : names.controls)
            if (n.id == control) return n.name;
    return "";
}

void OverrideResourceFile(const char* bareName, const char* path) {
    // A null bare name changes nothing; a null or empty path removes that name's override.
    if (!bareName) return;
    if (!path || !*path) overrides.erase(bareName);
    else overrides[bareName] = path;
}

void SetResourceDataFolder(const char* folder) { dataFolder = folder ? folder : ""; }

// A failed resolution yields "" instead of throwing; the reason is not kept.
std::string ResourceFilePath(const char* resourceFile) {
    try {
        return ResolvePath(resourceFile ? resourceFile : "");
    } catch (const LoadError&) {
        return {};
    }
}

// The panel's own registration is chosen by its name, and the parent is not used. On failure it
// returns -1 and LastLoadError holds the message. On success the panel moves into the model, so p
// is taken before the move; enabled timers are then armed and the face is told.
int LoadPanel(int /*parentPanel*/, const char* resourceFile, const char* panelName) {
    lastLoadError.clear();
    std::unique_ptr<model::Panel> panel;
    try {
        const auto own = panelNames.find(panelName ? panelName : "");
        reading = own != panelNames.end() ? &own->second : &mainNames;
        panel = Load(resourceFile ? resourceFile : "", panelName ? panelName : "");
    } catch (const LoadError& error) {
        lastLoadError = error.message;
        return -1;
    }
    model::Panel* p = panel.get();
    const int handle = model::AddPanel(std::move(panel));
    for (model::Control& c : p->controls)
        if (c.kind == model::Kind::Timer && c.enabled) core::ArmTimer(c);
    core::TheFace().panelLoaded(*p);
    return handle;
}

// Cleared at the start of every LoadPanel, so it is empty after a successful load.
const std::string& LastLoadError() { return lastLoadError; }
