// Time from starting build/kelvara to its main panel shown on screen, median
// of 5 starts. Goal: at most 0.5 s.
//
//   build/bench_startup          (runs itself under xvfb-run when no DISPLAY is set)
//
// The program is started with KELVARA_EXIT_AFTER_SHOW=1: the Qt face then
// paints the panel once, prints "kelvara: panel shown" and closes the panel
// through its close box, so every start also ends the program the normal way.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

std::string ExecutableDir() {
    char path[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return ".";
    path[n] = '\0';
    std::string s(path);
    const auto slash = s.rfind('/');
    return slash == std::string::npos ? "." : s.substr(0, slash);
}

// CPU seconds (user + system) of the last start, start to end: on a loaded
// machine the wall time mostly measures waiting for a core.
double lastCpuSeconds = 0;

// Seconds from fork to the "panel shown" line; negative on failure.
double TimeOneStart(const std::string& program) {
    int out[2];
    if (pipe(out) != 0) return -1;
    const auto t0 = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
        setenv("KELVARA_EXIT_AFTER_SHOW", "1", 1);
        execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(out[1]);
    std::string seen;
    double shown = -1;
    char buf[512];
    pollfd pfd{out[0], POLLIN, 0};
    while (shown < 0) {
        const double waited =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        if (waited > 20.0) break;
        if (poll(&pfd, 1, 200) <= 0) continue;
        const ssize_t n = read(out[0], buf, sizeof buf);
        if (n <= 0) break;
        seen.append(buf, static_cast<std::size_t>(n));
        if (seen.find("kelvara: panel shown") != std::string::npos)
            shown = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    close(out[0]);
    // The program ends by itself through its close box; make sure it does.
    int status = 0;
    for (int i = 0; i < 100; ++i) {
        rusage usage{};
        if (wait4(pid, &status, WNOHANG, &usage) == pid) {
            lastCpuSeconds = usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 +
                             usage.ru_stime.tv_sec + usage.ru_stime.tv_usec / 1e6;
            return shown;
        }
        usleep(50000);
    }
    std::fprintf(stderr, "bench_startup: kelvara did not end after showing its panel\n");
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return shown;
}

}  // namespace

int main(int argc, char** argv) {
    const char* display = std::getenv("DISPLAY");
    if ((!display || !*display) && !(argc > 1 && std::strcmp(argv[1], "--under-xvfb") == 0)) {
        char self[PATH_MAX];
        const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
        if (n > 0) {
            self[n] = '\0';
            execlp("xvfb-run", "xvfb-run", "-a", "-s", "-screen 0 1920x1080x24", self,
                   "--under-xvfb", static_cast<char*>(nullptr));
        }
        std::fprintf(stderr, "bench_startup: no DISPLAY and xvfb-run could not be started\n");
        return 1;
    }
    const std::string program = ExecutableDir() + "/kelvara";
    if (access(program.c_str(), X_OK) != 0) {
        std::fprintf(stderr, "bench_startup: %s not found; build the kelvara target first\n",
                     program.c_str());
        return 1;
    }
    TimeOneStart(program);  // warm the file cache and the font cache
    std::vector<double> times, cpu;
    for (int i = 0; i < 5; ++i) {
        const double t = TimeOneStart(program);
        if (t < 0) {
            std::fprintf(stderr, "bench_startup: run %d never showed its panel\n", i + 1);
            return 1;
        }
        times.push_back(t);
        cpu.push_back(lastCpuSeconds);
    }
    std::sort(cpu.begin(), cpu.end());
    std::vector<double> sorted = times;
    std::sort(sorted.begin(), sorted.end());
    std::printf("kelvara start to panel shown:");
    for (double t : times) std::printf(" %.3f", t);
    std::printf(
        " s; median %.3f s (goal <= 0.5 s) %s; CPU time of a whole run (start, show, "
        "end) median %.3f s\n",
        sorted[2], sorted[2] <= 0.5 ? "OK" : "SLOW", cpu[2]);
    return 0;
}
