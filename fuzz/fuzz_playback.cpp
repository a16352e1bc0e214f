// Stored files into playback: the input is written to a file, opened through
// the File menu with the file popup answered, played tick by tick with a jump
// forward and a jump back on the way, and closed.
#include "fuzz/fuzz_session.h"
#include "ui/callbacks.h"

namespace {

void Tick(int panel) { ReadFileTimer(panel, PANEL_READFILETIMER, EVENT_TIMER_TICK, nullptr, 0, 0); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const int panel = fuzz::StartProgram();
    rawPlotOn = 1;
    headless::CommitValue(panel, PANEL_RAWTRACE1, 1);
    headless::CommitValue(panel, PANEL_PROCESSEDTRACE1, 3);
    headless::CommitValue(panel, PANEL_PROCESSEDSTARTSTOP, 1);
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
