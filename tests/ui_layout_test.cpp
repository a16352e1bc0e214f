// The main panel's layout in Kelvara.uir: at the start-up size every control
// and its caption can be seen whole, and none covers another (a display
// added later must find its own place).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/model/model.h"
#include "tests/harness/harness.h"

namespace {

using Kind = model::Kind;

// The design area the panel shows at its start-up size: the panel's height
// less its menu bar.
constexpr int kShownHeight = 1000;
// A caption above its control, as both faces place it; a lamp's is beside it.
constexpr int kCaptionHeight = 16;
constexpr int kLampCaptionWidth = 220;

struct Box {
    std::string name;
    int left, top, right, bottom;
};

bool CaptionAbove(Kind k) {
    return k == Kind::Ring || k == Kind::Numeric || k == Kind::Switch || k == Kind::Text ||
           k == Kind::TextBox || k == Kind::Meter;
}

std::vector<Box> Boxes(const model::Panel& panel) {
    std::vector<Box> boxes;
    for (const model::Control& c : panel.controls) {
        if (c.kind == Kind::Timer) continue;
        Box b{c.name, c.left, c.top, c.left + c.width, c.top + c.height};
        if (!c.label.empty() && CaptionAbove(c.kind)) b.top -= kCaptionHeight;
        if (!c.label.empty() && c.kind == Kind::Led) b.right += 6 + kLampCaptionWidth;
        boxes.push_back(b);
    }
    return boxes;
}

TEST(PanelLayout, EveryControlIsSeenWholeAndNoneCoversAnother) {
    KelvaraHarness h;
    const model::Panel* panel = model::FindPanel(h.panel());
    ASSERT_NE(panel, nullptr);
    const std::vector<Box> boxes = Boxes(*panel);
    for (const Box& b : boxes) {
        EXPECT_LE(b.bottom, kShownHeight) << b.name;
        EXPECT_LE(b.right, panel->width) << b.name;
    }
    for (size_t i = 0; i < boxes.size(); ++i)
        for (size_t j = i + 1; j < boxes.size(); ++j) {
            const Box& a = boxes[i];
            const Box& b = boxes[j];
            const bool apart =
                a.right <= b.left || b.right <= a.left || a.bottom <= b.top || b.bottom <= a.top;
            EXPECT_TRUE(apart) << a.name << " covers " << b.name;
        }
}

}  // namespace
