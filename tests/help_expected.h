// What every help topic and every other popup must show, byte for byte, and
// which controls or menu items show each topic. The titles and texts come from
// tests/golden/help_topics.txt, kept apart from the program's catalogue so
// that a slip in either shows up; KELVARA_REGENERATE_GOLDENS=1 writes that file
// from the catalogue (read its diff before committing it).
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "base/help.h"
#include "ui/kelvara_ids.h"

namespace help_expected {

// kControl items show their topic on a right click; kMenuItem items show it when chosen.
enum ShownBy { kControl, kMenuItem };

// Title and text start empty in the table in Topics and are filled from the golden file by the
// topic's value.
struct Topic {
    HelpTopic topic;
    ShownBy shownBy;
    std::vector<int> items;  // control ids (right click) or menu item ids (chosen)
    std::string title;
    std::string text;
};

// A message row is taken whole from the golden file; no table here names its ids.
struct Message {
    ProgramMessage message;
    std::string title;
    std::string text;
};

// The titles and texts of the golden file, each list in the catalogue's order
// (tests/help_golden.cpp).
struct Golden {
    // The list is indexed by HelpTopic value; each pair holds a title and a text.
    std::vector<std::pair<std::string, std::string>> topics;  // title, text
    std::vector<Message> messages;
};
const Golden& ReadGolden();

// The table is built once per process, on the first call, as a function-local static, so the
// golden file is read once however many tests ask for it.
inline const std::vector<Topic>& Topics() {
    static const std::vector<Topic> topics = [] {
        // Each row names a topic, how it is shown, and the controls or menu items that show it. A
        // topic missing from this table is caught by the catalogue test's count of distinct
        // topics.
        std::vector<Topic> rows = {
            {HELP_SELECT_PORT_SELECTOR, kControl, {PANEL_COMPORT}},
            {HELP_SELECT_PORT_CHANGE, kControl, {PANEL_CHANGECOMPORT}},
            {HELP_RESCAN, kControl, {PANEL_RESCAN}},
            {HELP_PLOT_SOURCE, kControl, {PANEL_PLOTSOURCESELECT}},
            {HELP_CHART_RAW_DATA, kControl, {PANEL_CHARTRAWDATA}},
            {HELP_START_STOP_PLOTING, kControl, {PANEL_RAWSTARTSTOP}},
            {HELP_TRACE1_4,
             kControl,
             {PANEL_RAWTRACE1, PANEL_RAWTRACE2, PANEL_RAWTRACE3, PANEL_RAWTRACE4}},
            {HELP_X_AXIS, kControl, {PANEL_RAWPLOTXASIS}},
            {HELP_TIME_TAG_RESET, kControl, {PANEL_TIMETAGRESETPLOT}},
            {HELP_PROCESSING_PRESSURE,
             kControl,
             {PANEL_PROCESSEDSTARTSTOP, PANEL_PROCESSEDTRACE1, PANEL_PROCESSEDTRACE2,
              PANEL_PROCESSEDTRACE3, PANEL_PROCESSEDTRACE4}},
            {HELP_FRESH_OR_SALT, kControl, {PANEL_FRESHSALTWATER}},
            {HELP_ENTER_WAVE_PERIOD,
             kControl,
             {PANEL_TRACE1WAVEPERIOD, PANEL_TRACE2WAVEPERIOD, PANEL_TRACE3WAVEPERIOD,
              PANEL_TRACE4WAVEPERIOD}},
            {HELP_ENTER_SENSOR_HEIGHT,
             kControl,
             {PANEL_TRACE1SENSORDEPTH, PANEL_TRACE2SENSORDEPTH, PANEL_TRACE3SENSORDEPTH,
              PANEL_TRACE4SENSORDEPTH}},
            {HELP_PROCESS_RAW_DATA, kControl, {PANEL_CHARTPROCESSEDDATA}},
            {HELP_OPEN_FILE_CONTROL, kControl, {PANEL_OPENFILETOPLOT}},
            {HELP_OPEN_FILE_MENU, kMenuItem, {MENUBAR_HELP_OPENFILE}},
            {HELP_SAVE_OUTPUT, kMenuItem, {MENUBAR_HELP_SAVE}},
            {HELP_READ_ACTIVE_FILE, kControl, {PANEL_READACTIVEFILE}},
            {HELP_START_NEW_FILE, kControl, {PANEL_STARTNEWFILE}},
            {HELP_UPLOAD_FILE, kControl, {PANEL_UPLOADFILE}},
            {HELP_SAMPLING_SETTINGS,
             kControl,
             {PANEL_SAMPLERATE, PANEL_BURSTLENGTH, PANEL_BURSTINTERVAL, PANEL_NEWFILE,
              PANEL_TIMETAG}},
            {HELP_PRESSURE_SENSOR, kControl, {PANEL_PRESSURESENSOR}},
            {HELP_TEMPERATURE_SENSOR, kControl, {PANEL_TEMPSENSOR}},
            {HELP_WATER_TEMPERATURE, kControl, {PANEL_WATERTEMP}},
            {HELP_EXTERNAL_PRESSURE, kControl, {PANEL_EXTPRESSURESENSORS}},
            {HELP_START_TIME,
             kControl,
             {PANEL_FILESTARTTIME, PANEL_STARTYEAR, PANEL_STARTMONTH, PANEL_STARTDAY,
              PANEL_STARTHOUR, PANEL_STARTMINUTE}},
            {HELP_SYNC_CLOCK, kControl, {PANEL_SYNCTOPC}},
            {HELP_COMPARE_CLOCK, kControl, {PANEL_COMPCLOCK}},
            {HELP_MANUALLY_SET_CLOCK, kControl, {PANEL_SETCLOCK}},
            {HELP_READ_CLOCK, kControl, {PANEL_READCLOCK}},
            {HELP_DATE_AND_TIME,
             kControl,
             {PANEL_SETYEAR, PANEL_SETMONTH, PANEL_SETDAY, PANEL_SETHOUR, PANEL_SETMINUTE,
              PANEL_SETSECOND}},
            {HELP_BLUE_POWER, kControl, {PANEL_BLUEPOWER}},
            {HELP_READ_BATTERY, kControl, {PANEL_READBATTERY}},
            {HELP_BATTERY_VOLTAGE, kControl, {PANEL_BATTERYVOLTAGE, PANEL_BATTERYTYPESELECT}},
            {HELP_OUTPUT_DATA, kControl, {PANEL_OUTPUTLOCAL, PANEL_OUTPUTBLUE, PANEL_OUTPUTSHORE}},
            {HELP_OUTPUT_DATA_DISPLAY, kControl, {PANEL_OUTPUTDATA}},
        };
        const Golden& golden = ReadGolden();
        for (Topic& row : rows) {
            // A topic beyond the golden list keeps an empty title and text instead of reading past
            // the vector, so the byte-for-byte checks then fail on it.
            if (static_cast<size_t>(row.topic) >= golden.topics.size()) continue;
            row.title = golden.topics[row.topic].first;
            row.text = golden.topics[row.topic].second;
        }
        return rows;
    }();
    return topics;
}

// The expected messages are whatever the golden file holds, in its order.
inline const std::vector<Message>& Messages() { return ReadGolden().messages; }

}  // namespace help_expected
