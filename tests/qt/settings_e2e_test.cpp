// End to end over a real pseudo-terminal: the program on the Qt face
// (offscreen) against kelvara-sim, which logs every line it receives and
// sends. The user changes settings through the panel's widgets; each command
// must arrive at the instrument byte for byte, and each control must come back
// enabled holding the value the instrument echoed.
//
// Every wait is for a condition with a generous limit, so a slow or loaded
// machine passes too.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QSpinBox>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "app/panel_bindings.h"
#include "link/link.h"
#include "link/link_state.h"
#include "platform/platform.h"
#include "tests/qt/e2e_fixture.h"
#include "ui/kelvara_ids.h"

namespace {

class SettingsEndToEnd : public e2e::EndToEndTest {
protected:
    void SetUp() override {
        EndToEndTest::SetUp();
        if (HasFatalFailure()) return;
        log_ = file("wire.log");
        sim_.emplace(std::vector<std::string>{"--link", file("instrument"), "--log", log_});
        ASSERT_FALSE(sim_->device().empty()) << "kelvara-sim did not come up";

        // The user picks the instrument in the port selector.
        const int number = AddSerialDevice(file("instrument"));
        ASSERT_EQ(GetComPortList(panel), 0);
        auto* selector = widget<QComboBox>("ComPort");
        ASSERT_NE(selector, nullptr);
        const int index = indexOfPort(number);
        ASSERT_GE(index, 0) << "the instrument is not in the port selector";
        emit selector->activated(index);
        ASSERT_TRUE(Pump(90000, [&] { return comPort == number && linkState == 4; }))
            << "never connected (linkState " << linkState << ")";
    }

    template <typename W>
    W* widget(const char* name) {
        for (QWidget* w : QApplication::allWidgets())
            if (w->objectName() == QLatin1String(name))
                if (auto* typed = qobject_cast<W*>(w)) return typed;
        ADD_FAILURE() << "no widget " << name;
        return nullptr;
    }
    int indexOfPort(int number) {
        int count = 0;
        GetNumListItems(panel, PANEL_COMPORT, &count);
        for (int i = 0; i < count; ++i) {
            int value = 0;
            GetValueFromIndex(panel, PANEL_COMPORT, i, &value);
            if (value == number) return i;
        }
        return -1;
    }
    // The user clicks a switch with the left mouse button.
    void clickSwitch(const char* name) {
        QWidget* w = widget<QWidget>(name);
        ASSERT_TRUE(w && w->isEnabled()) << name;
        const QPointF centre(w->width() / 2.0, w->height() / 2.0);
        const QPointF global = w->mapToGlobal(centre);
        QMouseEvent press(QEvent::MouseButtonPress, centre, global, Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QMouseEvent release(QEvent::MouseButtonRelease, centre, global, Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(w, &press);
        QApplication::sendEvent(w, &release);
    }
    // The user enters a number into a numeric entry.
    void enter(const char* name, int value) {
        auto* spin = widget<QSpinBox>(name);
        ASSERT_TRUE(spin && spin->isEnabled()) << name;
        spin->setValue(value);
    }
    // The command (without its CR LF) arrived at the instrument, the
    // instrument answered `reply`, and the control is back, enabled, with
    // `value`.
    void expectConfirmed(int control, const std::string& command, const std::string& reply,
                         int value) {
        SCOPED_TRACE(command);
        EXPECT_TRUE(Pump(30000, [&] { return !dimmed(control) && awaitingReply == 0; }))
            << ControlName(control) << " still waits for the instrument";
        EXPECT_EQ(intVal(control), value);
        EXPECT_TRUE(Pump(10000, [&] { return contains(e2e::WireLines(log_, "TX"), reply); }))
            << "the instrument did not answer " << reply;
        const auto received = e2e::WireLines(log_, "RX");
        EXPECT_TRUE(contains(received, command)) << "not received byte for byte";
    }
    static bool contains(const std::vector<std::string>& lines, const std::string& line) {
        for (const std::string& l : lines)
            if (l == line) return true;
        return false;
    }

    std::string log_;
    std::optional<e2e::Simulator> sim_;
};

TEST_F(SettingsEndToEnd, SettingsChangedOnThePanelReachTheInstrumentAndComeBack) {
    // Sample rate: 8 Hz from the ring.
    auto* rate = widget<QComboBox>("SampleRate");
    ASSERT_TRUE(rate && rate->isEnabled());
    const int eightHz = rate->findText("8 Hz");
    ASSERT_GE(eightHz, 0);
    emit rate->activated(eightHz);
    expectConfirmed(PANEL_SAMPLERATE, "WS,8", "$WS,8", 8);

    // A sensor switch: the water temperature off (sent as 2, never 0).
    const int water = intVal(PANEL_WATERTEMP);
    clickSwitch("WaterTemp");
    expectConfirmed(PANEL_WATERTEMP, water ? "WW,2" : "WW,1", water ? "$WW,2" : "$WW,1", !water);

    // The burst: interval first, so that the length fits inside it.
    enter("BurstInterval", 30);
    expectConfirmed(PANEL_BURSTINTERVAL, "WI,30", "$WI,30", 30);
    enter("BurstLength", 10);
    expectConfirmed(PANEL_BURSTLENGTH, "WL,10", "$WL,10", 10);

    // The start time: one field sends all five.
    const int minute = (intVal(PANEL_STARTMINUTE) + 15) % 60;
    enter("StartMinute", minute);
    char start[32];
    std::snprintf(start, sizeof start, "WQ,%02i-%02i-%02iT%02i:%02i",
                  intVal(PANEL_STARTYEAR) - 2000, intVal(PANEL_STARTMONTH), intVal(PANEL_STARTDAY),
                  intVal(PANEL_STARTHOUR), minute);
    expectConfirmed(PANEL_STARTMINUTE, start, "$WQ,1", minute);
    for (int field : {PANEL_STARTYEAR, PANEL_STARTMONTH, PANEL_STARTDAY, PANEL_STARTHOUR})
        EXPECT_FALSE(dimmed(field)) << ControlName(field);

    // The clock, set to the PC's.
    auto* sync = widget<QPushButton>("SyncToPC");
    ASSERT_TRUE(sync && sync->isEnabled());
    sync->click();
    ASSERT_TRUE(Pump(30000, [&] { return dimmed(PANEL_SETSECOND); }));
    char clock[32];
    std::snprintf(clock, sizeof clock, "WT,%02i-%02i-%02iT%02i:%02i:%02i",
                  intVal(PANEL_SETYEAR) - 2000, intVal(PANEL_SETMONTH), intVal(PANEL_SETDAY),
                  intVal(PANEL_SETHOUR), intVal(PANEL_SETMINUTE), intVal(PANEL_SETSECOND));
    expectConfirmed(PANEL_SETSECOND, clock, "$WT,1", intVal(PANEL_SETSECOND));
    EXPECT_STREQ(lastCommand, (std::string(clock) + "\r\n").c_str());

    // An output: the local port on, then off again.
    clickSwitch("OutputLocal");
    expectConfirmed(PANEL_OUTPUTLOCAL, "OL,1", "$OL,1", 1);
    clickSwitch("OutputLocal");
    expectConfirmed(PANEL_OUTPUTLOCAL, "OL,2", "$OL,2", 0);
}

}  // namespace
