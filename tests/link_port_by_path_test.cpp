// Opening the instrument's port by a typed device path: what is refused and
// why, what opens, what is remembered for the next run, and the item refusing
// as the port selector does while the wire is held.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <string>

#include "app/panel_callbacks.h"
#include "link/link.h"
#include "tests/harness/harness.h"
#include "tests/port_selector_entries.h"
#include "tests/temp_dir.h"
#include "tests/upload_controls.h"

namespace {

// The prompt and every refusal message carry this title, and the tests compare popup titles
// against it.
constexpr const char* kTitle = "Open Device by Path";

// The user chooses the item and types `path` into its prompt.
int Type(KelvaraHarness& h, const std::string& path) {
    // The answer is queued before the item runs so that the prompt it opens finds it. The menu
    // callback's result is returned: not negative when the item ran, negative when it was refused
    // (see ExpectRefusedLikeTheSelector).
    headless::AnswerPrompt(path);
    return h.menu(MENUBAR_PORT_OPENPATH);
}

// The count includes the "Select COM? port" entry at index 0, so 1 means no port is listed beyond
// the prompt.
int SelectorCount(const KelvaraHarness& h) {
    return static_cast<int>(SelectorEntries(h.panel()).size());
}

// Index 1 is the first port after the prompt entry; at() throws when the entry is absent, so the
// test fails instead of reading past the list.
std::string SelectorLabel(const KelvaraHarness& h, int index) {
    return SelectorEntries(h.panel()).at(static_cast<std::size_t>(index)).first;
}

// The state with no port open: comPort 0, neither the selector nor the item dimmed, and the
// selector back on its prompt entry at index 0.
void ExpectNoPortOpen(const KelvaraHarness& h, const std::string& what) {
    EXPECT_EQ(comPort, 0) << what;
    EXPECT_FALSE(h.dimmed(PANEL_COMPORT)) << what;
    EXPECT_FALSE(h.menuDimmed(MENUBAR_PORT_OPENPATH)) << what;
    EXPECT_EQ(h.intAttr(PANEL_COMPORT, ATTR_CTRL_INDEX), 0) << what;
}

// Every case is typed into the same harness; a refused path must give exactly the prompt and one
// message, both titled kTitle, and must leave no port open, nothing newly listed and no lastPort
// stored.
TEST(OpenByPath, APathThatCannotBeASerialDeviceIsRefusedWithTheReason) {
    TempDir dir("kelvara-ports");
    std::ofstream(dir.file("plain")) << "not a device";
    // A named pipe exists on disk but is not a character device, which is what reaches that case's
    // reason.
    ASSERT_EQ(mkfifo(dir.file("pipe").c_str(), 0600), 0);
    const std::string folder = dir.path().string();
    const struct {
        std::string typed, reason;
    } cases[] = {
        {dir.file("nothing"), "There is no device at " + dir.file("nothing") + "."},
        {dir.file("plain/x"), "There is no device at " + dir.file("plain/x") + "."},
        {dir.file("plain"), dir.file("plain") + " is an ordinary file, not a serial device."},
        {folder, folder + " is a folder, not a serial device."},
        {dir.file("pipe"),
         dir.file("pipe") + " is not a character device, so it cannot be a serial port."},
        {"ttyUSB0", "Type the device's full path, beginning with /, for example /dev/ttyUSB0."},
    };
    KelvaraHarness h;
    for (const auto& c : cases) {
        // Popups are cleared per case so the count of two covers only this typing.
        headless::ClearPopups();
        ASSERT_GE(Type(h, c.typed), 0) << c.typed;
        const auto& popups = headless::Popups();
        ASSERT_EQ(popups.size(), 2u) << c.typed;
        EXPECT_EQ(popups[0].kind, headless::Popup::Prompt);
        EXPECT_EQ(popups[0].title, kTitle);
        EXPECT_EQ(popups[1].kind, headless::Popup::Message);
        EXPECT_EQ(popups[1].title, kTitle);
        EXPECT_EQ(popups[1].text, c.reason);
        ExpectNoPortOpen(h, c.typed);
        EXPECT_EQ(SelectorCount(h), 1) << c.typed << ": listed";
    }
    EXPECT_EQ(headless::StoredSettings().count("link/lastPort"), 0u);
    EXPECT_TRUE(headless::UnexpectedPopups().empty());
}

TEST(OpenByPath, CancelledOrBlankDoesNothing) {
    KelvaraHarness h;
    headless::AddUnlistedDevice("/dev/null");
    // The first call cancels the prompt, the next two type only whitespace and an overlong path;
    // none of the three may raise a message, so the popup count is just the three prompts.
    headless::AnswerPrompt("/dev/null", /*cancel=*/true);
    h.menu(MENUBAR_PORT_OPENPATH);
    Type(h, "  \t");
    Type(h, "/dev/" + std::string(5000, 'x'));  // longer than any path: not cut short
    EXPECT_EQ(headless::Popups().size(), 3u) << "the prompts, no message";
    ExpectNoPortOpen(h, "cancelled");
    EXPECT_EQ(SelectorCount(h), 1);
}

// The first harness opens a typed path and gives it up; its stored settings seed a second harness,
// which must reopen the same path under the same COM number; the kept path is then pointed at
// names that are no longer devices.
TEST(OpenByPath, ACharacterDeviceOpensAsIfChosenAndOpensAgainAtTheNextStart) {
    std::map<std::string, std::string> kept;
    int number = 0;
    {
        KelvaraHarness first;
        headless::AddUnlistedDevice("/dev/null");  // stands for an adapter the system does not list
        // The leading space and trailing newline are trimmed, since the path still opens.
        ASSERT_GE(Type(first, " /dev/null\n"), 0);
        number = comPort;
        ASSERT_GT(number, 0);
        EXPECT_EQ(headless::Popups().size(), 1u) << "the prompt only";
        // The label is the path without its "/dev/" prefix, followed by its COM number.
        EXPECT_EQ(SelectorLabel(first, 1), "null (COM" + std::to_string(number) + ")");
        EXPECT_EQ(first.intVal(PANEL_COMPORT), number);
        EXPECT_TRUE(first.dimmed(PANEL_COMPORT));
        EXPECT_TRUE(first.menuDimmed(MENUBAR_PORT_OPENPATH));
        EXPECT_TRUE(first.visible(PANEL_CHANGECOMPORT));
        EXPECT_TRUE(headless::PortIsOpen(number));
        // Advancing 1.5 s lets the supervisor's first tick run, and that tick writes to the port.
        first.advance(1.5);  // the supervisor starts the connection on it
        EXPECT_FALSE(headless::Writes(number).empty());

        first.commit(PANEL_CHANGECOMPORT);  // given up: the item is usable again
        ExpectNoPortOpen(first, "given up");
        EXPECT_EQ(SelectorLabel(first, 1), "null (COM" + std::to_string(number) + ")");
        kept = headless::StoredSettings();
    }
    // lastPortNamed is "1" for a typed path here and "0" for a port chosen from the system's list
    // in the next test.
    EXPECT_EQ(kept.at("link/lastPort"), "/dev/null");
    EXPECT_EQ(kept.at("link/lastPortNamed"), "1");

    {
        KelvaraHarness second(kept);
        headless::AddUnlistedDevice("/dev/null");
        // ReopenLastPort returns 1 when it opened the kept port and 0 when it opened nothing.
        EXPECT_EQ(ReopenLastPort(second.panel()), 1);
        EXPECT_EQ(comPort, number) << "the same number as in the first run";
        EXPECT_EQ(second.intVal(PANEL_COMPORT), number);
        EXPECT_EQ(SelectorLabel(second, 1), "null (COM" + std::to_string(number) + ")");
    }

    // Typed paths that no longer name a device open nothing, list nothing.
    TempDir dir("kelvara-ports");
    std::ofstream(dir.file("plain")) << "now a file";
    for (const std::string& gone :
         {std::string("/dev/kelvara-no-such-device"), dir.file("plain")}) {
        // Only lastPort is replaced; lastPortNamed stays "1" from the first run, so each case is a
        // typed path that no longer names a device.
        kept["link/lastPort"] = gone;
        KelvaraHarness third(kept);
        EXPECT_EQ(ReopenLastPort(third.panel()), 0) << gone;
        EXPECT_EQ(comPort, 0) << gone;
        EXPECT_EQ(SelectorCount(third), 1) << gone;
    }
}

TEST(OpenByPath, APortOfTheSystemsListIsOpenedAgainOnlyWhenListedAgain) {
    std::map<std::string, std::string> kept;
    {
        KelvaraHarness first;
        headless::AddSystemPort("/dev/null", "Stands for an adapter");
        GetComPortList(first.panel());
        // Index 1 is the only listed port, the one AddSystemPort added; the commit returns 0 when
        // it opens.
        ASSERT_EQ(first.commit(PANEL_COMPORT, 1), 0);
        kept = headless::StoredSettings();
    }
    EXPECT_EQ(kept.at("link/lastPort"), "/dev/null");
    EXPECT_EQ(kept.at("link/lastPortNamed"), "0");
    KelvaraHarness second(kept);
    headless::AddUnlistedDevice("/dev/null");  // there, but the system no longer lists it
    // The device exists but the system no longer lists it, and a port kept with lastPortNamed "0"
    // is not reopened in that case.
    EXPECT_EQ(ReopenLastPort(second.panel()), 0);
    EXPECT_EQ(comPort, 0);
    EXPECT_EQ(SelectorCount(second), 1);
}

TEST(OpenByPath, APseudoTerminalOpensButIsNotKeptForTheNextRun) {
    // posix_openpt, grantpt and unlockpt create a pseudo-terminal pair; ptsname gives the
    // /dev/pts/N path that is typed.
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(grantpt(master), 0);
    ASSERT_EQ(unlockpt(master), 0);
    const std::string pts = ptsname(master);
    {
        // A port chosen in an earlier run.
        KelvaraHarness h(std::map<std::string, std::string>{{"link/lastPort", "/dev/ttyS0"}});
        headless::AddUnlistedDevice(pts);
        ASSERT_GE(Type(h, pts), 0);
        EXPECT_GT(comPort, 0);
        // substr(5) drops "/dev/", leaving "pts/N".
        EXPECT_EQ(SelectorLabel(h, 1), pts.substr(5) + " (COM" + std::to_string(comPort) + ")");
        // /dev/pts/N is made anew by every run and may be another program's
        // terminal next time: the earlier choice stays the one kept.
        EXPECT_EQ(headless::StoredSettings().at("link/lastPort"), "/dev/ttyS0");
        // No number is stored for the pseudo-terminal either.
        EXPECT_EQ(headless::StoredSettings().count("serialPorts/numbers"), 0u);
    }
    close(master);
}

TEST(OpenByPath, ADeviceThatCannotBeOpenedIsToldOfBesideTheStatus) {
    // Without AddUnlistedDevice the harness cannot open /dev/null; the failure is shown in
    // PANEL_LINKREASON rather than in a popup, and nothing is stored.
    KelvaraHarness h;  // /dev/null is a character device, but this machine cannot open it
    ASSERT_GE(Type(h, "/dev/null"), 0);
    ExpectNoPortOpen(h, "refused by the device");
    EXPECT_EQ(h.textVal(PANEL_LINKREASON), "Port null is busy or gone");
    EXPECT_EQ(headless::StoredSettings().count("link/lastPort"), 0u);
}

// While the wire is held the item refuses as the selector does: it is dimmed,
// and called any other way it does nothing.
void ExpectRefusedLikeTheSelector(KelvaraHarness& h, const std::string& when) {
    // The counts are taken before the attempts so the checks below can show that nothing was
    // added.
    const std::size_t popups = headless::Popups().size();
    const std::size_t writes = headless::Writes(KelvaraHarness::kPort).size();
    EXPECT_TRUE(h.dimmed(PANEL_COMPORT)) << when;
    EXPECT_TRUE(h.menuDimmed(MENUBAR_PORT_OPENPATH)) << when;
    EXPECT_LT(h.commit(PANEL_COMPORT, 0), 0) << when;
    // The answer is queued so that a prompt, were one opened, would receive a path; the unchanged
    // popup count shows none opened.
    headless::AnswerPrompt("/dev/null");
    EXPECT_LT(h.menu(MENUBAR_PORT_OPENPATH), 0) << when;
    // The callback is called directly, bypassing the dimmed menu item, and must still do nothing.
    OpenDeviceByPath(h.menuBar(), MENUBAR_PORT_OPENPATH, nullptr, h.panel());
    headless::RunPending();
    EXPECT_EQ(headless::Popups().size(), popups) << when << ": no prompt";
    EXPECT_EQ(comPort, KelvaraHarness::kPort) << when;
    EXPECT_EQ(headless::Writes(KelvaraHarness::kPort).size(), writes) << when;
    // The two entries are the prompt and the port that stays open.
    EXPECT_EQ(SelectorCount(h), 2) << when;
}

TEST(OpenByPath, RefusedLikeTheSelectorWhileAWriteAwaitsItsEcho) {
    KelvaraHarness h;
    headless::AddUnlistedDevice("/dev/null");
    h.openPort();
    // The second timer is stopped so the supervisor writes nothing of its own, and the battery
    // button is undimmed so it can be committed.
    SetCtrlAttribute(h.panel(), PANEL_SECONDTIMER, ATTR_ENABLED, 0);
    SetCtrlAttribute(h.panel(), PANEL_READBATTERY, ATTR_DIMMED, 0);
    h.written();
    ASSERT_GE(h.commit(PANEL_READBATTERY), 0);
    ASSERT_EQ(h.written(), "RV\r\n");
    ASSERT_EQ(awaitingReply, 1);
    ExpectRefusedLikeTheSelector(h, "awaiting the echo");
}

// The upload is started by choosing a destination file and feeding an "$OI,1500" line; the enabled
// upload timer shows that the transfer is running.
TEST(OpenByPath, RefusedLikeTheSelectorWhileAnUploadHoldsTheWire) {
    TempDir dir("kelvara-ports");
    KelvaraHarness h;
    headless::AddUnlistedDevice("/dev/null");
    h.openPort();
    h.written();
    PrepareUploadOfFile2(h.panel());
    ASSERT_GE(h.commit(PANEL_UPLOADFILE, 1), 0);
    headless::AnswerFileSelect(VAL_NEW_FILE_SELECTED, dir.file("upload.csv"));
    h.send("$OI,1500\r");
    headless::RunPending();
    ASSERT_EQ(h.intAttr(PANEL_UPLOADTIMER, ATTR_ENABLED), 1) << "the transfer did not start";
    ExpectRefusedLikeTheSelector(h, "uploading");
}

}  // namespace
