// The panel resource loader: the input is a resource file, loaded with the
// program's registered names the way start-up loads Kelvara.uir. A panel that
// loads is shown by the Qt face (offscreen) and drawn once, as the program
// would show it, so a value the loader lets through but a widget cannot take
// (a precision of two thousand million digits, say) is found too; then it is
// discarded again.
#include <QApplication>
#include <QWidget>
#include <cstdlib>

#include "app/panel_bindings.h"
#include "fuzz/fuzz_session.h"
#include "platform/qt/qt_face.h"

// Font configuration caches that fontconfig keeps for the life of the
// process once Qt first draws text (as tests/sanitizers/lsan.supp says for the
// tests); not the program's memory, and not a finding.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = [] {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        UseQtFace();
        static char program[] = "kelvara";
        static char* argv[] = {program, nullptr};
        if (!InitRuntime(1, argv)) std::abort();
        RegisterKelvaraResourceNames();
        return true;
    }();
    (void)ready;
    const std::string path = fuzz::WriteWorkFile("panel.uir", data, size);
    const int panel = LoadPanel(0, path.c_str(), KELVARA_MAIN_PANEL);
    if (panel > 0) {
        DisplayPanel(panel);
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->isVisible()) window->grab();  // paints every control
        DiscardPanel(panel);
    }
    return 0;
}
