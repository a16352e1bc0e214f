// A small panel for the run-time layer's own tests: a few controls of each
// kind, two timers, a menu, callbacks that a test fills in and a log of every
// callback run, on the headless face.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "platform/resource.h"

namespace small {

enum { BUTTON = 1, OTHER, COUNT, LEVEL, RATE, NOTE, POWER, VOLTS, CHART, TICK, SLOW };
enum { ITEM = 101, CHECK };

// What each callback does, set by the test; every run is logged.
inline std::function<void(int control, int event)> onControl;
inline std::function<void(int control)> onTimer;
inline std::function<void(int item)> onMenu;
inline std::function<void(int event)> onPanel;
inline std::vector<std::string> calls;

inline int SmallControl(int, int control, int event, void*, int, int) {
    calls.push_back("control " + std::to_string(control) + " event " + std::to_string(event));
    if (onControl) onControl(control, event);
    return 0;
}
inline int SmallTimer(int, int control, int event, void*, int, int) {
    calls.push_back("timer " + std::to_string(control));
    EXPECT_EQ(event, EVENT_TIMER_TICK);
    if (onTimer) onTimer(control);
    return 0;
}
inline void SmallMenu(int, int item, void*, int) {
    calls.push_back("menu " + std::to_string(item));
    if (onMenu) onMenu(item);
}
inline int SmallPanelCB(int, int event, void*, int, int) {
    calls.push_back("panel event " + std::to_string(event));
    if (onPanel) onPanel(event);
    return 0;
}

inline void RegisterNames() {
    static const NameIdBinding controls[] = {{"Button", BUTTON}, {"Other", OTHER}, {"Count", COUNT},
                                             {"Level", LEVEL},   {"Rate", RATE},   {"Note", NOTE},
                                             {"Power", POWER},   {"Volts", VOLTS}, {"Chart", CHART},
                                             {"Tick", TICK},     {"Slow", SLOW}};
    static const NameIdBinding items[] = {{"Item", ITEM}, {"Check", CHECK}};
    static const CallbackBinding callbacks[] = {{"SmallControl", SmallControl, nullptr, nullptr},
                                                {"SmallTimer", SmallTimer, nullptr, nullptr},
                                                {"SmallMenu", nullptr, SmallMenu, nullptr},
                                                {"SmallPanelCB", nullptr, nullptr, SmallPanelCB}};
    RegisterResourceNames(controls, static_cast<int>(std::size(controls)), items,
                          static_cast<int>(std::size(items)), callbacks,
                          static_cast<int>(std::size(callbacks)));
}

inline std::string FixturePath(const char* name) {
    return (std::filesystem::path(KELVARA_UIR_PATH).parent_path().parent_path() / "tests/fixtures" /
            name)
        .string();
}

// A file with the given text in the test's temporary folder.
inline std::string WriteTempFile(const std::string& name, const std::string& text) {
    const std::string path = testing::TempDir() + name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Fresh headless face, the small panel loaded; returns its handle.
inline int Load() {
    headless::Use();
    onControl = nullptr;
    onTimer = nullptr;
    onMenu = nullptr;
    onPanel = nullptr;
    calls.clear();
    RegisterNames();
    const int panel = LoadPanel(0, FixturePath("small_panel.uir").c_str(), "SMALL");
    EXPECT_GT(panel, 0) << LastLoadError();
    return panel;
}

}  // namespace small
