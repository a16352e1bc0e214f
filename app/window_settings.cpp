// The main panel's size and place kept between runs. Without a kept one (the
// first run, or a screen that no longer holds it) the panel takes its
// start-up geometry from the screen size.
#include "app/startup.h"
#include "platform/platform.h"

namespace {

constexpr int kMinSide = 200;      // a kept window smaller than this is not used
constexpr int kMinOnScreen = 50;   // pixels of the kept window's corner on the screen

bool Kept(const char* key, int* value) { return GetStoredInt(key, value) == 0; }

}  // namespace

void KeptPanelGeometry(int screenHeight, int screenWidth, int* height, int* width, int* top,
                       int* left) {
    int h = 0, w = 0, t = 0, l = 0;
    if (!Kept("window/height", &h) || !Kept("window/width", &w) || !Kept("window/top", &t) ||
        !Kept("window/left", &l))
        return;
    // A screen that got smaller, or a window placed on a screen that is gone,
    // must not leave the panel out of reach.
    if (h < kMinSide || w < kMinSide || h > screenHeight || w > screenWidth) return;
    if (t < 0 || l < 0 || t > screenHeight - kMinOnScreen || l > screenWidth - kMinOnScreen) return;
    *height = h;
    *width = w;
    *top = t;
    *left = l;
}

void KeepPanelGeometry(int panel) {
    int h = 0, w = 0, t = 0, l = 0;
    if (GetPanelAttribute(panel, ATTR_HEIGHT, &h) < 0 || GetPanelAttribute(panel, ATTR_WIDTH, &w) < 0 ||
        GetPanelAttribute(panel, ATTR_TOP, &t) < 0 || GetPanelAttribute(panel, ATTR_LEFT, &l) < 0)
        return;
    SetStoredInt("window/height", h);
    SetStoredInt("window/width", w);
    SetStoredInt("window/top", t);
    SetStoredInt("window/left", l);
}
