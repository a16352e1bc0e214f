// Help > About kelvara: the version, where the program keeps its settings and
// where its manuals and its licence are installed, for a user who has to tell
// someone which program they run or clear its settings.
#include <filesystem>
#include <string>

#include "app/app_callbacks.h"
#include "app/startup.h"
#include "platform/platform.h"
#include "platform/resource.h"

#ifndef KELVARA_VERSION
#define KELVARA_VERSION "1.0.0"
#endif

namespace {

// An installed program reads its panel from <prefix>/share/kelvara, and its
// documents lie beside that in <prefix>/share/doc/kelvara and
// <prefix>/share/man. "" when the program runs from its build folder.
std::filesystem::path InstalledShareFolder() {
    const std::filesystem::path resource = ResourceFilePath("Kelvara.uir");
    const std::filesystem::path data = resource.parent_path();
    if (resource.empty() || data.filename() != "kelvara" ||
        data.parent_path().filename() != "share")
        return {};
    return data.parent_path();
}

}  // namespace

std::string AboutKelvaraText() {
    std::string text = "kelvara " KELVARA_VERSION
                       "\n"
                       "The desktop companion program of the Kelvara wave and tide logger.\n\n";
    const std::string settings = StoredSettingsLocation();
    text += "Settings file: " +
            (settings.empty() ? std::string("none (nothing is kept between runs)") : settings) +
            "\n";
    const std::filesystem::path share = InstalledShareFolder();
    if (share.empty()) {
        text +=
            "Manuals: README.md and docs/ in the source tree (the program runs from its "
            "build folder)\n";
        text += "Licence: MIT licence, see packaging/copyright in the source tree\n";
    } else {
        const std::string doc = (share / "doc" / "kelvara").string();
        text += "Manuals: man kelvara (" + (share / "man" / "man1" / "kelvara.1.gz").string() +
                "), and the README in " + doc + "\n";
        text += "Licence: MIT licence, see " + doc + "/copyright\n";
    }
    return text;
}

void AboutKelvara(int /*menuBar*/, int /*menuItem*/, void* /*callbackData*/, int /*panel*/) {
    MessagePopup("About kelvara", AboutKelvaraText().c_str());
}
