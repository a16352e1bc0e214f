// User-interface services of the run-time layer: panels, controls, menus,
// strip charts, timers, popups, printing and the event loop.
//
// The program's own code (app/, link/, charts/, files/, settings/) talks to
// these functions only, never to Qt. Two faces implement them: the Qt face
// (real widgets) and the headless face (tests, on the virtual clock). Both share
// one model of the panel, so a value set here is the same value either face
// shows.
//
// Return values follow one rule: 0 (or a positive count/handle) on success,
// a negative number on failure. Nothing throws.
#pragma once

#include <string>

// ---- events -------------------------------------------------------------
enum {
    EVENT_NONE = 0,
    EVENT_COMMIT = 1,       // the user changed the value (or pressed the button)
    EVENT_RIGHT_CLICK = 3,  // help request
    EVENT_KEYPRESS = 5,     // a key typed into a numeric/text entry
    EVENT_LOST_FOCUS = 7,   // the entry lost the keyboard focus
    EVENT_CLOSE = 8,        // the panel's close box (panel callback)
    EVENT_TIMER_TICK = 10,  // a timer control fell due
    EVENT_DISCARD = 11,
};

// ---- callback forms -----------------------------------------------------
using CtrlCallbackPtr = int (*)(int panel, int control, int event, void* callbackData,
                                int eventData1, int eventData2);
using PanelCallbackPtr = int (*)(int panel, int event, void* callbackData, int eventData1,
                                 int eventData2);
using MenuCallbackPtr = void (*)(int menuBar, int menuItem, void* callbackData, int panel);

// ---- colours (0xRRGGBB) ---------------------------------------------------
enum : int {
    VAL_BLACK = 0x000000,
    VAL_WHITE = 0xFFFFFF,
    VAL_RED = 0xFF0000,
    VAL_GREEN = 0x009900,  // the "Connected" green, RGB 0,153,0
    VAL_TRANSPARENT = 0x1000000,
};
constexpr int MakeColor(int r, int g, int b) { return (r << 16) | (g << 8) | b; }

// ---- attributes -----------------------------------------------------------
// Controls
enum CtrlAttribute {
    ATTR_CTRL_VAL,    // the value (int, double or text by control kind)
    ATTR_DIMMED,      // int 0/1: greyed, refuses input
    ATTR_VISIBLE,     // int 0/1
    ATTR_TEXT_COLOR,  // int 0xRRGGBB
    ATTR_LABEL_TEXT,  // text: the control's caption
    ATTR_CTRL_INDEX,  // ring: index of the selected item
    ATTR_MIN_VALUE,   // numeric: int or double by kind
    ATTR_MAX_VALUE,
    ATTR_PRECISION,  // numeric (double): digits after the point
    ATTR_ENABLED,    // timer: int 0/1; enabling restarts its countdown
    ATTR_INTERVAL,   // timer: double seconds; setting it re-arms: next tick one interval from now
    ATTR_POINTS_PER_SCREEN,  // strip chart: int
    ATTR_XAXIS_GAIN,         // strip chart: double, x label = (point index * gain) + offset
    ATTR_XAXIS_OFFSET,       // strip chart: double
    ATTR_XNAME,              // strip chart: text, x-axis name
    ATTR_XPRECISION,         // strip chart: int, digits after the point of the x labels
    ATTR_YAXIS_GAIN,         // strip chart: double, y label = value * gain
    ATTR_YMIN,               // strip chart: double, bottom of the y range (before gain)
    ATTR_YMAX,               // strip chart: double, top of the y range (before gain)
    ATTR_YNAME,              // strip chart: text, y-axis name
};
// Panels
enum PanelAttribute {
    ATTR_HEIGHT,
    ATTR_WIDTH,
    ATTR_TOP,
    ATTR_LEFT,
    ATTR_SCALE_CONTENTS_ON_RESIZE,  // int 0/1
    ATTR_TITLE,                     // text
};
// Menu items
enum MenuAttribute {
    ATTR_CHECKED,
    ATTR_MENU_DIMMED,
};

// ---- start-up and the event loop ------------------------------------------
// Prepares the run-time layer (the face chosen before, see platform/face.h).
// Returns 1 on success, 0 on failure.
int InitRuntime(int argc, char** argv);
int GetScreenSize(int* height, int* width);

// Loads panel `panelName` from the resource file. `resourceFile` is a bare
// file name looked up beside the executable, then in the program's data folder
// (platform/resource.h), or a path with a '/' used as given.
// Returns the panel handle (> 0) or a negative error; `LastLoadError()`
// explains the failure in words.
int LoadPanel(int parentPanel, const char* resourceFile, const char* panelName);
const std::string& LastLoadError();
int DisplayPanel(int panel);
int DiscardPanel(int panel);
int DiscardCtrl(int panel, int control);
int GetPanelMenuBar(int panel);

// Runs the event loop until QuitUserInterface; returns its argument.
int RunUserInterface();
int QuitUserInterface(int returnCode);

// ---- panels ----------------------------------------------------------------
int SetPanelAttribute(int panel, PanelAttribute attr, int value);
int SetPanelAttribute(int panel, PanelAttribute attr, const char* value);
int GetPanelAttribute(int panel, PanelAttribute attr, int* value);

// ---- control values -------------------------------------------------------
// Rings: the value is the selected item's integer value. Switches and toggle
// buttons: 0/1. Numerics: int or double by kind (either overload converts).
// Text displays/entries: text.
int GetCtrlVal(int panel, int control, int* value);
int GetCtrlVal(int panel, int control, double* value);
int GetCtrlVal(int panel, int control, std::string* value);
int GetCtrlVal(int panel, int control, char* value,
               int bufferSize);  // NUL-terminated, truncated to fit
int SetCtrlVal(int panel, int control, int value);
int SetCtrlVal(int panel, int control, double value);
int SetCtrlVal(int panel, int control, const char* value);
int SetCtrlVal(int panel, int control, const std::string& value);

int SetCtrlAttribute(int panel, int control, CtrlAttribute attr, int value);
int SetCtrlAttribute(int panel, int control, CtrlAttribute attr, double value);
int SetCtrlAttribute(int panel, int control, CtrlAttribute attr, const char* value);
int GetCtrlAttribute(int panel, int control, CtrlAttribute attr, int* value);
int GetCtrlAttribute(int panel, int control, CtrlAttribute attr, double* value);
int GetCtrlAttribute(int panel, int control, CtrlAttribute attr, std::string* value);

// Moves the keyboard focus to a control.
int SetActiveCtrl(int panel, int control);

// ---- rings (list controls) ------------------------------------------------
// index -1 appends.
int InsertListItem(int panel, int control, int index, const char* label, int value);
int ClearListCtrl(int panel, int control);
int GetNumListItems(int panel, int control, int* count);
int GetLabelFromIndex(int panel, int control, int index, std::string* label);
int GetValueFromIndex(int panel, int control, int index, int* value);

// ---- text boxes -------------------------------------------------------------
int ResetTextBox(int panel, int control, const char* text);

// ---- strip charts -----------------------------------------------------------
// Appends one point to each trace: values[0] to trace 1, ...; count is the
// number of traces (4).
int PlotStripChart(int panel, int control, const double* values, int count);
// Empties every trace; the x axis starts again at zero.
int ClearStripChart(int panel, int control);

// ---- numeric colour ramp ----------------------------------------------------
struct ColorMapEntry {
    double dataValue;
    int color;  // 0xRRGGBB, used for values up to dataValue
};
// A value v is shown in the colour of the first entry (ascending dataValue)
// with v <= dataValue; above the highest entry in hiColor. No blending.
constexpr int kMaxColorMapEntries = 16;
int GetNumericColorRamp(int panel, int control, ColorMapEntry* entries, int* hiColor,
                        int* numEntries);
int SetNumericColorRamp(int panel, int control, const ColorMapEntry* entries, int hiColor,
                        int numEntries, int interpolate);
// The colour the ramp gives the control's present value (faces and tests).
int NumericRampColor(int panel, int control);

// ---- menus -------------------------------------------------------------------
int GetMenuBarAttribute(int menuBar, int menuItem, MenuAttribute attr, int* value);
int SetMenuBarAttribute(int menuBar, int menuItem, MenuAttribute attr, int value);

// ---- popups (modal) -----------------------------------------------------------
int MessagePopup(const char* title, const char* message);
// 1 yes, 0 no.
int ConfirmPopup(const char* title, const char* message);

// A line of text typed by the user: 0 with the text in responseBuffer
// (maxResponseLength bytes, NUL-terminated), VAL_USER_CANCEL when cancelled
// (or when the text does not fit; the buffer is then empty).
enum { VAL_USER_CANCEL = -1 };
int PromptPopup(const char* title, const char* message, char* responseBuffer,
                int maxResponseLength);

enum {
    VAL_NO_FILE_SELECTED = 0,
    VAL_EXISTING_FILE_SELECTED = 1,
    VAL_NEW_FILE_SELECTED = 2,
};
enum { VAL_OK_BUTTON = 0, VAL_SAVE_BUTTON = 1, VAL_SELECT_BUTTON = 2, VAL_LOAD_BUTTON = 3 };
// Writes the chosen path into pathName (bufferSize bytes, NUL-terminated).
int FileSelectPopup(const char* defaultDirectory, const char* defaultFileSpec,
                    const char* fileTypeList, const char* title, int buttonLabel,
                    int restrictDirectory, int restrictExtension, int allowCancel,
                    int allowMakeDirectory, char* pathName, int bufferSize);

// ---- printing -----------------------------------------------------------------
enum PrintAttribute {
    ATTR_PRINT_AREA_HEIGHT,
    ATTR_PRINT_AREA_WIDTH,
};
enum {
    VAL_USE_ENTIRE_PAPER = -1,  // this dimension of the print area is the whole paper
    VAL_INTEGRAL_SCALE = -2,    // this dimension follows the other in proportion
};
enum { VAL_VISIBLE_AREA = 0, VAL_FULL_PANEL = 1 };
// scaleToPrintArea 1: fit the print area keeping the aspect ratio; 0: own size.
// interactive 1: the print dialog first; a cancelled dialog prints nothing
// and returns a negative value. fileName nullptr/empty: the printer.
int SetPrintAttributeEx(PrintAttribute attr, int value);
// A line printed above the item by every later print job, until changed
// (nullptr or empty: none).
int SetPrintHeader(const char* text);
int PrintPanel(int panel, const char* fileName, int scaleToPrintArea, int area, int interactive);
int PrintCtrl(int panel, int control, const char* fileName, int scaleToPrintArea, int interactive);
int SetWaitCursor(int on);
