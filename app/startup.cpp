#include "app/startup.h"

#include <cstdio>

#include "analysis_window/analysis_window.h"
#include "app/panel_bindings.h"
#include "charts/chart_state.h"
#include "charts/charts.h"
#include "charts/data_line_consumers.h"
#include "charts/plot_sources.h"
#include "charts/raw_chart.h"
#include "files/datafiles.h"
#include "files/files_state.h"
#include "files/playback_state.h"
#include "files/recording_state.h"
#include "files/upload_state.h"
#include "link/link.h"
#include "link/link_state.h"
#include "link/protocol.h"
#include "link/replies.h"
#include "platform/platform.h"
#include "platform/resource.h"
#include "settings/settings.h"
#include "ui/kelvara_ids.h"
#include "ui/main_panel.h"

// The data folder of an installed program, relative to the folder of its
// executable (the build computes it from the install folders).
#ifndef KELVARA_DATA_FOLDER
#define KELVARA_DATA_FOLDER "../share/kelvara"
#endif

namespace {

// The one place where the subsystems meet: the rows each contributes to the
// reply table, and the consumers of data lines.
void ConnectSubsystems() {
    ClearReplyTable();
    RegisterLinkReplies();
    RegisterSettingsReplies();
    RegisterFileReplies();
    // The charts sit below the link and the files: they ask through these.
    SetPlotSourceQueries({[] { return comPort != 0; }, [] { return playbackFileOpen != 0; }});
    // In this order: a line the recording cannot write is already shown and
    // plotted when the popup tells the user.
    ClearDataLineConsumers();
    AddDataLineConsumer(ShowLastDataLine);
    AddDataLineConsumer(PlotDataLine);
    AddDataLineConsumer(RecordDataLine);
}

}  // namespace

int PrepareMainPanel(int argc, char** argv) {
    ConnectSubsystems();
    SetProcessingDefaults();
    if (!InitRuntime(argc, argv)) {
        std::fprintf(stderr, "kelvara: the user interface could not be started\n");
        return -1;
    }
    int screenHeight = 0, screenWidth = 0;
    GetScreenSize(&screenHeight, &screenWidth);
    // Each product truncated toward zero; top and left are fractions of the
    // panel's own size, not of the screen's.
    int height = static_cast<int>(screenHeight * 0.95);
    int width = static_cast<int>(screenWidth * 0.96);
    int top = static_cast<int>(height * 0.03);
    int left = static_cast<int>(width * 0.02);
    KeptPanelGeometry(screenHeight, screenWidth, &height, &width, &top, &left);

    RegisterKelvaraResourceNames();
    SetResourceDataFolder(KELVARA_DATA_FOLDER);  // when Kelvara.uir is not beside the program
    const int panel = LoadPanel(0, "Kelvara.uir", KELVARA_MAIN_PANEL);
    if (panel < 0) {
        std::fprintf(stderr, "kelvara: cannot load Kelvara.uir: %s\n", LastLoadError().c_str());
        return -1;
    }
    SetMainPanel(panel);
    SetPanelAttribute(panel, ATTR_HEIGHT, height);
    SetPanelAttribute(panel, ATTR_WIDTH, width);
    SetPanelAttribute(panel, ATTR_TOP, top);
    SetPanelAttribute(panel, ATTR_LEFT, left);
    ShowChartTraces(panel);
    RefreshPlotHint();  // no port open yet: the hint names the first step
    RestoreChartSwitches(panel);
    GetComPortList(panel);
    return panel;
}

int CheckPanelResource(int argc, char** argv) {
    const int panel = PrepareMainPanel(argc, argv);
    if (panel < 0) return 1;
    // The analysis window's resource is installed beside the main one and
    // found the same way; a program that would fail at File > Analyse a file
    // is not a working installation.
    const bool windowLoads = AnalysisWindowResourceLoads();
    if (windowLoads) std::printf("%s\n", ResourceFilePath("Kelvara.uir").c_str());
    TearDownMainPanel(panel);
    return windowLoads ? 0 : 1;
}

int ShowMainPanel(int panel, int simulatedPort) {
    if (DisplayPanel(panel) < 0) return -1;
    SetActiveCtrl(panel, PANEL_COMPORT);
    // Here, not in PrepareMainPanel: --check-resource opens no port.
    if (simulatedPort > 0) StartOnSimulatedInstrument(panel, simulatedPort);
    else ReopenLastPort(panel);
    return 0;
}

int RunMainPanel(int panel, int simulatedPort) {
    if (ShowMainPanel(panel, simulatedPort) < 0) return -1;
    return RunUserInterface();
}

void TearDownMainPanel(int panel) {
    // The instrument's port goes first, while the face can still release its
    // device, rather than with the layer's port table at exit.
    ClosePortAtExit();
    CloseAnalysisWindow();
    if (panel <= 0) return;
    KeepPanelGeometry(panel);
    KeepChartSwitches(panel);
    DiscardCtrl(panel, PANEL_SECONDTIMER);
    DiscardPanel(panel);
    SetMainPanel(0);
}

void ResetProgramState() {
    // Each folder's own state (the variables the floors above read) first.
    ResetMainPanel();
    ResetChartVariables();
    ResetLinkVariables();
    ResetFilesVariables();
    ResetChartState();  // rawChart and processing
    playback = PlaybackState{};
    recording = RecordingState{};
    upLoad = UpLoadState{};
    ResetConnectionState();  // the supervisor, the dispatcher, the wire's hold
    ResetAnalysisWindow();
    ConnectSubsystems();
}
