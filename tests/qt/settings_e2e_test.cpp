// End to end over a real pseudo-terminal: the program on the Qt face
// (offscreen) against kelvara-sim, which logs every line it receives and
// sends. The user changes settings through the panel's widgets; each command
// must arrive at the instrument byte for byte, and each control must come back
// enabled holding the value the instrument echoed.
//
// Every wait is for a condition with a generous limit, so a slow or loaded
// machine passes too.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QPushButton>
#include <QSpinBox>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/state.h"
#include "link/link.h"
#include "platform/platform.h"
#include "platform/resource.h"
#include "ui/bindings.h"
#include "ui/callbacks.h"
#include "ui/kelvara_ids.h"

namespace {

namespace fs = std::filesystem;

// Runs the program's event loop until the condition holds or `seconds` pass.
bool PumpUntil(const std::function<bool()>& done, double seconds)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < seconds * 1000.0) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        if (done())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return done();
}

// The lines of kelvara-sim's wire log with the given direction ("RX": from
// the program, "TX": from the instrument), in order.
std::vector<std::string> WireLines(const fs::path& log, const std::string& direction)
{
    std::vector<std::string> lines;
    std::ifstream in(log);
    std::string line;
    const std::string tag = " " + direction + " ";
    while (std::getline(in, line)) {
        auto at = line.find(tag);
        if (at != std::string::npos)
            lines.push_back(line.substr(at + tag.size()));
    }
    return lines;
}

class SettingsEndToEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        const fs::path program = fs::path(KELVARA_BUILD_DIR) / "kelvara-sim";
        ASSERT_TRUE(fs::exists(program)) << "build kelvara-sim first";
        dir_ = fs::temp_directory_path() / ("kelvara-settings-e2e-" + std::to_string(getpid()));
        fs::create_directories(dir_);
        log_ = dir_ / "wire.log";
        link_ = dir_ / "instrument";
        const fs::path output = dir_ / "sim-output.txt";

        pid_ = fork();
        if (pid_ == 0) {
            const int out = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            const int in = open("/dev/null", O_RDONLY);
            if (out >= 0)
                dup2(out, STDOUT_FILENO);
            if (in >= 0)
                dup2(in, STDIN_FILENO);
            execl(program.c_str(), program.c_str(), "--link", link_.c_str(), "--log",
                  log_.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        ASSERT_GT(pid_, 0);
        ASSERT_TRUE(PumpUntil([&] { return fs::exists(link_) && fs::exists(log_); }, 30.0))
            << "kelvara-sim did not come up";

        ResetSharedState();
        RegisterKelvaraResourceNames();
        OverrideResourceFile("Kelvara.uir", KELVARA_UIR_PATH);
        panel_ = LoadPanel(0, "Kelvara.uir", KELVARA_MAIN_PANEL);
        ASSERT_GT(panel_, 0) << LastLoadError();
        mainPanel = panel_;
        DisplayPanel(panel_);

        // The user picks the instrument in the port selector.
        const int number = AddSerialDevice(link_.string());
        ASSERT_EQ(GetComPortList(panel_), 0);
        auto* selector = widget<QComboBox>("ComPort");
        ASSERT_NE(selector, nullptr);
        const int index = indexOfPort(number);
        ASSERT_GE(index, 0) << "the instrument is not in the port selector";
        emit selector->activated(index);
        ASSERT_TRUE(PumpUntil([&] { return comPort == number && linkState == 4; }, 90.0))
            << "never connected (linkState " << linkState << ")";
    }

    void TearDown() override
    {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            int status = 0;
            for (int i = 0; i < 500 && waitpid(pid_, &status, WNOHANG) == 0; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            if (waitpid(pid_, &status, WNOHANG) == 0) {
                kill(pid_, SIGKILL);
                waitpid(pid_, &status, 0);
            }
        }
        if (comPort != 0)
            CloseCom(comPort);
        comPort = 0;
        if (panel_ > 0)
            DiscardPanel(panel_);
        mainPanel = 0;
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }

    template <typename W>
    W* widget(const char* name)
    {
        for (QWidget* w : QApplication::allWidgets())
            if (w->objectName() == QLatin1String(name))
                if (auto* typed = qobject_cast<W*>(w))
                    return typed;
        ADD_FAILURE() << "no widget " << name;
        return nullptr;
    }
    int indexOfPort(int number)
    {
        int count = 0;
        GetNumListItems(panel_, PANEL_COMPORT, &count);
        for (int i = 0; i < count; ++i) {
            int value = 0;
            GetValueFromIndex(panel_, PANEL_COMPORT, i, &value);
            if (value == number)
                return i;
        }
        return -1;
    }
    int intVal(int control)
    {
        int value = 0;
        GetCtrlVal(panel_, control, &value);
        return value;
    }
    bool dimmed(int control)
    {
        int value = 0;
        GetCtrlAttribute(panel_, control, ATTR_DIMMED, &value);
        return value != 0;
    }
    // The user clicks a switch with the left mouse button.
    void clickSwitch(const char* name)
    {
        QWidget* w = widget<QWidget>(name);
        ASSERT_TRUE(w && w->isEnabled()) << name;
        const QPointF centre(w->width() / 2.0, w->height() / 2.0);
        const QPointF global = w->mapToGlobal(centre);
        QMouseEvent press(QEvent::MouseButtonPress, centre, global, Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QMouseEvent release(QEvent::MouseButtonRelease, centre, global, Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(w, &press);
        QApplication::sendEvent(w, &release);
    }
    // The user enters a number into a numeric entry.
    void enter(const char* name, int value)
    {
        auto* spin = widget<QSpinBox>(name);
        ASSERT_TRUE(spin && spin->isEnabled()) << name;
        spin->setValue(value);
    }
    // The command (without its CR LF) arrived at the instrument, the
    // instrument answered `reply`, and the control is back, enabled, with
    // `value`.
    void expectConfirmed(int control, const std::string& command, const std::string& reply,
                         int value)
    {
        SCOPED_TRACE(command);
        EXPECT_TRUE(PumpUntil([&] { return !dimmed(control) && awaitingReply == 0; }, 30.0))
            << ControlName(control) << " still waits for the instrument";
        EXPECT_EQ(intVal(control), value);
        EXPECT_TRUE(PumpUntil([&] { return contains(WireLines(log_, "TX"), reply); }, 10.0))
            << "the instrument did not answer " << reply;
        const auto received = WireLines(log_, "RX");
        EXPECT_TRUE(contains(received, command)) << "not received byte for byte";
    }
    static bool contains(const std::vector<std::string>& lines, const std::string& line)
    {
        for (const std::string& l : lines)
            if (l == line)
                return true;
        return false;
    }

    fs::path dir_, log_, link_;
    pid_t pid_ = -1;
    int panel_ = -1;
};

TEST_F(SettingsEndToEnd, SettingsChangedOnThePanelReachTheInstrumentAndComeBack)
{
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
                  intVal(PANEL_STARTYEAR) - 2000, intVal(PANEL_STARTMONTH),
                  intVal(PANEL_STARTDAY), intVal(PANEL_STARTHOUR), minute);
    expectConfirmed(PANEL_STARTMINUTE, start, "$WQ,1", minute);
    for (int field : {PANEL_STARTYEAR, PANEL_STARTMONTH, PANEL_STARTDAY, PANEL_STARTHOUR})
        EXPECT_FALSE(dimmed(field)) << ControlName(field);

    // The clock, set to the PC's.
    auto* sync = widget<QPushButton>("SyncToPC");
    ASSERT_TRUE(sync && sync->isEnabled());
    sync->click();
    ASSERT_TRUE(PumpUntil([&] { return dimmed(PANEL_SETSECOND); }, 30.0));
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
