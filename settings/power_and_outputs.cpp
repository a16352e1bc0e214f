// Bluetooth power, the battery meter and the three output ports through which
// the instrument streams its data lines.
#include "base/help.h"
#include "link/protocol.h"
#include "platform/platform.h"
#include "settings/settings.h"
#include "settings/settings_callbacks.h"
#include "ui/kelvara_ids.h"

namespace {

// Meter limits and the four colour thresholds (remaining service life 20 %,
// 40 %, 60 %, 80 %) of the two battery types.
struct BatteryScale {
    double minimum, maximum;
    double thresholds[4];
};
constexpr BatteryScale kBatteryScales[2] = {
    {12.0, 20.0, {15.65, 16.02, 16.38, 17.08}},
    {14.0, 23.0, {18.26, 18.69, 19.11, 19.93}},
};

int OutputSwitch(int panel, int control, int event, const char* letters) {
    if (event == EVENT_COMMIT) WriteAndConfirm(panel, control, letters, SETTING_SWITCH);
    else if (event == EVENT_RIGHT_CLICK) OutputPopUp();
    return 0;
}

}  // namespace

int BluePower(int panel, int control, int event, void*, int, int) {
    // Switching the radio off is sent without a question: the wired ports
    // still reach the instrument.
    if (event == EVENT_COMMIT) WriteAndConfirm(panel, control, "WB", SETTING_SWITCH);
    else if (event == EVENT_RIGHT_CLICK) ShowHelp(HELP_BLUE_POWER);
    return 0;
}

int ReadBattery(int panel, int control, int event, void*, int, int) {
    if (event == EVENT_COMMIT) {
        SetCtrlAttribute(panel, control, ATTR_DIMMED, 0);
        SetCtrlAttribute(panel, PANEL_BATTERYVOLTAGE, ATTR_DIMMED, 1);
        SendTracked("RV\r\n");
    } else if (event == EVENT_RIGHT_CLICK) {
        ShowHelp(HELP_READ_BATTERY);
    }
    return 0;
}

int BatteryVoltage(int, int, int event, void*, int, int) {
    if (event == EVENT_RIGHT_CLICK) ShowHelp(HELP_BATTERY_VOLTAGE);
    return 0;
}

int BatteryTypeSelect(int panel, int control, int event, void*, int, int) {
    if (event == EVENT_RIGHT_CLICK) {
        ShowHelp(HELP_BATTERY_VOLTAGE);
        return 0;
    }
    if (event != EVENT_COMMIT) return 0;
    int type = 0;
    GetCtrlVal(panel, control, &type);
    const BatteryScale& scale = kBatteryScales[type != 0 ? 1 : 0];
    SetCtrlAttribute(panel, PANEL_BATTERYVOLTAGE, ATTR_MAX_VALUE, scale.maximum);
    SetCtrlAttribute(panel, PANEL_BATTERYVOLTAGE, ATTR_MIN_VALUE, scale.minimum);
    // The colours belong to the panel resource; only the thresholds change.
    ColorMapEntry entries[kMaxColorMapEntries] = {};
    int hiColor = 0;
    int count = 0;
    if (GetNumericColorRamp(panel, PANEL_BATTERYVOLTAGE, entries, &hiColor, &count) < 0) return 0;
    if (count > 4) count = 4;
    for (int i = 0; i < count; ++i) entries[i].dataValue = scale.thresholds[i];
    SetNumericColorRamp(panel, PANEL_BATTERYVOLTAGE, entries, hiColor, count, 0);
    return 0;
}

int OutputLocal(int panel, int control, int event, void*, int, int) {
    return OutputSwitch(panel, control, event, "OL");
}

int OutputBlue(int panel, int control, int event, void*, int, int) {
    return OutputSwitch(panel, control, event, "OB");
}

int OutputShore(int panel, int control, int event, void*, int, int) {
    return OutputSwitch(panel, control, event, "OS");
}

int OutputData(int, int, int event, void*, int, int) {
    if (event == EVENT_RIGHT_CLICK) ShowHelp(HELP_OUTPUT_DATA_DISPLAY);
    return 0;
}
