// The upload byte stream into ComUpLoadCallback: the user asks for file 2,
// chooses where to save it, the instrument answers the size (taken from the
// input's first three bytes), then the rest of the input arrives in chunks
// with pauses, so the watchdog and re-requests run too.
#include <cstdio>

#include "files/datafiles.h"
#include "fuzz/fuzz_session.h"
#include "tests/upload_controls.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const int panel = fuzz::StartProgram();
    fuzz::OpenPort(panel);
    PrepareUploadOfFile2(panel);
    headless::Advance(0.01);
    headless::TakeWritten(fuzz::kPort);

    long fileSize = 0;
    for (int i = 0; i < 3 && size > 0; ++i, ++data, --size) fileSize = fileSize * 256 + *data;
    const std::string path = (fuzz::WorkDir() / "upload.csv").string();
    std::remove(path.c_str());

    headless::CommitValue(panel, PANEL_UPLOADFILE, 1);  // "OI,0002"
    headless::AnswerConfirm(1);                         // a large file: yes
    headless::AnswerFileSelect(VAL_NEW_FILE_SELECTED, path);
    headless::SendToProgram(fuzz::kPort, "$OI," + std::to_string(fileSize) + "\r");
    headless::RunPending();

    fuzz::SendChunks(data, size);
    headless::Advance(1.0);
    if (upLoad.upLoadFileOpen)
        headless::CommitValue(panel, PANEL_UPLOADFILE, 0);  // the user's abort
    headless::Advance(1.0);
    fuzz::StopProgram(panel);
    std::remove(path.c_str());
    return 0;
}
