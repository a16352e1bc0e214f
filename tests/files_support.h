// What the data-file tests share: a fresh temporary directory per test, whole
// files read and written, the harness with the subsystem's own state reset,
// stored files built the way the instrument and the program write them, and
// playback as the user starts it.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "app/panel_callbacks.h"
#include "charts/chart_state_owner.h"
#include "files/playback_state.h"
#include "files/upload_state.h"
#include "link/protocol.h"
#include "tests/harness/harness.h"
#include "tests/temp_dir.h"

namespace files_test {

inline std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteAll(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A file header as the instrument and the recording write it; the part
// number's fifteenth character is the pressure-range code.
inline std::string FileHeader(char rangeDigit, int sampleRate, const char* eol = "\r\n") {
    std::string part = "KEL-100-200-AB";
    part += rangeDigit;
    std::string h;
    h += std::string(" Kelvara Ver,1.07,") + eol;
    h += " Part #," + part + eol;
    h += std::string(" Serial #,12345") + eol;
    h += std::string(" Date & Time,2026-03-05T07:04:09") + eol;
    h += " Sample rate," + std::to_string(sampleRate) + ",Hz" + eol;
    h += std::string(" Burst Length,0,Min.") + eol;
    h += std::string(" Burst Interval,60,Min.") + eol;
    h += std::string(" NewFileLength,Continuous") + eol + eol;
    return h;
}

// The time of sample period k, shown by the time display when it is played.
inline std::string PeriodTime(int k) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", (k / 3600) % 24, (k / 60) % 60, k % 60);
    return text;
}

// `periods` sample periods at `rate` Hz: the sample-period line, the time and
// a pressure.
inline std::string DataLines(int periods, int rate, const char* eol = "\r\n", int first = 0) {
    std::string body;
    for (int k = first; k < first + periods; ++k) {
        body += "D1,C0," + std::to_string(rate) + eol;
        body += "D1,C9," + PeriodTime(k) + eol;
        char pressure[32];
        std::snprintf(pressure, sizeof pressure, "D1,C1,+%07.5f", 1.0 + k * 0.00001);
        body += std::string(pressure) + eol;
    }
    return body;
}

// An upload block as the instrument sends it: data, check bytes, '!'.
inline std::string Block(const std::string& data) {
    unsigned char high = 0, low = 0;
    UpLoadCheckBytes(reinterpret_cast<const unsigned char*>(data.data()),
                     static_cast<int>(data.size()), &high, &low);
    return data + static_cast<char>(high) + static_cast<char>(low) + "!";
}

// The harness with this subsystem's own state back at its start-up values.
class FilesTest : public testing::Test {
protected:
    FilesTest() {
        upLoad = UpLoadState{};
        HoldWireForTransfer(0);
        playback = PlaybackState{};
    }
    void TearDown() override {
        EXPECT_TRUE(headless::UnexpectedPopups().empty())
            << "unexpected popup: " << headless::UnexpectedPopups().front();
    }
    bool popupShown(const std::string& title) const {
        for (const auto& p : headless::Popups())
            if (p.title == title) return true;
        return false;
    }
    int messagePopups() const {
        int count = 0;
        for (const auto& p : headless::Popups()) count += p.kind == headless::Popup::Message;
        return count;
    }
    const headless::Popup* lastPopup() const {
        return headless::Popups().empty() ? nullptr : &headless::Popups().back();
    }
    // The user opens `path` from the File menu for playback.
    void open(const std::string& path) {
        headless::AnswerFileSelect(VAL_EXISTING_FILE_SELECTED, path);
        h.menu(MENUBAR_FILE_OPEN);
    }
    // One tick of the playback timer.
    void tick() { ReadFileTimer(h.panel(), PANEL_READFILETIMER, EVENT_TIMER_TICK, nullptr, 0, 0); }
    std::string timeShown() const { return h.textVal(PANEL_TIMEDISPLAY); }
    // A copy of an upload whose range code is 3, opened on the raw plot:
    // the code is taken and the third tick shows sample period 1.
    void expectPlaysBackWithRange3(const std::string& path) {
        ChartStateToChange().plotSource = 1;
        ChartStateToChange().rawPlotOn = 1;
        open(path);
        EXPECT_EQ(filePressureRange, 3);
        EXPECT_EQ(pressureRange, 3);
        for (int i = 0; i < 3; ++i) tick();
        EXPECT_EQ(timeShown(), PeriodTime(1));
    }

    KelvaraHarness h;
    TempDir dir;
};

// Playback on the raw plot, as the user starts it.
class PlaybackFixture : public FilesTest {
protected:
    void SetUp() override {
        ChartStateToChange().plotSource = 1;
        ChartStateToChange().rawPlotOn = 1;
    }
};

}  // namespace files_test
