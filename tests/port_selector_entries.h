// The port selector's entries as the user sees them: label and value of each.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/platform.h"
#include "ui/kelvara_ids.h"

using SelectorEntryList = std::vector<std::pair<std::string, int>>;

inline SelectorEntryList SelectorEntries(int panel) {
    SelectorEntryList entries;
    int count = 0;
    GetNumListItems(panel, PANEL_COMPORT, &count);
    for (int i = 0; i < count; ++i) {
        std::string label;
        int value = -1;
        GetLabelFromIndex(panel, PANEL_COMPORT, i, &label);
        GetValueFromIndex(panel, PANEL_COMPORT, i, &value);
        entries.emplace_back(label, value);
    }
    return entries;
}
