// The panel-resource loader: faults named clearly, and the program's real
// resource complete.
#include <filesystem>
#include <tuple>

#include "app/panel_bindings.h"
#include "platform/model/model.h"
#include "tests/platform_small_panel.h"
#include "ui/kelvara_ids.h"

namespace {

// The small panel's resource with one piece of text replaced.
std::string SmallWith(const std::string& from, const std::string& to) {
    // A search text that is missing from the fixture fails through EXPECT_NE. The text then comes
    // back unchanged, so the case still runs and its own failure shows as well.
    std::string text = small::ReadFile(small::FixturePath("small_panel.uir"));
    const auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// A count of zero or less gives an empty string.
std::string ManyTimes(const std::string& piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += piece;
    return text;
}

TEST(Loader, EachFaultIsRefusedWithItsPlaceNamed) {
    struct Case {
        const char* what;
        std::string text;
        std::vector<std::string> message;  // parts the message must hold
    };
    // Each case changes one place in the good fixture. The limits tested are pointsPerScreen from
    // 1 to 100000, precision from 0 to 15, 1000 ring items, 2000 controls and a 16 MiB file. The
    // padded cases go past these limits by adding to what the fixture already holds, and the
    // oversized file is 16 MiB of spaces followed by the fixture.
    const Case cases[] = {
        {"broken JSON",
         SmallWith("\"title\": \"Small\",", "\"title\": \"Small\""),
         {"line 8, column", "not valid JSON"}},
        {"unknown control",
         SmallWith("\"name\": \"Other\"", "\"name\": \"Othr\""),
         {"controls[1] \"Othr\"", "knows no control"}},
        {"control named twice",
         SmallWith("\"name\": \"Other\"", "\"name\": \"Count\""),
         {"controls[2] \"Count\"", "named twice"}},
        {"unknown callback",
         SmallWith("\"callback\": \"SmallTimer\"", "\"callback\": \"SmallTick\""),
         {"controls[9] \"Tick\"", "field \"callback\"", "\"SmallTick\""}},
        {"menu callback on a control",
         SmallWith("\"callback\": \"SmallTimer\"", "\"callback\": \"SmallMenu\""),
         {"no control callback \"SmallMenu\""}},
        {"wrong type",
         SmallWith("\"value\": 3", "\"value\": \"3\""),
         {"controls[2] \"Count\"", "field \"value\"", "expected a number, found a text"}},
        {"unknown field",
         SmallWith("\"precision\": 3", "\"precison\": 3"),
         {"controls[3] \"Level\"", "unknown field \"precison\""}},
        {"missing field",
         SmallWith("\"kind\": \"switch\", ", ""),
         {"controls[6] \"Power\"", "required field \"kind\""}},
        {"ring value not an item",
         SmallWith("\"value\": 4", "\"value\": 5"),
         {"controls[4] \"Rate\"", "no item holds the value 5"}},
        {"bad colour", SmallWith("\"#FF8000\"", "\"orange\""), {"colorRamp", "\"orange\""}},
        {"unknown menu item",
         SmallWith("\"name\": \"Check\"", "\"name\": \"Chek\""),
         {"menuBar[0], items[2] \"Chek\"", "knows no menu item"}},
        {"missing panel callback",
         SmallWith("\"callback\": \"SmallPanelCB\",", ""),
         {"panel \"SMALL\"", "required field \"callback\""}},
        {"no such panel",
         SmallWith("\"name\": \"SMALL\"", "\"name\": \"BIG\""),
         {"no panel named \"SMALL\""}},
        {"wrong format", SmallWith("kelvara-panel-resource", "other"), {"field \"format\""}},
        // Numbers a face would have to allocate or draw for are bounded.
        {"huge chart",
         SmallWith("\"pointsPerScreen\": 4", "\"pointsPerScreen\": 2147483647"),
         {"controls[8] \"Chart\"", "field \"pointsPerScreen\": 2147483647 is outside 1 to 100000"}},
        {"huge meter precision",
         SmallWith("\"min\": 12.0,", "\"min\": 12.0, \"precision\": 2147483647,"),
         {"controls[7] \"Volts\"", "field \"precision\": 2147483647 is outside 0 to 15"}},
        {"negative precision",
         SmallWith("\"precision\": 3", "\"precision\": -1"),
         {"controls[3] \"Level\"", "field \"precision\": -1 is outside 0 to 15"}},
        {"huge control",
         SmallWith("\"width\": 380", "\"width\": 2000000000"),
         {"controls[8] \"Chart\"", "field \"width\""}},
        {"huge panel", SmallWith("\"width\": 400", "\"width\": 2000000000"), {"field \"width\""}},
        {"timer too fast",
         SmallWith("\"interval\": 5.0", "\"interval\": 1e-9"),
         {"controls[10] \"Slow\"", "field \"interval\""}},
        {"number beyond any range",
         SmallWith("\"max\": 15", "\"max\": 1e300"),
         {"controls[2] \"Count\"", "field \"max\""}},
        {"too many ring items",
         SmallWith("[\"16 Hz\", 16]]", "[\"16 Hz\", 16]" + ManyTimes(", [\"x\", 2]", 1000) + "]"),
         {"controls[4] \"Rate\"", "at most 1000 items"}},
        {"too many controls",
         SmallWith("\"controls\": [", "\"controls\": [" + ManyTimes("{}, ", 2000)),
         {"at most 2000 controls"}},
        {"too large a file",
         std::string(16 << 20, ' ') + small::ReadFile(small::FixturePath("small_panel.uir")),
         {"larger than 16 MiB"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        small::Load();
        const std::string path = small::WriteTempFile("faulty.uir", c.text);
        EXPECT_LT(LoadPanel(0, path.c_str(), "SMALL"), 0);
        const std::string& message = LastLoadError();
        // rfind with position 0 looks for a match only at the start, so a result of 0 means the
        // message begins with the path.
        EXPECT_EQ(message.rfind(path, 0), 0u) << message;  // starts with the file
        // Each part is looked for on its own, so the wording between the parts may change without
        // breaking the test.
        for (const std::string& part : c.message)
            EXPECT_NE(message.find(part), std::string::npos) << message << "\nlacks: " << part;
        EXPECT_EQ(model::Panels().size(), 1u);  // nothing half-loaded
    }
}

TEST(Loader, AMissingControlOrFileIsNamed) {
    small::Load();
    // Remove the "Other" control altogether.
    std::string text = small::ReadFile(small::FixturePath("small_panel.uir"));
    // In the fixture "Other" comes just before "Count". Erasing from the brace of one entry to the
    // brace of the next removes Other's whole object and its trailing comma, so the JSON stays
    // valid.
    const auto from = text.find("{\"name\": \"Other\"");
    const auto to = text.find("{\"name\": \"Count\"");
    text.erase(from, to - from);
    const std::string path = small::WriteTempFile("no_other.uir", text);
    EXPECT_LT(LoadPanel(0, path.c_str(), "SMALL"), 0);
    // A missing control is reported by name in a list, not as a parse fault.
    EXPECT_NE(LastLoadError().find("controls \"Other\" are missing"), std::string::npos)
        << LastLoadError();

    // A path that cannot be read is named in the message, followed by the reason.
    EXPECT_LT(LoadPanel(0, "/nonexistent/Kelvara.uir", "SMALL"), 0);
    EXPECT_NE(LastLoadError().find("/nonexistent/Kelvara.uir: cannot be read"), std::string::npos)
        << LastLoadError();
}

// The loader keeps the last panel it read; a load must still see a file whose
// bytes changed, and names registered anew.
TEST(Loader, ReadsAgainWhenTheFileOrTheNamesChange) {
    // The first two loads read the same bytes, so the second may be served from the loader's kept
    // copy.
    small::Load();
    const std::string good = small::ReadFile(small::FixturePath("small_panel.uir"));
    const std::string path = small::WriteTempFile("changing.uir", good);
    EXPECT_GT(LoadPanel(0, path.c_str(), "SMALL"), 0) << LastLoadError();
    EXPECT_GT(LoadPanel(0, path.c_str(), "SMALL"), 0) << LastLoadError();

    // Writing to the same temp name overwrites the file at path. SmallWith reads the fixture, not
    // this file, so only the value of Count differs, and it must come back as 7.
    small::WriteTempFile("changing.uir", SmallWith("\"value\": 3", "\"value\": 7"));
    int count = 0;
    const int changed = LoadPanel(0, path.c_str(), "SMALL");
    ASSERT_GT(changed, 0) << LastLoadError();
    GetCtrlVal(changed, small::COUNT, &count);
    EXPECT_EQ(count, 7);

    small::WriteTempFile("changing.uir", good);
    // Only "Button" is registered, while the file names many more controls, so the load must fail
    // on names the program lacks even though the file's bytes are unchanged.
    static const NameIdBinding fewer[] = {{"Button", small::BUTTON}};
    RegisterResourceNames(fewer, 1, nullptr, 0, nullptr, 0);
    EXPECT_LT(LoadPanel(0, path.c_str(), "SMALL"), 0);
    EXPECT_NE(LastLoadError().find("the program has no"), std::string::npos) << LastLoadError();
    // The full set of names is registered again so that later tests load the panel.
    small::RegisterNames();
}

TEST(Loader, LoadsKindsWithTheirFields) {
    const int panel = small::Load();
    int count = 0, rate = 0, index = 0, power = 0;
    double level = 0;
    std::string note;
    GetCtrlVal(panel, small::COUNT, &count);
    GetCtrlVal(panel, small::RATE, &rate);
    GetCtrlAttribute(panel, small::RATE, ATTR_CTRL_INDEX, &index);
    GetCtrlVal(panel, small::LEVEL, &level);
    GetCtrlVal(panel, small::NOTE, &note);
    GetCtrlVal(panel, small::POWER, &power);
    // Comparing a tie with a tuple checks all four values at once, and a failure prints every one
    // of them; rate 4 sits at index 1, the second ring item.
    EXPECT_EQ(std::tie(count, rate, index, power), std::make_tuple(3, 4, 1, 1));
    EXPECT_EQ(level, 0.0);
    EXPECT_EQ(note, "hello");
    int checked = 0;
    GetMenuBarAttribute(GetPanelMenuBar(panel), small::CHECK, ATTR_CHECKED, &checked);
    EXPECT_EQ(checked, 1);
    EXPECT_STREQ(ControlName(small::VOLTS), "Volts");
    EXPECT_EQ(NumericRampColor(panel, small::VOLTS), 0xFFFF00);
}

TEST(Loader, TheProgramsResourceHoldsEveryControlAndMenuItem) {
    // The test is skipped rather than failed while the program's resource file is absent.
    if (!std::filesystem::exists(KELVARA_UIR_PATH)) GTEST_SKIP() << "no ui/Kelvara.uir yet";
    headless::Use();
    // The names have to be registered before LoadPanel, or the loader refuses every control as
    // unknown.
    RegisterKelvaraResourceNames();
    const int panel = LoadPanel(0, KELVARA_UIR_PATH, KELVARA_MAIN_PANEL);
    ASSERT_GT(panel, 0) << LastLoadError();
// KELVARA_CONTROLS expands the given macro once for each id and name pair it lists, so every
// control the program declares must be present in the resource; KELVARA_MENU_ITEMS does the same
// for the menu items.
#define EXPECT_CONTROL(id, name) EXPECT_NE(model::FindControl(panel, id), nullptr) << name;
    KELVARA_CONTROLS(EXPECT_CONTROL)
#undef EXPECT_CONTROL
#define EXPECT_ITEM(id, name) \
    EXPECT_NE(model::FindMenuItem(GetPanelMenuBar(panel), id), nullptr) << name;
    KELVARA_MENU_ITEMS(EXPECT_ITEM)
#undef EXPECT_ITEM
    const model::Control* timer = model::FindControl(panel, PANEL_SECONDTIMER);
    // ASSERT ends the test here, so a missing timer is never dereferenced on the lines after it.
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(timer->kind, model::Kind::Timer);
    // The resource has to give this timer a one-second interval.
    EXPECT_DOUBLE_EQ(timer->interval, 1.0);
}

}  // namespace
