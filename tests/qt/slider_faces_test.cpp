// The position slider behaves alike on both faces: the same drags, once
// through the headless face and once through the Qt face's slider, give the
// same steps, the same places in the file and the same "End of file". A drag
// past either end stops at that end, and a drag commits once, where the handle
// is let go (nothing while it moves).
#include <gtest/gtest.h>

#include <QApplication>
#include <QSlider>
#include <cstdio>
#include <string>
#include <vector>

#include "app/panel_bindings.h"
#include "app/panel_callbacks.h"
#include "app/startup.h"
#include "charts/chart_state_owner.h"
#include "files/playback_state.h"
#include "platform/core_internal.h"
#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "platform/qt/qt_face.h"
#include "tests/qt/e2e_support.h"
#include "tests/qt/pump.h"
#include "tests/temp_dir.h"
#include "ui/kelvara_ids.h"
#include "ui/main_panel.h"

namespace {

// Where playback stands after each drag.
using Outcome = std::vector<std::string>;

std::string Place() {
    int step = -1;
    GetCtrlVal(mainPanel, PANEL_FILEPOSITION, &step);
    std::string end;
    GetCtrlVal(mainPanel, PANEL_PLAYBACKEND, &end);
    char text[120];
    std::snprintf(text, sizeof text, "step %d, byte %ld, \"%s\"", step, playback.playbackPosition,
                  end.c_str());
    return text;
}

// A stored file of some 200 KB: the slider's steps are 0, 64, 128 and 192 KiB
// and the end.
std::string WriteLongFile(const TempDir& dir) {
    std::string text = " Kelvara Ver,1.07,\r\n\r\n";
    for (int k = 0; text.size() < 200000; ++k)
        text += "D1,C0,8\r\nD1,C1,+1." + std::to_string(10000 + k % 90000) + "\r\n";
    const std::string path = dir.file("long.csv");
    FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
    return path;
}

struct Hands {
    virtual ~Hands() = default;
    virtual void drag(int step) = 0;
};

// Paused (raw plotting off), so nothing but the drags moves the place.
Outcome Script(Hands& hands) {
    ChartStateToChange().rawPlotOn = 0;
    Outcome o;
    o.push_back(Place());
    for (int step : {2, 99, -3, 1}) {
        hands.drag(step);
        o.push_back(Place());
    }
    return o;
}

struct HeadlessHands : Hands {
    void drag(int step) override { headless::CommitValue(mainPanel, PANEL_FILEPOSITION, step); }
};

Outcome OnTheHeadlessFace(const std::string& path) {
    headless::Use();
    ResetProgramState();
    RegisterKelvaraResourceNames();
    SetMainPanel(LoadPanel(0, KELVARA_UIR_PATH, KELVARA_MAIN_PANEL));
    EXPECT_GT(mainPanel, 0) << LastLoadError();
    headless::AnswerFileSelect(VAL_EXISTING_FILE_SELECTED, path);
    headless::SelectMenu(mainPanel, MENUBAR_FILE_OPEN);
    HeadlessHands hands;
    Outcome o = Script(hands);
    ClosePlotFile(GetPanelMenuBar(mainPanel), MENUBAR_FILE_CLOSE, nullptr, mainPanel);
    DiscardPanel(mainPanel);
    SetMainPanel(0);
    return o;
}

void Settle() {
    EXPECT_TRUE(Pump(5000, [] { return !core::SomethingDue(); }));
}

struct QtHands : Hands {
    QSlider* slider = nullptr;
    void drag(int step) override {
        ASSERT_TRUE(slider && slider->isEnabled());
        const long before = playback.playbackPosition;
        slider->setSliderDown(true);      // the handle taken
        slider->setSliderPosition(step);  // and moved: nothing happens yet
        Settle();
        EXPECT_EQ(playback.playbackPosition, before) << "a drag committed before it was let go";
        slider->setSliderDown(false);  // let go
        Settle();
    }
};

Outcome OnTheQtFace(const std::string& path) {
    UseQtFace();
    ResetProgramState();
    const int panel = e2e::ShowMainPanel();
    EXPECT_GT(panel, 0) << LastLoadError();
    e2e::PopupAnswerer popups;
    popups.path = path;
    Openfile(GetPanelMenuBar(panel), MENUBAR_FILE_OPEN, nullptr, panel);
    Settle();
    QtHands hands;
    for (QWidget* w : QApplication::allWidgets())
        if (w->objectName() == QLatin1String("FilePosition"))
            hands.slider = qobject_cast<QSlider*>(w);
    Outcome o = Script(hands);
    ClosePlotFile(GetPanelMenuBar(panel), MENUBAR_FILE_CLOSE, nullptr, panel);
    e2e::CloseMainPanel(panel);
    return o;
}

TEST(FacesAgree, PositionSliderDragsGiveTheSamePlaces) {
    TempDir dir("kelvara-slider");
    const std::string path = WriteLongFile(dir);
    const Outcome headless = OnTheHeadlessFace(path);
    const Outcome qt = OnTheQtFace(path);
    const Outcome expected = {
        "step 0, byte 0, \"\"",
        "step 2, byte 131072, \"\"",
        "step 4, byte " + std::to_string(std::filesystem::file_size(path)) + ", \"End of file\"",
        "step 0, byte 0, \"\"",
        "step 1, byte 65536, \"\"",
    };
    EXPECT_EQ(headless, expected);
    EXPECT_EQ(qt, expected);
}

}  // namespace
