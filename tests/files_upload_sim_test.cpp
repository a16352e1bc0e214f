// Uploads from the simulated instrument over the in-memory line, on the
// virtual clock: the copy must equal the card's file byte for byte, through
// damaged blocks and a stalled block, and play back with its range code.
#include <filesystem>

#include "app/panel_callbacks.h"
#include "link/link_state.h"
#include "sim/headless_far_end.h"
#include "sim/state.h"
#include "tests/files_support.h"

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
        h.commit(PANEL_UPLOADFILENUMBER, 2);
        headless::AnswerFileSelect(VAL_NEW_FILE_SELECTED, path);
        h.commit(PANEL_UPLOADFILE, 1);
        h.advance(0.1);
        ASSERT_EQ(h.intAttr(PANEL_UPLOADTIMER, ATTR_ENABLED), 1) << "the transfer did not start";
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
             Case{"damaged blocks",
                  [](sim::Faults& f) {
                      f.badBlocks = {1, 7, 26};
                      f.badBlockRepeat = 4;  // four bad sendings, then a good one
                  }},
             Case{"stalled block",
                  [](sim::Faults& f) {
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
             Case{"fifth bad block",
                  [](sim::Faults& f) {
                      f.badBlocks = {3};
                      f.badBlockRepeat = 5;
                  }},
             Case{"fourth expiry",
                  [](sim::Faults& f) {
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
        EXPECT_EQ(ReadAll(path + ".partial"),
                  card().closed[2].substr(0, 1024));  // blocks 1 and 2 stay
        EXPECT_FALSE(std::filesystem::exists(path));
        std::filesystem::remove(path + ".partial");  // not asked about in the next case
        for (int i = 0; i < 200 && linkState != 4; ++i) h.advance(0.1);
    }
}

// The simulator's stream with a stray unit (a message the reader does not
// act on) in the same delivery as its `nth` upload block, as when a reply to a
// command arrives just ahead of a block.
class StrayUnitBeforeBlock final : public headless::FarEnd {
public:
    StrayUnitBeforeBlock(sim::Engine& engine, int nth) : inner_(engine), blocksLeft_(nth) {}
    void Receive(const std::string& bytes, double now) override { inner_.Receive(bytes, now); }
    std::string Poll(double now) override {
        std::string out = inner_.Poll(now);
        if (!out.empty() && out.back() == '!' && out[0] != '$' && --blocksLeft_ == 0)
            out = "$E1!" + out;
        return out;
    }
    double NextEventTime(double now) override { return inner_.NextEventTime(now); }

private:
    sim::HeadlessFarEnd inner_;
    int blocksLeft_;
};

// The reader reads both units of that delivery; it never falls a block behind
// (which answered every later block one unit late and wrote one twice).
TEST_F(UpLoadSimTest, StrayUnitWithABlockLeavesTheCopyWhole) {
    StrayUnitBeforeBlock line(*sim, 5);
    headless::AttachFarEnd(KelvaraHarness::kPort, &line);
    upload();
    headless::AttachFarEnd(KelvaraHarness::kPort, nullptr);
    EXPECT_EQ(h.textVal(PANEL_UPLOADPROGRESS), "100%");
    EXPECT_EQ(messagePopups(), 0);
    EXPECT_EQ(ReadAll(path), card().closed[2]);
}

TEST_F(UpLoadSimTest, UploadedFilePlaysBack) {
    upload();
    expectPlaysBackWithRange3(path);
}

}  // namespace
}  // namespace files_test
