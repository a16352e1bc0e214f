// `kelvara --simulate` as a newcomer meets it: live data on both charts within
// seconds of the window appearing, without a click. The simulated instrument
// streams from power-up (sim/embedded.h), as a deployed logger does.
#include "app/panel_callbacks.h"
#include "app/startup.h"
#include "link/link.h"
#include "platform/platform.h"
#include "ui/kelvara_ids.h"

namespace {

// A control set and committed as the user would, through its own callback.
void Choose(int panel, int control, CtrlCallbackPtr callback, int value) {
    if (SetCtrlVal(panel, control, value) < 0) return;
    callback(panel, control, EVENT_COMMIT, nullptr, 0, 0);
}

// Ring items of the panel resource.
constexpr int kRawPressure = 1;  // device 1, channel 1
constexpr int kProcessWaterDepth = 1;

}  // namespace

void StartOnSimulatedInstrument(int panel, int simulatedPort) {
    // The port first, as if chosen in the selector; a port that cannot be
    // opened says why beside the status, and the plots still wait for data.
    Choose(panel, PANEL_COMPORT, ComPort, simulatedPort);
    Choose(panel, PANEL_RAWTRACE1, RawTrace1, kRawPressure);
    Choose(panel, PANEL_PROCESSEDTRACE1, ProcessedTrace1, kProcessWaterDepth);
    Choose(panel, PANEL_RAWSTARTSTOP, RawStartStop, 1);
    Choose(panel, PANEL_PROCESSEDSTARTSTOP, ProcessedStartStop, 1);
}
