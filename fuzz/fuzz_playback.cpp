// Stored files into playback: the input is written to a file, opened through
// the File menu with the file popup answered, while the charts plot the file
// (plot source switched to the file, raw plotting on, wave processing on), so
// every tick collects lines and hands them on. It is played tick by tick with
// a jump forward and a jump back on the way (each re-synchronises on the next
// sample-period line), then by the timer itself, and closed. Inputs reach past
// the 64 KiB of a jump and the 128 KiB a tick may read (scripts/fuzz.sh gives
// this harness a larger -max_len than libFuzzer's default).
#include "app/panel_callbacks.h"
#include "fuzz/fuzz_session.h"

namespace {

void Tick(int panel) { ReadFileTimer(panel, PANEL_READFILETIMER, EVENT_TIMER_TICK, nullptr, 0, 0); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const int panel = fuzz::StartProgram();
    headless::CommitValue(panel, PANEL_PLOTSOURCESELECT, 1);
    headless::CommitValue(panel, PANEL_RAWSTARTSTOP, 1);
    headless::CommitValue(panel, PANEL_RAWTRACE1, 1);
    headless::CommitValue(panel, PANEL_PROCESSEDTRACE1, 3);
    headless::CommitValue(panel, PANEL_PROCESSEDSTARTSTOP, 1);
    if (plotSource != 1 || !rawPlotOn) std::abort();  // the harness itself is broken
    const std::string path = fuzz::WriteWorkFile("played.csv", data, size);
    headless::AnswerFileSelect(VAL_EXISTING_FILE_SELECTED, path);
    headless::SelectMenu(panel, MENUBAR_FILE_OPEN);
    // Enough ticks to read a few blocks; the jumps each wait for their line.
    for (int i = 0; i < 40; ++i) Tick(panel);
    headless::Commit(panel, PANEL_FILEFORWARD);
    for (int i = 0; i < 40; ++i) Tick(panel);
    headless::Commit(panel, PANEL_FILEBACK);
    for (int i = 0; i < 40; ++i) Tick(panel);
    headless::Advance(1.0);  // the timer plays on by itself
    headless::SelectMenu(panel, MENUBAR_FILE_CLOSE);
    fuzz::StopProgram(panel);
    return 0;
}
