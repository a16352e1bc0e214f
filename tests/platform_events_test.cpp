// One callback at a time: the event queue, timers, waits and modal popups on
// the virtual clock.
#include "platform/model/face_interface.h"
#include "tests/platform_small_panel.h"

namespace {

TEST(Events, TimerTicksOnItsIntervalOnTheVirtualClock) {
    const int panel = small::Load();
    std::vector<double> ticks;
    small::onTimer = [&](int) { ticks.push_back(headless::Now()); };
    headless::Advance(3.5);
    EXPECT_EQ(ticks, (std::vector<double>{1.0, 2.0, 3.0}));
    (void)panel;
}

TEST(Events, ATickThatFallsDueDuringACallbackRunsOnceAfterIt) {
    const int panel = small::Load();
    std::vector<double> ticks;
    small::onTimer = [&](int) { ticks.push_back(headless::Now()); };
    // The button's callback blocks for 3.4 s: three ticks fall due meanwhile.
    small::onControl = [&](int, int) {
        Delay(3.4);
        EXPECT_TRUE(ticks.empty()) << "a tick interrupted the running callback";
    };
    headless::Advance(0.5);
    ASSERT_EQ(headless::Commit(panel, small::BUTTON), 0);
    // Once afterwards, not a burst of three stale ticks; then on the interval
    // from now (the next due, 2.0, is already past).
    EXPECT_EQ(ticks, (std::vector<double>{3.9}));
    headless::Advance(1.0);
    EXPECT_EQ(ticks.size(), 2u);
    EXPECT_DOUBLE_EQ(ticks[1], 4.9);
}

// A fast timer (playback at 64 times a file's pace ticks every 2 ms) held up
// a little now and then by a slow callback keeps its pace: the ticks missed
// follow, so none of the time is lost.
TEST(Events, AFastTimerHeldUpBrieflyCatchesUp) {
    const int panel = small::Load();
    SetCtrlAttribute(panel, small::TICK, ATTR_INTERVAL, 0.002);
    int ticks = 0;
    small::onTimer = [&](int control) {
        if (control != small::TICK) return;
        if (++ticks % 50 == 0) Delay(0.005);  // a repaint, say: two and a half intervals
    };
    headless::Advance(1.0);
    EXPECT_GE(ticks, 499);
    EXPECT_LE(ticks, 500);
}

TEST(Events, DelayMovesTheClockAndRunsNothing) {
    const int panel = small::Load();
    double before = headless::Now();
    Delay(2.5);
    EXPECT_DOUBLE_EQ(headless::Now() - before, 2.5);
    EXPECT_TRUE(small::calls.empty()) << small::calls.front();
    // What fell due runs at the next chance: one tick, not two.
    headless::RunPending();
    EXPECT_EQ(small::calls, (std::vector<std::string>{"timer 10"}));
    (void)panel;
}

TEST(Events, AModalPopupLetsNoOtherCallbackRun) {
    const int panel = small::Load();
    std::vector<std::string> order;
    small::onTimer = [&](int) { order.push_back("tick"); };
    small::onMenu = [&](int) { order.push_back("menu"); };
    small::onControl = [&](int control, int) {
        if (control != small::BUTTON) {
            order.push_back("other");
            return;
        }
        order.push_back("popup opens");
        MessagePopup("TITLE", "text");
        order.push_back("popup closed");
    };
    headless::WhilePopupOpen([&] {
        // The user clicks elsewhere and picks a menu item; time passes.
        headless::Commit(panel, small::OTHER);
        headless::SelectMenu(panel, small::ITEM);
        headless::Advance(2.2);
    });
    headless::Commit(panel, small::BUTTON);
    // Everything waited for the popup's callback to return, then ran in the
    // order it happened: the clicks (at 0 s) before the tick (due at 1 s and
    // 2 s, run once).
    EXPECT_EQ(order,
              (std::vector<std::string>{"popup opens", "popup closed", "other", "menu", "tick"}));
    ASSERT_EQ(headless::Popups().size(), 1u);
    EXPECT_EQ(headless::Popups()[0].title, "TITLE");
}

TEST(Events, TimerAttributesRestartAndReArm) {
    const int panel = small::Load();
    std::vector<std::pair<int, double>> ticks;
    small::onTimer = [&](int control) { ticks.emplace_back(control, headless::Now()); };
    headless::Advance(0.6);
    // Enabling restarts the countdown: the slow timer ticks 5 s from now.
    SetCtrlAttribute(panel, small::SLOW, ATTR_ENABLED, 1);
    // A new interval re-arms: the next tick one interval from now.
    SetCtrlAttribute(panel, small::TICK, ATTR_INTERVAL, 2.0);
    headless::Advance(5.0);
    EXPECT_EQ(ticks, (std::vector<std::pair<int, double>>{
                         {small::TICK, 2.6}, {small::TICK, 4.6}, {small::SLOW, 5.6}}));
    // Disabling stops it; discarding the control stops it for good.
    SetCtrlAttribute(panel, small::SLOW, ATTR_ENABLED, 0);
    EXPECT_EQ(DiscardCtrl(panel, small::TICK), 0);
    ticks.clear();
    headless::Advance(20.0);
    EXPECT_TRUE(ticks.empty());
    EXPECT_LT(SetCtrlAttribute(panel, small::TICK, ATTR_ENABLED, 1), 0);
}

TEST(Events, UserActionsReachTheirCallbacksOnlyWhenAllowed) {
    const int panel = small::Load();
    SetCtrlAttribute(panel, small::BUTTON, ATTR_DIMMED, 1);
    EXPECT_LT(headless::Commit(panel, small::BUTTON), 0);
    SetCtrlAttribute(panel, small::OTHER, ATTR_VISIBLE, 0);
    EXPECT_LT(headless::Commit(panel, small::OTHER), 0);
    EXPECT_LT(headless::CommitValue(panel, small::RATE, 8), 0);  // no such item
    EXPECT_TRUE(small::calls.empty());

    EXPECT_EQ(headless::CommitValue(panel, small::RATE, 16), 0);
    EXPECT_EQ(headless::KeyPress(panel, small::COUNT, '7'), 0);
    EXPECT_EQ(headless::ActiveControl(panel), small::COUNT);
    EXPECT_EQ(headless::LostFocus(panel, small::COUNT), 0);
    EXPECT_EQ(headless::RightClick(panel, small::BUTTON), 0);  // help still works when dimmed
    EXPECT_EQ(headless::ClosePanel(panel), 0);
    EXPECT_EQ(small::calls, (std::vector<std::string>{"control 5 event 1", "control 3 event 5",
                                                      "control 3 event 7", "control 1 event 3",
                                                      "panel event 8"}));
    int rate = 0;
    GetCtrlVal(panel, small::RATE, &rate);
    EXPECT_EQ(rate, 16);

    SetMenuBarAttribute(GetPanelMenuBar(panel), small::ITEM, ATTR_MENU_DIMMED, 1);
    EXPECT_LT(headless::SelectMenu(panel, small::ITEM), 0);
}

TEST(Events, LocalTimeRunsWithTheVirtualClockAcrossMidnight) {
    headless::Use(2028, 2, 28, 23, 59, 58.5);
    int month, day, year, hours, minutes, seconds;
    Delay(2.0);  // 2028 is a leap year
    GetSystemDate(&month, &day, &year);
    CVI_GetSystemTime(&hours, &minutes, &seconds);
    EXPECT_EQ(std::vector<int>({year, month, day, hours, minutes, seconds}),
              std::vector<int>({2028, 2, 29, 0, 0, 0}));
    EXPECT_EQ(ProcessorClockMs(), 2000);
    headless::SetLocalTime(2026, 12, 31, 23, 59, 59.0);
    headless::Advance(1.0);
    GetSystemDate(&month, &day, &year);
    CVI_GetSystemTime(&hours, &minutes, &seconds);
    EXPECT_EQ(std::vector<int>({year, month, day, hours, minutes, seconds}),
              std::vector<int>({2027, 1, 1, 0, 0, 0}));
}

TEST(Events, QuitEndsTheEventLoop) {
    const int panel = small::Load();
    small::onTimer = [&](int) {
        if (headless::Now() >= 3.0) QuitUserInterface(7);
    };
    EXPECT_EQ(RunUserInterface(), 7);
    EXPECT_DOUBLE_EQ(headless::Now(), 3.0);
    EXPECT_EQ(headless::QuitCalls(), 1);
    (void)panel;
}

}  // namespace

namespace {

int serialCalls = 0;
void CountSerial(int port, int, void*) {
    ++serialCalls;
    FlushInQ(port);
}

// One pass of ProcessDue ends at what fell due during it, so the face's own
// loop gets a turn (repaints, device reads) even while data streams without
// pause; the next pass runs it.
TEST(Events, APassRunsWhatWasDueWhenItBeganAndTheRestWaitsForTheNext) {
    const int panel = small::Load();
    headless::AddPort("ttyS1 (COM2)", 2, "/dev/ttyS1");
    ASSERT_EQ(OpenComConfig(2, "", 115200, 0, 8, 1, 4096, -1), 0);
    InstallComCallback(2, LWRS_RXFLAG, 50, '\r', CountSerial, nullptr);
    serialCalls = 0;
    small::onControl = [](int, int) {
        headless::SendToProgram(2, "D1,C1,5\r");
        Delay(1.5);  // the tick due at 1 s falls due too
    };
    core::PostControlEvent(panel, small::BUTTON, EVENT_COMMIT);
    core::ProcessDue();
    EXPECT_EQ(serialCalls, 0);
    EXPECT_EQ(small::calls, (std::vector<std::string>{"control 1 event 1"}));
    headless::RunPending();
    EXPECT_EQ(serialCalls, 1);
    EXPECT_EQ(small::calls.back(), "timer 10");  // once, after the serial event
}

}  // namespace
