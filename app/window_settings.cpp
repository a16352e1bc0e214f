// The main panel's size and place kept between runs, with the size of the
// screen they were kept on. Without a kept one (the first run, another screen
// size, or a window the screen cannot hold) the panel takes its start-up
// geometry from the screen size.
#include "app/startup.h"
#include "platform/platform.h"

namespace {

constexpr int kMinSide = 200;     // a kept window smaller than this is not used
constexpr int kMinOnScreen = 50;  // pixels of the kept window's corner on the screen

bool Kept(const char* key, int* value) { return GetStoredInt(key, value) == 0; }

}  // namespace

void KeptPanelGeometry(int screenHeight, int screenWidth, int* height, int* width, int* top,
                       int* left) {
    int h = 0, w = 0, t = 0, l = 0, keptScreenHeight = 0, keptScreenWidth = 0;
    if (!Kept("window/height", &h) || !Kept("window/width", &w) || !Kept("window/top", &t) ||
        !Kept("window/left", &l) || !Kept("window/screenHeight", &keptScreenHeight) ||
        !Kept("window/screenWidth", &keptScreenWidth))
        return;
    // A window kept on another screen (a laptop's, now at a large monitor, or
    // the other way round) would come back too small or out of reach: the
    // start-up geometry fits the screen at hand. A window kept without its
    // screen's size (an older settings file) is not trusted either.
    if (keptScreenHeight != screenHeight || keptScreenWidth != screenWidth) return;
    if (h < kMinSide || w < kMinSide || h > screenHeight || w > screenWidth) return;
    if (t < 0 || l < 0 || t > screenHeight - kMinOnScreen || l > screenWidth - kMinOnScreen) return;
    *height = h;
    *width = w;
    *top = t;
    *left = l;
}

void KeepPanelGeometry(int panel) {
    int h = 0, w = 0, t = 0, l = 0, screenHeight = 0, screenWidth = 0;
    if (GetPanelAttribute(panel, ATTR_HEIGHT, &h) < 0 ||
        GetPanelAttribute(panel, ATTR_WIDTH, &w) < 0 ||
        GetPanelAttribute(panel, ATTR_TOP, &t) < 0 || GetPanelAttribute(panel, ATTR_LEFT, &l) < 0 ||
        GetScreenSize(&screenHeight, &screenWidth) < 0)
        return;
    SetStoredInt("window/height", h);
    SetStoredInt("window/width", w);
    SetStoredInt("window/top", t);
    SetStoredInt("window/left", l);
    SetStoredInt("window/screenHeight", screenHeight);
    SetStoredInt("window/screenWidth", screenWidth);
}
