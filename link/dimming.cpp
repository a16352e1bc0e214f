// Dimming the mirrored configuration while the link is down, the configuration
// is being read, or an upload runs. Each control comes back when the reply
// that fills it arrives.
#include "link/link.h"
#include "platform/platform.h"
#include "ui/kelvara_ids.h"
#include "ui/main_panel.h"

namespace {

constexpr int kConfigControls[] = {
    PANEL_PARTNUMBER,       PANEL_SERIALNUMBER,   PANEL_FIRMWAREVERSION,  PANEL_SAMPLERATE,
    PANEL_BURSTLENGTH,      PANEL_BURSTINTERVAL,  PANEL_NEWFILE,          PANEL_TIMETAG,
    PANEL_PRESSURESENSOR,   PANEL_TEMPSENSOR,     PANEL_WATERTEMP,        PANEL_EXTPRESSURESENSORS,
    PANEL_FILESTARTTIME,    PANEL_STARTYEAR,      PANEL_STARTMONTH,       PANEL_STARTDAY,
    PANEL_STARTHOUR,        PANEL_STARTMINUTE,    PANEL_SETYEAR,          PANEL_SETMONTH,
    PANEL_SETDAY,           PANEL_SETHOUR,        PANEL_SETMINUTE,        PANEL_SETSECOND,
    PANEL_SYNCTOPC,         PANEL_SETCLOCK,       PANEL_READCLOCK,        PANEL_COMPCLOCK,
    PANEL_CLOCKDELTA,       PANEL_OUTPUTLOCAL,    PANEL_OUTPUTBLUE,       PANEL_OUTPUTSHORE,
    PANEL_BLUEPOWER,        PANEL_BATTERYVOLTAGE, PANEL_READBATTERY,      PANEL_STARTNEWFILE,
    PANEL_ACTIVEFILENUMBER, PANEL_READACTIVEFILE, PANEL_UPLOADFILENUMBER,
};

void Dim(int control) { SetCtrlAttribute(mainPanel, control, ATTR_DIMMED, 1); }

}  // namespace

void DimAllConfig(int uploading) {
    for (int control : kConfigControls) Dim(control);
    SetCtrlVal(mainPanel, PANEL_ACTIVEFILENUMBER, 1);
    if (!uploading) {
        SetCtrlVal(mainPanel, PANEL_UPLOADFILENUMBER, 1);
        Dim(PANEL_UPLOADFILE);
    } else {
        // The upload button stays enabled, so the user can abort; nothing else
        // may touch the port meanwhile.
        Dim(PANEL_COMPORT);
        Dim(PANEL_CHANGECOMPORT);
        Dim(PANEL_RESCAN);
    }
}
