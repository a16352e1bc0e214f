// The real-time face (kelvara-cli's arrangement of the layer): the user's
// actions refused on dimmed controls and run one callback at a time, timers
// on the machine's clock, a real terminal's bytes reaching the serial
// callback, a hung-up line failing its writes, and Ctrl-C ending a wait.
#include <gtest/gtest.h>
#include <pty.h>
#include <unistd.h>

#include <chrono>

#include "platform/realtime/realtime.h"
#include "tests/platform_small_panel.h"

namespace {

int LoadOnRealtimeFace() {
    realtime::Use();
    small::onControl = nullptr;
    small::onTimer = nullptr;
    small::calls.clear();
    small::RegisterNames();
    const int panel = LoadPanel(0, small::FixturePath("small_panel.uir").c_str(), "SMALL");
    EXPECT_GT(panel, 0) << LastLoadError();
    return panel;
}

double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

TEST(RealtimeFace, ActionsRunAsOnScreenAndDimmedControlsRefuse) {
    const int panel = LoadOnRealtimeFace();
    SetCtrlAttribute(panel, small::BUTTON, ATTR_DIMMED, 1);
    EXPECT_EQ(realtime::Commit(panel, small::BUTTON), -1);
    SetCtrlAttribute(panel, small::BUTTON, ATTR_DIMMED, 0);
    EXPECT_EQ(realtime::Commit(panel, small::BUTTON), 0);
    EXPECT_TRUE(small::calls.empty()) << "queued, not run inside the action";
    realtime::RunUntil([] { return true; }, 0);
    ASSERT_EQ(small::calls.size(), 1u);
    EXPECT_EQ(small::calls[0], "control " + std::to_string(small::BUTTON) + " event " +
                                   std::to_string(EVENT_COMMIT));
    // The one-second timer ticks on the machine's clock.
    EXPECT_TRUE(realtime::RunUntil([] { return small::calls.size() > 1; }, 10));
    EXPECT_EQ(small::calls.back(), "timer " + std::to_string(small::TICK));
    DiscardPanel(panel);
}

int serialEvents = 0;
void CountEvent(int, int, void*) { ++serialEvents; }

TEST(RealtimeFace, ATerminalsBytesReachTheCallbackAndAHangUpFailsWrites) {
    LoadOnRealtimeFace();
    int master = -1, slave = -1;
    char name[256] = {};
    ASSERT_EQ(openpty(&master, &slave, name, nullptr, nullptr), 0);
    close(slave);
    const int port = AddSerialDevice(name);
    ASSERT_EQ(OpenComConfig(port, "", 115200, 0, 8, 1, 4096, -1), 0);
    serialEvents = 0;
    InstallComCallback(port, LWRS_RXFLAG, 50, '\r', CountEvent, nullptr);
    ASSERT_EQ(write(master, "$RK,3.07\r", 9), 9);
    EXPECT_TRUE(realtime::RunUntil([] { return serialEvents > 0; }, 20));
    EXPECT_EQ(GetInQLen(port), 9);
    EXPECT_EQ(ComWrt(port, "RK\r\n", 4), 4);
    char got[8] = {};
    EXPECT_EQ(read(master, got, sizeof got), 4);
    close(master);  // the far end hangs up
    EXPECT_TRUE(realtime::RunUntil([&] { return ComWrt(port, "RK\r\n", 4) < 0; }, 20));
    CloseCom(port);
}

TEST(RealtimeFace, AnInterruptEndsTheWaitAtOnceUntilCleared) {
    const int panel = LoadOnRealtimeFace();
    realtime::Interrupt();
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(realtime::RunUntil([] { return false; }, 30));
    EXPECT_LT(Seconds(start), 10.0);
    EXPECT_TRUE(realtime::Interrupted());
    realtime::ClearInterrupt();
    EXPECT_TRUE(realtime::RunUntil([] { return !small::calls.empty(); }, 10)) << "runs again";
    DiscardPanel(panel);
}

}  // namespace
