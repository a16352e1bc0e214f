// What every fuzz harness shares: the program started on the headless face
// with the real Kelvara.uir (the way the test harness starts it, without
// GoogleTest), a port to talk on, a private temporary directory, and the
// reading of an input as chunks of bytes with pauses between them.
//
// Each run of a harness starts the program afresh and tears it down, so one
// input cannot leave state behind for the next.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/startup.h"
#include "charts/chart_state_owner.h"
#include "charts/raw_chart.h"
#include "files/files_state_owner.h"
#include "files/playback_state.h"
#include "files/upload_state.h"
#include "link/link.h"
#include "link/link_state_owner.h"
#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "platform/resource.h"
#include "ui/kelvara_ids.h"
#include "ui/main_panel.h"

namespace fuzz {

constexpr int kPort = 3;

// One directory per fuzzing process, removed at exit.
inline const std::filesystem::path& WorkDir() {
    static const std::filesystem::path dir = [] {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "kelvara-fuzz-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) std::abort();
        static std::filesystem::path keep = pattern;
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(keep, ignored);
        });
        return std::filesystem::path(pattern);
    }();
    return dir;
}

inline std::string WriteWorkFile(const std::string& name, const uint8_t* data, size_t size) {
    const std::string path = (WorkDir() / name).string();
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return path;
}

// The program at the end of its start-up, on a fresh headless face.
inline int StartProgram() {
    headless::Use();
    headless::SetScreenSize(1080, 1920);
    ResetProgramState();
    OverrideResourceFile("Kelvara.uir", KELVARA_UIR_PATH);
    char program[] = "kelvara";
    char* argv[] = {program, nullptr};
    const int panel = PrepareMainPanel(1, argv);
    if (panel <= 0) std::abort();  // the harness itself is broken
    return panel;
}

inline void StopProgram(int panel) {
    headless::AttachFarEnd(kPort, nullptr);
    TearDownMainPanel(panel);
}

// Adds the port and chooses it in the port selector, as the user would.
inline void OpenPort(int panel) {
    headless::AddPort("ttyS2 (COM3)", kPort, "/dev/ttyS2");
    GetComPortList(panel);
    headless::CommitValue(panel, PANEL_COMPORT, kPort);
}

// An input read as chunks: a header byte (low 6 bits: length 0..63; high 2
// bits: the pause after the chunk) and the chunk's bytes. The pauses are short
// and long enough that the supervisor's one-second timer and the upload
// watchdog tick between chunks.
class Chunks {
public:
    Chunks(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    bool next(std::string* chunk, double* pause) {
        if (at_ >= size_) return false;
        static constexpr double kPauses[4] = {0.002, 0.05, 0.4, 1.05};
        const uint8_t header = data_[at_++];
        size_t length = header & 0x3F;
        if (length > size_ - at_) length = size_ - at_;
        chunk->assign(reinterpret_cast<const char*>(data_ + at_), length);
        at_ += length;
        *pause = kPauses[header >> 6];
        return true;
    }

private:
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};

// Sends the input's chunks to the program on the port one after another,
// with the pause after each on the virtual clock; what the program writes
// back is taken and dropped.
inline void SendChunks(const uint8_t* data, size_t size) {
    Chunks chunks(data, size);
    std::string chunk;
    double pause = 0;
    while (chunks.next(&chunk, &pause)) {
        headless::SendToProgram(kPort, chunk);
        headless::Advance(pause);
        headless::TakeWritten(kPort);
    }
}

}  // namespace fuzz
