// End to end over a real pseudo-terminal: the program on the Qt face
// (offscreen) and kelvara-sim as the instrument. Connect and read the whole
// configuration; lose the instrument and watch the reopen cycle; start the
// instrument again on the same path and see the link come back.
//
// Every wait is for a condition, with a generous limit, so a slow or loaded
// machine passes too.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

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
bool PumpUntil(const std::function<bool()>& done, double seconds) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < seconds * 1000.0) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        if (done()) return true;
    }
    return done();
}

// kelvara-sim on a pseudo-terminal reached through a fixed link path.
class Simulator {
public:
    Simulator() = default;
    Simulator(const Simulator&) = delete;
    Simulator& operator=(const Simulator&) = delete;
    ~Simulator() { stop(); }
    void setPaths(const fs::path& linkPath, const fs::path& outputPath) {
        link_ = linkPath;
        output_ = outputPath;
    }

    bool start() {
        fs::remove(output_);
        pid_ = fork();
        if (pid_ == 0) {
            const int out = open(output_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            const int in = open("/dev/null", O_RDONLY);
            if (out >= 0) dup2(out, STDOUT_FILENO);
            if (in >= 0) dup2(in, STDIN_FILENO);
            const std::string program = std::string(KELVARA_BUILD_DIR) + "/kelvara-sim";
            execl(program.c_str(), program.c_str(), "--link", link_.c_str(), "--rate", "1",
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        if (pid_ < 0) return false;
        // The first line of its output is the device: the line is ready.
        return PumpUntil([&] { return FirstLineWritten() && fs::exists(link_); }, 30.0);
    }
    void stop() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        int status = 0;
        for (int i = 0; i < 500 && waitpid(pid_, &status, WNOHANG) == 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (waitpid(pid_, &status, WNOHANG) == 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, &status, 0);
        }
        pid_ = -1;
    }

private:
    bool FirstLineWritten() const {
        std::ifstream in(output_);
        std::string line;
        return std::getline(in, line) && !line.empty() && !in.eof();
    }
    fs::path link_;
    fs::path output_;
    pid_t pid_ = -1;
};

class LinkEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("kelvara-link-e2e-" + std::to_string(getpid()));
        fs::create_directories(dir_);
        link_ = dir_ / "instrument";
        sim_.setPaths(link_, dir_ / "sim-output.txt");
        ASSERT_TRUE(fs::exists(fs::path(KELVARA_BUILD_DIR) / "kelvara-sim"))
            << "build kelvara-sim first";
        ResetSharedState();
        RegisterKelvaraResourceNames();
        OverrideResourceFile("Kelvara.uir", KELVARA_UIR_PATH);
        panel_ = LoadPanel(0, "Kelvara.uir", KELVARA_MAIN_PANEL);
        ASSERT_GT(panel_, 0) << LastLoadError();
        mainPanel = panel_;
        DisplayPanel(panel_);
    }
    void TearDown() override {
        sim_.stop();
        if (comPort != 0) CloseCom(comPort);
        comPort = 0;
        if (panel_ > 0) DiscardPanel(panel_);
        mainPanel = 0;
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }
    std::string status() const {
        std::string text;
        GetCtrlVal(panel_, PANEL_STATUS, &text);
        return text;
    }
    bool dimmed(int control) const {
        int value = 0;
        GetCtrlAttribute(panel_, control, ATTR_DIMMED, &value);
        return value != 0;
    }
    // The user picks the instrument's entry in the port selector.
    void choosePort(int number) {
        SetCtrlVal(panel_, PANEL_COMPORT, number);
        ComPort(panel_, PANEL_COMPORT, EVENT_COMMIT, nullptr, 0, 0);
    }

    fs::path dir_;
    fs::path link_;
    Simulator sim_;
    int panel_ = -1;
};

TEST_F(LinkEndToEnd, ConnectsLosesTheInstrumentAndReconnectsOnTheSamePath) {
    ASSERT_TRUE(sim_.start()) << "kelvara-sim did not come up";
    const int number = AddSerialDevice(link_.string());
    ASSERT_EQ(GetComPortList(panel_), 0);
    choosePort(number);
    ASSERT_EQ(comPort, number) << "the pseudo-terminal could not be opened";

    // The whole configuration is read, then the link shows as connected.
    ASSERT_TRUE(PumpUntil([&] { return status() == "Connected"; }, 60.0)) << status();
    std::string partNumber;
    GetCtrlVal(panel_, PANEL_PARTNUMBER, &partNumber);
    EXPECT_FALSE(partNumber.empty());
    for (int c : {PANEL_PARTNUMBER, PANEL_FIRMWAREVERSION, PANEL_SERIALNUMBER, PANEL_SAMPLERATE,
                  PANEL_BURSTLENGTH, PANEL_SETYEAR, PANEL_BATTERYVOLTAGE, PANEL_ACTIVEFILENUMBER,
                  PANEL_LINKLED})
        EXPECT_FALSE(dimmed(c)) << ControlName(c);
    EXPECT_EQ(awaitingReply, 0);

    // The instrument goes away: the link drops and the port is reopened in vain,
    // again and again, without the program giving up the port number.
    sim_.stop();
    ASSERT_TRUE(PumpUntil([&] { return status() == "Not Connected"; }, 60.0));
    EXPECT_TRUE(dimmed(PANEL_PARTNUMBER));
    // Each cycle re-sends the first read four times, reopens the port (which
    // fails while nothing is there) and starts over, counting from 0 again.
    int restarts = 0;
    int previousRetries = retryCount;
    EXPECT_TRUE(PumpUntil(
        [&] {
            if (retryCount < previousRetries) ++restarts;
            previousRetries = retryCount;
            return restarts >= 2;
        },
        60.0));
    EXPECT_EQ(status(), "Not Connected");
    EXPECT_EQ(comPort, number);

    // Back on the same path: the next reopen finds it and the read starts over.
    ASSERT_TRUE(sim_.start()) << "kelvara-sim did not come up again";
    ASSERT_TRUE(PumpUntil([&] { return status() == "Connected"; }, 90.0)) << status();
    EXPECT_FALSE(dimmed(PANEL_PARTNUMBER));
}

}  // namespace
