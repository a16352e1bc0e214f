// Writes seed inputs for the harnesses from the simulated instrument: the
// program is started on the headless face with the simulator at the far end
// of its port, and what the instrument sends is recorded with its times and
// written in each harness's input format.
//
//   make_seeds OUTPUT_DIR     (writes OUTPUT_DIR/<harness>/<seed>)
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "fuzz/fuzz_session.h"
#include "sim/engine.h"

namespace {

struct Piece {
    double time;
    std::string bytes;
};

class RecordingSimulator final : public headless::FarEnd {
public:
    explicit RecordingSimulator(sim::Engine& engine) : engine_(engine) {}
    void Receive(const std::string& bytes, double now) override { engine_.receive(bytes, now); }
    std::string Poll(double now) override {
        std::string bytes = engine_.poll(now);
        if (!bytes.empty()) pieces.push_back({now, bytes});
        return bytes;
    }
    double NextEventTime(double now) override { return engine_.nextEventTime(now); }
    std::vector<Piece> pieces;

private:
    sim::Engine& engine_;
};

// The program on a fresh headless face with a recording simulator at the far
// end of its port, connected: the port chosen and the configuration read.
struct ConnectedProgram {
    ConnectedProgram() : panel(fuzz::StartProgram()), far(engine) {
        headless::AttachFarEnd(fuzz::kPort, &far);
        fuzz::OpenPort(panel);
        headless::Advance(4.0);
    }
    ~ConnectedProgram() { fuzz::StopProgram(panel); }
    ConnectedProgram(const ConnectedProgram&) = delete;
    ConnectedProgram& operator=(const ConnectedProgram&) = delete;

    const int panel;
    sim::Engine engine;
    RecordingSimulator far;
};

// The chunk format of fuzz::Chunks: pieces split into 63-byte chunks, the
// pause after each the nearest of the four to the real gap.
std::string Encode(const std::vector<Piece>& pieces, size_t limit) {
    std::string out;
    for (size_t i = 0; i < pieces.size() && out.size() < limit; ++i) {
        const double gap = i + 1 < pieces.size() ? pieces[i + 1].time - pieces[i].time : 0;
        const int pauseCode = gap < 0.02 ? 0 : gap < 0.2 ? 1 : gap < 0.8 ? 2 : 3;
        const std::string& b = pieces[i].bytes;
        for (size_t at = 0; at < b.size(); at += 63) {
            const size_t n = std::min<size_t>(63, b.size() - at);
            const bool last = at + n >= b.size();
            out += static_cast<char>(n | (last ? pauseCode << 6 : 0));
            out += b.substr(at, n);
        }
    }
    return out;
}

std::string Joined(const std::vector<Piece>& pieces) {
    std::string all;
    for (const auto& p : pieces) all += p.bytes;
    return all;
}

void Write(const std::filesystem::path& file, const std::string& bytes) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
    std::printf("%s: %zu bytes\n", file.c_str(), bytes.size());
}

std::string ReadWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The lines of a text that do not start a sample period ("D1,C0,").
std::string WithoutSamplePeriodLines(const std::string& text) {
    std::string kept;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        end = end == std::string::npos ? text.size() : end + 1;
        if (text.compare(start, 6, "D1,C0,") != 0) kept += text.substr(start, end - start);
        start = end;
    }
    return kept;
}

// The data lines of a stream, one per line feed.
std::string DataLines(const std::string& stream, size_t limit) {
    std::string lines;
    size_t start = 0;
    for (size_t i = 0; i < stream.size() && lines.size() < limit; ++i) {
        if (stream[i] != '\r') continue;
        if (stream[start] == 'D') lines += stream.substr(start, i - start) + "\n";
        start = i + 1;
    }
    return lines;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_seeds OUTPUT_DIR\n");
        return 2;
    }
    const std::filesystem::path out = argv[1];

    // Connecting, reading the configuration, then streaming.
    std::string stream;
    {
        ConnectedProgram program;
        auto& far = program.far;
        Write(out / "serial/connect", std::string(1, '\0') + Encode(far.pieces, 3000));
        far.pieces.clear();
        headless::CommitValue(program.panel, PANEL_OUTPUTLOCAL, 1);
        headless::Advance(4.0);
        Write(out / "serial/stream_raw_processed",
              std::string(1, '\x07') + Encode(far.pieces, 3000));
        stream = Joined(far.pieces);
    }
    // The lines of that stream for the chart harness, in three set-ups.
    const std::string lines = DataLines(stream, 2000);
    Write(out / "data_lines/pressure_depth", std::string("\x01\x00\x00\x00\x00\x01", 6) + lines);
    Write(out / "data_lines/four_traces_waves", std::string("\x61\x62\x43\x24\x03\x01", 6) + lines);
    Write(out / "data_lines/tide_seconds_fresh",
          std::string("\x41\x02\x03\x00\x84\x03", 6) + lines);

    // An upload of the instrument's first (small) file.
    {
        ConnectedProgram program;
        auto& far = program.far;
        SetCtrlVal(program.panel, PANEL_UPLOADFILENUMBER, 1);
        far.pieces.clear();
        const std::string path = (fuzz::WorkDir() / "seed-upload.csv").string();
        headless::AnswerConfirm(1);
        headless::AnswerFileSelect(VAL_NEW_FILE_SELECTED, path);
        headless::CommitValue(program.panel, PANEL_UPLOADFILE, 1);
        headless::Advance(10.0);
        std::string all = Joined(far.pieces);
        const size_t oi = all.find("$OI,");
        if (oi == std::string::npos) {
            std::fprintf(stderr, "the simulator did not answer the upload request\n");
            return 1;
        }
        const size_t cr = all.find('\r', oi);
        const long fileSize = std::stol(all.substr(oi + 4, cr - oi - 4));
        // The pieces after the size reply, as the upload harness takes them.
        std::vector<Piece> after;
        size_t seen = 0;
        for (const auto& p : far.pieces) {
            if (seen + p.bytes.size() > cr + 1)
                after.push_back({p.time, p.bytes.substr(seen > cr + 1 ? 0 : cr + 1 - seen)});
            seen += p.bytes.size();
        }
        std::string sizeBytes;
        sizeBytes += static_cast<char>((fileSize >> 16) & 0xFF);
        sizeBytes += static_cast<char>((fileSize >> 8) & 0xFF);
        sizeBytes += static_cast<char>(fileSize & 0xFF);
        Write(out / "upload/small_file", sizeBytes + Encode(after, 4000));
        const std::string uploaded = ReadWhole(path);
        Write(out / "playback/uploaded_file", uploaded.substr(0, 4000));
    }

    // A recording of the stream, long enough for the jumps (64 KiB) to land
    // inside it, and the same without its sample-period lines, which a tick
    // reads through by its share of blocks (128 KiB).
    {
        ConnectedProgram program;
        const std::string path = (fuzz::WorkDir() / "seed-recording.csv").string();
        headless::CommitValue(program.panel, PANEL_OUTPUTLOCAL, 1);
        headless::Advance(2.0);
        headless::AnswerFileSelect(VAL_NEW_FILE_SELECTED, path);
        headless::SelectMenu(program.panel, MENUBAR_FILE_SAVE);
        std::error_code error;
        for (int i = 0; i < 200 && std::filesystem::file_size(path, error) < 180000; ++i)
            headless::Advance(10.0);
        headless::SelectMenu(program.panel, MENUBAR_FILE_STOP);
        const std::string recorded = ReadWhole(path);
        if (recorded.size() < 140000) {
            std::fprintf(stderr, "the recording stayed short: %zu bytes\n", recorded.size());
            return 1;
        }
        Write(out / "playback/recorded_stream", recorded);
        Write(out / "playback/without_sample_periods", WithoutSamplePeriodLines(recorded));
    }
    return 0;
}
