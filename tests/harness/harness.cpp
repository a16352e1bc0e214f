// The test harness: the source tree's Kelvara.uir loaded into the headless
// face by the program's own start-up.
#include "tests/harness/harness.h"

#include <gtest/gtest.h>

#include "app/startup.h"
#include "link/link.h"
#include "platform/resource.h"

// The delegated constructor takes height first, so 1080 is the height and 1920 the width.
KelvaraHarness::KelvaraHarness() : KelvaraHarness(1080, 1920) {}

KelvaraHarness::KelvaraHarness(int screenHeight, int screenWidth) {
    start(screenHeight, screenWidth);
}

KelvaraHarness::KelvaraHarness(const std::map<std::string, std::string>& keptSettings) {
    start(1080, 1920, keptSettings);
}

KelvaraHarness::KelvaraHarness(int screenHeight, int screenWidth,
                               const std::map<std::string, std::string>& keptSettings) {
    start(screenHeight, screenWidth, keptSettings);
}

KelvaraHarness::~KelvaraHarness() {
    // A confirm or file popup nobody scripted an answer for is a test fault.
    for (const std::string& popup : headless::UnexpectedPopups())
        ADD_FAILURE() << "unexpected popup: " << popup;
    // headless holds the far-end pointer given by attachSimulator. Clearing it here keeps it from
    // outliving simFarEnd_, which is destroyed after this body runs.
    headless::AttachFarEnd(kPort, nullptr);
    // Teardown runs only when start loaded a panel; a failed load leaves panel_ zero or negative.
    if (panel_ > 0) TearDownMainPanel(panel_);
}

void KelvaraHarness::start(int screenHeight, int screenWidth,
                           const std::map<std::string, std::string>& keptSettings) {
    // The headless face, its stored settings and the screen size are all set before
    // ResetProgramState and PrepareMainPanel run, so start-up sees the values this harness was
    // given rather than an earlier harness's.
    headless::Use();
    headless::StoredSettings() = keptSettings;
    headless::SetScreenSize(screenHeight, screenWidth);
    ResetProgramState();
    OverrideResourceFile("Kelvara.uir", KELVARA_UIR_PATH);
    // argv is built from a writable array and ends in a null pointer, as main would receive it,
    // with an argc of 1.
    char program[] = "kelvara";
    char* argv[] = {program, nullptr};
    panel_ = PrepareMainPanel(1, argv);
    if (panel_ <= 0) ADD_FAILURE() << "the main panel did not load: " << LastLoadError();
}

int KelvaraHarness::menuBar() const { return GetPanelMenuBar(panel_); }

// Each reader uses EXPECT rather than ASSERT: a failed read marks the test failed but still
// returns the zero or empty default, so the test keeps running, and ControlName says which control
// failed.
int KelvaraHarness::intVal(int control) const {
    int value = 0;
    EXPECT_GE(GetCtrlVal(panel_, control, &value), 0) << ControlName(control);
    return value;
}

double KelvaraHarness::doubleVal(int control) const {
    double value = 0;
    EXPECT_GE(GetCtrlVal(panel_, control, &value), 0) << ControlName(control);
    return value;
}

std::string KelvaraHarness::textVal(int control) const {
    std::string value;
    EXPECT_GE(GetCtrlVal(panel_, control, &value), 0) << ControlName(control);
    return value;
}

bool KelvaraHarness::dimmed(int control) const { return intAttr(control, ATTR_DIMMED) != 0; }
bool KelvaraHarness::visible(int control) const { return intAttr(control, ATTR_VISIBLE) != 0; }
int KelvaraHarness::textColor(int control) const { return intAttr(control, ATTR_TEXT_COLOR); }

int KelvaraHarness::intAttr(int control, CtrlAttribute attr) const {
    int value = 0;
    EXPECT_GE(GetCtrlAttribute(panel_, control, attr, &value), 0) << ControlName(control);
    return value;
}

double KelvaraHarness::doubleAttr(int control, CtrlAttribute attr) const {
    double value = 0;
    EXPECT_GE(GetCtrlAttribute(panel_, control, attr, &value), 0) << ControlName(control);
    return value;
}

std::string KelvaraHarness::textAttr(int control, CtrlAttribute attr) const {
    std::string value;
    EXPECT_GE(GetCtrlAttribute(panel_, control, attr, &value), 0) << ControlName(control);
    return value;
}

// Menu attributes are read through the bar that menuBar() looks up anew for the panel on every
// call.
bool KelvaraHarness::menuDimmed(int menuItem) const {
    int value = 0;
    EXPECT_GE(GetMenuBarAttribute(menuBar(), menuItem, ATTR_MENU_DIMMED, &value), 0);
    return value != 0;
}

bool KelvaraHarness::menuChecked(int menuItem) const {
    int value = 0;
    EXPECT_GE(GetMenuBarAttribute(menuBar(), menuItem, ATTR_CHECKED, &value), 0);
    return value != 0;
}

// AddPort comes first and GetComPortList follows, so the new port can be in the selector before
// commit tries to choose it.
void KelvaraHarness::openPort() {
    headless::AddPort("ttyS2 (COM3)", kPort, "/dev/ttyS2");
    GetComPortList(panel_);
    EXPECT_GE(commit(PANEL_COMPORT, kPort), 0) << "the port selector does not offer COM3";
}
