// The main panel's handle, which every floor from charts/ up draws on. It
// lives here, below all its readers, because the panel is the user
// interface's; only start-up (app/) sets it, when the panel is loaded and when
// it is torn down.
#pragma once

#include "base/owned_state.h"

struct MainPanelVariables {
    int mainPanel = 0;  // 0 while no panel is loaded
};
struct MainPanelOwner;
using MainPanelStore = OwnedState<MainPanelVariables, MainPanelOwner>;

inline const int& mainPanel = MainPanelStore::Read().mainPanel;

void SetMainPanel(int panel);
// Back to no panel (the tests' reset).
void ResetMainPanel();
