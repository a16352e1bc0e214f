// Data-file benchmarks on the headless face:
//  1. upload throughput against the paced simulated instrument (115200 baud),
//     on the virtual clock, as a share of the wire limit of the stop-and-wait
//     transfer (goal: at least 95 %);
//  2. the same against the unpaced simulator, in real time (goal: at least
//     1 MB/s);
//  3. playback of a one-hour 8 Hz recorded file at speed 64 (goal: at most
//     59 s) and at speed 1 (goal: real time within 1 %), on the virtual clock,
//     with the processor time the ticks took as the real-time sample.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "app/startup.h"
#include "bench/headless_panel.h"
#include "bench/stored_file.h"
#include "files/playback_state.h"
#include "link/link.h"
#include "link/link_state.h"
#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "platform/resource.h"
#include "sim/engine.h"
#include "sim/headless_far_end.h"
#include "sim/state.h"
#include "ui/kelvara_ids.h"

namespace {

using bench::kPort;
// With 8N1 framing each byte takes 10 bits on the wire, so 115200 baud carries 11520 bytes per
// second; both upload limits below divide by this.
constexpr double kWireBytesPerSecond = 11520.0;  // 115200 baud, 8N1

// Reads an integer control; the upload loop polls PANEL_UPLOADFILE with it until the button leaves
// 1.
int IntVal(int panel, int control) {
    int value = 0;
    GetCtrlVal(panel, control, &value);
    return value;
}

// Reads the file as raw bytes. A file that cannot be opened yields an empty string, so the copy
// check reports DIFFERS instead of throwing.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct UpLoadResult {
    bool copied = false;
    double virtualSeconds = 0.0;  // from "OF,2" to the end
    double realSeconds = 0.0;
    size_t bytes = 0;
};

// Cuts the generated file to exactly size bytes and stores it as closed file 2. It then connects
// by stepping the virtual clock up to 3000 × 0.01 s = 30 s until linkState is 4. The popup answers
// are queued before the upload button is committed, so the dialogs find them when they open.
UpLoadResult UpLoad(bool paced, size_t size, const std::string& destination) {
    UpLoadResult result;
    const int panel = bench::StartPanel("bench_files");
    sim::Config config;
    config.paced = paced;
    sim::Engine engine(config);
    std::string file = bench::StoredFile(static_cast<int>(size / 90) + 1, 4).substr(0, size);
    engine.state().flash.closed[2] = file;
    engine.state().flash.activeNumber = 3;
    sim::HeadlessFarEnd farEnd(engine);
    headless::AttachFarEnd(kPort, &farEnd);
    headless::CommitValue(panel, PANEL_COMPORT, kPort);
    for (int i = 0; i < 3000 && linkState != 4; ++i) headless::Advance(0.01);
    headless::CommitValue(panel, PANEL_UPLOADFILENUMBER, 2);
    if (size > 1000000) headless::AnswerConfirm(1);  // the large-file question
    headless::AnswerFileSelect(VAL_NEW_FILE_SELECTED, destination);

    const auto realStart = std::chrono::steady_clock::now();
    headless::CommitValue(panel, PANEL_UPLOADFILE, 1);
    // The loop ends when the button drops back from 1 or the virtual clock reaches 10000 s. The
    // step sets how finely the measured duration is resolved.
    const double step = paced ? 0.001 : 0.0001;
    headless::Advance(step);
    while (IntVal(panel, PANEL_UPLOADFILE) == 1 && headless::Now() < 10000.0)
        headless::Advance(step);
    const auto realStop = std::chrono::steady_clock::now();
    double started = 0.0;
    // Keeps the time of the last write that starts with "OF,2,". If there is none, started stays 0
    // and the figure also counts the connection time.
    for (const auto& w : headless::Writes(kPort))
        if (w.bytes.rfind("OF,2,", 0) == 0) started = w.time;
    result.virtualSeconds = headless::Now() - started;
    result.realSeconds = std::chrono::duration<double>(realStop - realStart).count();
    result.bytes = file.size();
    result.copied = ReadAll(destination) == file;
    if (!result.copied)
        std::fprintf(stderr, "linkState %d, copy %zu of %zu bytes, writes %zu\n", linkState,
                     ReadAll(destination).size(), file.size(), headless::Writes(kPort).size());
    // Detaching the far end and tearing down the panel lets the next call start on kPort with a
    // fresh engine and panel.
    headless::AttachFarEnd(kPort, nullptr);
    TearDownMainPanel(panel);
    return result;
}

void UpLoadBenchmarks(const std::string& dir) {
    constexpr size_t kSize = 512 * 1024;
    const UpLoadResult paced = UpLoad(true, kSize, dir + "/paced.csv");
    // Rounds up to whole 512-byte blocks: 524288 bytes gives 1024 blocks, and 524289 would give
    // 1025.
    const size_t blocks = (paced.bytes + 511) / 512;
    // The instrument's side: every block with its check bytes and '!', then
    // "$E2!". On a real line the acknowledgements ("of,2\r\n") are serialised
    // too; the in-memory line delivers them at once.
    const double instrumentBytes = static_cast<double>(paced.bytes + 3 * blocks + 4);
    // Six bytes per acknowledgement plus 11: 6144 + 11 = 6155 bytes, which raises the limit to
    // 533519 / 11520 ≈ 46.31 s.
    const double ackBytes = 6.0 * blocks + 11.0;
    const double oneWayLimit = instrumentBytes / kWireBytesPerSecond;
    const double twoWayLimit = (instrumentBytes + ackBytes) / kWireBytesPerSecond;
    std::printf("upload of %zu bytes (%zu blocks) from the paced simulator, virtual clock:\n",
                paced.bytes, blocks);
    // The share is the limit divided by the measured time. For example, 48 s against 45.78 s
    // prints 95.4 %.
    std::printf(
        "  %.3f s; wire limit %.3f s (instrument's bytes only) -> %.1f %% "
        "(goal >= 95 %%); %.3f s with the acknowledgements -> %.1f %%; copy %s\n",
        paced.virtualSeconds, oneWayLimit, 100.0 * oneWayLimit / paced.virtualSeconds, twoWayLimit,
        100.0 * twoWayLimit / paced.virtualSeconds, paced.copied ? "identical" : "DIFFERS");

    // 4 × 512 KiB = 2097152 bytes is over the 1000000-byte threshold, so UpLoad queues the confirm
    // answer. MB/s divides by 1e6.
    const UpLoadResult unpaced = UpLoad(false, 4 * kSize, dir + "/unpaced.csv");
    std::printf("upload of %zu bytes from the unpaced simulator, real time:\n", unpaced.bytes);
    std::printf("  %.3f s -> %.2f MB/s (goal >= 1 MB/s); copy %s\n", unpaced.realSeconds,
                unpaced.bytes / unpaced.realSeconds / 1e6,
                unpaced.copied ? "identical" : "DIFFERS");
}

// Selects plot source 1, starts the raw display and opens the file through File > Open with the
// path queued in advance, then sets the speed. Ticks come every 1/8/speed seconds. At speed 64
// that is about 1.953 ms, stepped in quarters of about 0.488 ms.
void Playback(const std::string& path, int speed) {
    const int panel = bench::StartPanel("bench_files");
    headless::CommitValue(panel, PANEL_PLOTSOURCESELECT, 1);
    headless::CommitValue(panel, PANEL_RAWSTARTSTOP, 1);
    headless::AnswerFileSelect(VAL_EXISTING_FILE_SELECTED, path);
    headless::SelectMenu(panel, MENUBAR_FILE_OPEN);
    headless::CommitValue(panel, PANEL_SELECTFILESPEED, speed);
    const double interval = 1.0 / 8 / speed;
    const double step = interval / 4;
    const double start = headless::Now();
    const auto realStart = std::chrono::steady_clock::now();
    while (!playback.playbackEnd && headless::Now() - start < 7200.0) headless::Advance(step);
    const double real =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - realStart).count();
    // At speed 64 the hour should take 3600 / 64 = 56.25 s, under the 59 s goal.
    const double played = headless::Now() - start;
    const double fileSeconds = 3600.0;
    std::printf("playback of one hour at 8 Hz, speed %d (virtual clock):\n", speed);
    if (speed == 1)
        std::printf("  %.3f s for %.0f s of data: %+.3f %% from real time (goal within 1 %%)\n",
                    played, fileSeconds, 100.0 * (played - fileSeconds) / fileSeconds);
    else std::printf("  %.3f s (goal <= 59 s)\n", played);
    // 28800 is 3600 s × 8 Hz, the row count main writes. The time is steady_clock over the whole
    // stepping loop.
    std::printf(
        "  processor time of the %d ticks: %.3f s, %.1f us per tick against a "
        "%.3f ms interval\n",
        28800, real, 1e6 * real / 28800, 1e3 * interval);
    TearDownMainPanel(panel);
}

}  // namespace

int main() {
    // mkdtemp rewrites the XXXXXX in place, so the pattern must be a writable array. On failure
    // the program exits before any benchmark runs.
    char pattern[] = "/tmp/kelvara-bench-files-XXXXXX";
    if (!mkdtemp(pattern)) return 1;
    const std::string dir = pattern;
    UpLoadBenchmarks(dir);

    const std::string hour = dir + "/hour.csv";
    {
        std::ofstream out(hour, std::ios::binary);
        const std::string file = bench::StoredFile(3600 * 8, 8);
        out.write(file.data(), static_cast<std::streamsize>(file.size()));
        std::printf("one-hour 8 Hz file: %zu bytes\n", file.size());
    }
    Playback(hour, 64);
    Playback(hour, 1);
    // Removes the uploaded copies and the hour file together with the directory.
    std::filesystem::remove_all(dir);
    return 0;
}
