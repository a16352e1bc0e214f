// Serial ports on the headless line: reads, the event-character callback,
// port numbers and failures.
#include <cstring>

#include "tests/platform_small_panel.h"

namespace {

constexpr int kPort = 4;

struct SerialLog {
    static inline std::vector<std::string> lines;
    static inline std::vector<double> times;
    static inline int calls = 0;
    // Reads every complete line, as the reply dispatcher does.
    static void ReadLines(int port, int eventMask, void*) {
        ++calls;
        EXPECT_EQ(eventMask, LWRS_RXFLAG);
        while (GetInQLen(port) > 0) {
            char line[26];
            const int n = ComRdTerm(port, line, 25, '\r');
            lines.emplace_back(line, static_cast<std::size_t>(n));
            times.push_back(headless::Now());
        }
    }
    static void Other(int, int, void*) { lines.push_back("other"); }
    static void Reset() {
        lines.clear();
        times.clear();
        calls = 0;
    }
};

void OpenLine() {
    headless::Use();
    SerialLog::Reset();
    headless::AddPort("ttyS3 (COM4)", kPort, "/dev/ttyS3");
    ASSERT_EQ(OpenComConfig(kPort, "", 115200, 0, 8, 1, 4096, -1), 0);
}

// A far end that sends scripted bytes at given times.
struct ScriptedFarEnd : headless::FarEnd {
    std::vector<std::pair<double, std::string>> script;
    std::string received;
    void Receive(const std::string& bytes, double) override { received += bytes; }
    std::size_t next = 0;
    void Play(std::vector<std::pair<double, std::string>> s) {
        script = std::move(s);
        next = 0;
    }
    std::string Poll(double now) override {
        std::string out;
        for (; next < script.size() && script[next].first <= now; ++next)
            out += script[next].second;
        return out;
    }
    double NextEventTime(double) override {
        return next < script.size() ? script[next].first : 1e300;
    }
};

TEST(Serial, ComRdTermStopsAtTheCountTheTerminatorOrTheTimeOut) {
    struct Case {
        const char* sent;
        int maxCount;
        const char* expected;
        int leftInQueue;
        double waited;
    };
    const Case cases[] = {
        {"abc\rdef\r", 25, "abc", 4, 0.0},  // terminator consumed, not stored
        {"abcdef\r", 4, "abcd", 3, 0.0},    // count reached first
        {"\r", 25, "", 0, 0.0},             // empty line
        {"abc", 25, "abc", 0, 1.0},         // no terminator: the port's time-out
        {"", 25, "", 0, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sent);
        OpenLine();
        headless::SendToProgram(kPort, c.sent);
        char buffer[32] = {};
        const double start = headless::Now();
        const int n = ComRdTerm(kPort, buffer, c.maxCount, '\r');
        EXPECT_EQ(std::string(buffer, static_cast<std::size_t>(n)), c.expected);
        EXPECT_EQ(GetInQLen(kPort), c.leftInQueue);
        EXPECT_DOUBLE_EQ(headless::Now() - start, c.waited);
    }
}

TEST(Serial, ComRdTermWaitsForTheRestOfALineAndHonoursSetComTime) {
    OpenLine();
    ScriptedFarEnd farEnd;
    farEnd.Play({{0.3, "$RS,"}, {0.5, "16\r"}});
    headless::AttachFarEnd(kPort, &farEnd);
    char buffer[32];
    int n = ComRdTerm(kPort, buffer, 25, '\r');
    EXPECT_EQ(std::string(buffer, static_cast<std::size_t>(n)), "$RS,16");
    EXPECT_DOUBLE_EQ(headless::Now(), 0.5);  // returned as soon as the CR came

    SetComTime(kPort, 0.25);
    farEnd.Play({{2.0, "late\r"}});
    n = ComRdTerm(kPort, buffer, 25, '\r');
    EXPECT_EQ(n, 0);
    EXPECT_DOUBLE_EQ(headless::Now(), 0.75);
    headless::AttachFarEnd(kPort, nullptr);
}

TEST(Serial, TheEventCharacterQueuesOneCallbackThatRunsWhenNothingElseRuns) {
    OpenLine();
    ASSERT_EQ(InstallComCallback(kPort, LWRS_RXFLAG, 50, '\r', SerialLog::ReadLines, nullptr), 0);
    headless::SendToProgram(kPort, "D1,C1,+1.0");
    headless::RunPending();
    EXPECT_EQ(SerialLog::calls, 0);  // no CR yet
    headless::SendToProgram(kPort, "0234\rD2,");
    headless::SendToProgram(kPort, "C1,+2\r");  // a second CR while one event waits
    EXPECT_EQ(SerialLog::calls, 0);             // queued, not run
    headless::RunPending();
    EXPECT_EQ(SerialLog::calls, 1);
    EXPECT_EQ(SerialLog::lines, (std::vector<std::string>{"D1,C1,+1.00234", "D2,C1,+2"}));

    // Replaced: the new callback gets the next event; null uninstalls.
    InstallComCallback(kPort, LWRS_RXFLAG, 600, '!', SerialLog::Other, nullptr);
    headless::SendToProgram(kPort, "x\r");
    headless::RunPending();
    EXPECT_EQ(SerialLog::lines.size(), 2u);
    headless::SendToProgram(kPort, "!");
    headless::RunPending();
    EXPECT_EQ(SerialLog::lines.back(), "other");
    InstallComCallback(kPort, LWRS_RXFLAG, 600, '!', nullptr, nullptr);
    headless::SendToProgram(kPort, "!");
    headless::RunPending();
    EXPECT_EQ(SerialLog::lines.size(), 3u);
}

// A reader may stop after a share of the lines (to give the interface its
// turn): the layer calls it again while whole lines wait, each call after the
// user's actions that fell due before it. One that reads nothing is not
// called again.
struct OneLineAtATime {
    static inline std::vector<std::string> log;
    static inline int panel = 0;
    static void Read(int port, int eventMask, void*) {
        EXPECT_EQ(eventMask, LWRS_RXFLAG);
        char line[26];
        const int n = ComRdTerm(port, line, 25, '\r');
        log.emplace_back(line, static_cast<std::size_t>(std::max(n, 0)));
        if (log.size() == 1) headless::Commit(panel, small::BUTTON);  // the user clicks meanwhile
    }
    static inline int idleCalls = 0;
    static void ReadNothing(int, int, void*) { ++idleCalls; }
};

TEST(Serial, AReaderThatStopsEarlyIsCalledAgainForTheLinesLeft) {
    OneLineAtATime::panel = small::Load();
    headless::AddPort("ttyS3 (COM4)", kPort, "/dev/ttyS3");
    ASSERT_EQ(OpenComConfig(kPort, "", 115200, 0, 8, 1, 4096, -1), 0);
    small::onControl = [](int, int) { OneLineAtATime::log.push_back("click"); };
    OneLineAtATime::log.clear();
    InstallComCallback(kPort, LWRS_RXFLAG, 50, '\r', OneLineAtATime::Read, nullptr);
    headless::SendToProgram(kPort, "one\rtwo\rthree\rfour");
    headless::RunPending();
    EXPECT_EQ(OneLineAtATime::log, (std::vector<std::string>{"one", "click", "two", "three"}));
    // "four" waits for its CR, which brings the next call.
    headless::SendToProgram(kPort, "\r");
    headless::RunPending();
    EXPECT_EQ(OneLineAtATime::log.back(), "four");

    InstallComCallback(kPort, LWRS_RXFLAG, 50, '\r', OneLineAtATime::ReadNothing, nullptr);
    headless::SendToProgram(kPort, "a\rb\r");
    headless::RunPending();
    EXPECT_EQ(OneLineAtATime::idleCalls, 1);
    small::onControl = nullptr;
}

// A device that vanishes is told once to the callback that asks for it, also
// when that callback is installed after the loss; one that does not ask is
// never called for it.
struct LossLog {
    static inline std::vector<int> masks;
    static void Record(int, int eventMask, void*) { masks.push_back(eventMask); }
};

TEST(Serial, ALostDeviceIsToldOnceToTheCallbackThatAsks) {
    OpenLine();
    LossLog::masks.clear();
    InstallComCallback(kPort, LWRS_RXFLAG, 50, '\r', LossLog::Record, nullptr);
    headless::VanishPort(kPort, true);
    headless::RunPending();
    EXPECT_TRUE(LossLog::masks.empty());
    InstallComCallback(kPort, LWRS_RXFLAG | LWRS_LOST, 50, '\r', LossLog::Record, nullptr);
    headless::RunPending();
    ASSERT_EQ(LossLog::masks, (std::vector<int>{LWRS_LOST}));
    EXPECT_LT(ComWrt(kPort, "RS\r\n", 4), 0);
    headless::RunPending();
    EXPECT_EQ(LossLog::masks.size(), 1u);
    // Opened again (it is back): a new loss is told again.
    headless::VanishPort(kPort, false);
    ASSERT_EQ(OpenComConfig(kPort, "", 115200, 0, 8, 1, 4096, -1), 0);
    InstallComCallback(kPort, LWRS_RXFLAG | LWRS_LOST, 50, '\r', LossLog::Record, nullptr);
    headless::VanishPort(kPort, true);
    headless::RunPending();
    EXPECT_EQ(LossLog::masks.size(), 2u);
}

TEST(Serial, BytesArrivingDuringACallbackWaitAndNoneIsLost) {
    const int panel = small::Load();
    headless::AddPort("ttyS3 (COM4)", kPort, "/dev/ttyS3");
    ASSERT_EQ(OpenComConfig(kPort, "", 115200, 0, 8, 1, 4096, -1), 0);
    InstallComCallback(kPort, LWRS_RXFLAG, 50, '\r', SerialLog::ReadLines, nullptr);
    SerialLog::Reset();
    // A far end streaming 20,000 lines (far beyond the nominal 4096-byte
    // queue) while a callback blocks the interface for 2 s.
    ScriptedFarEnd farEnd;
    for (int i = 0; i < 20000; ++i)
        farEnd.script.emplace_back(0.5 + i * 1e-4, "D1,C1," + std::to_string(i) + "\r");
    headless::AttachFarEnd(kPort, &farEnd);
    small::onControl = [](int, int) {
        Delay(2.0);
        EXPECT_EQ(SerialLog::calls, 0);
    };
    headless::Commit(panel, small::BUTTON);
    EXPECT_EQ(SerialLog::lines.size(), 15001u);  // all that came by the callback's end
    headless::Advance(1.0);
    ASSERT_EQ(SerialLog::lines.size(), 20000u);
    for (int i = 0; i < 20000; i += 997)
        EXPECT_EQ(SerialLog::lines[static_cast<std::size_t>(i)], "D1,C1," + std::to_string(i));
    EXPECT_DOUBLE_EQ(SerialLog::times.front(), 2.0);  // after the callback, not during it
    headless::AttachFarEnd(kPort, nullptr);
}

TEST(Serial, AFloodWithoutTheEventCharacterKeepsTheNewestMiBAndCountsTheRest) {
    struct Case {
        std::size_t chunk;
        int queueSize;  // given at open
        long long bound;
    };
    for (const Case& c : {Case{65536, 4096, 1 << 20}, Case{std::size_t(3) << 20, 4096, 1 << 20},
                          Case{65536, 2 << 20, 2 << 20}}) {
        SCOPED_TRACE(testing::Message() << c.chunk << " " << c.queueSize);
        const std::size_t chunk = c.chunk;
        const long long kBound = c.bound;
        OpenLine();
        ASSERT_EQ(OpenComConfig(kPort, "", 115200, 0, 8, 1, c.queueSize, -1), 0);
        InstallComCallback(kPort, LWRS_RXFLAG, 50, '\r', SerialLog::ReadLines, nullptr);
        // 20 MiB of noise without a CR, in chunks smaller and larger than the bound.
        const std::string noise(chunk, 'x');
        long long sent = 0;
        for (; sent < (20LL << 20); sent += static_cast<long long>(chunk))
            headless::SendToProgram(kPort, noise);
        EXPECT_EQ(GetInQLen(kPort), kBound);
        EXPECT_EQ(GetInQDropped(kPort), sent - kBound);
        // The CR at last: the callback reads the newest bytes only.
        headless::SendToProgram(kPort, "D1,C1,+1.5\r");
        headless::RunPending();
        EXPECT_EQ(SerialLog::calls, 1);
        EXPECT_LE(SerialLog::lines.size(), static_cast<std::size_t>(kBound / 25 + 2));
        std::string read;
        for (const std::string& line : SerialLog::lines) read += line;
        EXPECT_EQ(static_cast<long long>(read.size()), kBound - 1);  // all but the CR
        EXPECT_EQ(read.substr(read.size() - 10), "D1,C1,+1.5");
        EXPECT_EQ(GetInQDropped(kPort), sent + 11 - kBound);
        EXPECT_EQ(GetInQLen(kPort), 0);
    }
}

TEST(Serial, WritesReachTheFarEndAndFailOnAClosedOrVanishedPort) {
    OpenLine();
    ScriptedFarEnd farEnd;
    headless::AttachFarEnd(kPort, &farEnd);
    EXPECT_EQ(ComWrt(kPort, "RS\r\n", 4), 4);
    EXPECT_EQ(ComWrt(kPort, "RL\r\n", -1), 4);
    EXPECT_EQ(farEnd.received, "RS\r\nRL\r\n");
    EXPECT_EQ(headless::TakeWritten(kPort), "RS\r\nRL\r\n");
    EXPECT_EQ(headless::TakeWritten(kPort), "");
    ASSERT_EQ(headless::Writes(kPort).size(), 2u);

    headless::VanishPort(kPort, true);
    EXPECT_LT(ComWrt(kPort, "RS\r\n", 4), 0);
    EXPECT_LT(OpenComConfig(kPort, "", 115200, 0, 8, 1, 4096, -1), 0);  // reopen fails
    EXPECT_FALSE(headless::PortIsOpen(kPort));
    EXPECT_EQ(CloseCom(kPort), 0);
    EXPECT_EQ(CloseCom(kPort), 0);  // closing a closed port is harmless
    EXPECT_LT(ComWrt(kPort, "RS\r\n", 4), 0);
    EXPECT_LT(GetInQLen(kPort), 0);
    char buffer[4];
    EXPECT_LT(ComRdTerm(kPort, buffer, 4, '\r'), 0);
    EXPECT_LT(ComWrt(99, "x", 1), 0);  // never opened

    headless::VanishPort(kPort, false);
    headless::HoldPort(kPort, true);  // another program has it
    EXPECT_LT(OpenComConfig(kPort, "", 115200, 0, 8, 1, 4096, -1), 0);
    headless::HoldPort(kPort, false);
    EXPECT_EQ(OpenComConfig(kPort, "", 115200, 0, 8, 1, 4096, -1), 0);
    headless::SendToProgram(kPort, "abc");
    EXPECT_EQ(FlushInQ(kPort), 0);
    EXPECT_EQ(GetInQLen(kPort), 0);
    headless::AttachFarEnd(kPort, nullptr);
}

// The line's log of writes is for tests, yet a soak or a benchmark writes for
// hours: it keeps the latest writes, in order, and stops growing.
TEST(Serial, TheWriteLogKeepsTheLatestWritesAndStopsGrowing) {
    OpenLine();
    int written = 0;
    auto writeMany = [&](int count) {
        for (int end = written + count; written < end; ++written) {
            const std::string command = "WR," + std::to_string(written) + "\r\n";
            ASSERT_EQ(ComWrt(kPort, command.c_str(), static_cast<int>(command.size())),
                      static_cast<int>(command.size()));
        }
        headless::TakeWritten(kPort);
    };
    writeMany(20000);
    const auto& writes = headless::Writes(kPort);
    ASSERT_GE(writes.size(), 4096u);
    ASSERT_LE(writes.size(), 8192u);
    std::size_t outOfPlace = 0;
    for (std::size_t k = 0; k < writes.size(); ++k)
        outOfPlace +=
            writes[k].bytes !=
            "WR," + std::to_string(written - static_cast<int>(writes.size() - k)) + "\r\n";
    EXPECT_EQ(outOfPlace, 0u) << "the log is not the latest writes in order";

    const std::size_t capacity = writes.capacity();
    writeMany(50000);
    EXPECT_EQ(writes.capacity(), capacity);
    EXPECT_EQ(writes.back().bytes, "WR,69999\r\n");
}

TEST(Serial, PortsKeepTheirNumbersAndNamedDevicesComeFirst) {
    headless::Use();
    headless::AddPort("ttyS0 (COM1)", 1, "/dev/ttyS0");
    headless::AddPort("ttyUSB0 (COM5)", 5, "/dev/ttyUSB0");
    const int pty = AddSerialDevice("/dev/pts/7");
    EXPECT_EQ(AddSerialDevice("/dev/pts/7"), pty);  // same device, same number
    std::vector<SerialPortEntry> ports;
    ASSERT_TRUE(ListSerialPorts(&ports));
    ASSERT_EQ(ports.size(), 3u);
    EXPECT_EQ(ports[0].device, "/dev/pts/7");
    EXPECT_EQ(ports[0].label, "pts/7 (COM" + std::to_string(pty) + ")");
    EXPECT_EQ(ports[1].label, "ttyS0 (COM1)");
    EXPECT_EQ(ports[2].number, 5);
    EXPECT_NE(pty, 1);
    EXPECT_NE(pty, 5);
    ASSERT_TRUE(ListSerialPorts(&ports));
    EXPECT_EQ(ports[0].number, pty);
    EXPECT_LT(OpenComConfig(42, "", 115200, 0, 8, 1, 4096, -1), 0);  // no such port
}

}  // namespace
