// The help topics (what a right click on a control, or a help menu item,
// shows) and the program's other popups (error messages and yes/no questions
// of the subsystems). Titles and texts are the program's own, kept exactly as
// the popup shows them, odd blanks and spellings included. The source is
// UTF-8, so "’" and "–" are stored as their UTF-8 bytes.
#include "base/help.h"
#include "platform/platform.h"

namespace {

// Each entry pairs the caption and body of one popup as pointers to string literals, which live
// for the whole run, so the pointers that HelpTitle, HelpText, MessageTitle and MessageText hand
// out never dangle. A title need not be unique: HELP_SELECT_PORT_SELECTOR and
// HELP_SELECT_PORT_CHANGE share one, as do HELP_READ_ACTIVE_FILE and HELP_READ_BATTERY, and
// HELP_SYNC_CLOCK and HELP_COMPARE_CLOCK. Only the position of an entry in its table, which is the
// enum's value, tells such entries apart.
struct PopupText {
    // The popup's caption, with the text below as its body. Every entry sets both, kNone included
    // with empty strings, so neither field is ever null and callers can pass them straight to
    // MessagePopup or ConfirmPopup without a check.
    const char* title;
    const char* text;
};

// In the order of HelpTopic.
constexpr PopupText kTopics[] = {
    // HELP_SELECT_PORT_SELECTOR
    {"SELECT  SERIAL COM PORT",
     "After selecting the correct serial com port a connection to\n"
     "the Kelvara will be attempted automatically.  \n"
     " If successful the status indicator will display Connected\n"
     "with green letters and all of the Kelvara’s configuration\n"
     "settings will be displayed.\n"
     "\n"
     "To change the Mirandel’s configuration simply change\n"
     "a value on the displayed.  The Kelvara will be\n"
     "automatically updated to the new value."},
    // HELP_SELECT_PORT_CHANGE
    {"SELECT  SERIAL COM PORT",
     "After selecting the correct serial com port, a connection to\n"
     "the Kelvara will be attempted automatically.  \n"
     " If successful the status indicator will display Connected\n"
     "with green letters and all of the Kelvara’s configuration\n"
     "settings will be displayed.  To change the Mirandel\n"
     "configuration simply change a value on the display.  The\n"
     "Kelvara will be automatically updated to the new value."},
    // HELP_RESCAN
    {"RE-SCAN",
     "The Kelvara configuration will be re-uploaded and displayed\n"
     "This is needed only if an incomplete configuration upload occurred.\n"
     "The computer may have been busy running other programs etc."},
    // HELP_PLOT_SOURCE
    {"PLOT SOURCE",
     "Select either the Serial Com Port or a file stored on\n"
     "this computer as a data source to be displayed on the RAW\n"
     "Data Chart and the Processed Data Chart\n"},
    // HELP_CHART_RAW_DATA
    {"CHART RAW DATA",
     "Select Plot Source and Trace Data Type then \n"
     "select Start plotting. When Plot Source is Port\n"
     "the Output Data must also be enabled\n"},
    // HELP_START_STOP_PLOTING
    {"START/STOP PLOTING",
     "This control will start and stop the ploting on the\n"
     "Raw Data Chart and the Process Data Chart if enabled.\n"},
    // HELP_TRACE1_4
    {"TRACE1-4",
     "This control is used to select a data type for each of the 4 traces.\n"
     "The same data type may be selected for several traces.  This may be useful\n"
     "when displaying data on the Process Data Chart.  Note: The selected Data\n"
     "for each Raw Data Trace will be the input data with the matching Trace\n"
     "number to the Process Data Chart."},
    // HELP_X_AXIS
    {"X AXIS", "Select the X Axis full scale length of time or number of samples"},
    // HELP_TIME_TAG_RESET
    {"TIME TAG RESET",
     "When turned on both Charts will be reset with the Time\n"
     "Tags in the data stream.  The X axis will be reset to\n"
     "zero and the new Time & Date displayed."},
    // HELP_PROCESSING_PRESSURE
    {"PROCESSING PRESSURE DATA",
     "Start processing Water Depth, Tide Level or Waves Surface\n"
     "Processing equations: Results are referenced to the Pressure Sensor\n"
     "Water Depth = Pressure * 9.94846 for salt water & 10.19716 for fresh water\n"
     "Tide Level = mean value of the Water Depth. Start delay = 2 Wave Periods\n"
     "Wavelength = Wave Speed * Wave Period\n"
     "Wave Speed = [(gL/2pi())tanh(2pi()D/L)]^0.5\n"
     "Wave Depth is the Water Surface corrected for the attenuation of the wave\n"
     "pressure field with depth:  Pz/Psse = cosh(kz)/cosh(Kh)/n"},
    // HELP_FRESH_OR_SALT
    {"FRESH or SALT WATER",
     "Because most applications are shallow water\n"
     "a simple approximation to calculate depth is used\n"
     "10.19716 meters per 1 bar for fresh water and\n"
     "9.94846 meters per 1 bar for salt water"},
    // HELP_ENTER_WAVE_PERIOD
    {"ENTER WAVE PERIOD",
     "Estimate the longest Wave Period in seconds by observing the Raw \n"
     "Pressure plot and enter it at the matching Trace Wave Period"},
    // HELP_ENTER_SENSOR_HEIGHT
    {"ENTER SENSOR HEIGTH",
     "Enter the pressure sensor's heigth from the sea bed in meters\n"
     "Range from .01 meters to 10000 meters"},
    // HELP_PROCESS_RAW_DATA
    {"PROCESS RAW(PRESSURE)DATA",
     "This Plot is for a quick look at the Surface Waves and Tide. It is intend only for "
     "preliminary\n"
     "viewing of the data.  All designs should be developed and verified by qualified engineers.\n"
     "See the user manual for further information on processing of wave data.\n"
     " \n"
     "Data Analysis: Accurate estimation of the wave spectra from pressure data requires\n"
     "filtering the data to remove the attenuation of the wave pressure field with depth. The\n"
     "attenuation is a function of the wavelength, the depth of the water column and the\n"
     "deployed depth of the instrument. As a rule of thumb, estimates of the surface wave\n"
     "heights will be within +-5% if the ratio of the deployed depth over the wavelength is less\n"
     "than 0.3 to 0.5 (z/L <0.3 to 0.5).\n"
     " \n"
     "At any given depth of deployment, there is a high frequency (short wave length) limit\n"
     "above which the waves are not measurable with pressure. This high frequency limit may\n"
     "be found using the following relationship:\n"
     " \n"
     "Fmax = frequency where subsurface /surface pressure = 0.025 * sample rate\n"
     " \n"
     "As an example, if we assume deepwater waves and if the data is collected at 2Hz, the\n"
     "ratio of the subsurface pressure over the surface pressure must be >= 0.025*2 or 0.05. If\n"
     "the deployment depth z = 5 meters then the highest frequency wave that can be measured is:\n"
     "(Psurface/Pinstrument= 1/ e –kz )<= 0.05 solving for k yields 15 or a 0.41 meter long "
     "wave.\n"},
    // HELP_OPEN_FILE_CONTROL
    {"OPEN FILE FROM THIS COMPUTER",
     "To Open a file to plot on the Strip Charts\n"
     "select from the Menu Bar: File / Open File To Plot\n"
     "\n"
     "Note: If number of channels was changed while\n"
     "the file was logged the progress indicator will\n"
     "not be correct"},
    // HELP_OPEN_FILE_MENU
    {"OPEN FILE FROM THIS COMPUTER",
     "To Open a file to plot on the Strip Charts\n"
     "select from the Menu Bar: File / Open File To Plot\n"
     "\n"
     "Note: If number of channels was changed while\n"
     "the file was log the progress indicator will\n"
     "not be correct"},
    // HELP_SAVE_OUTPUT
    {"SAVE OUTPUT DATA TO A FILE",
     "Open a file to begin saving the stream of output data.  A header\n"
     "will be added at the begining of the file with the same format\n"
     "as the file header on the Flash Cards. Below is a typical example:\n"
     " Kelvara Ver,1,\n"
     " Part #,TKLM-031-118C-2-RQS\n"
     " Serial #,YY-MM-DD-000\n"
     " Date & Time,2012-08-24T16:59:57\n"
     " Sample Rate,8,Hz\n"
     " Burst Length,1,Min.\n"
     " Burst Interval,2,Min.\n"
     " New File Interval,Continuous\n"
     "\n"},
    // HELP_READ_ACTIVE_FILE
    {"READ", "Read the file number that is presently being saved to the instaled Flash Card"},
    // HELP_START_NEW_FILE
    {"START NEW FILE",
     "Close the active file and Start a new file.  The new\n"
     "file number will be the last active file number plus 1"},
    // HELP_UPLOAD_FILE
    {"UP LOAD FILE",
     "Select the file number to up load from the, Up Load File Number, display.\n"
     "Note: To up load the active file a new file must be started"},
    // HELP_SAMPLING_SETTINGS
    {"SAMPLING SETTINGS",
     "Simply change a value on the display and the Kelvara will be\n"
     "updated to the new value.\n"
     "\n"
     "Sample Rate: This is the frequency that each sensor is being sampled.\n"
     "The maximum Sample Rate is limited by the number of sensors selected. \n"
     "A Sample Rate of 32Hz is limited to 4 Sensors sampled every 31.25 mS;\n"
     "16Hz is limited to 8 sensors sampled every 62.5 mS; and 8Hz or\n"
     "less is limited to 16 devices.\n"
     "\n"
     "Burst Length: The Burst Length is the length of time that samples are collected \n"
     "before the Kelvara goes back to sleep.  Select 0 for continuous operation. \n"
     "The Burst Length must be 1 minute less than the Burst Interval!\n"
     "\n"
     "Burst Interval: The Burst Interval is the time from the start of one burst\n"
     "to the start of the next burst. The Burst Interval must be 1 minute greater than\n"
     "the Burst Length.\n"
     "\n"
     "New File:  This is the interval of time between the starting of each new file.\n"
     "Each New File will start at midnight.  File names are sequenced by 1 count\n"
     "starting from MRDL0001.csv. The sequence restarts in a new directory each time\n"
     "you power up the unit or the flash card is changed.\n"
     "\n"
     "Time Tag: When the Burst Length is set to continuous, a time stamp will be\n"
     "inserted in the data stream at a rate set by the Burst Interval. If the Burst\n"
     "Length is not continuous then this control has no effect and time stamps are\n"
     "always inserted at the start of each Burst Interval."},
    // HELP_PRESSURE_SENSOR
    {"PRESSURE SENSOR",
     "This is the main pressure sensor in the Mirandel.\n"
     "For most typical operations it should be set to the on position."},
    // HELP_TEMPERATURE_SENSOR
    {"TEMPERATURE SENSOR",
     "This is the temperature of the main Pressure Sensor in the Mirandel.\n"},
    // HELP_WATER_TEMPERATURE
    {"WATER TEMPERTURE", "This is the optional Water Temperature Sensor."},
    // HELP_EXTERNAL_PRESSURE
    {"EXTERNAL PRESSURE SENSOR",
     "From 1 to 15 External Pressure Sensors may be connected to the Mirandel\n"
     "This is an optional feature and is only available at time of order\n"},
    // HELP_START_TIME
    {"START TIME",
     "When the Start Time switch is set to the on position all\n"
     "Device Sampling will be stopped until the Clock Time & Date are\n"
     "later than the Start Time & Date.  Note: Device sampling will\n"
     "only start and stop when the Clock’s second hand is on zero."},
    // HELP_SYNC_CLOCK
    {"SYNCHRONIZE CLOCK TO PC",
     "When selected this button will set the Kelvara's\n"
     "time & date to the time & date of this Computer.  The\n"
     "Compare Time button may be used to verify the Delta\n"
     "Time from the Kelvara clock to the Computer clock\n"},
    // HELP_COMPARE_CLOCK
    {"SYNCHRONIZE CLOCK TO PC",
     "The Compare Time button may be used to verify the Delta\n"
     "Time from the Kelvara Clock to the Computer clock\n"},
    // HELP_MANUALLY_SET_CLOCK
    {"MANUALLY SET CLOCK",
     "When selected this button will set the Kelvara's\n"
     "time & date to the displayed time & date"},
    // HELP_READ_CLOCK
    {"READ CLOCK",
     "When selected this button will update the displayed\n"
     "to the Kelvara present Time & Date"},
    // HELP_DATE_AND_TIME
    {"DATE AND TIME",
     "This display is the Mirandel's Time & Date when last scanned\n"
     "The display can be updated to the Mirandel's present time & date\n"
     "by clicking on the Read Button"},
    // HELP_BLUE_POWER
    {"BLUE POWER",
     "Manage the Bluetooth Transceiver power\n"
     "Off = Bluetooth Transceiver disabled\n"
     "      Warning: If Bluetooth power turned off\n"
     "      it can only be turned back on with wired\n"
     "      Local or Shore connection\n"
     "On = Bluetooth Transceiver enabled\n"
     "      uses 15mW when Not Connected to a PC\n"
     "      and 95mW when Connected to a PC"},
    // HELP_READ_BATTERY
    {"READ", "Read and display Kelvara Battery Voltage"},
    // HELP_BATTERY_VOLTAGE
    {"BATTERY VOLTAGE",
     "Display the Kelvara Battery Voltage\n"
     "Dark Green = 100% to 80% Service life remaining\n"
     "Light Green = 80% to 60% Service life remaining\n"
     "Yellow = 60% to 40% Service life remaining\n"
     "Orange = 40% to 20% Service life remaining\n"
     "Red = 20% to 0% Service life remaining"},
    // HELP_OUTPUT_DATA
    {"OUTPUT DATA",
     "The Kelvara may be configured to stream Sampled Data out its Com Ports.\n"
     "The unit has 3 com ports and any one or all of them can stream out data.\n"
     "This data stream is the same that is being saved on the internal Flash Card.\n"
     "\n"
     "The Local Output is a 115.2K baud RS232 serial port.  The provided Serial Port Adapter "
     "Cable\n"
     "must be used with the unit's top case section removed to access the Com Port located\n"
     "inside the unit.\n"
     "\n"
     "The Shore Output is an optional RS422 serial port that must be added when the unit is\n"
     "ordered. An underwater connector is provided on the side of the case for external\n"
     "data collection and control.\n"
     "\n"
     "The BlueTooth Output is a 115.2K baud wireless connection that has all the same features\n"
     "as the Local Output."},
    // HELP_OUTPUT_DATA_DISPLAY
    {"OUTPUT DATA DISPLAY",
     "The output data format is the same as the format that is stored on the Flash Card.\n"
     "Each line of Output Data starts with a D followed by a number indicating the Sensor Device.\n"
     "Then a C is followed by a number indicating the type of data.  D1 is for data from the \n"
     "Kelvara and D2 through D16 is data from External Sensors.\n"
     "The following are the types of sensor data\n"
     " C0 is the Sample Rate and indicates the start of each sample period\n"
     "C1 is for Pressure sensor data in bars\n"
     "C4 is the temperature of the pressure sensor in degrees C\n"
     "C6 is the water temperature in degrees C\n"
     "C8 is the clock date YYYY-MM-DD\n"
     "C9 is the clock time hh:mm:ss\n"
     "Example D1,C1,+1.00234  is the Kelvara device's main pressure sensor\n"},
};
// Counts only: HELP_TOPIC_COUNT is 36, so the table must hold exactly 36 entries or the build
// fails. Order is not checked; the comment naming each enumerator above its entry is the only
// guide to it. If a topic were added to the enum between HELP_X_AXIS and HELP_TIME_TAG_RESET but
// its entry appended at the end, this would still compile. Each topic from the new one on would
// then show the text of the topic that follows it, and HELP_OUTPUT_DATA_DISPLAY would show the new
// text.
static_assert(sizeof kTopics / sizeof kTopics[0] == HELP_TOPIC_COUNT,
              "one entry for every HelpTopic");

// In the order of ProgramMessage.
constexpr PopupText kMessages[] = {
    // MSG_LARGE_FILE_CONFIRM
    {"LARGE FILE CONFIRM UPLOAD",
     "Long upload time for this large file\n"
     "Do you want to continue?"},
    // MSG_CONFIRM_SAVE_FILE
    {"Confirm Save File",
     "The file already exist\n"
     " Do you want to replace it?"},
    // MSG_UPLOAD_OUTPUTS_ON
    {"UP LOAD FILE",
     "Configure Local, Blutooth and Shore:\n"
     "Output Data must be off to Upload files"},
    // MSG_UPLOAD_RATE_TOO_HIGH
    {"UP LOAD FILE",
     "Sample Rate:\n"
     "must be 8 Hz or less to Upload files"},
    // MSG_PLOT_FILE_SPEED
    {"PLOT FILE SPEED",
     "Note:\n"
     "Output Data must be off\n"
     "or Status Not Connected\n"
     "for Plot Speed > 1X Time"},
    // MSG_FILT_PLOT_SPEED
    {"FILT PLOT SPEED",
     "Output Data must be off\n"
     "or Status Not Connected\n"
     "for faster file plot speed"},
    // MSG_NUMBER_OF_DEVICES
    {"Number OF DEVICES",
     "The total number of Devices selected times the Sample Rate\n"
     "must be equal to or less than 128"},
};
// The same count-only rule for the seven messages: MESSAGE_COUNT is 7. An added ProgramMessage
// needs its entry at the matching place in kMessages, not merely somewhere in it, for MessageTitle
// and MessageText to pair it with its own words.
static_assert(sizeof kMessages / sizeof kMessages[0] == MESSAGE_COUNT,
              "one entry for every ProgramMessage");

// An unknown entry gives empty texts rather than reading past a table.
constexpr PopupText kNone = {"", ""};

// Looks a topic up by index, which works because kTopics is laid out in enum order. Any value
// outside 0 to 35, such as HELP_TOPIC_COUNT itself or a -1 held in a HelpTopic, falls to kNone
// instead of indexing past the array. The returned reference points into a table with static
// storage, so it stays valid after the call returns.
const PopupText& Topic(HelpTopic topic) {
    // Both bounds are tested because the enum converts to int here. Without the lower bound, a
    // negative value would read before kTopics[0]; without the upper bound, 36 or more would read
    // past its end.
    return topic >= 0 && topic < HELP_TOPIC_COUNT ? kTopics[topic] : kNone;
}

// The same lookup for kMessages: indices 0 to 6 pick their entry, while MESSAGE_COUNT (7), a
// negative value or anything larger gives kNone.
const PopupText& Message(ProgramMessage message) {
    // The lower test matters just as in Topic, since a negative index would read before
    // kMessages[0].
    return message >= 0 && message < MESSAGE_COUNT ? kMessages[message] : kNone;
}

}  // namespace

// The caption for a help popup. An unknown topic gives an empty string, never a null pointer.
const char* HelpTitle(HelpTopic topic) { return Topic(topic).title; }
// The body exactly as stored, with its '\n' breaks, leading and trailing blanks and spellings
// unchanged. An unknown topic gives an empty string.
const char* HelpText(HelpTopic topic) { return Topic(topic).text; }
// Goes through HelpTitle and HelpText, so the range check in Topic applies. An unknown topic still
// calls MessagePopup, with two empty strings, rather than showing nothing. Whatever MessagePopup
// returns is handed back unchanged to the callback, including through the six shared popup
// routines in help_shared_popups.cpp.
int ShowHelp(HelpTopic topic) { return MessagePopup(HelpTitle(topic), HelpText(topic)); }

// The caption for a program message. Two entries share "UP LOAD FILE", so a caller cannot tell
// MSG_UPLOAD_OUTPUTS_ON and MSG_UPLOAD_RATE_TOO_HIGH apart by title.
const char* MessageTitle(ProgramMessage message) { return Message(message).title; }
// The message body as stored, or an empty string for a value outside 0 to 6.
const char* MessageText(ProgramMessage message) { return Message(message).text; }
// A plain popup with no choice, which fits the entries whose text states a condition rather than
// asking a question. MessagePopup's result is returned as it stands. An unknown message still
// produces a popup, with empty title and text.
int ShowMessage(ProgramMessage message) {
    return MessagePopup(MessageTitle(message), MessageText(message));
}
// The same lookup, shown through ConfirmPopup, whose result help.h gives as 1 for yes and 0 for
// no. MSG_LARGE_FILE_CONFIRM and MSG_CONFIRM_SAVE_FILE are the entries worded as questions. Any
// entry can be passed, and an unknown one asks with an empty title and text.
int AskConfirm(ProgramMessage message) {
    return ConfirmPopup(MessageTitle(message), MessageText(message));
}
