// The program's one reset puts back every folder's own state: a second run in
// the same process (a test binary, a benchmark, a fuzzer) starts from the
// values the program starts with, whichever folder owns them.
#include <gtest/gtest.h>

#include <cstring>

#include "app/startup.h"
#include "charts/chart_state_owner.h"
#include "charts/plot_sources.h"
#include "files/files_state_owner.h"
#include "link/link_state_owner.h"
#include "ui/main_panel.h"

namespace {

void ChangeEveryVariable() {
    SetMainPanel(7);
    LinkVariables& link = LinkStateToChange();
    link.comPort = 3;
    link.linkState = kLinkConnected;
    std::strcpy(link.lastCommand, "RS\r\n");
    link.awaitingReply = link.retryCount = link.dataLineSeen = link.dataLineThisTick = 1;
    ChartVariables& charts = ChartStateToChange();
    charts.plotSource = kPlotFromFile;
    charts.streamSampleRate = charts.rawPlotOn = 4;
    charts.xAxisInSeconds = 0;
    charts.wavePeriod[3] = charts.sensorHeight[3] = charts.waveNumber[3] = 2.5;
    charts.instrumentPressureRange = charts.filePressureRange = charts.pressureRange = 10;
    FilesVariables& files = FilesStateToChange();
    files.playbackFileOpen = files.playbackFile = files.recordingOn = files.recordingFile = 1;
    files.playbackSampleRate = 8.0;
    files.upLoadFileSize = files.upLoadSizePerCent = 100;
}

TEST(StateReset, ResetProgramStatePutsBackEveryFoldersOwnState) {
    ChangeEveryVariable();
    ResetProgramState();

    EXPECT_EQ(mainPanel, 0);
    EXPECT_EQ(comPort, 0);
    EXPECT_EQ(linkState, kLinkStartOver);
    EXPECT_STREQ(lastCommand, "");
    EXPECT_EQ(awaitingReply + retryCount + dataLineSeen + dataLineThisTick, 0);
    EXPECT_EQ(plotSource, kPlotFromPort);
    EXPECT_EQ(streamSampleRate + rawPlotOn, 0);
    EXPECT_EQ(xAxisInSeconds, 1);
    EXPECT_EQ(wavePeriod[3], 5.0);
    EXPECT_EQ(sensorHeight[3], 10.0);
    EXPECT_EQ(waveNumber[3], 0.0);
    EXPECT_EQ(instrumentPressureRange + filePressureRange + pressureRange, 3);
    EXPECT_EQ(playbackFileOpen + playbackFile + recordingOn + recordingFile, 0);
    EXPECT_EQ(playbackSampleRate, 2.0);
    EXPECT_EQ(upLoadFileSize + upLoadSizePerCent, 0);
}

// The charts sit below link/ and files/ and learn whether a port and a played
// file are open through the queries start-up (and the reset) wires to them.
TEST(StateReset, TheChartsAskTheLinkAndTheFilesThroughTheWiredQueries) {
    ResetProgramState();
    EXPECT_FALSE(PortOpen());
    EXPECT_FALSE(PlaybackFileOpen());
    LinkStateToChange().comPort = 3;
    FilesStateToChange().playbackFileOpen = 1;
    EXPECT_TRUE(PortOpen());
    EXPECT_TRUE(PlaybackFileOpen());
    ResetProgramState();
}

}  // namespace
