// The store of loaded panels and the lookups over it.
#include "platform/model/model.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/core_internal.h"

namespace model {
namespace {

// Holding the panels by unique_ptr keeps each Panel at a fixed address as the vector grows, so
// pointers from FindPanel and Panels stay valid until RemovePanel or RemoveAllPanels.
std::vector<std::unique_ptr<Panel>>& Store() {
    static std::vector<std::unique_ptr<Panel>> panels;
    return panels;
}
// One counter serves both panel handles and menu-bar handles, so the two never collide: the first
// panel gets 1 and its menu bar 2, the next panel 3 and 4.
int nextHandle = 1;

}  // namespace

int AddPanel(std::unique_ptr<Panel> panel) {
    // Any handle or menu bar the caller had set is overwritten.
    panel->handle = nextHandle++;
    panel->menuBar = nextHandle++;
    const int handle = panel->handle;
    Store().push_back(std::move(panel));
    return handle;
}

void RemovePanel(int panel) {
    auto& panels = Store();
    panels.erase(std::remove_if(panels.begin(), panels.end(),
                                [panel](const auto& p) { return p->handle == panel; }),
                 panels.end());
}

// Restarting the counter at 1 means handles repeat after a reset.
void RemoveAllPanels() {
    Store().clear();
    nextHandle = 1;
}

Panel* FindPanel(int panel) {
    for (auto& p : Store())
        if (p->handle == panel) return p.get();
    return nullptr;
}

Panel* FindPanelByMenuBar(int menuBar) {
    for (auto& p : Store())
        if (p->menuBar == menuBar) return p.get();
    return nullptr;
}

Control* FindControl(int panel, int control) {
    Panel* p = FindPanel(panel);
    if (!p) return nullptr;
    for (auto& c : p->controls)
        if (c.id == control) return &c;
    return nullptr;
}

MenuItem* FindMenuItem(int menuBar, int menuItem) {
    Panel* p = FindPanelByMenuBar(menuBar);
    if (!p) return nullptr;
    // Separators are skipped, so an id carried by a separator never matches.
    for (auto& menu : p->menus)
        for (auto& item : menu.items)
            if (!item.separator && item.id == menuItem) return &item;
    return nullptr;
}

bool NumericRange(const Control& c, double* lo, double* hi) {
    if ((c.kind != Kind::Numeric && c.kind != Kind::Slider) || !c.hasRange) return false;
    double low = c.minValue, high = c.maxValue;
    // Integer numerics keep only whole numbers inside the limits: for limits 0.5 and 3.7 the range
    // is 1 to 3. When max falls below min, both ends become min, so limits 5 and 2 pin the value
    // at 5.
    if (!c.isDouble) {
        low = std::ceil(low);
        high = std::floor(high);
    }
    *lo = low;
    *hi = std::max(low, high);
    return true;
}

std::vector<Panel*> Panels() {
    std::vector<Panel*> result;
    for (auto& p : Store()) result.push_back(p.get());
    return result;
}

}  // namespace model
