// The fixture of the end-to-end tests over a pseudo-terminal: the program's
// state back at its start-up values, its main panel shown, a fresh directory
// for the test's files; the port and the panel closed again at the end.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/panel_callbacks.h"
#include "app/startup.h"
#include "tests/qt/e2e_support.h"
#include "tests/temp_dir.h"

namespace e2e {

class EndToEndTest : public testing::Test {
protected:
    void SetUp() override {
        ResetProgramState();
        ASSERT_TRUE(std::filesystem::exists(ExecutableDir() / "kelvara-sim"))
            << "build kelvara-sim first";
        panel = ShowMainPanel();
        ASSERT_GT(panel, 0) << LastLoadError();
    }
    void TearDown() override { CloseMainPanel(panel); }

    // The user picks `device` in the port selector; its port number.
    int choosePort(const std::string& device) {
        const int port = AddSerialDevice(device);
        EXPECT_EQ(GetComPortList(panel), 0) << "the serial ports could not be listed";
        SetCtrlVal(panel, PANEL_COMPORT, port);
        ComPort(panel, PANEL_COMPORT, EVENT_COMMIT, nullptr, 0, 0);
        return port;
    }
    // A file in the test's own directory.
    std::string file(const std::string& name) const { return dir.file(name); }
    int intVal(int control) const {
        int value = 0;
        GetCtrlVal(panel, control, &value);
        return value;
    }
    bool dimmed(int control) const {
        int value = 0;
        GetCtrlAttribute(panel, control, ATTR_DIMMED, &value);
        return value != 0;
    }
    std::string status() const {
        std::string text;
        GetCtrlVal(panel, PANEL_STATUS, &text);
        return text;
    }

    TempDir dir{"kelvara-e2e"};
    int panel = 0;
};

}  // namespace e2e
