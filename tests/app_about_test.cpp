// Help > About kelvara: one message with the version, where the settings are
// kept, where the manuals are and the licence; it changes nothing.
#include <gtest/gtest.h>

#include <string>

#include "app/startup.h"
#include "platform/resource.h"
#include "tests/harness/harness.h"

namespace {

TEST(AboutKelvara, NamesVersionSettingsManualsAndLicence) {
    KelvaraHarness h;
    h.menu(MENUBAR_HELP_ABOUT);
    ASSERT_EQ(headless::Popups().size(), 1u);
    const headless::Popup& about = headless::Popups()[0];
    EXPECT_EQ(about.kind, headless::Popup::Message);
    EXPECT_EQ(about.title, "About kelvara");
    for (const char* part : {"kelvara 1.0.0\n", "Settings file: ", "Manuals: ", "MIT licence"})
        EXPECT_NE(about.text.find(part), std::string::npos) << part << " in\n" << about.text;
    // The test face keeps nothing on disk, and says so rather than a path.
    EXPECT_NE(about.text.find("Settings file: none"), std::string::npos) << about.text;
    EXPECT_EQ(about.text, AboutKelvaraText());
}

// An installed program (its panel in <prefix>/share/kelvara) names the
// installed manual page and the copyright file beside it.
TEST(AboutKelvara, AnInstalledProgramNamesItsInstalledFiles) {
    KelvaraHarness h;
    OverrideResourceFile("Kelvara.uir", "/opt/kv/share/kelvara/Kelvara.uir");
    const std::string text = AboutKelvaraText();
    OverrideResourceFile("Kelvara.uir", KELVARA_UIR_PATH);
    EXPECT_NE(text.find("MIT licence, see /opt/kv/share/doc/kelvara/copyright"), std::string::npos)
        << text;
    EXPECT_NE(text.find("man kelvara (/opt/kv/share/man/man1/kelvara.1.gz)"), std::string::npos)
        << text;
}

}  // namespace
