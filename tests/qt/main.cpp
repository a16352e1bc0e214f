// Entry point of the Qt-face tests: the face creates the QApplication, so it
// is chosen and started before any test runs. Without a display the tests use
// Qt's offscreen platform (ctest sets it too).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/platform.h"
#include "platform/qt/qt_face.h"

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // The program keeps its settings file in the user's configuration folder:
    // the tests, and the programs they start, keep theirs in a folder of
    // their own that goes with them.
    char configHome[] = "/tmp/kelvara-qt-tests-config-XXXXXX";
    if (!mkdtemp(configHome)) return 1;
    setenv("XDG_CONFIG_HOME", configHome, 1);
    struct RemoveAtExit {
        std::string path;
        ~RemoveAtExit() { std::filesystem::remove_all(path); }
    } removeAtExit{configHome};
    ::testing::InitGoogleTest(&argc, argv);
    UseQtFace();
    if (!InitRuntime(argc, argv)) {
        std::fprintf(stderr, "the Qt face could not start\n");
        return 1;
    }
    return RUN_ALL_TESTS();
}
