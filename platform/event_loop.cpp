// The event queue and the timers: every callback of the program (control,
// menu, panel, timer, serial) runs from here, one at a time. A callback that
// is running is never interrupted: ProcessDue returns at once while one runs
// (a modal popup's nested loop, a wait), and what fell due meanwhile runs
// after it has returned.
#include <algorithm>
#include <deque>
#include <limits>

#include "platform/core_internal.h"
#include "platform/platform.h"

namespace core {
namespace {

constexpr double kNever = std::numeric_limits<double>::max();
// A tick late by less than this keeps its timer's schedule: the ticks missed
// meanwhile follow at once, one a pass. A later one starts the schedule over
// from now (see ProcessDue).
constexpr double kCatchUpWindow = 0.1;

struct Event {
    enum Type { Control, Menu, PanelEvent, Serial } type;
    double time;
    int panel = 0, control = 0, event = 0, data1 = 0, data2 = 0;
    long seq = 0;  // order of queuing
};

std::deque<Event> queue;
long nextSeq = 0;
int running = 0;  // callbacks (and modal popups) on the stack

model::Control* EarliestDueTimer(double* due) {
    model::Control* best = nullptr;
    *due = kNever;
    for (model::Panel* p : model::Panels())
        for (auto& c : p->controls)
            if (c.kind == model::Kind::Timer && c.enabled && c.nextDue < *due) {
                best = &c;
                *due = c.nextDue;
            }
    return best;
}

int PanelOfControl(const model::Control* control) {
    for (model::Panel* p : model::Panels())
        for (auto& c : p->controls)
            if (&c == control) return p->handle;
    return 0;
}

void RunEvent(const Event& e) {
    CallbackScope scope;
    switch (e.type) {
        case Event::Control: {
            model::Control* c = model::FindControl(e.panel, e.control);
            if (c && c->callback)
                c->callback(e.panel, e.control, e.event, nullptr, e.data1, e.data2);
            break;
        }
        case Event::Menu: {
            model::Panel* p = model::FindPanel(e.panel);
            if (!p) break;
            model::MenuItem* item = model::FindMenuItem(p->menuBar, e.control);
            if (item && item->callback) item->callback(p->menuBar, e.control, nullptr, e.panel);
            break;
        }
        case Event::PanelEvent: {
            model::Panel* p = model::FindPanel(e.panel);
            if (p && p->callback) p->callback(e.panel, e.event, nullptr, e.data1, e.data2);
            break;
        }
        case Event::Serial: RunSerialEvent(e.control); break;
    }
}

void Post(Event e) {
    e.seq = nextSeq++;
    queue.push_back(e);
    ScheduleWake();
}

}  // namespace

// How long the longest callback held the user interface, on the layer's clock
// (a callback's modal popups and waits included): the tests' measure of a
// frozen panel.
double holdStart = 0.0;
double longestHold = 0.0;

CallbackScope::CallbackScope() {
    if (running++ == 0) holdStart = Now();
}
CallbackScope::~CallbackScope() {
    if (--running == 0) longestHold = std::max(longestHold, Now() - holdStart);
}
double LongestCallbackHold() { return longestHold; }
void ResetLongestCallbackHold() { longestHold = 0.0; }
bool CallbackRunning() { return running > 0; }

double NextDueTime() {
    double due = kNever;
    EarliestDueTimer(&due);
    if (!queue.empty()) due = std::min(due, queue.front().time);
    return due;
}

void ScheduleWake() {
    const double due = NextDueTime();
    if (due < kNever) TheFace().wakeAt(due);
}

void ArmTimer(model::Control& timer) {
    timer.nextDue = Now() + std::max(timer.interval, 0.0);
    ScheduleWake();
}

// One pass: what was due when it began, earliest first, each timer at most
// once. What falls due during the pass (a serial event queued during a wait,
// a second tick) waits for the next pass, so the face's own loop gets a turn
// (repaints, reading the devices) even while data streams without pause; the
// pass ends at the first such item, so nothing overtakes it.
void ProcessDue() {
    if (running > 0) return;
    const long queuedBefore = nextSeq;
    std::vector<const model::Control*> ticked;
    for (;;) {
        const double now = Now();
        double timerDue = kNever;
        model::Control* timer = EarliestDueTimer(&timerDue);
        const bool eventReady = !queue.empty() && queue.front().time <= now;
        const bool timerReady = timer && timerDue <= now;
        if (!eventReady && !timerReady) break;
        if (eventReady && (!timerReady || queue.front().time <= timerDue)) {
            if (queue.front().seq >= queuedBefore) break;
            const Event e = queue.front();
            queue.pop_front();
            RunEvent(e);
            continue;
        }
        if (std::find(ticked.begin(), ticked.end(), timer) != ticked.end()) break;
        ticked.push_back(timer);
        // One tick, however late; the next falls one interval after this one
        // was due. A fast timer (a file played at 64 times its pace ticks every
        // 2 ms) is often late by more than its interval on a busy machine, and
        // by one repaint; starting over from now each time would drop the
        // time lost and play a one-hour file seconds too slowly. So the ticks
        // missed within the catch-up window follow at once (one a pass, the
        // face's loop gets its turn between them); a timer held up for longer
        // (a callback blocked for seconds) ticks once and starts over from now,
        // never a burst of stale ticks.
        const double interval = std::max(timer->interval, 1e-3);
        timer->nextDue = timerDue + interval;
        if (timer->nextDue <= now - kCatchUpWindow) timer->nextDue = now + interval;
        const int panel = PanelOfControl(timer);
        const int id = timer->id;
        const CtrlCallbackPtr callback = timer->callback;
        if (callback) {
            CallbackScope scope;
            callback(panel, id, EVENT_TIMER_TICK, nullptr, 0, 0);
        }
    }
    ScheduleWake();
}

bool SomethingDue() { return running == 0 && NextDueTime() <= Now(); }

void PostControlEvent(int panel, int control, int event, int eventData1, int eventData2) {
    Post({Event::Control, Now(), panel, control, event, eventData1, eventData2});
}
void PostMenuEvent(int panel, int menuItem) { Post({Event::Menu, Now(), panel, menuItem}); }
void PostPanelEvent(int panel, int event) { Post({Event::PanelEvent, Now(), panel, 0, event}); }
void PostSerialEvent(int portNumber) { Post({Event::Serial, Now(), 0, portNumber}); }

void UserSetValue(int panel, int control, int value) {
    if (model::Control* c = model::FindControl(panel, control)) StoreInt(*c, value);
}
void UserSetValue(int panel, int control, double value) {
    if (model::Control* c = model::FindControl(panel, control)) StoreDouble(*c, value);
}
void UserSetValue(int panel, int control, const std::string& text) {
    if (model::Control* c = model::FindControl(panel, control)) StoreText(*c, text);
}
void UserSetFocus(int panel, int control) {
    if (model::Panel* p = model::FindPanel(panel)) p->activeControl = control;
}
void UserMovedPanel(int panel, int top, int left, int width, int height) {
    if (model::Panel* p = model::FindPanel(panel)) {
        p->top = top;
        p->left = left;
        if (width > 0) p->width = width;
        if (height > 0) p->height = height;
    }
}

int UserAskedForHelp(int panel) {
    const model::Panel* p = model::FindPanel(panel);
    if (!p || !p->activeControl || !model::FindControl(panel, p->activeControl)) return 0;
    // Also for a dimmed control, as a right click: its help is useful while it waits.
    PostControlEvent(panel, p->activeControl, EVENT_RIGHT_CLICK);
    return p->activeControl;
}

void ResetEvents() {
    queue.clear();
    longestHold = 0.0;
    model::RemoveAllPanels();
}

}  // namespace core

int InitRuntime(int argc, char** argv) { return core::TheFace().init(argc, argv) ? 1 : 0; }

int GetScreenSize(int* height, int* width) {
    int h = 0, w = 0;
    core::TheFace().screenSize(&h, &w);
    if (height) *height = h;
    if (width) *width = w;
    return 0;
}

int RunUserInterface() {
    core::ProcessDue();
    return core::TheFace().runEventLoop();
}

int QuitUserInterface(int returnCode) {
    core::TheFace().quit(returnCode);
    return 0;
}
