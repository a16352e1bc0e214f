// The panel resource loader: the input is a resource file, loaded with the
// program's registered names the way start-up loads Kelvara.uir. A panel that
// loads is discarded again.
#include "fuzz/fuzz_session.h"
#include "ui/bindings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = [] {
        headless::Use();
        char program[] = "kelvara";
        char* argv[] = {program, nullptr};
        InitRuntime(1, argv);
        RegisterKelvaraResourceNames();
        return true;
    }();
    (void)ready;
    const std::string path = fuzz::WriteWorkFile("panel.uir", data, size);
    const int panel = LoadPanel(0, path.c_str(), KELVARA_MAIN_PANEL);
    if (panel > 0) DiscardPanel(panel);
    return 0;
}
