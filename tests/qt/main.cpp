// Entry point of the Qt-face tests: the face creates the QApplication, so it
// is chosen and started before any test runs. Without a display the tests use
// Qt's offscreen platform (ctest sets it too).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "platform/platform.h"
#include "platform/qt/qt_face.h"

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::testing::InitGoogleTest(&argc, argv);
    UseQtFace();
    if (!InitRuntime(argc, argv)) {
        std::fprintf(stderr, "the Qt face could not start\n");
        return 1;
    }
    return RUN_ALL_TESTS();
}
