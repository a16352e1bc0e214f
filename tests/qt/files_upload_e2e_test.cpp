// End to end over a pseudo-terminal with kelvara-sim and the Qt face: the
// instrument killed in the middle of an upload. The transfer ends at once, the
// panel says it failed and a popup says how much of the file arrived and
// where it is; what arrived stays on disk and is the start of the card's file.
// Before the kill, the read button pressed mid-transfer puts nothing on the
// wire but the transfer's own commands.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/state.h"
#include "files/upload_state.h"
#include "platform/platform.h"
#include "sim/engine.h"
#include "sim/flash_card.h"
#include "sim/state.h"
#include "tests/qt/e2e_fixture.h"
#include "ui/callbacks.h"
#include "ui/kelvara_ids.h"

namespace {

using e2e::ReadAll;

class UpLoadEndToEnd : public e2e::EndToEndTest {
protected:
    std::string text(int control) const {
        std::string value;
        GetCtrlVal(panel, control, &value);
        return value;
    }
    e2e::PopupAnswerer popups;
};

TEST_F(UpLoadEndToEnd, InstrumentKilledMidUploadEndsItAsFailedAndKeepsWhatArrived) {
    const std::string clock = "2026-03-05T07:04:09";
    const std::string log = file("wire.log");
    e2e::Simulator sim({"--files", "3", "--clock", clock, "--log", log});
    ASSERT_FALSE(sim.device().empty());
    sim::Config config;
    config.clockStart = clock;
    config.preloadedFiles = 3;
    sim::Engine reference(config);
    reference.poll(0.0);
    const std::string* original = sim::FindFile(reference.state(), 2);
    ASSERT_NE(original, nullptr);

    choosePort(sim.device());
    ASSERT_TRUE(Pump(30000, [] { return linkState == 4; })) << "no connection";
    EXPECT_FALSE(dimmed(PANEL_READACTIVEFILE));

    popups.path = file("upload2.csv");
    SetCtrlVal(panel, PANEL_UPLOADFILENUMBER, 2);
    SetCtrlVal(panel, PANEL_UPLOADFILE, 1);
    UpLoadFile(panel, PANEL_UPLOADFILE, EVENT_COMMIT, nullptr, 0, 0);
    ASSERT_TRUE(Pump(30000, [] {
        return upLoad.upLoadFileOpen == 1 && upLoad.upLoadDataBytes >= 2048;
    })) << "the transfer did not get going";
    ASSERT_LT(static_cast<size_t>(upLoad.upLoadDataBytes) + 2048, original->size())
        << "too small to cut";

    // The read button is dimmed; pressed all the same, it asks nothing.
    EXPECT_TRUE(dimmed(PANEL_READACTIVEFILE));
    ReadActiveFile(panel, PANEL_READACTIVEFILE, EVENT_COMMIT, nullptr, 0, 0);
    const int before = upLoad.upLoadDataBytes;
    ASSERT_TRUE(Pump(30000, [before] { return upLoad.upLoadDataBytes >= before + 1024; }));
    std::vector<std::string> fromProgram = e2e::WireLines(log, "RX");
    size_t at = 0;
    while (at < fromProgram.size() && fromProgram[at] != "OF,2,0002") ++at;
    ASSERT_LT(at, fromProgram.size()) << "no upload on the wire";
    for (size_t i = at + 1; i < fromProgram.size(); ++i)
        EXPECT_EQ(fromProgram[i].rfind("of,", 0), 0u) << fromProgram[i];

    sim.killNow();
    ASSERT_TRUE(Pump(60000, [this] { return intVal(PANEL_UPLOADFILE) == 0; }))
        << "the transfer did not end";
    EXPECT_EQ(upLoad.upLoadFileOpen, 0);
    EXPECT_LT(upLoad.upLoadTimeOuts, 4u)
        << "ended by the watchdog's patience, not by the lost link";
    EXPECT_EQ(text(PANEL_UPLOADPROGRESS), "Failed");

    const std::string copy = ReadAll(popups.path);
    EXPECT_GE(copy.size(), static_cast<size_t>(before + 1024));
    EXPECT_LT(copy.size(), original->size());
    EXPECT_EQ(original->compare(0, copy.size(), copy), 0) << "what arrived is not the file's start";

    ASSERT_FALSE(popups.messages.empty()) << "no popup told the user";
    const std::string& message = popups.messages.back();
    EXPECT_NE(message.find("incomplete: " + std::to_string(copy.size()) + " bytes arrived of the " +
                           std::to_string(original->size()) + " bytes"),
              std::string::npos)
        << message;
    EXPECT_NE(message.find(popups.path), std::string::npos) << message;

    ASSERT_TRUE(Pump(30000, [this] { return status() == "Not Connected"; })) << status();
    EXPECT_EQ(text(PANEL_UPLOADPROGRESS), "Failed");
}

}  // namespace
