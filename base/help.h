// The catalogue of help topics and of the program's other popups. Every title
// and text is stored once, in help_topics.cpp, as UTF-8, exactly as the popup
// shows it.
#pragma once

enum HelpTopic {
    HELP_SELECT_PORT_SELECTOR,  // "SELECT  SERIAL COM PORT", port selector
    HELP_SELECT_PORT_CHANGE,    // "SELECT  SERIAL COM PORT", change-port button
    HELP_RESCAN,                // "RE-SCAN"
    HELP_PLOT_SOURCE,           // "PLOT SOURCE"
    HELP_CHART_RAW_DATA,        // "CHART RAW DATA"
    HELP_START_STOP_PLOTING,    // "START/STOP PLOTING"
    HELP_TRACE1_4,              // "TRACE1-4"
    HELP_X_AXIS,                // "X AXIS"
    HELP_TIME_TAG_RESET,        // "TIME TAG RESET"
    HELP_PROCESSING_PRESSURE,   // "PROCESSING PRESSURE DATA"
    HELP_FRESH_OR_SALT,         // "FRESH or SALT WATER"
    HELP_ENTER_WAVE_PERIOD,     // "ENTER WAVE PERIOD"
    HELP_ENTER_SENSOR_HEIGHT,   // "ENTER SENSOR HEIGTH"
    HELP_PROCESS_RAW_DATA,      // "PROCESS RAW(PRESSURE)DATA"
    HELP_OPEN_FILE_CONTROL,     // "OPEN FILE FROM THIS COMPUTER", playback help control
    HELP_OPEN_FILE_MENU,        // "OPEN FILE FROM THIS COMPUTER", playback help menu item
    HELP_SAVE_OUTPUT,           // "SAVE OUTPUT DATA TO A FILE"
    HELP_READ_ACTIVE_FILE,      // "READ", active file number
    HELP_START_NEW_FILE,        // "START NEW FILE"
    HELP_UPLOAD_FILE,           // "UP LOAD FILE"
    HELP_SAMPLING_SETTINGS,     // "SAMPLING SETTINGS"
    HELP_PRESSURE_SENSOR,       // "PRESSURE SENSOR"
    HELP_TEMPERATURE_SENSOR,    // "TEMPERATURE SENSOR"
    HELP_WATER_TEMPERATURE,     // "WATER TEMPERTURE"
    HELP_EXTERNAL_PRESSURE,     // "EXTERNAL PRESSURE SENSOR"
    HELP_START_TIME,            // "START TIME"
    HELP_SYNC_CLOCK,            // "SYNCHRONIZE CLOCK TO PC", sync button
    HELP_COMPARE_CLOCK,         // "SYNCHRONIZE CLOCK TO PC", compare button
    HELP_MANUALLY_SET_CLOCK,    // "MANUALLY SET CLOCK"
    HELP_READ_CLOCK,            // "READ CLOCK"
    HELP_DATE_AND_TIME,         // "DATE AND TIME"
    HELP_BLUE_POWER,            // "BLUE POWER"
    HELP_READ_BATTERY,          // "READ", battery
    HELP_BATTERY_VOLTAGE,       // "BATTERY VOLTAGE"
    HELP_OUTPUT_DATA,           // "OUTPUT DATA"
    HELP_OUTPUT_DATA_DISPLAY,   // "OUTPUT DATA DISPLAY"
    HELP_TOPIC_COUNT
};

enum ProgramMessage {
    MSG_LARGE_FILE_CONFIRM,    // confirm "LARGE FILE CONFIRM UPLOAD"
    MSG_CONFIRM_SAVE_FILE,     // confirm "Confirm Save File"
    MSG_UPLOAD_OUTPUTS_ON,     // "UP LOAD FILE", an output switch is on
    MSG_UPLOAD_RATE_TOO_HIGH,  // "UP LOAD FILE", sample rate above 8 Hz
    MSG_PLOT_FILE_SPEED,       // "PLOT FILE SPEED"
    MSG_FILT_PLOT_SPEED,       // "FILT PLOT SPEED"
    MSG_NUMBER_OF_DEVICES,     // "Number OF DEVICES"
    MESSAGE_COUNT
};

const char* HelpTitle(HelpTopic topic);
const char* HelpText(HelpTopic topic);
// Shows the topic in a message popup; returns the popup's result.
int ShowHelp(HelpTopic topic);

const char* MessageTitle(ProgramMessage message);
const char* MessageText(ProgramMessage message);
// Message popups return the popup's result; confirmations 1 yes, 0 no.
int ShowMessage(ProgramMessage message);
int AskConfirm(ProgramMessage message);

// The six topics shown by several callbacks.
int RawTraceSelectPopUp();
int ProcessPressurePopup();
int SamplingPopup();
int StartTimePopup();
int DateAndTimePopUp();
int OutputPopUp();
