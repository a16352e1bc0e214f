// The reply dispatcher: one table of lines in and the controls, flags and bytes
// that come out, then framing and faults.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "charts/chart_state_owner.h"
#include "files/files_state_owner.h"
#include "link/link.h"
#include "link/link_state_owner.h"
#include "link/protocol.h"
#include "platform/resource.h"
#include "tests/decimal_comma_locale.h"
#include "tests/harness/harness.h"
#include "tests/temp_dir.h"

namespace {

constexpr int kAny = -99999;
const char* const kNoText = nullptr;

struct Expect {
    int control;
    int dimmed;        // 1 dimmed, 0 enabled
    int value = kAny;  // int value, or the ring index for the sample rate
    const char* text = kNoText;
    double real = kAny;  // value of a control that holds a double
};

struct ReplyCase {
    const char* line;                      // as received, without its CR
    std::function<void(int panel)> setup;  // control values before the line
    int linkStateBefore;
    std::vector<Expect> expect;
    int awaitingAfter;    // awaitingReply before is always 1
    const char* written;  // bytes written in reaction
    int linkStateAfter = kAny;
};

const int kClockFields[] = {PANEL_SETYEAR, PANEL_SETMONTH,  PANEL_SETDAY,
                            PANEL_SETHOUR, PANEL_SETMINUTE, PANEL_SETSECOND};
const int kStartFields[] = {PANEL_STARTYEAR, PANEL_STARTMONTH, PANEL_STARTDAY, PANEL_STARTHOUR,
                            PANEL_STARTMINUTE};

auto Set(int control, int value) {
    return [=](int panel) { SetCtrlVal(panel, control, value); };
}
auto Nothing() {
    return [](int) {};
}
auto SetReal(int control, double value) {
    return [=](int panel) { SetCtrlVal(panel, control, value); };
}
auto SetText(int control, const char* text) {
    return [=](int panel) { SetCtrlVal(panel, control, text); };
}

std::vector<Expect> All(const int* controls, int count, int dimmed) {
    std::vector<Expect> e;
    for (int i = 0; i < count; ++i) e.push_back({controls[i], dimmed});
    return e;
}

// "RG\r\n" is the pending command in every row: a row that leaves the command
// unanswered writes it again.
const char* const kResend = "RG\r\n";
// A "$" line that is not the pending command's reply (noise, a reply out of
// order) leaves the command pending for the supervisor's next tick, at once.
const char* const kLeftPending = "";

const ReplyCase kReplyCases[] = {
    // echoes of written settings: answered whatever the value
    {"$WS,8", Set(PANEL_SAMPLERATE, 8), 4, {{PANEL_SAMPLERATE, 0}}, 0, ""},
    {"$WS,16", Set(PANEL_SAMPLERATE, 8), 4, {{PANEL_SAMPLERATE, 1}}, 0, ""},
    {"$WL,5", Set(PANEL_BURSTLENGTH, 5), 4, {{PANEL_BURSTLENGTH, 0}}, 0, ""},
    {"$WI,3", Set(PANEL_BURSTINTERVAL, 4), 4, {{PANEL_BURSTINTERVAL, 1}}, 0, ""},
    {"$WF,1", Set(PANEL_NEWFILE, 1), 4, {{PANEL_NEWFILE, 0}}, 0, ""},
    {"$WX,2", Set(PANEL_EXTPRESSURESENSORS, 2), 4, {{PANEL_EXTPRESSURESENSORS, 0}}, 0, ""},
    {"$WG,2", Set(PANEL_TIMETAG, 0), 4, {{PANEL_TIMETAG, 0}}, 0, ""},
    {"$WG,1", Set(PANEL_TIMETAG, 0), 4, {{PANEL_TIMETAG, 1}}, 0, ""},
    {"$WC,1", Set(PANEL_TEMPSENSOR, 1), 4, {{PANEL_TEMPSENSOR, 0}}, 0, ""},
    {"$WW,2", Set(PANEL_WATERTEMP, 0), 4, {{PANEL_WATERTEMP, 0}}, 0, ""},
    {"$WR,1", Set(PANEL_FILESTARTTIME, 1), 4, {{PANEL_FILESTARTTIME, 0}}, 0, ""},
    {"$WB,2", Set(PANEL_BLUEPOWER, 1), 4, {{PANEL_BLUEPOWER, 1}}, 0, ""},
    // the pressure-sensor echo asks for the temperature channel, not awaited
    {"$WE,1", Set(PANEL_PRESSURESENSOR, 1), 4, {{PANEL_PRESSURESENSOR, 0}}, 0, "RC\r\n"},
    {"$WT,1", Nothing(), 4, All(kClockFields, 6, 0), 0, ""},
    {"$WT,0", Nothing(), 4, All(kClockFields, 6, 1), 1, kLeftPending},
    {"$WQ,1", Nothing(), 4, All(kStartFields, 5, 0), 0, ""},
    {"$WQ,2", Nothing(), 4, All(kStartFields, 5, 1), 1, kLeftPending},
    {"$WA,1", Nothing(), 4, {}, 1, kLeftPending},
    // the keep-alive echo: the whole line must match
    {"$WZ,2", Nothing(), 4, {}, 0, "", 4},
    {"$WZ,2", Nothing(), 3, {}, 1, kLeftPending, 4},  // ends the probe, leaves the flag
    {"$WZ,20", Nothing(), 3, {}, 1, kLeftPending, 3},
    {"$WZ,3", Nothing(), 4, {}, 1, kLeftPending, 4},
    // output switches take the instrument's state
    {"$OL,1", Set(PANEL_OUTPUTLOCAL, 0), 4, {{PANEL_OUTPUTLOCAL, 0, 1}}, 0, ""},
    {"$OS,2", Set(PANEL_OUTPUTSHORE, 1), 4, {{PANEL_OUTPUTSHORE, 0, 0}}, 0, ""},
    {"$OB,7", Set(PANEL_OUTPUTBLUE, 1), 4, {{PANEL_OUTPUTBLUE, 1, 1}}, 1, kLeftPending},
    {"$OX,1", Nothing(), 4, {}, 1, kLeftPending},
    // read replies
    {"$RK,1.07", Nothing(), 4, {{PANEL_FIRMWAREVERSION, 0, kAny, "1.07"}}, 0, ""},
    {"$RD,24-03-05-001", Nothing(), 4, {{PANEL_SERIALNUMBER, 0, kAny, "24-03-05-001"}}, 0, ""},
    {"$RS,32", Nothing(), 4, {{PANEL_SAMPLERATE, 0, 5}}, 0, ""},
    {"$RS,16", Nothing(), 4, {{PANEL_SAMPLERATE, 0, 4}}, 0, ""},
    {"$RS,2", Nothing(), 4, {{PANEL_SAMPLERATE, 0, 1}}, 0, ""},
    {"$RS,1", Nothing(), 4, {{PANEL_SAMPLERATE, 0, 0}}, 0, ""},
    {"$RS,64", Nothing(), 4, {{PANEL_SAMPLERATE, 0, 0}}, 0, ""},
    {"$RS,0", Nothing(), 4, {{PANEL_SAMPLERATE, 0, 0}}, 0, ""},
    {"$RL,30", Nothing(), 4, {{PANEL_BURSTLENGTH, 0, 30}}, 0, ""},
    {"$RI,60", Nothing(), 4, {{PANEL_BURSTINTERVAL, 0, 60}}, 0, ""},
    {"$RF,7", Nothing(), 4, {{PANEL_NEWFILE, 0, 7}}, 0, ""},
    {"$RX,15", Nothing(), 4, {{PANEL_EXTPRESSURESENSORS, 0, 15}}, 0, ""},
    {"$RX,16", Set(PANEL_EXTPRESSURESENSORS, 4), 4, {{PANEL_EXTPRESSURESENSORS, 1, 0}}, 0, ""},
    {"$RX,-1", Set(PANEL_EXTPRESSURESENSORS, 4), 4, {{PANEL_EXTPRESSURESENSORS, 1, 0}}, 0, ""},
    {"$RG,1", Set(PANEL_TIMETAG, 0), 4, {{PANEL_TIMETAG, 0, 1}}, 0, ""},
    {"$RG,3", Set(PANEL_TIMETAG, 0), 4, {{PANEL_TIMETAG, 1, 0}}, 1, kResend},
    {"$RE,2", Set(PANEL_PRESSURESENSOR, 1), 4, {{PANEL_PRESSURESENSOR, 0, 0}}, 0, ""},
    {"$RR,1", Nothing(), 4, {{PANEL_FILESTARTTIME, 0, 1}}, 0, ""},
    {"$RM,2", Set(PANEL_OUTPUTLOCAL, 1), 4, {{PANEL_OUTPUTLOCAL, 0, 0}}, 0, ""},
    {"$RN,1", Nothing(), 4, {{PANEL_OUTPUTBLUE, 0, 1}}, 0, ""},
    {"$RB,1", Nothing(), 4, {{PANEL_BLUEPOWER, 0, 1}}, 0, ""},
    {"$RB,0", Nothing(), 4, {{PANEL_BLUEPOWER, 1}}, 1, kLeftPending},
    // optional sensors and port: 0 means absent
    {"$RC,0", Set(PANEL_TEMPSENSOR, 1), 4, {{PANEL_TEMPSENSOR, 1, 0}}, 0, ""},
    {"$RC,1", Nothing(), 4, {{PANEL_TEMPSENSOR, 0, 1}}, 0, ""},
    {"$RW,2", Set(PANEL_WATERTEMP, 1), 4, {{PANEL_WATERTEMP, 0, 0}}, 0, ""},
    {"$RW,5", Nothing(), 4, {{PANEL_WATERTEMP, 1}}, 1, kLeftPending},
    {"$RO,0", Set(PANEL_OUTPUTSHORE, 1), 4, {{PANEL_OUTPUTSHORE, 1, 0}}, 0, ""},
    {"$RT,2024-03-05T14:07:09",
     Nothing(),
     4,
     {{PANEL_SETYEAR, 0, 2024},
      {PANEL_SETMONTH, 0, 3},
      {PANEL_SETDAY, 0, 5},
      {PANEL_SETHOUR, 0, 14},
      {PANEL_SETMINUTE, 0, 7},
      {PANEL_SETSECOND, 0, 9},
      {PANEL_SYNCTOPC, 0},
      {PANEL_SETCLOCK, 0},
      {PANEL_READCLOCK, 0},
      {PANEL_COMPCLOCK, 0}},
     0,
     ""},
    {"$RV,16.20", Nothing(), 4, {{PANEL_BATTERYVOLTAGE, 0}, {PANEL_READBATTERY, 0}}, 0, ""},
    {"$RV,16.80",
     Nothing(),
     4,
     {{PANEL_BATTERYVOLTAGE, 0, kAny, kNoText, 16.8}, {PANEL_READBATTERY, 0}},
     0,
     ""},
    // numbers the field cannot hold are refused: the control keeps its value
    // and stays dimmed, and the answer counts as received
    {"$RV,1e999",
     SetReal(PANEL_BATTERYVOLTAGE, 15.5),
     4,
     {{PANEL_BATTERYVOLTAGE, 1, kAny, kNoText, 15.5}, {PANEL_READBATTERY, 0}},
     0,
     ""},
    {"$RV,-1e999",
     SetReal(PANEL_BATTERYVOLTAGE, 15.5),
     4,
     {{PANEL_BATTERYVOLTAGE, 1, kAny, kNoText, 15.5}},
     0,
     ""},
    {"$RL,99999999999", Set(PANEL_BURSTLENGTH, 30), 4, {{PANEL_BURSTLENGTH, 1, 30}}, 0, ""},
    {"$RL,-5", Set(PANEL_BURSTLENGTH, 30), 4, {{PANEL_BURSTLENGTH, 1, 30}}, 0, ""},
    {"$RI,0", Set(PANEL_BURSTINTERVAL, 60), 4, {{PANEL_BURSTINTERVAL, 1, 60}}, 0, ""},
    {"$RF,366", Set(PANEL_NEWFILE, 7), 4, {{PANEL_NEWFILE, 1, 7}}, 0, ""},
    {"$RP,10000", Nothing(), 4, {{PANEL_ACTIVEFILENUMBER, 1, 1}}, 0, ""},
    {"$WP,-3", Nothing(), 4, {{PANEL_ACTIVEFILENUMBER, 1, 1}}, 0, ""},
    {"$RT,2024-13-05T14:07:09",
     Set(PANEL_SETMONTH, 7),
     4,
     {{PANEL_SETMONTH, 1, 7}, {PANEL_SETYEAR, 1}, {PANEL_READCLOCK, 0}},
     0,
     ""},
    {"$RT,2024-04-31T14:07:09", Set(PANEL_SETDAY, 9), 4, {{PANEL_SETDAY, 1, 9}}, 0, ""},
    {"$RT,2024-03-05T24:00:00", Set(PANEL_SETHOUR, 9), 4, {{PANEL_SETHOUR, 1, 9}}, 0, ""},
    {"$RT,2024-03-05T14:07:99999999999",
     Set(PANEL_SETSECOND, 9),
     4,
     {{PANEL_SETSECOND, 1, 9}},
     0,
     ""},
    {"$RQ,2024-06-31T10:00",
     Set(PANEL_STARTDAY, 9),
     4,
     {{PANEL_STARTDAY, 1, 9}, {PANEL_STARTHOUR, 1}},
     0,
     ""},
    {"$RQ,2099-12-31T23:59", Set(PANEL_STARTYEAR, 2030), 4, {{PANEL_STARTYEAR, 1, 2030}}, 0, ""},
    {"$RQ,2024-06-09T10:60", Set(PANEL_STARTMINUTE, 9), 4, {{PANEL_STARTMINUTE, 1, 9}}, 0, ""},
    // a compare reply while another command waits: compared only when asked
    // for (OnlyTheAwaitedCompareReplyWaitsForThePcSecond)
    {"$RZ,2024-03-05T10:00:05",
     [](int) { headless::SetLocalTime(2024, 3, 5, 10, 0, 3.25); },
     4,
     {{PANEL_CLOCKDELTA, 1}},
     1,
     kLeftPending},
    {"$RZ,2024-03-05T25:00:00",
     SetText(PANEL_CLOCKDELTA, "1.00"),
     4,
     {{PANEL_CLOCKDELTA, 1, kAny, "1.00"}},
     0,
     ""},
    {"$RA,1", Nothing(), 4, {}, 1, kLeftPending},
    // other "$" lines are unanswered
    {"$", Nothing(), 4, {}, 1, kLeftPending},
    {"$XY,1", Nothing(), 4, {}, 1, kLeftPending},
};

class Dispatcher : public ::testing::Test {
protected:
    void SetUp() override {
        h.openPort();
        // The supervisor stays out of the way: every byte written is the
        // dispatcher's.
        SetCtrlAttribute(h.panel(), PANEL_SECONDTIMER, ATTR_ENABLED, 0);
        DimAllConfig(0);
        SendTracked("RG\r\n");
        h.written();
        LinkStateToChange().linkState = kLinkConnected;
    }
    void receive(const std::string& bytes) {
        h.send(bytes);
        headless::RunPending();
    }
    KelvaraHarness h;
};

// Runs every row of the table; where a row re-sends, the re-send follows the
// line after the 0.05 s pause.
void RunReactionTable(KelvaraHarness& h, const std::function<void(const std::string&)>& receive) {
    for (const ReplyCase& c : kReplyCases) {
        SCOPED_TRACE(std::string("line ") + c.line + " in state " +
                     std::to_string(c.linkStateBefore));
        DimAllConfig(0);
        c.setup(h.panel());
        SendTracked("RG\r\n");
        h.written();
        LinkStateToChange().linkState = static_cast<LinkState>(c.linkStateBefore);
        LinkStateToChange().retryCount = 2;
        const double before = headless::Now();

        receive(std::string(c.line) + "\r");

        for (const Expect& e : c.expect) {
            SCOPED_TRACE(ControlName(e.control));
            EXPECT_EQ(h.dimmed(e.control), e.dimmed != 0);
            if (e.value != kAny) {
                const int actual = e.control == PANEL_SAMPLERATE
                                       ? h.intAttr(e.control, ATTR_CTRL_INDEX)
                                       : h.intVal(e.control);
                EXPECT_EQ(actual, e.value);
            }
            if (e.text != kNoText) {
                EXPECT_EQ(h.textVal(e.control), e.text);
            }
            if (e.real != kAny) {
                EXPECT_DOUBLE_EQ(h.doubleVal(e.control), e.real);
            }
        }
        EXPECT_EQ(awaitingReply, c.awaitingAfter);
        // A re-send counts, an answer resets, a line left pending changes nothing.
        const bool resent = std::string(c.written) == kResend;
        EXPECT_EQ(retryCount, c.awaitingAfter ? (resent ? 3 : 2) : 0);
        if (!resent && c.awaitingAfter) {
            EXPECT_EQ(headless::Now(), before) << "no pause";
        }
        if (resent) {
            ASSERT_FALSE(headless::Writes(KelvaraHarness::kPort).empty());
            EXPECT_NEAR(headless::Writes(KelvaraHarness::kPort).back().time - before, 0.05, 1e-6);
        }
        EXPECT_EQ(h.written(), c.written);
        if (c.linkStateAfter != kAny) {
            EXPECT_EQ(linkState, c.linkStateAfter);
        }
        EXPECT_STREQ(lastCommand, "RG\r\n");
    }
}

TEST_F(Dispatcher, ReactionTable) {
    RunReactionTable(h, [&](const std::string& bytes) { receive(bytes); });
}

// Once the user-interface toolkit has set the C library's locale to the
// user's, a decimal comma must not change how the instrument's numbers read.
TEST_F(Dispatcher, ReactionTableUnderADecimalCommaLocale) {
    DecimalCommaLocale comma;
    ASSERT_TRUE(comma.active()) << DecimalCommaLocale::kMissing;
    RunReactionTable(h, [&](const std::string& bytes) { receive(bytes); });
}

TEST_F(Dispatcher, RefusedSettingIsNotResentByTheSupervisor) {
    SetCtrlVal(h.panel(), PANEL_SAMPLERATE, 8);
    SendTracked("WS,8\r\n");
    h.written();
    receive("$WS,16\r");
    SetCtrlAttribute(h.panel(), PANEL_SECONDTIMER, ATTR_ENABLED, 1);
    h.advance(5.0);
    EXPECT_TRUE(h.dimmed(PANEL_SAMPLERATE));
    EXPECT_EQ(h.written().find("WS,8"), std::string::npos);
}

TEST_F(Dispatcher, PartNumberSetsTheRangeCodeAndTheChartGain) {
    struct {
        const char* line;
        int code;
        double gain;
    } cases[] = {
        {"$RH,TKLM-031-118C-3-RQS", 3, 3.0},
        {"$RH,TKLM-031-118C-1-RQS", 1, 1.0},
        {"$RH,TKLM-031-118C-2-RQS", 2, 10.0},
        {"$RH,TKLM-031-118C-10RQS", 10, 10.0},
        {"$RH,TKLM", 0, 10.0},  // a short part number: no code
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        ChartStateToChange().plotSource = 0;
        receive(std::string(c.line) + "\r");
        EXPECT_EQ(h.textVal(PANEL_PARTNUMBER), LineTextAt(c.line, 4));
        EXPECT_FALSE(h.dimmed(PANEL_PARTNUMBER));
        EXPECT_EQ(instrumentPressureRange, c.code);
        EXPECT_EQ(pressureRange, c.code);
        EXPECT_DOUBLE_EQ(h.doubleAttr(PANEL_CHARTRAWDATA, ATTR_YAXIS_GAIN), c.gain);
        EXPECT_DOUBLE_EQ(h.doubleAttr(PANEL_CHARTPROCESSEDDATA, ATTR_YAXIS_GAIN), c.gain);
        EXPECT_EQ(awaitingReply, 0);
    }
    // While a file is played back only the instrument's code changes.
    ChartStateToChange().plotSource = 1;
    ChartStateToChange().pressureRange = ChartStateToChange().filePressureRange = 1;
    receive("$RH,TKLM-031-118C-3-RQS\r");
    EXPECT_EQ(instrumentPressureRange, 3);
    EXPECT_EQ(pressureRange, 1);
    EXPECT_DOUBLE_EQ(h.doubleAttr(PANEL_CHARTRAWDATA, ATTR_YAXIS_GAIN), 10.0);
}

TEST_F(Dispatcher, RepliesHandedToTheirOwnersCountAsAnswers) {
    // (A compare reply counts only when it was asked for:
    // OnlyTheAwaitedCompareReplyWaitsForThePcSecond.)
    const char* lines[] = {"$RQ,2024-12-31T23:59", "$RP,5", "$WP,6"};
    for (const char* line : lines) {
        SCOPED_TRACE(line);
        SendTracked("RG\r\n");
        h.written();
        receive(std::string(line) + "\r");
        EXPECT_EQ(awaitingReply, 0);
        EXPECT_EQ(h.written(), "");
    }
    EXPECT_EQ(h.intVal(PANEL_ACTIVEFILENUMBER), 6);
}

TEST_F(Dispatcher, ClockReadBackRaisesTheDayLimitForTheReportedMonth) {
    // The user committed February 2023, which limits the day to 28.
    for (int c : kClockFields) SetCtrlAttribute(h.panel(), c, ATTR_DIMMED, 0);
    SetCtrlAttribute(h.panel(), PANEL_SETCLOCK, ATTR_DIMMED, 0);
    h.commit(PANEL_SETYEAR, 2023);
    h.commit(PANEL_SETMONTH, 2);
    ASSERT_EQ(h.intAttr(PANEL_SETDAY, ATTR_MAX_VALUE), 28);
    SendTracked("RT\r\n");
    h.written();

    receive("$RT,2024-03-31T10:00:00\r");
    EXPECT_EQ(h.intVal(PANEL_SETDAY), 31);
    EXPECT_EQ(h.intAttr(PANEL_SETDAY, ATTR_MAX_VALUE), 31);
    h.commit(PANEL_SETCLOCK);
    EXPECT_EQ(h.written(), "WT,24-03-31T10:00:00\r\n");
}

// However many lines arrive in one burst, the dispatcher holds the panel for
// about a second at most; what it has no time to re-send stays pending for
// the supervisor.
TEST_F(Dispatcher, NoBurstHoldsThePanelForMoreThanAboutASecond) {
    auto repeat = [](const std::string& text, int times) {
        std::string all;
        for (int i = 0; i < times; ++i) all += text;
        return all;
    };
    struct Burst {
        const char* what;
        const char* pending;
        std::string bytes;
    } bursts[] = {
        // each compare waits for the next PC second
        {"compare replies", "RZ\r\n", repeat("$RZ,2024-03-05T10:00:05\r", 20)},
        // error lines, each answered: the retry count never reaches the reopen
        {"error lines", "RG\r\n", repeat("E\r$RG,1\r", 40)},
        // the fifth unanswered reply would reopen the port late in the burst
        {"late reopen", "RG\r\n", repeat("E\r$RG,1\r", 12) + repeat("E\r", 5)},
    };
    for (const Burst& b : bursts) {
        SCOPED_TRACE(b.what);
        headless::SetLocalTime(2024, 3, 5, 10, 0, 3.25);
        SendTracked(b.pending);
        h.written();
        LinkStateToChange().retryCount = 0;
        const double before = headless::Now();
        receive(b.bytes);
        EXPECT_LE(headless::Now() - before, 1.1 + 1e-6);
    }
    // The first compare reply is compared (handled at 10:00:03.25).
    EXPECT_EQ(h.textVal(PANEL_CLOCKDELTA), "1.75");
    // The late burst left its command pending, and the port open.
    EXPECT_EQ(awaitingReply, 1);
    EXPECT_TRUE(headless::PortIsOpen(KelvaraHarness::kPort));
    EXPECT_EQ(linkState, 4);
}

// A line that never pauses (a wrong device, a stuck sender): every delivery
// ends inside a data line, so each read waits for the rest and finds more.
// The call reads what was queued when it began and then gives the panel back
// within the hold limit; the stream's later lines are the next call's.
class StreamWithoutPause final : public headless::FarEnd {
public:
    void Receive(const std::string&, double) override {}
    std::string Poll(double now) override {
        std::string out;
        for (; next_ <= now && next_ < end_; next_ += 0.002) out += "1.00234\rD1,C1,+";
        return out;
    }
    double NextEventTime(double now) override { return next_ < end_ ? std::max(now, next_) : 1e9; }

private:
    double next_ = headless::Now();
    const double end_ = next_ + 30.0;  // 30 s of stream from now
};

TEST_F(Dispatcher, AStreamThatNeverPausesDoesNotHoldThePanel) {
    h.send("D1,C1,+1.00234\rD1,C1,+");
    StreamWithoutPause stream;
    headless::AttachFarEnd(KelvaraHarness::kPort, &stream);
    const double before = headless::Now();
    ComCallback(KelvaraHarness::kPort, LWRS_RXFLAG, nullptr);
    EXPECT_LE(headless::Now() - before, 1.1 + 0.01);
    headless::AttachFarEnd(KelvaraHarness::kPort, nullptr);
}

// Only the answer the program waits for may wait: a compare reply nobody asked
// for compares nothing and holds nothing; the one asked for waits for the PC's
// next second, also after error lines and their re-sends in the same call.
TEST_F(Dispatcher, OnlyTheAwaitedCompareReplyWaitsForThePcSecond) {
    headless::SetLocalTime(2024, 3, 5, 10, 0, 3.25);
    LinkStateToChange().awaitingReply = 0;
    const double before = headless::Now();
    receive("$RZ,2024-03-05T10:00:05\r");
    EXPECT_EQ(headless::Now(), before);
    EXPECT_TRUE(h.dimmed(PANEL_CLOCKDELTA));
    EXPECT_EQ(h.written(), "");

    SendTracked("RZ\r\n");
    h.written();
    receive("E\rE\r$RZ,2024-03-05T10:00:05\r");
    EXPECT_EQ(h.written(), "RZ\r\nRZ\r\n");
    // Handled at 10:00:03.35, after the two pauses.
    EXPECT_EQ(h.textVal(PANEL_CLOCKDELTA), "1.65");
    EXPECT_EQ(awaitingReply, 0);
}

TEST_F(Dispatcher, AnswersDriveTheConfigurationRead) {
    LinkStateToChange().linkState = kLinkReadingConfiguration;
    GetAllConfig(1);
    EXPECT_EQ(h.written(), "WZ,2\r\n");
    const double before = headless::Now();
    receive("$WZ,2\r");
    EXPECT_EQ(h.written(), "RH\r\n");
    EXPECT_NEAR(headless::Now() - before, 0.01, 1e-6);
    // A pending read answered with a value outside the accepted set is asked again.
    receive("$RH,TKLM-031-118C-1-RQS\r$RK,1\r$RD,1\r$RS,8\r$RL,1\r$RI,2\r$RF,0\r");
    EXPECT_EQ(h.written(), "RK\r\nRD\r\nRS\r\nRL\r\nRI\r\nRF\r\nRG\r\n");
    receive("$RG,9\r");
    EXPECT_EQ(h.written(), "RG\r\n");
    EXPECT_EQ(linkState, 1);
}

TEST_F(Dispatcher, ELineResendsTheLastCommand) {
    LinkStateToChange().awaitingReply = 0;
    const double before = headless::Now();
    receive("E,bad command\r");
    EXPECT_EQ(h.written(), "RG\r\n");
    EXPECT_EQ(awaitingReply, 1);
    EXPECT_NEAR(headless::Now() - before, 0.05, 1e-6);
}

TEST_F(Dispatcher, DataLinesAreShownPlottedRecordedAndMarkedAlive) {
    const std::string path = ::testing::TempDir() + "link_recording.csv";
    std::remove(path.c_str());
    FilesStateToChange().recordingFile =
        CVI_OpenFile(path.c_str(), VAL_WRITE_ONLY, VAL_TRUNCATE, VAL_BINARY);
    ASSERT_GT(recordingFile, 0);
    FilesStateToChange().recordingOn = 1;
    LinkStateToChange().dataLineSeen = LinkStateToChange().dataLineThisTick = 0;
    ChartStateToChange().plotSource = 1;  // a file is played back: shown and recorded, not plotted
    receive("D1,C1,+1.00234\r");
    EXPECT_EQ(h.textVal(PANEL_OUTPUTDATA), "D1,C1,+1.00234");
    EXPECT_EQ(dataLineSeen, 1);
    EXPECT_EQ(dataLineThisTick, 1);
    EXPECT_EQ(awaitingReply, 1);  // no answer check for data lines
    EXPECT_EQ(h.written(), "");
    CVI_CloseFile(recordingFile);
    FilesStateToChange().recordingOn = 0;
    std::ifstream in(path, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    EXPECT_EQ(content.str(), "D1,C1,+1.00234\r\n");
}

TEST_F(Dispatcher, FramingLongLinesAndEmptyLines) {
    // 30 characters: a data line of 25, then "$WZ,2" read as a line of its own.
    const std::string first25 = "D1,C1,+1.0023400000000000";
    ASSERT_EQ(first25.size(), 25u);
    receive(first25 + "$WZ,2\r");
    EXPECT_EQ(h.textVal(PANEL_OUTPUTDATA), first25);
    EXPECT_EQ(awaitingReply, 0);
    EXPECT_EQ(h.written(), "");

    // Two CRs in a row: the empty line between them is ignored.
    SendTracked("RL\r\n");
    h.written();
    receive("\r\r$RL,9\r");
    EXPECT_EQ(h.intVal(PANEL_BURSTLENGTH), 9);
    EXPECT_EQ(awaitingReply, 0);
    EXPECT_EQ(h.written(), "");
}

TEST_F(Dispatcher, NoiseAndOverlongLinesNeverCrash) {
    LinkStateToChange().awaitingReply = 0;
    std::string noise;
    unsigned seed = 12345;
    for (int i = 0; i < 4000; ++i) {
        seed = seed * 1103515245u + 12345u;
        char c = static_cast<char>((seed >> 16) & 0xFF);
        if (c == '$' || c == 'E') c = 'x';  // noise that looks like nothing
        noise += c;
    }
    noise += "\r" + std::string(300, 'D') + "\r" + std::string(300, 'z') + "\r";
    receive(noise);
    EXPECT_EQ(awaitingReply, 0);
    EXPECT_EQ(h.written(), "");
    // The line still works afterwards.
    SendTracked("RI\r\n");
    h.written();
    receive("$RI,12\r");
    EXPECT_EQ(h.intVal(PANEL_BURSTINTERVAL), 12);
    EXPECT_EQ(awaitingReply, 0);
}

TEST_F(Dispatcher, RepeatedRefusalsReopenThePortWithoutHoldingThePanel) {
    // Refusals in one burst: the pauses before their re-sends fit in a tenth of
    // a second, the rest are left pending for the supervisor.
    LinkStateToChange().retryCount = 0;
    double before = headless::Now();
    receive("$RG,3\r$RG,3\r$RG,3\r$RG,3\r");
    EXPECT_NEAR(headless::Now() - before, 2 * 0.05, 1e-6);
    EXPECT_EQ(h.written(), "RG\r\nRG\r\n");
    EXPECT_EQ(awaitingReply, 1);
    // One call each: the fifth attempt closes the port, what was still queued
    // goes with it, and nothing waits for the reopen inside the call.
    receive("$RG,3\r");
    receive("$RG,3\r");
    before = headless::Now();
    receive("$RG,3\r$RL,44\r");
    EXPECT_NEAR(headless::Now() - before, 0.05, 1e-6);
    EXPECT_EQ(linkState, 0);
    EXPECT_EQ(h.written(), "RG\r\nRG\r\n");
    EXPECT_FALSE(headless::PortIsOpen(KelvaraHarness::kPort));
    EXPECT_NE(h.intVal(PANEL_BURSTLENGTH), 44);
    // The supervisor's next tick opens it again, with the dispatcher on it.
    SetCtrlAttribute(h.panel(), PANEL_SECONDTIMER, ATTR_ENABLED, 1);
    h.advance(1.0);
    EXPECT_TRUE(headless::PortIsOpen(KelvaraHarness::kPort));
    receive("$RL,45\r");
    EXPECT_EQ(h.intVal(PANEL_BURSTLENGTH), 45);
}

TEST_F(Dispatcher, AHungUpPortIsKeptForTheSupervisorToRetry) {
    headless::VanishPort(KelvaraHarness::kPort, true);
    for (int i = 0; i < 5; ++i) ReTryLast();  // writes fail; the fifth attempt reopens, in vain
    EXPECT_EQ(linkState, 0);
    EXPECT_EQ(comPort, KelvaraHarness::kPort);
    EXPECT_FALSE(headless::PortIsOpen(KelvaraHarness::kPort));
    headless::VanishPort(KelvaraHarness::kPort, false);
    SetCtrlAttribute(h.panel(), PANEL_SECONDTIMER, ATTR_ENABLED, 1);
    h.advance(10.0);  // the supervisor starts over and, unanswered, reopens the port
    EXPECT_TRUE(headless::PortIsOpen(KelvaraHarness::kPort));
}

TEST_F(Dispatcher, AfterTheUploadHandOffNothingMoreIsReadOrResent) {
    for (int c : {PANEL_OUTPUTLOCAL, PANEL_OUTPUTBLUE, PANEL_OUTPUTSHORE})
        SetCtrlVal(h.panel(), c, 0);
    SetCtrlVal(h.panel(), PANEL_SAMPLERATE, 8);
    SetCtrlAttribute(h.panel(), PANEL_UPLOADFILENUMBER, ATTR_MAX_VALUE, 10);
    SetCtrlVal(h.panel(), PANEL_UPLOADFILENUMBER, 2);
    SetCtrlAttribute(h.panel(), PANEL_UPLOADFILE, ATTR_DIMMED, 0);
    h.commit(PANEL_UPLOADFILE, 1);
    ASSERT_EQ(h.written(), "OI,0002\r\n");
    const TempDir dir("kelvara-dispatcher");  // nothing left there by an earlier run
    headless::AnswerFileSelect(VAL_NEW_FILE_SELECTED, dir.file("link_upload.csv"));
    // Something was pending: the answer check would re-send lastCommand.
    LinkStateToChange().awaitingReply = 1;
    receive("$OI,500\r");
    EXPECT_EQ(h.written(), "OF,2,0002\r\n");  // the transfer's command, once
    EXPECT_EQ(retryCount, 0);
}

TEST_F(Dispatcher, IgnoresEventsOtherThanTheLineEnd) {
    h.send("$RL,77\r");
    ComCallback(KelvaraHarness::kPort, 1, nullptr);
    EXPECT_NE(h.intVal(PANEL_BURSTLENGTH), 77);
}

}  // namespace
