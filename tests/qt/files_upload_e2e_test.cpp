// End to end over a pseudo-terminal with kelvara-sim and the Qt face: an
// upload stopped with the button that says so, then one whose instrument is
// killed in the middle. Each ends at once; the panel says "Aborted" or
// "Failed" and a popup says how much of the file arrived and where it is;
// what arrived stays on disk as NAME.partial, the start of the card's file,
// and nothing takes the chosen name. Before the kill, the read button pressed
// mid-transfer puts nothing on the wire but the transfer's own commands.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <filesystem>
#include <string>
#include <vector>

#include "app/panel_callbacks.h"
#include "files/upload_state.h"
#include "link/link_state.h"
#include "platform/platform.h"
#include "sim/engine.h"
#include "sim/flash_card.h"
#include "sim/state.h"
#include "tests/qt/e2e_fixture.h"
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
    // The upload button's widget, as the user sees and clicks it.
    static QPushButton* uploadButton() {
        for (QWidget* w : QApplication::allWidgets())
            if (w->objectName() == QLatin1String("UpLoadFile"))
                return qobject_cast<QPushButton*>(w);
        return nullptr;
    }
    // The popup of an ending without a whole copy: how much of how much
    // arrived, and where it is kept.
    void expectPartialKept(const std::string& copy, size_t reported) {
        ASSERT_FALSE(popups.messages.empty()) << "no popup told the user";
        const std::string& message = popups.messages.back();
        EXPECT_NE(message.find("incomplete: " + std::to_string(copy.size()) +
                               " bytes arrived of the " + std::to_string(reported) + " bytes"),
                  std::string::npos)
            << message;
        EXPECT_NE(message.find("kept in " + popups.path + ".partial, not in " + popups.path),
                  std::string::npos)
            << message;
        EXPECT_FALSE(std::filesystem::exists(popups.path));
    }
    e2e::PopupAnswerer popups;
};

TEST_F(UpLoadEndToEnd, StoppedAndKilledUploadsSaySoAndKeepWhatArrivedAsPartial) {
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

    // The button says how to stop the transfer, and a click on it does.
    popups.path = file("stopped.csv");
    QPushButton* button = uploadButton();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text().toStdString(), "Up Load");
    SetCtrlVal(panel, PANEL_UPLOADFILENUMBER, 2);
    button->click();
    ASSERT_TRUE(Pump(30000, [] {
        return upLoad.upLoadFileOpen == 1 && upLoad.upLoadDataBytes >= 2048;
    })) << "the transfer did not get going";
    EXPECT_EQ(button->text().toStdString(), "Stop Upload");
    button->click();
    ASSERT_TRUE(Pump(30000, [this] {
        return intVal(PANEL_UPLOADFILE) == 0 && !popups.messages.empty();
    })) << "the transfer did not stop";
    EXPECT_EQ(button->text().toStdString(), "Up Load");
    EXPECT_EQ(text(PANEL_UPLOADPROGRESS), "Aborted");
    const std::string stopped = ReadAll(popups.path + ".partial");
    EXPECT_GE(stopped.size(), 2048u);
    EXPECT_EQ(original->compare(0, stopped.size(), stopped), 0)
        << "what arrived is not the file's start";
    expectPartialKept(stopped, original->size());
    ASSERT_TRUE(Pump(30000, [] { return linkState == 4; })) << "the link did not come back";
    popups.messages.clear();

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
    size_t at = fromProgram.size();  // this transfer's start: the last one on the wire
    while (at > 0 && fromProgram[at - 1] != "OF,2,0002") --at;
    ASSERT_GT(at, 0u) << "no upload on the wire";
    --at;
    for (size_t i = at + 1; i < fromProgram.size(); ++i)
        EXPECT_EQ(fromProgram[i].rfind("of,", 0), 0u) << fromProgram[i];

    sim.killNow();
    ASSERT_TRUE(Pump(60000, [this] { return intVal(PANEL_UPLOADFILE) == 0; }))
        << "the transfer did not end";
    EXPECT_EQ(upLoad.upLoadFileOpen, 0);
    EXPECT_LT(upLoad.upLoadTimeOuts, 4u)
        << "ended by the watchdog's patience, not by the lost link";
    EXPECT_EQ(text(PANEL_UPLOADPROGRESS), "Failed");

    const std::string copy = ReadAll(popups.path + ".partial");
    EXPECT_GE(copy.size(), static_cast<size_t>(before + 1024));
    EXPECT_LT(copy.size(), original->size());
    EXPECT_EQ(original->compare(0, copy.size(), copy), 0) << "what arrived is not the file's start";
    expectPartialKept(copy, original->size());

    ASSERT_TRUE(Pump(30000, [this] { return status() == "Not Connected"; })) << status();
    EXPECT_EQ(text(PANEL_UPLOADPROGRESS), "Failed");
}

}  // namespace
