// The main panel with the instrument's port open, but with neither reply
// dispatcher nor connection supervisor: a settings test sees exactly the bytes
// its callbacks write, and the controls as the callbacks leave them.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>

#include "base/help.h"
#include "link/link.h"
#include "link/link_state_owner.h"
#include "settings/settings.h"
#include "tests/harness/harness.h"

// Gives each settings test a fresh harness with the port open and the settings controls usable. It
// also provides shorthands for setting values and reading what was written.
class SettingsTest : public ::testing::Test {
protected:
    static constexpr int kPort = KelvaraHarness::kPort;

    void SetUp() override {
        // With the second timer disabled, no timed callback writes to the port between a commit
        // and the test's check of wire().
        SetCtrlAttribute(panel(), PANEL_SECONDTIMER, ATTR_ENABLED, 0);
        headless::AddPort("ttyS2 (COM3)", kPort);
        // The port is registered under a name and then opened. If opening does not return 0, the
        // test stops in setup.
        ASSERT_EQ(OpenComConfig(kPort, "", kBaudRate, 0, 8, 1, kInputQueueSize, kOutputQueueSize),
                  0);
        // Sets the port the settings callbacks write to.
        LinkStateToChange().comPort = kPort;
        // As after a configuration read: every settings control enabled.
        for (int control : {PANEL_SAMPLERATE,    PANEL_BURSTLENGTH,    PANEL_BURSTINTERVAL,
                            PANEL_NEWFILE,       PANEL_TIMETAG,        PANEL_PRESSURESENSOR,
                            PANEL_TEMPSENSOR,    PANEL_WATERTEMP,      PANEL_EXTPRESSURESENSORS,
                            PANEL_FILESTARTTIME, PANEL_STARTYEAR,      PANEL_STARTMONTH,
                            PANEL_STARTDAY,      PANEL_STARTHOUR,      PANEL_STARTMINUTE,
                            PANEL_SETYEAR,       PANEL_SETMONTH,       PANEL_SETDAY,
                            PANEL_SETHOUR,       PANEL_SETMINUTE,      PANEL_SETSECOND,
                            PANEL_SYNCTOPC,      PANEL_SETCLOCK,       PANEL_READCLOCK,
                            PANEL_COMPCLOCK,     PANEL_CLOCKDELTA,     PANEL_BLUEPOWER,
                            PANEL_READBATTERY,   PANEL_BATTERYVOLTAGE, PANEL_BATTERYTYPESELECT,
                            PANEL_OUTPUTLOCAL,   PANEL_OUTPUTBLUE,     PANEL_OUTPUTSHORE,
                            PANEL_OUTPUTDATA})
            SetCtrlAttribute(panel(), control, ATTR_DIMMED, 0);
        // Drops any popups raised during setup, so a test counts only its own.
        headless::ClearPopups();
    }

    int panel() const { return h.panel(); }
    void set(int control, int value) { SetCtrlVal(panel(), control, value); }
    // Values are set in list order, one SetCtrlVal each.
    void set(std::initializer_list<std::pair<int, int>> values) {
        for (auto [control, value] : values) set(control, value);
    }
    // Returns the bytes written since the previous call, so successive checks in one test see only
    // the newest command.
    std::string wire() { return h.written(); }
    // Returns an empty string when no popup has been shown.
    std::string lastPopupTitle() const {
        return headless::Popups().empty() ? std::string() : headless::Popups().back().title;
    }

    KelvaraHarness h;
};
