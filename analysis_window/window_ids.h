// Identifiers of the analysis window's controls. Its panel resource
// AnalysisWindow.uir names each control by the string given here. The ids
// start at 2001, apart from the main panel's, so a control's name is one.
#pragma once

// The panel's name in AnalysisWindow.uir, used both for loading the panel and for registering its
// names.
#define ANALYSIS_WINDOW_PANEL "ANALYSIS"

// X(id, "name in AnalysisWindow.uir")
#define ANALYSIS_WINDOW_CONTROLS(X)                        \
    X(ANALYSIS_FILEPATH, "AnalysisFilePath")               \
    X(ANALYSIS_OPENFILE, "AnalysisOpenFile")               \
    X(ANALYSIS_CANCEL, "AnalysisCancel")                   \
    X(ANALYSIS_PROGRESS, "AnalysisProgress")               \
    X(ANALYSIS_STATUS, "AnalysisStatus")                   \
    X(ANALYSIS_EXPORTCSV, "AnalysisExportCsv")             \
    X(ANALYSIS_EXPORTNETCDF, "AnalysisExportNetcdf")       \
    X(ANALYSIS_SAVEREPORT, "AnalysisSaveReport")           \
    X(ANALYSIS_SENSORHEIGHT, "AnalysisSensorHeight")       \
    X(ANALYSIS_WATER, "AnalysisWater")                     \
    X(ANALYSIS_ATMOSPHERE, "AnalysisAtmosphere")           \
    X(ANALYSIS_ATMOSPHEREBAR, "AnalysisAtmosphereBar")     \
    X(ANALYSIS_BAROMETERFILE, "AnalysisBarometerFile")     \
    X(ANALYSIS_CHOOSEBAROMETER, "AnalysisChooseBarometer") \
    X(ANALYSIS_WINDOWSECONDS, "AnalysisWindowSeconds")     \
    X(ANALYSIS_MINRESPONSE, "AnalysisMinResponse")         \
    X(ANALYSIS_POSITION, "AnalysisPosition")               \
    X(ANALYSIS_LATITUDE, "AnalysisLatitude")               \
    X(ANALYSIS_LONGITUDE, "AnalysisLongitude")             \
    X(ANALYSIS_STATION, "AnalysisStation")                 \
    X(ANALYSIS_MAXFILLED, "AnalysisMaxFilled")             \
    X(ANALYSIS_DEVICE, "AnalysisDevice")                   \
    X(ANALYSIS_CLOCKAHEAD, "AnalysisClockAhead")           \
    X(ANALYSIS_TAIL, "AnalysisTail")                       \
    X(ANALYSIS_MESSAGES, "AnalysisMessages")               \
    X(ANALYSIS_BURSTS, "AnalysisBursts")                   \
    X(ANALYSIS_HEIGHTS, "AnalysisHeights")                 \
    X(ANALYSIS_PERIODS, "AnalysisPeriods")                 \
    X(ANALYSIS_TIDE, "AnalysisTide")                       \
    X(ANALYSIS_SPECTRUM, "AnalysisSpectrum")               \
    X(ANALYSIS_SURFACE, "AnalysisSurface")                 \
    X(ANALYSIS_TIMER, "AnalysisTimer")

// Ids follow the list's order: ANALYSIS_FILEPATH is 2001, ANALYSIS_OPENFILE is 2002, and so on.
// Inserting or moving an entry shifts every id after it, and the bindings carry the new ids along
// with the names.
enum AnalysisWindowControlId {
    // This entry is only the base that the first control's id counts up from.
    ANALYSIS_NONE = 2000,
// Each entry contributes only its id; its name is used by the bindings.
#define ANALYSIS_ENUM_ENTRY(id, name) id,
    ANALYSIS_WINDOW_CONTROLS(ANALYSIS_ENUM_ENTRY)
#undef ANALYSIS_ENUM_ENTRY
};

// Atmosphere ring values.
enum { ATMOSPHERE_GAUGE = 0, ATMOSPHERE_CONSTANT = 1, ATMOSPHERE_BAROMETER = 2 };
