// The test harness every test of the program builds on: the real Kelvara.uir
// loaded into the headless face, the start-up steps run (without the event
// loop), and the user's actions, the virtual clock, popups and the far end of
// the serial line at hand.
//
// ctest runs every test in a process of its own; a harness also resets the
// program's state when it is made, so a test binary run as a whole works too.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "charts/chart_state_owner.h"
#include "files/files_state_owner.h"
#include "link/link_state_owner.h"
#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "sim/engine.h"
#include "ui/kelvara_ids.h"
#include "ui/main_panel.h"

class KelvaraHarness {
public:
    // Screen 1920 x 1080 unless told otherwise; local time 2026-03-05 07:04:09.
    KelvaraHarness();
    KelvaraHarness(int screenHeight, int screenWidth);
    // A second run: the configuration folder holds what an earlier run kept
    // (headless::StoredSettings() after that run's harness has ended).
    explicit KelvaraHarness(const std::map<std::string, std::string>& keptSettings);
    KelvaraHarness(int screenHeight, int screenWidth,
                   const std::map<std::string, std::string>& keptSettings);
    ~KelvaraHarness();
    KelvaraHarness(const KelvaraHarness&) = delete;
    KelvaraHarness& operator=(const KelvaraHarness&) = delete;

    int panel() const { return panel_; }
    int menuBar() const;

    // ---- the user's actions on the main panel -------------------------------
    int commit(int control) { return headless::Commit(panel_, control); }
    int commit(int control, int value) { return headless::CommitValue(panel_, control, value); }
    int commit(int control, double value) { return headless::CommitValue(panel_, control, value); }
    int commit(int control, const char* text) {
        return headless::CommitValue(panel_, control, text);
    }
    int rightClick(int control) { return headless::RightClick(panel_, control); }
    int keyPress(int control) { return headless::KeyPress(panel_, control); }
    int lostFocus(int control) { return headless::LostFocus(panel_, control); }
    int menu(int menuItem) { return headless::SelectMenu(panel_, menuItem); }
    int close() { return headless::ClosePanel(panel_); }

    // ---- reading the panel ------------------------------------------------------
    int intVal(int control) const;
    double doubleVal(int control) const;
    std::string textVal(int control) const;
    bool dimmed(int control) const;
    bool visible(int control) const;
    int textColor(int control) const;
    int intAttr(int control, CtrlAttribute attr) const;
    double doubleAttr(int control, CtrlAttribute attr) const;
    std::string textAttr(int control, CtrlAttribute attr) const;
    bool menuDimmed(int menuItem) const;
    bool menuChecked(int menuItem) const;

    // ---- time -------------------------------------------------------------------------
    void advance(double seconds) { headless::Advance(seconds); }

    // ---- the serial line ------------------------------------------------------------
    // A port the machine offers; added before start-up it is in the selector.
    static constexpr int kPort = 3;
    // Adds port kPort ("ttyS2 (COM3)") and chooses it in the port selector.
    void openPort();
    void send(const std::string& bytes) { headless::SendToProgram(kPort, bytes); }
    std::string written() { return headless::TakeWritten(kPort); }
    // Attaches the simulator engine (sim/) as the far end of kPort, on the
    // virtual clock, unpaced. Returns the engine so the test can read or set
    // its state. Call before openPort().
    sim::Engine& attachSimulator(const sim::Config& config = sim::Config{});

private:
    void start(int screenHeight, int screenWidth,
               const std::map<std::string, std::string>& keptSettings = {});
    int panel_ = -1;
    std::unique_ptr<sim::Engine> sim_;
    std::unique_ptr<headless::FarEnd> simFarEnd_;
};
