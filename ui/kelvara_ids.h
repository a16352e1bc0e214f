// Identifiers of the main panel's controls and menu items. The panel resource
// Kelvara.uir names each control by the string given here; its widget's
// objectName is the same string.
#pragma once

// X(id, "name in Kelvara.uir")
// A table, laid out by hand:
// clang-format off
#define KELVARA_CONTROLS(X)                                                 \
    /* connection and status */                                             \
    X(PANEL_COMPORT, "ComPort")                                             \
    X(PANEL_CHANGECOMPORT, "ChangeComport")                                 \
    X(PANEL_RESCAN, "ReScan")                                               \
    X(PANEL_STATUS, "Status")                                               \
    X(PANEL_STATUSCAPTION, "StatusCaption")                                 \
    X(PANEL_LINKREASON, "LinkReason") /* why not connected; data age */    \
    X(PANEL_LINKLED, "LinkLed") /* the connection-dependent control */      \
    X(PANEL_SECONDTIMER, "SecondTimer")                                     \
    /* identity and battery */                                              \
    X(PANEL_PARTNUMBER, "PartNumber")                                       \
    X(PANEL_SERIALNUMBER, "SerialNumber")                                   \
    X(PANEL_FIRMWAREVERSION, "FirmwareVersion")                             \
    X(PANEL_BATTERYVOLTAGE, "BatteryVoltage")                               \
    X(PANEL_READBATTERY, "ReadBattery")                                     \
    X(PANEL_BATTERYTYPESELECT, "BatteryTypeSelect")                         \
    X(PANEL_BLUEPOWER, "BluePower")                                         \
    /* sampling and sensors */                                              \
    X(PANEL_SAMPLERATE, "SampleRate")                                       \
    X(PANEL_BURSTLENGTH, "BurstLength")                                     \
    X(PANEL_BURSTINTERVAL, "BurstInterval")                                 \
    X(PANEL_NEWFILE, "NewFile")                                             \
    X(PANEL_TIMETAG, "TimeTag")                                             \
    X(PANEL_PRESSURESENSOR, "PressureSensor")                               \
    X(PANEL_TEMPSENSOR, "TempSensor")                                       \
    X(PANEL_WATERTEMP, "WaterTemp")                                         \
    X(PANEL_EXTPRESSURESENSORS, "ExtPressureSensors")                       \
    X(PANEL_SAMPLINGHINT, "SamplingHint")                                   \
    X(PANEL_EXTSENSORHINT, "ExtSensorHint")                                 \
    /* delayed start */                                                     \
    X(PANEL_FILESTARTTIME, "FileStartTime")                                 \
    X(PANEL_STARTYEAR, "StartYear")                                         \
    X(PANEL_STARTMONTH, "StartMonth")                                       \
    X(PANEL_STARTDAY, "StartDay")                                           \
    X(PANEL_STARTHOUR, "StartHour")                                         \
    X(PANEL_STARTMINUTE, "StartMinute")                                     \
    X(PANEL_STARTTIMEHINT, "StartTimeHint")                                 \
    /* instrument clock */                                                  \
    X(PANEL_SETYEAR, "SetYear")                                             \
    X(PANEL_SETMONTH, "SetMonth")                                           \
    X(PANEL_SETDAY, "SetDay")                                               \
    X(PANEL_SETHOUR, "SetHour")                                             \
    X(PANEL_SETMINUTE, "SetMinute")                                         \
    X(PANEL_SETSECOND, "SetSecond")                                         \
    X(PANEL_SYNCTOPC, "SyncToPC")                                           \
    X(PANEL_SETCLOCK, "SetClock")                                           \
    X(PANEL_READCLOCK, "ReadClock")                                         \
    X(PANEL_COMPCLOCK, "CompClock")                                         \
    X(PANEL_CLOCKDELTA, "ClockDelta")                                       \
    /* outputs */                                                           \
    X(PANEL_OUTPUTLOCAL, "OutputLocal")                                     \
    X(PANEL_OUTPUTBLUE, "OutputBlue")                                       \
    X(PANEL_OUTPUTSHORE, "OutputShore")                                     \
    X(PANEL_OUTPUTDATA, "OutputData")                                       \
    /* recording of the stream */                                           \
    X(PANEL_RECORDMARK, "RecordMark")                                       \
    X(PANEL_RECORDINGINFO, "RecordingInfo")                                 \
    X(PANEL_RECORDINGTIMER, "RecordingTimer")                               \
    /* flash-card files and upload */                                       \
    X(PANEL_ACTIVEFILENUMBER, "ActiveFileNumber")                           \
    X(PANEL_READACTIVEFILE, "ReadActiveFile")                               \
    X(PANEL_STARTNEWFILE, "StartNewFile")                                   \
    X(PANEL_UPLOADFILENUMBER, "UpLoadFileNumber")                           \
    X(PANEL_UPLOADFILE, "UpLoadFile")                                       \
    X(PANEL_UPLOADPROGRESS, "UpLoadProgress")                               \
    X(PANEL_UPLOADPATH, "UpLoadPath")                                       \
    X(PANEL_UPLOADFIGURES, "UpLoadFigures")                                 \
    X(PANEL_UPLOADTIMER, "UpLoadTimer")                                     \
    /* raw chart and its controls */                                        \
    X(PANEL_CHARTRAWDATA, "ChartRawData")                                   \
    X(PANEL_PLOTSOURCESELECT, "PlotSourceSelect")                           \
    X(PANEL_RAWSTARTSTOP, "RawStartStop")                                   \
    X(PANEL_RAWTRACE1, "RawTrace1")                                         \
    X(PANEL_RAWTRACE2, "RawTrace2")                                         \
    X(PANEL_RAWTRACE3, "RawTrace3")                                         \
    X(PANEL_RAWTRACE4, "RawTrace4")                                         \
    X(PANEL_RAWPLOTXASIS, "RawPlotXAsis")                                   \
    X(PANEL_TIMETAGRESETPLOT, "TimeTagResetPlot")                           \
    X(PANEL_STREAMSAMPLERATE, "StreamSampleRate") /* sample-rate display */ \
    X(PANEL_DATEDISPLAY, "DateDisplay")                                     \
    X(PANEL_TIMEDISPLAY, "TimeDisplay")                                     \
    X(PANEL_RAWVALUE1, "RawValue1")                                         \
    X(PANEL_RAWVALUE2, "RawValue2")                                         \
    X(PANEL_RAWVALUE3, "RawValue3")                                         \
    X(PANEL_RAWVALUE4, "RawValue4")                                         \
    /* processed chart and its controls */                                  \
    X(PANEL_CHARTPROCESSEDDATA, "ChartProcessedData")                       \
    X(PANEL_PROCESSEDSTARTSTOP, "ProcessedStartStop")                       \
    X(PANEL_PROCESSEDTRACE1, "ProcessedTrace1")                             \
    X(PANEL_PROCESSEDTRACE2, "ProcessedTrace2")                             \
    X(PANEL_PROCESSEDTRACE3, "ProcessedTrace3")                             \
    X(PANEL_PROCESSEDTRACE4, "ProcessedTrace4")                             \
    X(PANEL_FRESHSALTWATER, "FreshSaltWater")                               \
    X(PANEL_TRACE1WAVEPERIOD, "Trace1WavePeriod")                           \
    X(PANEL_TRACE2WAVEPERIOD, "Trace2WavePeriod")                           \
    X(PANEL_TRACE3WAVEPERIOD, "Trace3WavePeriod")                           \
    X(PANEL_TRACE4WAVEPERIOD, "Trace4WavePeriod")                           \
    X(PANEL_TRACE1SENSORDEPTH, "Trace1SensorDepth")                         \
    X(PANEL_TRACE2SENSORDEPTH, "Trace2SensorDepth")                         \
    X(PANEL_TRACE3SENSORDEPTH, "Trace3SensorDepth")                         \
    X(PANEL_TRACE4SENSORDEPTH, "Trace4SensorDepth")                         \
    X(PANEL_PROCESSHINT, "ProcessHint")                                     \
    X(PANEL_PROCESSEDVALUE1, "ProcessedValue1")                             \
    X(PANEL_PROCESSEDVALUE2, "ProcessedValue2")                             \
    X(PANEL_PROCESSEDVALUE3, "ProcessedValue3")                             \
    X(PANEL_PROCESSEDVALUE4, "ProcessedValue4")                             \
    X(PANEL_WAVELENGTH1, "WaveLength1")                                     \
    X(PANEL_WAVELENGTH2, "WaveLength2")                                     \
    X(PANEL_WAVELENGTH3, "WaveLength3")                                     \
    X(PANEL_WAVELENGTH4, "WaveLength4")                                     \
    X(PANEL_TIDEAVERAGING, "TideAveraging")                                 \
    X(PANEL_WAVEAVERAGING, "WaveAveraging")                                 \
    /* playback */                                                          \
    X(PANEL_OPENFILETOPLOT, "OpenFileToPlot")                               \
    X(PANEL_PLAYBACKPATH, "PlaybackPath")                                   \
    X(PANEL_HEADERBOX, "HeaderBox")                                         \
    X(PANEL_PLAYBACKPROGRESS, "PlaybackProgress")                           \
    X(PANEL_PLAYBACKTOTAL, "PlaybackTotal")                                 \
    X(PANEL_PLAYBACKFILETIME, "PlaybackFileTime")                           \
    X(PANEL_READFILETIMER, "ReadFileTimer")                                 \
    X(PANEL_SELECTFILESPEED, "SelectFileSpeed")                             \
    X(PANEL_FILEFORWARD, "FileForward")                                     \
    X(PANEL_FILEBACK, "FileBack")                                           \
    X(PANEL_FILEPOSITION, "FilePosition")                                   \
    X(PANEL_PLAYBACKEND, "PlaybackEnd")
// clang-format on

// A table, laid out by hand:
// clang-format off
#define KELVARA_MENU_ITEMS(X)                                   \
    X(MENUBAR_FILE_OPEN, "FileOpen")           /* Openfile */   \
    X(MENUBAR_FILE_CLOSE, "FileClose")         /* ClosePlotFile */ \
    X(MENUBAR_FILE_ANALYSE, "FileAnalyse")     /* AnalyseFile */ \
    X(MENUBAR_FILE_SAVE, "FileSave")           /* SaveOutputDataToFile */ \
    X(MENUBAR_FILE_STOP, "FileStop")           /* StopOutputDataToFile */ \
    X(MENUBAR_FILE_PRINTALL, "FilePrintAll")   /* PrintAllMenu */ \
    X(MENUBAR_FILE_PRINTRAW, "FilePrintRaw")   /* PrintRawChartMenu */ \
    X(MENUBAR_FILE_PRINTPROCESS, "FilePrintProcess") /* PrintProcessMenu */ \
    X(MENUBAR_FILE_EXIT, "FileExit")           /* ExitKelvara */ \
    X(MENUBAR_PORT_OPENPATH, "PortOpenPath")   /* OpenDeviceByPath */ \
    X(MENUBAR_VIEW_SCALE, "ViewScale")         /* ScaleResizeMenu */ \
    X(MENUBAR_HELP_OPENFILE, "HelpOpenFile")   /* HelpOpenFile2Plot */ \
    X(MENUBAR_HELP_SAVE, "HelpSaveOutput")     /* HelpOnSaveOutput2File */ \
    X(MENUBAR_HELP_ABOUT, "HelpAbout")         /* AboutKelvara */
// clang-format on

enum KelvaraControlId {
    // Controls are numbered by their place in KELVARA_CONTROLS, counting on from this 0, so the
    // first row gets 1: PANEL_COMPORT is 1, PANEL_CHANGECOMPORT 2, PANEL_SAMPLERATE 16,
    // PANEL_OUTPUTLOCAL 45, and the last row, PANEL_PLAYBACKEND, 114. No table row takes 0, so 0
    // stays apart from every control. The enum is unscoped, so each enumerator converts to int and
    // is passed as the control argument as it stands. In SetCtrlVal(panel, PANEL_SAMPLERATE, 8),
    // for example, the control argument is 16.
    PANEL_NONE = 0,
// Each table row X(id, name) becomes just id followed by a comma, and the name string is dropped
// here. The enum therefore carries no text: two rows with the same string would still get
// different numbers, while two rows with the same id would not compile. The comma after the last
// row is legal in an enumerator list. The same macro fills the menu enum below and is undefined
// right after it, so files that include this header never see KELVARA_ENUM_ENTRY.
#define KELVARA_ENUM_ENTRY(id, name) id,
    // The values come from the order of the rows. Adding a control at the end of the table leaves
    // every existing number unchanged. Inserting or removing one in the middle shifts every later
    // control: a new row after ComPort would make ChangeComport 3 and PlaybackEnd 115. The group
    // comments inside the table only sort the rows and play no part in the numbering.
    KELVARA_CONTROLS(KELVARA_ENUM_ENTRY)
};
// Menu items get their own enum type, filled from KELVARA_MENU_ITEMS by the same entry macro. A
// menu item id and a control id are therefore different types, even though both convert to int.
// The numbering again follows the order of the rows, and the callback names commented beside them
// in the table play no part in it.
enum KelvaraMenuItemId {
    // Starting at 1000 puts the first menu item, MENUBAR_FILE_OPEN, at 1001 and the fourteenth and
    // last, MENUBAR_HELP_ABOUT, at 1014. Controls run from 1 to 114, so the two ranges do not
    // meet. Because the last control's value equals the control table's row count, they would
    // collide only if that table grew to 1000 rows or more. With the present tables, any value
    // from 1001 to 1014 names a menu item and never a control.
    MENUBAR_NONE = 1000,
    // The menu table must be expanded here, after KELVARA_ENUM_ENTRY is defined above and before
    // the #undef. Moved below the #undef, each row would stay an unexpanded macro call inside the
    // enum and fail to compile. Reordering menu rows shifts their values just as with controls:
    // swapping FileOpen and FileClose would make MENUBAR_FILE_CLOSE 1001 and MENUBAR_FILE_OPEN
    // 1002.
    KELVARA_MENU_ITEMS(KELVARA_ENUM_ENTRY)
#undef KELVARA_ENUM_ENTRY
};
// The name of the main panel inside Kelvara.uir.
#define KELVARA_MAIN_PANEL "PANEL"
