// The flash-card upload: request, refusals, the large-file question, the
// block transfer with its check bytes, re-sends and watchdog, and its end.
#include <algorithm>
#include <filesystem>
#include <functional>
#include <vector>

#include "app/panel_callbacks.h"
#include "files/datafiles.h"
#include "files/files_state.h"
#include "link/link.h"
#include "link/link_state.h"
#include "link/protocol.h"
#include "platform/model/model.h"
#include "tests/files_support.h"
#include "tests/upload_controls.h"

namespace files_test {
namespace {

constexpr char kUpLoadTitle[] = "UP LOAD FILE";

// A stored file as the instrument keeps it (text only, so no '!').
std::string CardFile(int size) {
    std::string text = FileHeader('3', 8);
    while (static_cast<int>(text.size()) < size) text += DataLines(8, 8, "\r\n", text.size() / 64);
    return text.substr(0, size);
}

// A block damaged on the line: one data byte changed after the check bytes.
std::string BadBlock(const std::string& data) {
    std::string block = Block(data);
    block[10] = block[10] == 'x' ? 'y' : 'x';
    return block;
}

class UpLoadTest : public FilesTest {
protected:
    void SetUp() override {
        h.openPort();
        h.written();
        PrepareUploadOfFile2(h.panel());
        path = dir.file("upload.csv");
        partial = path + ".partial";
    }
    // Upload button on, checks passed: "OI" asks for the size.
    void request() {
        h.commit(PANEL_UPLOADFILE, 1);
        EXPECT_EQ(h.written(), "OI,0002\r\n");
    }
    // The size reply starts the transfer into `path`.
    void start(int size) {
        request();
        headless::AnswerFileSelect(VAL_NEW_FILE_SELECTED, path);
        deliver("$OI," + std::to_string(size) + "\r");
        EXPECT_EQ(h.written(), "OF,2,0002\r\n");
        EXPECT_EQ(h.textVal(PANEL_UPLOADPROGRESS), "0%");
    }
    void deliver(const std::string& bytes) {
        h.send(bytes);
        headless::RunPending();
    }
    bool transferring() const { return h.intAttr(PANEL_UPLOADTIMER, ATTR_ENABLED) == 1; }
    void expectEnded() {
        EXPECT_FALSE(transferring());
        EXPECT_EQ(h.intVal(PANEL_UPLOADFILE), 0);
        EXPECT_EQ(h.intAttr(PANEL_SECONDTIMER, ATTR_ENABLED), 1);
        EXPECT_FALSE(h.dimmed(PANEL_CHANGECOMPORT));
        EXPECT_FALSE(h.dimmed(PANEL_RESCAN));
    }
    // A transfer that ended without a true copy: the progress says so, the
    // popup tells how much of how much arrived and where it is kept, and the
    // chosen name is not given to it.
    void expectFailedCopy(int received, int reported, const char* shown = "Failed") {
        EXPECT_EQ(h.textVal(PANEL_UPLOADPROGRESS), shown);
        ASSERT_NE(lastPopup(), nullptr);
        EXPECT_EQ(lastPopup()->title, kUpLoadTitle);
        const std::string& text = lastPopup()->text;
        EXPECT_NE(text.find("\nThe upload is incomplete: " + std::to_string(received) +
                            " bytes arrived of the " + std::to_string(reported) + " bytes"),
                  std::string::npos)
            << text;
        EXPECT_NE(text.find("\nWhat arrived is kept in " + partial + ", not in " + path + "."),
                  std::string::npos)
            << text;
        EXPECT_EQ(h.textVal(PANEL_UPLOADPATH), partial);
        EXPECT_EQ(upLoad.upLoadCopyKept, 0);
    }
    // A whole copy has the chosen name, and no .partial is left beside it.
    void expectWholeCopy(const std::string& file) {
        EXPECT_EQ(ReadAll(path), file);
        EXPECT_FALSE(std::filesystem::exists(partial));
        EXPECT_EQ(h.textVal(PANEL_UPLOADPATH), path);
        EXPECT_EQ(upLoad.upLoadCopyKept, 1);
    }
    // The user presses the button that says "Stop Upload".
    void pressStop() { h.commit(PANEL_UPLOADFILE, 0); }
    // The label the upload button shows (its on or off text).
    std::string buttonLabel() const {
        const model::Control* c = model::FindControl(h.panel(), PANEL_UPLOADFILE);
        return c->intValue ? c->onText : c->offText;
    }
    std::string path, partial;
};

TEST_F(UpLoadTest, MultiBlockFileIsCopiedByteForByte) {
    const std::string file = CardFile(1000);
    start(1000);
    EXPECT_TRUE(transferring());
    EXPECT_EQ(h.intAttr(PANEL_SECONDTIMER, ATTR_ENABLED), 0);
    EXPECT_EQ(linkState, 0);
    EXPECT_FALSE(h.dimmed(PANEL_UPLOADFILE));  // so the user can abort

    deliver(Block(file.substr(0, 512)));
    EXPECT_EQ(h.textVal(PANEL_UPLOADPROGRESS), "51.2%");
    EXPECT_EQ(h.written(), "of,2\r\n");
    deliver(Block(file.substr(512)));
    EXPECT_EQ(h.textVal(PANEL_UPLOADPROGRESS), "100.0%");
    EXPECT_EQ(h.written(), "of,2\r\n");
    deliver("$E2!");
    EXPECT_EQ(h.textVal(PANEL_UPLOADPROGRESS), "100%");
    EXPECT_EQ(h.written(), "");
    expectEnded();
    EXPECT_EQ(messagePopups(), 0);
    expectWholeCopy(file);

    // The dispatcher has the port again.
    SetCtrlAttribute(h.panel(), PANEL_ACTIVEFILENUMBER, ATTR_DIMMED, 1);
    deliver("$RP,3\r");
    EXPECT_FALSE(h.dimmed(PANEL_ACTIVEFILENUMBER));
    EXPECT_EQ(h.intVal(PANEL_ACTIVEFILENUMBER), 3);
}

TEST_F(UpLoadTest, SmallFileShowsFullProgressFromTheFirstBlock) {
    start(50);
    deliver(Block(CardFile(50)));
    EXPECT_EQ(h.textVal(PANEL_UPLOADPROGRESS), "100.0%");
}

TEST_F(UpLoadTest, BadBlocksAreAskedAgainUntilTheFifthInARow) {
    struct Case {
        int badInARow;
        bool continues;
    };
    for (const Case& c : {Case{1, true}, Case{4, true}, Case{5, false}}) {
        SCOPED_TRACE(c.badInARow);
        h.written();
        const std::string file = CardFile(1500);
        start(1500);
        deliver(Block(file.substr(0, 512)));
        EXPECT_EQ(h.written(), "of,2\r\n");
        for (int i = 0; i < c.badInARow; ++i) {
            deliver(BadBlock(file.substr(512, 512)));
            if (i < 4) {
                EXPECT_EQ(h.written(), "of,3\r\n");
            }
        }
        if (!c.continues) {
            EXPECT_EQ(h.written(), "of,4\r\n");
            expectEnded();
            expectFailedCopy(512, 1500);
            EXPECT_EQ(ReadAll(partial), file.substr(0, 512));  // what arrived stays on disk
            continue;
        }
        deliver(Block(file.substr(512, 512)));
        EXPECT_EQ(h.written(), "of,2\r\n");
        EXPECT_EQ(upLoad.upLoadBadBlocks, 0u);
        deliver(BadBlock(file.substr(1024)));  // counted from 0 again
        EXPECT_EQ(h.written(), "of,3\r\n");
        deliver(Block(file.substr(1024)));
        deliver("$E2!");
        h.written();
        expectEnded();
        expectWholeCopy(file);
    }
}

TEST_F(UpLoadTest, WatchdogAsksAgainAndEndsAtTheFourthExpiry) {
    const std::string file = CardFile(2048);
    start(2048);
    h.advance(1.6);  // the watchdog was armed for 2 s before the 0.5 s wait
    EXPECT_EQ(h.written(), "of,3\r\n");
    deliver(Block(file.substr(0, 512)));
    EXPECT_EQ(h.written(), "of,2\r\n");
    h.advance(1.9);
    EXPECT_EQ(h.written(), "");  // re-armed by the accepted block
    h.advance(0.2);
    EXPECT_EQ(h.written(), "of,3\r\n");
    h.advance(2.0);
    EXPECT_EQ(h.written(), "of,3\r\n");
    deliver(Block(file.substr(512, 512)));  // accepted blocks do not clear the count
    EXPECT_EQ(h.written(), "of,2\r\n");
    h.advance(2.6);
    EXPECT_EQ(h.written(), "of,4\r\n");
    expectEnded();
    expectFailedCopy(1024, 2048);
    EXPECT_EQ(ReadAll(partial), file.substr(0, 1024));
}

// Every way a transfer ends, each on a fresh panel. Only the complete one
// gives the chosen name (replacing the file the user agreed to replace); every
// other leaves that file as it was, keeps what arrived as NAME.partial, says
// "Failed" or "Aborted" and tells in a popup how much of how much arrived and
// where it is. While the transfer runs, the button says it stops it.
class UpLoadEndingTest;
struct Ending {
    const char* what;
    std::function<void(UpLoadEndingTest&, const std::string& file)> end;  // after the first block
    const char* shown;  // the progress at the end; nullptr: a whole copy
    const char* why;    // the popup's first line
};

class UpLoadEndingTest : public UpLoadTest, public testing::WithParamInterface<Ending> {
public:
    void deliverBlock(const std::string& bytes) { deliver(bytes); }
    void stop() { pressStop(); }
};

TEST_P(UpLoadEndingTest, OnlyAWholeCopyTakesTheChosenName) {
    const Ending& ending = GetParam();
    WriteAll(path, "an older copy");
    const std::string file = CardFile(1500);
    h.commit(PANEL_UPLOADFILE, 1);
    EXPECT_EQ(buttonLabel(), "Stop Upload");  // from the request on
    headless::AnswerFileSelect(VAL_EXISTING_FILE_SELECTED, path);
    headless::AnswerConfirm(1);
    deliver("$OI,1500\r");
    ASSERT_TRUE(popupShown("Confirm Save File"));
    EXPECT_EQ(headless::Popups().back().text,
              "The file already exist\n Do you want to replace it?");
    ASSERT_TRUE(transferring());
    EXPECT_EQ(h.textVal(PANEL_UPLOADPATH), partial);
    deliver(Block(file.substr(0, 512)));
    EXPECT_EQ(buttonLabel(), "Stop Upload");
    h.written();
    ending.end(*this, file);
    expectEnded();
    EXPECT_EQ(buttonLabel(), "Up Load");
    if (!ending.shown) {
        EXPECT_EQ(h.textVal(PANEL_UPLOADPROGRESS), "100%");
        EXPECT_EQ(messagePopups(), 0);
        expectWholeCopy(file);
        return;
    }
    expectFailedCopy(512, 1500, ending.shown);
    EXPECT_EQ(lastPopup()->text.rfind(std::string(ending.why) + "\n", 0), 0u) << lastPopup()->text;
    EXPECT_EQ(messagePopups(), 1);
    EXPECT_EQ(ReadAll(partial), file.substr(0, 512));
    EXPECT_EQ(ReadAll(path), "an older copy");
}

INSTANTIATE_TEST_SUITE_P(
    EveryEnding, UpLoadEndingTest,
    testing::Values(Ending{"Complete",
                           [](UpLoadEndingTest& e, const std::string& file) {
                               e.deliverBlock(Block(file.substr(512, 512)));
                               e.deliverBlock(Block(file.substr(1024)) + "$E2!");
                           },
                           nullptr, nullptr},
                    Ending{"LostLink",
                           [](UpLoadEndingTest&, const std::string&) {
                               headless::VanishPort(KelvaraHarness::kPort, true);
                               headless::Advance(2.1);
                           },
                           "Failed", "The link to the instrument was lost."},
                    Ending{"FourthTimeOut",
                           [](UpLoadEndingTest&, const std::string&) { headless::Advance(8.1); },
                           "Failed", "The instrument stopped sending."},
                    Ending{"FifthBadBlock",
                           [](UpLoadEndingTest& e, const std::string& file) {
                               for (int i = 0; i < 5; ++i)
                                   e.deliverBlock(BadBlock(file.substr(512, 512)));
                           },
                           "Failed", "The instrument's blocks kept arriving damaged."},
                    Ending{"LengthMismatch",
                           [](UpLoadEndingTest& e, const std::string&) { e.deliverBlock("$E2!"); },
                           "Failed",
                           "The instrument ended the file at another length than it reported."},
                    Ending{"UsersAbort", [](UpLoadEndingTest& e, const std::string&) { e.stop(); },
                           "Aborted", "The upload was stopped."}),
    [](const testing::TestParamInfo<Ending>& info) { return std::string(info.param.what); });

// An incomplete copy left by an earlier upload is replaced only after the
// question a file of the chosen name gets; the question then names it.
TEST_F(UpLoadTest, APartialCopyAlreadyThereIsReplacedOnlyWhenConfirmed) {
    for (const int answer : {0, 1}) {
        SCOPED_TRACE(answer);
        WriteAll(partial, "what an earlier upload got");
        headless::ClearPopups();
        request();
        headless::AnswerFileSelect(VAL_NEW_FILE_SELECTED, path);
        headless::AnswerConfirm(answer);
        deliver("$OI,1000\r");
        ASSERT_NE(lastPopup(), nullptr);
        EXPECT_EQ(lastPopup()->title, "Confirm Save File");
        EXPECT_EQ(lastPopup()->text,
                  "The file already exist\n Do you want to replace it?\n" + partial);
        EXPECT_EQ(transferring(), answer == 1);
        EXPECT_EQ(h.written(), answer ? "OF,2,0002\r\n" : "");
        EXPECT_EQ(ReadAll(partial), answer ? "" : "what an earlier upload got");
        if (answer) h.commit(PANEL_UPLOADFILE, 0);
        SetCtrlAttribute(h.panel(), PANEL_UPLOADFILE, ATTR_DIMMED, 0);
        h.written();
    }
}

// Before the large-file question is answered, the figures show what it is
// about: the size and the time it takes at the line's pace.
TEST_F(UpLoadTest, TheSizeAndItsTimeShowBeforeTheLargeFileQuestion) {
    request();
    std::string seen;
    headless::WhilePopupOpen([&] { seen = h.textVal(PANEL_UPLOADFIGURES); });
    headless::AnswerConfirm(0);
    deliver("$OI,1500000\r");
    ASSERT_TRUE(popupShown("LARGE FILE CONFIRM UPLOAD"));
    // 2930 blocks of 521 bytes on the wire at 11520 bytes a second
    EXPECT_EQ(seen, "1500000 bytes, about 2 min 13 s at the line's pace (115200 baud)");
}

// Beside the percentage: bytes of the reported size, the rate, the time left
// and the blocks asked for again, renewed with every block and every ask;
// at the end the time left goes. Nothing of it stays once the next transfer
// is asked for or a playback starts, but a running transfer keeps its own.
TEST_F(UpLoadTest, FiguresBesideThePercentageFollowTheTransfer) {
    auto figures = [&] { return h.textVal(PANEL_UPLOADFIGURES); };
    const std::string file = CardFile(2048);
    start(2048);
    EXPECT_EQ(figures(), "0 of 2048 bytes, 0 re-sent");
    EXPECT_EQ(h.textVal(PANEL_LINKREASON), "Up loading a file from the instrument on ttyS2");
    h.advance(0.5);
    deliver(Block(file.substr(0, 512)));  // 1024 bytes a second
    EXPECT_EQ(figures(), "512 of 2048 bytes, 1.0 kB/s, 2 s left, 0 re-sent");
    deliver(BadBlock(file.substr(512, 512)));
    EXPECT_EQ(figures(), "512 of 2048 bytes, 1.0 kB/s, 2 s left, 1 re-sent");
    h.advance(2.1);  // the watchdog asks again at 2.5 s: 205 bytes a second
    EXPECT_EQ(h.written(), "of,2\r\nof,3\r\nof,3\r\n");
    EXPECT_EQ(figures(), "512 of 2048 bytes, 0.2 kB/s, 8 s left, 2 re-sent");

    // A playback started meanwhile leaves the running transfer's figures alone.
    const std::string played = dir.file("played.csv");
    WriteAll(played, FileHeader('1', 8) + DataLines(4, 8));
    open(played);
    EXPECT_EQ(figures(), "512 of 2048 bytes, 0.2 kB/s, 8 s left, 2 re-sent");

    for (int at = 512; at < 2048; at += 512) deliver(Block(file.substr(at, 512)));
    deliver("$E2!");
    expectEnded();
    EXPECT_EQ(figures(), "2048 of 2048 bytes, 0.8 kB/s, 2 re-sent");

    h.written();
    request();  // the next transfer: nothing of the last one is left
    EXPECT_EQ(h.textVal(PANEL_UPLOADPROGRESS), "");
    EXPECT_EQ(figures(), "");
    h.commit(PANEL_UPLOADFILE, 0);  // given up again
    h.written();

    start(2048);  // a failed transfer, then a playback
    h.advance(8.0);
    EXPECT_EQ(h.textVal(PANEL_UPLOADPROGRESS), "Failed");
    EXPECT_EQ(figures(), "0 of 2048 bytes, 3 re-sent");
    open(played);
    EXPECT_EQ(h.textVal(PANEL_UPLOADPROGRESS), "");
    EXPECT_EQ(figures(), "");
}

// The instrument gone mid-way (cable pulled): the first command that cannot be
// written ends the transfer, whether it is the watchdog's ask or the answer to
// a block that was already in the queue; nothing received is thrown away.
class LostLinkTest : public UpLoadTest {
protected:
    void loseLinkAfterOneBlock(bool blockWaiting) {
        const std::string file = CardFile(2048);
        start(2048);
        deliver(Block(file.substr(0, 512)));
        EXPECT_EQ(h.written(), "of,2\r\n");
        if (blockWaiting) h.send(Block(file.substr(512, 512)));
        headless::VanishPort(KelvaraHarness::kPort, true);
        if (blockWaiting) headless::RunPending();
        else h.advance(2.1);  // the watchdog's first ask
        expectEnded();
        EXPECT_EQ(upLoad.upLoadTimeOuts, blockWaiting ? 0u : 1u);
        const int received = blockWaiting ? 1024 : 512;
        expectFailedCopy(received, 2048);
        EXPECT_EQ(ReadAll(partial), file.substr(0, received));
        h.advance(1.1);  // the supervisor's next tick
        EXPECT_EQ(h.textVal(PANEL_STATUS), "Not Connected");
        EXPECT_EQ(h.textVal(PANEL_UPLOADPROGRESS), "Failed");  // not a stale percentage
    }
};

TEST_F(LostLinkTest, EndsAtTheWatchdogsFirstAsk) { loseLinkAfterOneBlock(false); }
TEST_F(LostLinkTest, EndsAtTheAnswerToAWaitingBlock) { loseLinkAfterOneBlock(true); }

// A unit that is no block (a stray message, a scrap) arriving together with a
// block: both are read at once, so the reader never falls a block behind.
TEST_F(UpLoadTest, StrayUnitBeforeABlockLeavesNothingBehind) {
    for (const char* stray : {"$E1!", "ab!", "$RP,3!"}) {
        SCOPED_TRACE(stray);
        headless::ClearPopups();
        h.written();
        const std::string file = CardFile(1000);
        start(1000);
        deliver(stray + Block(file.substr(0, 512)));
        EXPECT_EQ(h.written(), "of,2\r\n");
        EXPECT_EQ(h.textVal(PANEL_UPLOADPROGRESS), "51.2%");
        deliver(Block(file.substr(512)) + "$E2!");
        EXPECT_EQ(h.written(), "of,2\r\n");
        expectEnded();
        EXPECT_EQ(h.textVal(PANEL_UPLOADPROGRESS), "100%");
        EXPECT_EQ(messagePopups(), 0);
        EXPECT_EQ(ReadAll(path), file);
        EXPECT_FALSE(std::filesystem::exists(partial));
        SetCtrlAttribute(h.panel(), PANEL_UPLOADFILE, ATTR_DIMMED, 0);
    }
}

// A line that never stops sending short units, each delivery ending inside
// the next one (a wrong device, a failing cable): the reader reads what was
// waiting when it was called and returns within one read's time-out; it does
// not follow the stream and freeze the interface.
class EndlessNoise final : public headless::FarEnd {
public:
    void Receive(const std::string&, double) override {}
    std::string Poll(double now) override {
        if (now >= next_ && now < 30.0) {
            next_ = now + 0.05;
            return "xy!$";
        }
        return {};
    }
    double NextEventTime(double now) override { return now < 30.0 ? std::max(now, next_) : 1e9; }

private:
    double next_ = 0.0;
};

TEST_F(UpLoadTest, EndlessNoiseDoesNotHoldTheReader) {
    start(1000);
    EndlessNoise noise;
    headless::AttachFarEnd(KelvaraHarness::kPort, &noise);
    h.send("ab!$");
    const double before = headless::Now();
    ComUpLoadCallback(KelvaraHarness::kPort, LWRS_RXFLAG, nullptr);  // the one call for that '!'
    EXPECT_LT(headless::Now() - before, 1.5);
    headless::AttachFarEnd(KelvaraHarness::kPort, nullptr);
}

// Mid-transfer the user reaches for everything on the panel, a file playing
// (so its slider can be dragged): every enabled control is committed and every
// enabled menu item chosen; then, as if the dimming had failed, every
// control's callback is called directly (the port controls aside: they end the
// link rather than talk over it). Nothing but the transfer's own commands
// reaches the instrument, and the copy is whole.
TEST_F(UpLoadTest, NothingButTheTransferReachesTheWireWhateverIsPressed) {
    deliver("$RP,3\r");  // as after a connection: the file controls usable
    ASSERT_FALSE(h.dimmed(PANEL_READACTIVEFILE));
    const std::string file = CardFile(1500);
    start(1500);
    EXPECT_TRUE(h.dimmed(PANEL_READACTIVEFILE));
    deliver(Block(file.substr(0, 512)));
    EXPECT_EQ(h.written(), "of,2\r\n");
    const std::string played = dir.file("played.csv");
    WriteAll(played, FileHeader('1', 8) + DataLines(3000, 8));
    open(played);
    ASSERT_FALSE(h.dimmed(PANEL_FILEPOSITION));
    const size_t walkStart = headless::Writes(KelvaraHarness::kPort).size();

    // Whatever popups the actions open are declined.
    size_t popupsSeen = headless::Popups().size();
    headless::AnswerFileSelect(VAL_NO_FILE_SELECTED, "");
    headless::AnswerConfirm(0);
    auto afterAction = [&] {
        for (; popupsSeen < headless::Popups().size(); ++popupsSeen) {
            const auto kind = headless::Popups()[popupsSeen].kind;
            if (kind == headless::Popup::FileSelect)
                headless::AnswerFileSelect(VAL_NO_FILE_SELECTED, "");
            if (kind == headless::Popup::Confirm) headless::AnswerConfirm(0);
        }
        headless::RunPending();
    };
    const model::Panel* panel = model::FindPanel(h.panel());
    ASSERT_NE(panel, nullptr);
    std::vector<std::pair<int, CtrlCallbackPtr>> controls;
    for (const model::Control& c : panel->controls)
        if (c.kind != model::Kind::Timer && c.callback != nullptr)
            controls.emplace_back(c.id, c.callback);
    std::vector<int> menuItems;
    for (const model::Menu& menu : panel->menus)
        for (const model::MenuItem& item : menu.items)
            if (!item.separator) menuItems.push_back(item.id);

    ASSERT_TRUE(std::any_of(controls.begin(), controls.end(),
                            [](const auto& c) { return c.first == PANEL_FILEPOSITION; }));
    int pressed = 0;
    for (const auto& control : controls) {
        if (control.first == PANEL_FILEPOSITION) h.commit(PANEL_FILEPOSITION, 1);  // dragged
        pressed += h.commit(control.first) >= 0;
        afterAction();
    }
    for (int item : menuItems) {
        pressed += h.menu(item) >= 0;
        afterAction();
    }
    EXPECT_GT(pressed, 10) << "the walk reached too little of the panel";
    for (const auto& [id, callback] : controls) {
        if (id == PANEL_COMPORT || id == PANEL_CHANGECOMPORT) continue;
        callback(h.panel(), id, EVENT_COMMIT, nullptr, 0, 0);
        afterAction();
    }
    EXPECT_EQ(awaitingReply, 0);  // nothing new awaits an answer
    EXPECT_EQ(std::string(lastCommand).rfind("of,", 0), 0u) << lastCommand;
    ReTryLast();               // the supervisor's re-send
    SendStraight("WZ,2\r\n");  // and its keep-alive probe
    afterAction();

    const auto& writes = headless::Writes(KelvaraHarness::kPort);
    for (size_t i = walkStart; i < writes.size(); ++i)
        EXPECT_EQ(writes[i].bytes, "of,3\r\n") << "only the watchdog may have asked again";
    ASSERT_TRUE(transferring());
    h.written();
    deliver(Block(file.substr(512, 512)));
    EXPECT_EQ(h.written(), "of,2\r\n");
    deliver(Block(file.substr(1024)) + "$E2!");
    expectEnded();
    EXPECT_EQ(h.textVal(PANEL_UPLOADPROGRESS), "100%");
    expectWholeCopy(file);
}

// The Stop button pressed twice: the transfer stops once, with one popup; the
// second press finds no transfer and only tells the instrument to stop again.
TEST_F(UpLoadTest, StopPressedTwiceStopsOnce) {
    const std::string file = CardFile(1500);
    start(1500);
    deliver(Block(file.substr(0, 512)));
    h.written();
    pressStop();
    pressStop();
    const std::string stops = h.written();
    size_t count = 0;
    for (size_t at = stops.find("of,4\r\n"); at != std::string::npos;
         at = stops.find("of,4\r\n", at + 1))
        ++count;
    EXPECT_EQ(count, 2u) << stops;
    EXPECT_EQ(messagePopups(), 1);
    expectFailedCopy(512, 1500, "Aborted");
}

// The instrument goes on sending the block it was in until the stop reaches
// it: what arrives meanwhile (also during the half second before "of,4") is
// thrown away when the upload closes, not read by the dispatcher as replies.
class BlockUntilStopped final : public headless::FarEnd {
public:
    void Receive(const std::string& bytes, double) override {
        if (bytes.find("of,4") != std::string::npos) stopped = true;
    }
    std::string Poll(double now) override {
        if (stopped || now < next_) return {};
        next_ = now + 0.05;
        return std::string(64, 'k');
    }
    double NextEventTime(double now) override { return stopped ? 1e9 : std::max(now, next_); }
    bool stopped = false;

private:
    double next_ = 0.0;
};

TEST_F(UpLoadTest, WhatTheInstrumentSentBeforeTheStopIsThrownAway) {
    const std::string file = CardFile(1500);
    start(1500);
    deliver(Block(file.substr(0, 512)));
    BlockUntilStopped instrument;
    headless::AttachFarEnd(KelvaraHarness::kPort, &instrument);
    pressStop();
    EXPECT_TRUE(instrument.stopped);
    EXPECT_EQ(GetInQLen(KelvaraHarness::kPort), 0);
    headless::AttachFarEnd(KelvaraHarness::kPort, nullptr);
    headless::RunPending();
    expectEnded();
    expectFailedCopy(512, 1500, "Aborted");
}

TEST_F(UpLoadTest, LargeFilesAreConfirmedFirst) {
    struct Case {
        int size;
        bool asked;
        int answer;
        bool starts;
    };
    for (const Case& c : {Case{1000000, false, 0, true}, Case{1000001, true, 1, true},
                          Case{1000001, true, 0, false}}) {
        SCOPED_TRACE(c.size);
        headless::ClearPopups();
        request();
        if (c.asked) headless::AnswerConfirm(c.answer);
        if (c.starts) headless::AnswerFileSelect(VAL_NEW_FILE_SELECTED, path);
        deliver("$OI," + std::to_string(c.size) + "\r");
        EXPECT_EQ(upLoadFileSize, c.size);
        EXPECT_EQ(upLoadSizePerCent, c.size / 100);
        EXPECT_EQ(popupShown("LARGE FILE CONFIRM UPLOAD"), c.asked);
        EXPECT_EQ(h.written(), c.starts ? "OF,2,0002\r\n" : "");
        EXPECT_EQ(h.intVal(PANEL_UPLOADFILE), c.starts ? 1 : 0);
        if (c.starts) {
            h.commit(PANEL_UPLOADFILE, 0);  // abort
            EXPECT_EQ(h.written(), "of,4\r\n");
            std::filesystem::remove(partial);  // what the abort kept: not asked about next time
        }
        SetCtrlAttribute(h.panel(), PANEL_UPLOADFILE, ATTR_DIMMED, 0);
    }
}

TEST_F(UpLoadTest, RefusedWhileStreamingOrSamplingFast) {
    struct Case {
        int control;
        int value;
    };
    for (const Case& c : {Case{PANEL_OUTPUTLOCAL, 1}, Case{PANEL_OUTPUTBLUE, 1},
                          Case{PANEL_OUTPUTSHORE, 1}, Case{PANEL_SAMPLERATE, 16}}) {
        SCOPED_TRACE(c.control);
        headless::ClearPopups();
        SetCtrlVal(h.panel(), c.control, c.value);
        h.commit(PANEL_UPLOADFILE, 1);
        EXPECT_EQ(h.intVal(PANEL_UPLOADFILE), 0);
        EXPECT_EQ(h.written(), "");
        ASSERT_NE(lastPopup(), nullptr);
        EXPECT_EQ(lastPopup()->title, kUpLoadTitle);
        SetCtrlVal(h.panel(), c.control, c.control == PANEL_SAMPLERATE ? 8 : 0);
    }
}

TEST_F(UpLoadTest, DestinationNotChosenSendsNothing) {
    request();
    headless::AnswerFileSelect(VAL_NO_FILE_SELECTED, "");
    deliver("$OI,1000\r");
    EXPECT_EQ(h.intVal(PANEL_UPLOADFILE), 0);
    EXPECT_EQ(h.written(), "");
    EXPECT_FALSE(transferring());
}

TEST_F(UpLoadTest, AbortWithoutTransferStillStopsTheInstrument) {
    SetCtrlAttribute(h.panel(), PANEL_CHANGECOMPORT, ATTR_DIMMED, 1);
    SetCtrlAttribute(h.panel(), PANEL_RESCAN, ATTR_DIMMED, 1);
    const double before = headless::Now();
    h.commit(PANEL_UPLOADFILE, 0);
    const auto& writes = headless::Writes(KelvaraHarness::kPort);
    ASSERT_FALSE(writes.empty());
    EXPECT_EQ(writes.back().bytes, "of,4\r\n");
    EXPECT_NEAR(writes.back().time - before, 0.5, 1e-6);
    EXPECT_FALSE(h.dimmed(PANEL_CHANGECOMPORT));
    EXPECT_FALSE(h.dimmed(PANEL_RESCAN));
}

// A disk that takes nothing: the path says so, and the progress and a popup
// say the upload failed.
TEST_F(UpLoadTest, WriteErrorEndsTheTransfer) {
    headless::FailWritesFrom(1);
    start(1000);
    deliver(Block(CardFile(512)));
    headless::FailWritesFrom(0);
    EXPECT_EQ(h.textVal(PANEL_UPLOADPATH), "*** File Write Error ***");
    EXPECT_EQ(h.textVal(PANEL_UPLOADPROGRESS), "Failed");
    EXPECT_EQ(h.written(), "of,4\r\n");
    expectEnded();
    ASSERT_NE(lastPopup(), nullptr);
    EXPECT_EQ(lastPopup()->text.rfind("The copy could not be written to the disk.\n", 0), 0u)
        << lastPopup()->text;
    EXPECT_FALSE(std::filesystem::exists(path));
}

// "$E2" after another number of bytes than the instrument reported is a
// failed copy, too short or too long: never shown as complete.
TEST_F(UpLoadTest, WrongLengthAtTheEndIsReported) {
    struct Case {
        int reported;
        int sent;
    };
    for (const Case& c : {Case{1500, 512}, Case{100, 512}}) {
        SCOPED_TRACE(c.reported);
        headless::ClearPopups();
        h.written();
        start(c.reported);
        const std::string data = CardFile(c.sent);
        deliver(Block(data));
        deliver("$E2!");
        expectEnded();
        expectFailedCopy(c.sent, c.reported);
        EXPECT_EQ(ReadAll(partial), data);
        EXPECT_FALSE(std::filesystem::exists(path));
        std::filesystem::remove(partial);  // not asked about in the next case
        SetCtrlAttribute(h.panel(), PANEL_UPLOADFILE, ATTR_DIMMED, 0);
    }
}

// Replies that arrive while the failure popup is open belong to the
// dispatcher, which has the port back: the reader must not take them.
TEST_F(UpLoadTest, LinesArrivingDuringTheFailurePopupGoToTheDispatcher) {
    start(1500);
    deliver(Block(CardFile(512)));
    headless::WhilePopupOpen([this] { h.send("$RP,3\r"); });
    deliver("$E2!");
    headless::RunPending();
    EXPECT_EQ(h.textVal(PANEL_UPLOADPROGRESS), "Failed");
    EXPECT_EQ(h.intVal(PANEL_ACTIVEFILENUMBER), 3);
}

TEST_F(UpLoadTest, ShortReadsAndMessagesDuringTheTransfer) {
    start(1000);
    for (const char* shortRead : {"!", "a!", "ab!"}) deliver(shortRead);
    EXPECT_EQ(h.written(), "");
    deliver("$E1!");
    EXPECT_EQ(h.textVal(PANEL_UPLOADPROGRESS), "0%");
    deliver("$RP,3!");
    EXPECT_EQ(h.textVal(PANEL_UPLOADPROGRESS), "100.0");
    EXPECT_TRUE(transferring());
    EXPECT_EQ(h.written(), "");
}

TEST_F(UpLoadTest, CheckBytesAvoidZeroAndTheTerminator) {
    struct Case {
        std::vector<unsigned char> data;
        unsigned char high, low;
    };
    for (const Case& c : {Case{{0x80, 0x80}, 0x01, 0x01},        // 0x0100: low 0x00 sent as 0x01
                          Case{{0xFF, 0xFF, 0x23}, 0x02, 0x22},  // 0x0221: low '!' sent as 0x22
                          Case{{0x21}, 0x01, 0x22},              // high 0x00, low '!'
                          Case{{0x31, 0x32}, 0x01, 0x63}}) {
        unsigned char high = 0, low = 0;
        UpLoadCheckBytes(c.data.data(), static_cast<int>(c.data.size()), &high, &low);
        EXPECT_EQ(high, c.high);
        EXPECT_EQ(low, c.low);
    }
    start(2);
    deliver(std::string("\x80\x80\x01\x01!", 5));
    EXPECT_EQ(h.written(), "of,2\r\n");
    EXPECT_EQ(ReadAll(partial), "\x80\x80");
}

TEST_F(UpLoadTest, UploadedFilePlaysBackWithItsRange) {
    const std::string file = FileHeader('3', 8) + DataLines(30, 8);
    start(static_cast<int>(file.size()));
    for (size_t at = 0; at < file.size(); at += 512) deliver(Block(file.substr(at, 512)));
    deliver("$E2!");
    expectWholeCopy(file);
    expectPlaysBackWithRange3(path);
}

}  // namespace
}  // namespace files_test
