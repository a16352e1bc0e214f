// What the real-time benchmarks of the Qt face share: the charts set up as a
// user plots everything, the processor time of this process and of the X
// server that shows its window, which the program makes work too (every
// repaint is sent to it).
#pragma once

#include <dirent.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "app/panel_callbacks.h"
#include "platform/platform.h"
#include "ui/kelvara_ids.h"

namespace bench {

// A control's value set and committed, as the user would.
inline void Commit(int panel, int control, CtrlCallbackPtr callback, int value) {
    SetCtrlVal(panel, control, value);
    callback(panel, control, EVENT_COMMIT, nullptr, 0, 0);
}

// All four raw traces (pressure, `secondTrace`, water temperature, pressure
// again) and three processed ones (wave surface, water depth, tide level),
// both charts plotting.
inline void PlotEveryTrace(int panel, int secondTrace) {
    Commit(panel, PANEL_RAWTRACE1, RawTrace1, 1);
    Commit(panel, PANEL_RAWTRACE2, RawTrace2, secondTrace);
    Commit(panel, PANEL_RAWTRACE3, RawTrace3, 3);
    Commit(panel, PANEL_RAWTRACE4, RawTrace4, 1);
    Commit(panel, PANEL_PROCESSEDTRACE1, ProcessedTrace1, 3);
    Commit(panel, PANEL_PROCESSEDTRACE2, ProcessedTrace2, 1);
    Commit(panel, PANEL_PROCESSEDTRACE4, ProcessedTrace4, 2);
    Commit(panel, PANEL_RAWSTARTSTOP, RawStartStop, 1);
    Commit(panel, PANEL_PROCESSEDSTARTSTOP, ProcessedStartStop, 1);
}

inline double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_utime.tv_usec * 1e-6 + usage.ru_stime.tv_sec +
           usage.ru_stime.tv_usec * 1e-6;
}

// Processor seconds (user and system) a process has used; -1 when unknown.
inline double ProcessCpuSeconds(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::size_t paren = stat.rfind(')');
    if (paren == std::string::npos) return -1;
    // After the name: state is field 3; utime and stime are fields 14 and 15.
    const char* p = stat.c_str() + paren + 2;
    unsigned long long utime = 0, stime = 0;
    if (std::sscanf(p, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %llu %llu", &utime, &stime) !=
        2)
        return -1;
    return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// The X server that serves DISPLAY (":99" -> an Xvfb or Xorg whose command
// line names ":99"); 0 when there is none (offscreen) or it is not found.
inline pid_t XServerPid() {
    const char* qpa = std::getenv("QT_QPA_PLATFORM");
    const char* display = std::getenv("DISPLAY");
    if ((qpa && std::strncmp(qpa, "xcb", 3) != 0) || !display || !*display) return 0;
    std::string name = display;
    name = name.substr(0, name.find('.'));
    DIR* proc = opendir("/proc");
    if (!proc) return 0;
    pid_t found = 0;
    while (dirent* e = readdir(proc)) {
        const pid_t pid = std::atoi(e->d_name);
        if (pid <= 0) continue;
        std::ifstream in("/proc/" + std::string(e->d_name) + "/cmdline");
        std::string cmd((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const std::string program = cmd.substr(0, cmd.find('\0'));
        const bool xserver =
            program.find("Xvfb") != std::string::npos || program.find("Xorg") != std::string::npos;
        if (xserver && cmd.find(std::string(1, '\0') + name + '\0') != std::string::npos) {
            found = pid;
            break;
        }
    }
    closedir(proc);
    return found;
}

// Where the benchmark ran, for its report.
inline const char* FaceName() {
    const char* qpa = std::getenv("QT_QPA_PLATFORM");
    if (qpa && *qpa) return qpa;
    return std::getenv("DISPLAY") ? "xcb" : "offscreen";
}

}  // namespace bench
