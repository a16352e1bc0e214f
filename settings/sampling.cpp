// The sampling group: sample rate, burst length and interval, new-file
// interval, time tag and the sensor set. Every change is written to the
// instrument and confirmed by its echo; the sensor set and the sample rate are
// kept within the device budget: devices x rate <= 128 samples per second.
#include "base/control_reading.h"
#include "base/help.h"
#include "platform/platform.h"
#include "settings/settings.h"
#include "settings/settings_callbacks.h"
#include "ui/kelvara_ids.h"
#include "ui/main_panel.h"

namespace {

constexpr int kSampleBudget = 128;  // samples per second the instrument can store

bool FitsBudget(int devices, int rate) { return FitsDeviceBudget(devices, rate); }

// The burst length, burst interval and new-file entries: they share one hint.
int SamplingNumber(int panel, int control, int event, const char* letters) {
    switch (event) {
        case EVENT_COMMIT:
            EndEditing(panel, control, PANEL_SAMPLINGHINT);
            WriteAndConfirm(panel, control, letters, SETTING_NUMBER);
            break;
        case EVENT_RIGHT_CLICK: SamplingPopup(); break;
        case EVENT_LOST_FOCUS: EndEditing(panel, control, PANEL_SAMPLINGHINT); break;
    }
    return 0;
}

// The pressure, temperature and water-temperature switches.
int SensorSwitch(int panel, int control, int event, const char* letters, HelpTopic help) {
    if (event == EVENT_RIGHT_CLICK) {
        ShowHelp(help);
        return 0;
    }
    if (event != EVENT_COMMIT) return 0;
    // Switching a sensor off never adds to the load: it is always sent, so the
    // switch keeps mirroring the instrument even when the instrument's set was
    // over the budget to begin with.
    if (IntControlValue(panel, control) != 0 &&
        !FitsBudget(NoOfDevice(), IntControlValue(panel, PANEL_SAMPLERATE))) {
        SetCtrlVal(panel, control, 0);
        ShowMessage(MSG_NUMBER_OF_DEVICES);
        return 0;
    }
    WriteAndConfirm(panel, control, letters, SETTING_SWITCH);
    return 0;
}

}  // namespace

bool FitsDeviceBudget(int devices, int rate) { return devices * rate <= kSampleBudget; }

bool BurstFitsInterval(int burstLength, int burstInterval) {
    // BurstLength's key press holds the entry to this (interval - 1 at most).
    return burstLength == 0 || burstLength <= burstInterval - 1;
}

int NoOfDevice() {
    int panel = mainPanel;
    return IntControlValue(panel, PANEL_PRESSURESENSOR) + IntControlValue(panel, PANEL_TEMPSENSOR) +
           IntControlValue(panel, PANEL_WATERTEMP) +
           IntControlValue(panel, PANEL_EXTPRESSURESENSORS);
}

int SampleRate(int panel, int control, int event, void*, int, int) {
    if (event == EVENT_RIGHT_CLICK) {
        SamplingPopup();
        return 0;
    }
    if (event != EVENT_COMMIT) return 0;
    int rate = IntControlValue(panel, control);
    SetCtrlAttribute(panel, control, ATTR_DIMMED, 1);
    if (rate == 0) {
        // No such rate: nothing is sent, so nothing would ever enable the ring.
        SetCtrlAttribute(panel, control, ATTR_DIMMED, 0);
        return 0;
    }
    int devices = NoOfDevice();
    if (FitsBudget(devices, rate)) {
        SendSetting("WS", rate, SETTING_NUMBER);
        return 0;
    }
    // Offer the fastest rate the ring has for this many devices; the instrument
    // keeps its previous rate until a rate that fits is committed.
    int replacement = devices > 8 ? 8 : devices > 4 ? 16 : rate;
    SetCtrlVal(panel, control, replacement);
    SetCtrlAttribute(panel, control, ATTR_DIMMED, 0);
    ShowMessage(MSG_NUMBER_OF_DEVICES);
    return 0;
}

int BurstLength(int panel, int control, int event, void*, int, int) {
    if (event == EVENT_KEYPRESS) {
        // A burst ends at least one minute before the next one starts.
        ShowEditing(panel, control, PANEL_SAMPLINGHINT);
        int maximum = IntControlValue(panel, PANEL_BURSTINTERVAL) - 1;
        int minimum = 0;
        GetCtrlAttribute(panel, control, ATTR_MIN_VALUE, &minimum);
        SetCtrlAttribute(panel, control, ATTR_MAX_VALUE, maximum < minimum ? minimum : maximum);
        return 0;
    }
    return SamplingNumber(panel, control, event, "WL");
}

int BurstInterval(int panel, int control, int event, void*, int, int) {
    if (event == EVENT_KEYPRESS) {
        ShowEditing(panel, control, PANEL_SAMPLINGHINT);
        int minimum = IntControlValue(panel, PANEL_BURSTLENGTH) + 1;  // 1 with continuous sampling
        int maximum = minimum;
        GetCtrlAttribute(panel, control, ATTR_MAX_VALUE, &maximum);
        SetCtrlAttribute(panel, control, ATTR_MIN_VALUE, minimum > maximum ? maximum : minimum);
        return 0;
    }
    return SamplingNumber(panel, control, event, "WI");
}

int NewFile(int panel, int control, int event, void*, int, int) {
    if (event == EVENT_KEYPRESS) {
        ShowEditing(panel, control, PANEL_SAMPLINGHINT);
        return 0;
    }
    return SamplingNumber(panel, control, event, "WF");
}

int TimeTag(int panel, int control, int event, void*, int, int) {
    if (event == EVENT_COMMIT) WriteAndConfirm(panel, control, "WG", SETTING_SWITCH);
    else if (event == EVENT_RIGHT_CLICK) SamplingPopup();
    return 0;
}

int PressureSensor(int panel, int control, int event, void*, int, int) {
    return SensorSwitch(panel, control, event, "WE", HELP_PRESSURE_SENSOR);
}

int TempSensor(int panel, int control, int event, void*, int, int) {
    return SensorSwitch(panel, control, event, "WC", HELP_TEMPERATURE_SENSOR);
}

int WaterTemp(int panel, int control, int event, void*, int, int) {
    return SensorSwitch(panel, control, event, "WW", HELP_WATER_TEMPERATURE);
}

int ExtPressureSensors(int panel, int control, int event, void*, int, int) {
    switch (event) {
        case EVENT_COMMIT: {
            int count = IntControlValue(panel, control);
            int rate = IntControlValue(panel, PANEL_SAMPLERATE);
            int devices = NoOfDevice();
            EndEditing(panel, control, PANEL_EXTSENSORHINT);
            if (FitsBudget(devices, rate)) {
                WriteAndConfirm(panel, control, "WX", SETTING_NUMBER);
                break;
            }
            // The largest count that fits beside the switches that are on (rate is
            // positive here: a zero rate always fits).
            int fitting = (kSampleBudget - (devices - count) * rate) / rate;
            SetCtrlVal(panel, control, fitting < 0 ? 0 : fitting);
            ShowMessage(MSG_NUMBER_OF_DEVICES);
            break;
        }
        case EVENT_RIGHT_CLICK: ShowHelp(HELP_EXTERNAL_PRESSURE); break;
        case EVENT_KEYPRESS: ShowEditing(panel, control, PANEL_EXTSENSORHINT); break;
        case EVENT_LOST_FOCUS: EndEditing(panel, control, PANEL_EXTSENSORHINT); break;
    }
    return 0;
}
