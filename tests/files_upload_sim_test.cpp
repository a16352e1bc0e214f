// Uploads from the simulated instrument over the in-memory line, on the
// virtual clock: the copy must equal the card's file byte for byte, through
// damaged blocks and a stalled block, and play back with its range code.
#include "app/state.h"
#include "link/link.h"
#include "platform/model/model.h"
#include "sim/state.h"
#include "tests/files_support.h"
#include "ui/callbacks.h"

namespace files_test {
namespace {

class UpLoadSimTest : public FilesTest {
protected:
    void SetUp() override {
        sim = &h.attachSimulator();
        card().closed[2] = FileHeader('3', 4) + DataLines(300, 4);  // about 13 KB, 26 blocks
        card().activeNumber = 3;
        sim->state().partNumber = "KEL-100-200-AB3";
        h.openPort();
        for (int i = 0; i < 200 && linkState != 4; ++i) h.advance(0.1);
        ASSERT_EQ(linkState, 4) << "the simulated instrument did not connect";
        ASSERT_FALSE(h.dimmed(PANEL_UPLOADFILE));
        path = dir.file("card2.csv");
    }
    sim::FlashCard& card() { return sim->state().flash; }
    // Asks for file 2 and waits (virtual time) until the transfer has ended.
    void upload() {
        begin();
        finish();
    }
    // Asks for file 2 and lets the transfer run until `bytes` have arrived.
    void begin(int bytes = 0) {
        h.commit(PANEL_UPLOADFILENUMBER, 2);
        headless::AnswerFileSelect(VAL_NEW_FILE_SELECTED, path);
        h.commit(PANEL_UPLOADFILE, 1);
        h.advance(0.1);
        ASSERT_EQ(h.intAttr(PANEL_UPLOADTIMER, ATTR_ENABLED), 1) << "the transfer did not start";
        for (int i = 0; i < 3000 && upLoadDataBytes < bytes; ++i) h.advance(0.01);
        ASSERT_EQ(h.intVal(PANEL_UPLOADFILE), 1) << "the transfer ended early";
    }
    void finish() {
        for (int i = 0; i < 3000 && h.intVal(PANEL_UPLOADFILE) == 1; ++i) h.advance(0.1);
        ASSERT_EQ(h.intVal(PANEL_UPLOADFILE), 0) << "the transfer did not end";
    }
    sim::Engine* sim = nullptr;
    std::string path;
};

TEST_F(UpLoadSimTest, CopiesTheCardFileThroughDamageAndStalls) {
    struct Case {
        const char* what;
        void (*fault)(sim::Faults&);
    };
    for (const Case& c : {
             Case{"clean", [](sim::Faults&) {}},
             Case{"damaged blocks", [](sim::Faults& f) {
                  f.badBlocks = {1, 7, 26};
                  f.badBlockRepeat = 4;  // four bad sendings, then a good one
              }},
             Case{"stalled block", [](sim::Faults& f) {
                  f.stallSeconds = 5.0;  // two watchdog expiries
                  f.stallBlock = 3;
              }},
         }) {
        SCOPED_TRACE(c.what);
        headless::ClearPopups();
        sim->state().faults = sim::Faults{};
        c.fault(sim->state().faults);
        upload();
        EXPECT_EQ(h.textVal(PANEL_UPLOADPROGRESS), "100%");
        EXPECT_EQ(messagePopups(), 0);
        EXPECT_EQ(ReadAll(path), card().closed[2]);
        for (int i = 0; i < 200 && linkState != 4; ++i) h.advance(0.1);  // the link comes back
        EXPECT_EQ(linkState, 4);
    }
}

TEST_F(UpLoadSimTest, HopelessLinesEndTheTransferWithAStop) {
    struct Case {
        const char* what;
        void (*fault)(sim::Faults&);
    };
    for (const Case& c : {
             Case{"fifth bad block", [](sim::Faults& f) {
                  f.badBlocks = {3};
                  f.badBlockRepeat = 5;
              }},
             Case{"fourth expiry", [](sim::Faults& f) {
                  f.stallSeconds = 9.0;
                  f.stallBlock = 3;
              }},
         }) {
        SCOPED_TRACE(c.what);
        sim->state().faults = sim::Faults{};
        c.fault(sim->state().faults);
        h.written();
        upload();
        EXPECT_NE(h.written().find("of,4\r\n"), std::string::npos);
        EXPECT_EQ(ReadAll(path), card().closed[2].substr(0, 1024));  // blocks 1 and 2 stay
        for (int i = 0; i < 200 && linkState != 4; ++i) h.advance(0.1);
    }
}

// A stray unit in the queue mid-way (a message, noise ending in '!') is read
// with the block beside it; the copy stays the card's file, no block twice.
TEST_F(UpLoadSimTest, StrayUnitMidWayLeavesTheCopyWhole) {
    begin(3000);
    h.send("$E1!");
    finish();
    EXPECT_EQ(h.textVal(PANEL_UPLOADPROGRESS), "100%");
    EXPECT_EQ(messagePopups(), 0);
    EXPECT_EQ(ReadAll(path), card().closed[2]);
}

// Mid-transfer the user reaches for everything on the panel: every enabled
// control is committed and every enabled menu item chosen, then, as if the
// dimming had failed, every control's callback is called directly (the port
// controls aside: they end the link rather than talk over it). Nothing but
// the transfer's own commands reaches the instrument, and the copy is whole.
TEST_F(UpLoadSimTest, NothingButTheTransferReachesTheWireWhateverIsPressed) {
    ASSERT_FALSE(h.dimmed(PANEL_READACTIVEFILE));  // connected: the read button is usable
    const size_t before = headless::Writes(KelvaraHarness::kPort).size();
    begin(3000);
    EXPECT_TRUE(h.dimmed(PANEL_READACTIVEFILE));

    // Whatever popups the actions open are declined.
    size_t popupsSeen = headless::Popups().size();
    auto answerNextPopups = [&] {
        headless::AnswerFileSelect(VAL_NO_FILE_SELECTED, "");
        headless::AnswerConfirm(0);
    };
    answerNextPopups();
    auto afterAction = [&] {
        for (; popupsSeen < headless::Popups().size(); ++popupsSeen) {
            const auto kind = headless::Popups()[popupsSeen].kind;
            if (kind == headless::Popup::FileSelect) headless::AnswerFileSelect(VAL_NO_FILE_SELECTED, "");
            if (kind == headless::Popup::Confirm) headless::AnswerConfirm(0);
        }
        headless::RunPending();
    };

    const model::Panel* panel = model::FindPanel(h.panel());
    ASSERT_NE(panel, nullptr);
    std::vector<std::pair<int, CtrlCallbackPtr>> controls;
    for (const model::Control& c : panel->controls)
        if (c.kind != model::Kind::Timer && c.callback != nullptr) controls.emplace_back(c.id, c.callback);
    int pressed = 0;
    for (const auto& [id, callback] : controls) {
        pressed += h.commit(id) >= 0;
        afterAction();
    }
    for (const model::Menu& menu : panel->menus)
        for (const model::MenuItem& item : menu.items) {
            if (item.separator) continue;
            pressed += h.menu(item.id) >= 0;
            afterAction();
        }
    EXPECT_GT(pressed, 10) << "the walk reached too little of the panel";
    for (const auto& [id, callback] : controls) {
        if (id == PANEL_COMPORT || id == PANEL_CHANGECOMPORT) continue;
        callback(h.panel(), id, EVENT_COMMIT, nullptr, 0, 0);
        afterAction();
    }
    ReTryLast();
    afterAction();
    finish();

    const auto& writes = headless::Writes(KelvaraHarness::kPort);
    ASSERT_GT(writes.size(), before);
    EXPECT_EQ(writes[before].bytes, "OF,2,0002\r\n");
    size_t at = before + 1;
    for (; at < writes.size() && writes[at].bytes.rfind("of,", 0) == 0; ++at) {
    }
    ASSERT_LT(at, writes.size());
    EXPECT_EQ(writes[at].bytes, "WZ,2\r\n") << "after the transfer, the supervisor starts over";
    EXPECT_EQ(ReadAll(path), card().closed[2]);
    EXPECT_EQ(h.textVal(PANEL_UPLOADPROGRESS), "100%");
}

TEST_F(UpLoadSimTest, UploadedFilePlaysBack) {
    upload();
    expectPlaysBackWithRange3(path);
}

}  // namespace
}  // namespace files_test
