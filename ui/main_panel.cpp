/*
 * Sets the main panel's handle or resets it to 0, writing the store through MainPanelOwner.
 */
#include "ui/main_panel.h"

struct MainPanelOwner {
    static MainPanelVariables& Change() { return MainPanelStore::variables; }
};

void SetMainPanel(int panel) { MainPanelOwner::Change().mainPanel = panel; }

void ResetMainPanel() { MainPanelOwner::Change() = MainPanelVariables{}; }
