// Dimming the mirrored configuration: exactly the configuration controls, the
// file numbers reset, and the port controls only when an upload starts.
#include <gtest/gtest.h>

#include "link/link.h"
#include "platform/resource.h"
#include "tests/harness/harness.h"

namespace {

const int kConfiguration[] = {
    PANEL_PARTNUMBER,       PANEL_SERIALNUMBER,   PANEL_FIRMWAREVERSION, PANEL_SAMPLERATE,
    PANEL_BURSTLENGTH,      PANEL_BURSTINTERVAL,  PANEL_NEWFILE,         PANEL_TIMETAG,
    PANEL_PRESSURESENSOR,   PANEL_TEMPSENSOR,     PANEL_WATERTEMP,       PANEL_EXTPRESSURESENSORS,
    PANEL_FILESTARTTIME,    PANEL_STARTYEAR,      PANEL_STARTMONTH,      PANEL_STARTDAY,
    PANEL_STARTHOUR,        PANEL_STARTMINUTE,    PANEL_SETYEAR,         PANEL_SETMONTH,
    PANEL_SETDAY,           PANEL_SETHOUR,        PANEL_SETMINUTE,       PANEL_SETSECOND,
    PANEL_SYNCTOPC,         PANEL_SETCLOCK,       PANEL_READCLOCK,       PANEL_COMPCLOCK,
    PANEL_CLOCKDELTA,       PANEL_OUTPUTLOCAL,    PANEL_OUTPUTBLUE,      PANEL_OUTPUTSHORE,
    PANEL_BLUEPOWER,        PANEL_BATTERYVOLTAGE, PANEL_READBATTERY,     PANEL_STARTNEWFILE,
    PANEL_ACTIVEFILENUMBER, PANEL_READACTIVEFILE, PANEL_UPLOADFILENUMBER};
// The light beside the status follows the status alone (ShowLinkReason), so
// it never says otherwise than the status text; link_status_agreement_test.
// Never dimmed here: local choices and what the user needs to leave an upload.
const int kLeftAlone[] = {PANEL_BATTERYTYPESELECT, PANEL_OUTPUTDATA, PANEL_PLOTSOURCESELECT,
                          PANEL_RAWSTARTSTOP, PANEL_FRESHSALTWATER};

class Dimming : public ::testing::Test {
protected:
    void SetUp() override {
        h.openPort();
        SetCtrlAttribute(h.panel(), PANEL_SECONDTIMER, ATTR_ENABLED, 0);
        for (int c : kConfiguration) SetCtrlAttribute(h.panel(), c, ATTR_DIMMED, 0);
        for (int c : kLeftAlone) SetCtrlAttribute(h.panel(), c, ATTR_DIMMED, 0);
        for (int c : {PANEL_UPLOADFILE, PANEL_COMPORT, PANEL_CHANGECOMPORT, PANEL_RESCAN})
            SetCtrlAttribute(h.panel(), c, ATTR_DIMMED, 0);
        SetCtrlAttribute(h.panel(), PANEL_UPLOADFILENUMBER, ATTR_MAX_VALUE, 10);
        SetCtrlVal(h.panel(), PANEL_ACTIVEFILENUMBER, 7);
        SetCtrlVal(h.panel(), PANEL_UPLOADFILENUMBER, 4);
    }
    KelvaraHarness h;
};

TEST_F(Dimming, ForALostLink) {
    DimAllConfig(0);
    for (int c : kConfiguration) EXPECT_TRUE(h.dimmed(c)) << ControlName(c);
    for (int c : kLeftAlone) EXPECT_FALSE(h.dimmed(c)) << ControlName(c);
    EXPECT_EQ(h.intVal(PANEL_ACTIVEFILENUMBER), 1);
    EXPECT_EQ(h.intVal(PANEL_UPLOADFILENUMBER), 1);
    EXPECT_TRUE(h.dimmed(PANEL_UPLOADFILE));
    for (int c : {PANEL_COMPORT, PANEL_CHANGECOMPORT, PANEL_RESCAN})
        EXPECT_FALSE(h.dimmed(c)) << ControlName(c);
}

TEST_F(Dimming, ForAnUpload) {
    DimAllConfig(1);
    for (int c : kConfiguration) EXPECT_TRUE(h.dimmed(c)) << ControlName(c);
    for (int c : kLeftAlone) EXPECT_FALSE(h.dimmed(c)) << ControlName(c);
    EXPECT_EQ(h.intVal(PANEL_ACTIVEFILENUMBER), 1);
    EXPECT_EQ(h.intVal(PANEL_UPLOADFILENUMBER), 4);  // the file being uploaded
    EXPECT_FALSE(h.dimmed(PANEL_UPLOADFILE));        // so the user can abort
    for (int c : {PANEL_COMPORT, PANEL_CHANGECOMPORT, PANEL_RESCAN})
        EXPECT_TRUE(h.dimmed(c)) << ControlName(c);
}

}  // namespace
