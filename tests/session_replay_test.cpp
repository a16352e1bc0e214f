// One whole session over the serial line, replayed on the headless face:
// connect and read the configuration, stream and plot, write a setting, turn
// the stream off, upload a file from the card. The instrument's side is a
// recording (tests/golden/session.wire); what the program sends and shows
// must match tests/golden/session_replay.txt byte for byte.
//
// KELVARA_REGENERATE_GOLDENS=1 records the session anew from the simulated
// instrument and writes both files (read their diff before committing them).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/resource.h"
#include "sim/headless_far_end.h"
#include "sim/wire_log.h"
#include "tests/harness/golden.h"
#include "tests/harness/harness.h"
#include "tests/temp_dir.h"

namespace {

constexpr const char* kWireLog = "session.wire";
constexpr const char* kReplay = "session_replay.txt";

// Times are written so that they read back as the same double: the replay
// hands each chunk over at the very instant it was recorded.
std::string Time(double t) {
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", t);
    return text;
}

std::string Unescape(const std::string& text) {
    std::string bytes;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == '\\') {
            bytes += '\\';
            ++i;
        } else if (text[i] == '\\' && i + 3 < text.size() && text[i + 1] == 'x') {
            bytes += static_cast<char>(std::stoi(text.substr(i + 2, 2), nullptr, 16));
            i += 3;
        } else {
            bytes += text[i];
        }
    }
    return bytes;
}

// The simulator as the far end, with every chunk either way written down:
//   <time> RX <bytes the program wrote>
//   <time> TX <bytes the instrument sent, as the program received them>
// in the simulator's wire-log escapes.
class RecordingFarEnd final : public headless::FarEnd {
public:
    explicit RecordingFarEnd(sim::Engine& engine) : sim_(engine) {}
    void Receive(const std::string& bytes, double now) override {
        log_ += Time(now) + " RX " + sim::WireLog::Escape(bytes) + "\n";
        sim_.Receive(bytes, now);
    }
    std::string Poll(double now) override {
        std::string bytes = sim_.Poll(now);
        if (!bytes.empty()) log_ += Time(now) + " TX " + sim::WireLog::Escape(bytes) + "\n";
        return bytes;
    }
    double NextEventTime(double now) override { return sim_.NextEventTime(now); }
    const std::string& log() const { return log_; }

private:
    sim::HeadlessFarEnd sim_;
    std::string log_;
};

// The recording played back: each TX chunk at its time, but never before the
// program has written as many chunks as it had when the chunk was recorded
// (a reply at the instant of its command must follow that command). The
// program's writes are kept for the transcript.
class ReplayFarEnd final : public headless::FarEnd {
public:
    explicit ReplayFarEnd(const std::string& log) {
        std::istringstream lines(log);
        std::string line;
        int written = 0;
        while (std::getline(lines, line)) {
            const size_t space = line.find(' ');
            if (line.empty() || line[0] == '#' || space == std::string::npos) continue;
            const std::string tag = line.substr(space + 1, 3);
            if (tag == "RX ") ++written;
            if (tag == "TX ")
                chunks_.push_back(
                    {std::stod(line.substr(0, space)), written, Unescape(line.substr(space + 4))});
        }
    }
    void Receive(const std::string& bytes, double now) override {
        ++written_;
        sent_ += Time(now) + " sends " + sim::WireLog::Escape(bytes) + "\n";
    }
    std::string Poll(double now) override {
        std::string bytes;
        for (; next_ < chunks_.size() && due(now); ++next_) bytes += chunks_[next_].bytes;
        return bytes;
    }
    double NextEventTime(double) override {
        return next_ < chunks_.size() && chunks_[next_].after <= written_ ? chunks_[next_].time
                                                                          : 1e300;
    }
    std::string takeSent() { return std::exchange(sent_, ""); }
    bool played() const { return next_ == chunks_.size(); }

private:
    struct Chunk {
        double time;
        int after;  // the program's writes before it
        std::string bytes;
    };
    bool due(double now) const {
        return chunks_[next_].time <= now && chunks_[next_].after <= written_;
    }
    std::vector<Chunk> chunks_;
    size_t next_ = 0;
    int written_ = 0;
    std::string sent_;
};

// What the panel shows after each step: the controls the session touches,
// with their values and whether they are dimmed, the popups shown since the
// last step and the points plotted.
const int kShown[] = {
    PANEL_STATUS,           PANEL_PARTNUMBER,     PANEL_SERIALNUMBER,
    PANEL_FIRMWAREVERSION,  PANEL_BATTERYVOLTAGE, PANEL_BLUEPOWER,
    PANEL_SAMPLERATE,       PANEL_BURSTLENGTH,    PANEL_BURSTINTERVAL,
    PANEL_NEWFILE,          PANEL_TIMETAG,        PANEL_PRESSURESENSOR,
    PANEL_TEMPSENSOR,       PANEL_WATERTEMP,      PANEL_EXTPRESSURESENSORS,
    PANEL_FILESTARTTIME,    PANEL_SETYEAR,        PANEL_SETMONTH,
    PANEL_SETDAY,           PANEL_SETHOUR,        PANEL_SETMINUTE,
    PANEL_SETSECOND,        PANEL_OUTPUTLOCAL,    PANEL_OUTPUTBLUE,
    PANEL_OUTPUTSHORE,      PANEL_OUTPUTDATA,     PANEL_ACTIVEFILENUMBER,
    PANEL_UPLOADFILENUMBER, PANEL_UPLOADFILE,     PANEL_UPLOADPROGRESS,
    PANEL_STREAMSAMPLERATE, PANEL_DATEDISPLAY,    PANEL_TIMEDISPLAY,
    PANEL_RAWVALUE1,        PANEL_RAWVALUE2,      PANEL_RAWVALUE3,
    PANEL_RAWVALUE4,
};

std::string Shown(const KelvaraHarness& h) {
    std::ostringstream s;
    for (int control : kShown) {
        std::string text;
        double number = 0;
        s << "  " << ControlName(control) << " = ";
        if (GetCtrlVal(h.panel(), control, &text) >= 0)
            s << '"' << sim::WireLog::Escape(text) << '"';
        else if (GetCtrlVal(h.panel(), control, &number) >= 0) s << number;
        else s << "(unreadable)";
        s << (h.dimmed(control) ? " dimmed" : "") << '\n';
    }
    static const char* const kKinds[] = {"message", "confirm", "file select"};
    for (const headless::Popup& popup : headless::Popups())
        s << "  " << kKinds[popup.kind] << " popup \"" << popup.title << "\"\n";
    headless::ClearPopups();
    for (int chart : {PANEL_CHARTRAWDATA, PANEL_CHARTPROCESSEDDATA})
        s << "  " << ControlName(chart) << ": " << headless::ChartPoints(h.panel(), chart).size()
          << " points plotted, " << headless::ChartClears(h.panel(), chart) << " clears\n";
    return s.str();
}

// The user's side of the session. `step` is told when each step is done.
template <typename Step>
void Session(KelvaraHarness& h, const std::string& uploadPath, Step step) {
    h.openPort();
    for (int i = 0; i < 600 && h.textVal(PANEL_STATUS) != "Connected"; ++i) h.advance(0.1);
    step("connected, configuration read");

    h.commit(PANEL_OUTPUTLOCAL, 1);
    h.commit(PANEL_RAWSTARTSTOP, 1);
    h.advance(5.0);
    step("local output on, 5 s of the stream plotted");

    h.commit(PANEL_SAMPLERATE, 2);
    h.advance(3.0);
    step("sample rate 2 Hz written while streaming");

    h.commit(PANEL_OUTPUTLOCAL, 0);
    h.advance(3.0);
    step("local output off");

    h.commit(PANEL_UPLOADFILENUMBER, 1);
    headless::AnswerFileSelect(VAL_NEW_FILE_SELECTED, uploadPath);
    h.commit(PANEL_UPLOADFILE, 1);
    for (int i = 0; i < 3000 && h.intVal(PANEL_UPLOADFILE) == 1; ++i) h.advance(0.1);
    step("file 1 uploaded");

    // The link starts over after an upload: the configuration is read again.
    for (int i = 0;
         i < 600 && (h.dimmed(PANEL_SAMPLERATE) || h.textVal(PANEL_STATUS) != "Connected"); ++i)
        h.advance(0.1);
    step("configuration read again");
}

std::string FileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The session against the simulated instrument, written down as the wire log.
std::string Record() {
    TempDir dir("kelvara-session");
    KelvaraHarness h;
    sim::Engine engine;
    RecordingFarEnd farEnd(engine);
    headless::AttachFarEnd(KelvaraHarness::kPort, &farEnd);
    Session(h, dir.file("upload.csv"), [](const std::string&) {});
    headless::AttachFarEnd(KelvaraHarness::kPort, nullptr);
    return "# A whole session with the simulated Kelvara, recorded by\n"
           "# tests/session_replay_test.cpp: <virtual time> RX|TX <bytes>.\n" +
           farEnd.log();
}

TEST(SessionReplay, WholeSessionSendsAndShowsAsRecorded) {
    if (golden::Regenerating()) golden::Write(kWireLog, Record());
    TempDir dir("kelvara-session");
    const std::string uploadPath = dir.file("upload.csv");
    KelvaraHarness h;
    ReplayFarEnd farEnd(golden::Read(kWireLog));
    headless::AttachFarEnd(KelvaraHarness::kPort, &farEnd);
    std::string transcript;
    Session(h, uploadPath, [&](const std::string& what) {
        transcript +=
            farEnd.takeSent() + "--- " + what + " (at " + Time(headless::Now()) + ")\n" + Shown(h);
    });
    const std::string upload = FileText(uploadPath);
    transcript += "uploaded file: " + std::to_string(upload.size()) + " bytes, first line \"" +
                  sim::WireLog::Escape(upload.substr(0, upload.find('\n'))) + "\"\n";
    headless::AttachFarEnd(KelvaraHarness::kPort, nullptr);
    EXPECT_TRUE(farEnd.played()) << "the session ended before the recording did";
    golden::Expect(kReplay, transcript);
}

}  // namespace
