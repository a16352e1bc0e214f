// Whether the instrument's port and a played-back file are open, as the
// charts' hint and printing ask it. Both are kept by floors above the charts
// (comPort by link/, playbackFileOpen by files/), so start-up (app/) tells the
// charts how to ask, rather than the charts reading upwards.
#pragma once

struct PlotSourceQueries {
    bool (*portOpen)() = nullptr;          // comPort != 0
    bool (*playbackFileOpen)() = nullptr;  // a file is open for playback
};
// Unset (or before start-up sets them), neither is open.
void SetPlotSourceQueries(const PlotSourceQueries& queries);

bool PortOpen();
bool PlaybackFileOpen();
