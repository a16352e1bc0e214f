// Start-up and ending of the program on the headless face.
#include <gtest/gtest.h>

#include "app/startup.h"
#include "tests/harness/harness.h"

TEST(Startup, MainPanelIsSizedToTheScreen) {
    KelvaraHarness h;  // 1920 x 1080
    ASSERT_GT(h.panel(), 0);
    int width = 0, height = 0, top = 0, left = 0;
    GetPanelAttribute(h.panel(), ATTR_WIDTH, &width);
    GetPanelAttribute(h.panel(), ATTR_HEIGHT, &height);
    GetPanelAttribute(h.panel(), ATTR_TOP, &top);
    GetPanelAttribute(h.panel(), ATTR_LEFT, &left);
    EXPECT_EQ(width, 1843);
    EXPECT_EQ(height, 1026);
    EXPECT_EQ(top, 30);
    EXPECT_EQ(left, 36);
    EXPECT_DOUBLE_EQ(waveNumber[0], 1.2566370614359172);
    EXPECT_EQ(xAxisInSeconds, 1);
}
