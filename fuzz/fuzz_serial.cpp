// The serial byte stream into ComCallback, with the connection supervisor
// ticking: the input's chunks arrive on the chosen port one after another,
// with pauses of virtual time between them. The first byte picks what the
// user has switched on (raw plotting, processing), so data lines reach the
// charts too.
#include "fuzz/fuzz_session.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const int panel = fuzz::StartProgram();
    fuzz::OpenPort(panel);
    if (size > 0) {
        const uint8_t options = data[0];
        if (options & 1) {
            headless::CommitValue(panel, PANEL_RAWTRACE1, 1);
            headless::CommitValue(panel, PANEL_RAWSTARTSTOP, 1);
        }
        if (options & 2) {
            headless::CommitValue(panel, PANEL_PROCESSEDTRACE1, 1 + (options >> 2) % 3);
            headless::CommitValue(panel, PANEL_PROCESSEDSTARTSTOP, 1);
        }
        ++data;
        --size;
    }
    fuzz::SendChunks(data, size);
    headless::Advance(3.0);  // the supervisor sees the line fall silent
    fuzz::StopProgram(panel);
    return 0;
}
