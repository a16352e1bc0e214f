// End to end over a real pseudo-terminal: the program on the Qt face
// (offscreen) and kelvara-sim as the instrument. Connect and read the whole
// configuration; lose the instrument and watch the reopen cycle; start the
// instrument again on the same path and see the link come back.
//
// Every wait is for a condition, with a generous limit, so a slow or loaded
// machine passes too.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "app/state.h"
#include "link/link.h"
#include "platform/platform.h"
#include "platform/resource.h"
#include "tests/qt/link_e2e_support.h"
#include "ui/bindings.h"
#include "ui/callbacks.h"
#include "ui/kelvara_ids.h"

namespace {

namespace fs = std::filesystem;

class LinkEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("kelvara-link-e2e-" + std::to_string(getpid()));
        fs::create_directories(dir_);
        link_ = dir_ / "instrument";
        sim_.setPaths(fs::path(KELVARA_BUILD_DIR) / "kelvara-sim", link_, dir_ / "sim-output.txt");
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
    link_e2e::SimulatorProcess sim_;
    int panel_ = -1;
};

TEST_F(LinkEndToEnd, ConnectsLosesTheInstrumentAndReconnectsOnTheSamePath) {
    ASSERT_TRUE(sim_.start()) << "kelvara-sim did not come up";
    const int number = AddSerialDevice(link_.string());
    ASSERT_EQ(GetComPortList(panel_), 0);
    choosePort(number);
    ASSERT_EQ(comPort, number) << "the pseudo-terminal could not be opened";

    // The whole configuration is read, then the link shows as connected.
    ASSERT_TRUE(link_e2e::PumpUntil([&] { return status() == "Connected"; }, 60.0)) << status();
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
    ASSERT_TRUE(link_e2e::PumpUntil([&] { return status() == "Not Connected"; }, 60.0));
    EXPECT_TRUE(dimmed(PANEL_PARTNUMBER));
    // Each cycle re-sends the first read four times, reopens the port (which
    // fails while nothing is there) and starts over, counting from 0 again.
    int restarts = 0;
    int previousRetries = retryCount;
    EXPECT_TRUE(link_e2e::PumpUntil(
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
    ASSERT_TRUE(link_e2e::PumpUntil([&] { return status() == "Connected"; }, 90.0)) << status();
    EXPECT_FALSE(dimmed(PANEL_PARTNUMBER));
}

}  // namespace
