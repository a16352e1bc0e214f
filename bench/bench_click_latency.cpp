// No input holds the panel: the program on the Qt face with its port open on a
// pseudo-terminal whose far end streams bytes at the line's own pace (115200
// baud, 11,520 bytes/s), while a user clicks the Help menu every 150 to 350 ms.
// Each click is a mouse press posted from another thread, as the window system
// delivers it; the figure is the time from the press to the menu about to
// show. Five streams of 15 s each: random bytes, NULs, long lines, replies out
// of order, valid data lines (4 sensors and the sample-period line, both charts
// plotting). Goal: no click waits more than 0.3 s.
//
//   xvfb-run -a -s '-screen 0 1920x1080x24' build/bench_click_latency [SECONDS]
//   QT_QPA_PLATFORM=offscreen build/bench_click_latency [SECONDS]
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "app/panel_callbacks.h"
#include "app/startup.h"
#include "bench/real_time.h"
#include "link/link.h"
#include "link/link_state.h"
#include "platform/core_internal.h"
#include "platform/platform.h"
#include "platform/qt/qt_face.h"
#include "platform/resource.h"
#include "tests/qt/e2e_support.h"
#include "ui/kelvara_ids.h"

namespace {

using Clock = std::chrono::steady_clock;

// One pattern repeated for the whole run.
struct Stream {
    const char* name;
    std::string bytes;
};

std::vector<Stream> Streams() {
    std::vector<Stream> streams;
    // The baseline: the port open, the line silent. What a click waits here
    // is the machine's (a loaded machine schedules the program late), not
    // the input's.
    streams.push_back({"silent line", ""});
    std::mt19937 random(1);
    std::string noise(1 << 16, '\0');
    for (char& c : noise) c = static_cast<char>(random() & 0xFF);
    streams.push_back({"random bytes", noise});
    streams.push_back({"NULs", std::string(1 << 16, '\0')});
    std::string longLines;
    for (int i = 0; i < 40; ++i)
        longLines += "D1,C1,+1.00234" + std::string(300 + 37 * i, "x,9$E"[i % 5]) + "\r";
    streams.push_back({"long lines", longLines});
    // Every reply the program knows, none to what it asked (the size reply of
    // an upload is left out: it would open the upload's save dialog).
    std::string replies;
    for (const char* r : {"$RS,8",
                          "$WZ,2",
                          "$RH,TKLM-031-118C-1-RQS",
                          "$RK,3.07",
                          "$RD,KV10457",
                          "$RL,0",
                          "$RI,60",
                          "$RF,0",
                          "$RG,3",
                          "$RE,1",
                          "$RC,7",
                          "$RW,1",
                          "$RX,0",
                          "$RR,2",
                          "$RQ,2026-03-06T00:00",
                          "$RT,2026-03-05T07:04:09",
                          "$RM,2",
                          "$RN,2",
                          "$RO,0",
                          "$RB,1",
                          "$RV,16.80",
                          "$RP,4",
                          "$WS,8",
                          "$WT,0",
                          "$WQ,1",
                          "$RZ,2026-03-05T07:04:09",
                          "E",
                          "$XY,1",
                          "$WA,1"})
        replies += std::string(r) + "\r";
    streams.push_back({"replies out of order", replies});
    std::string data;
    for (int i = 0; i < 32; ++i) {
        data += "D1,C0,32\r";
        if (i == 0) data += "D1,C8,2026-03-05\rD1,C9,07:04:09\r";
        data += "D1,C1,+2.0" + std::to_string(1000 + i * 7) + "\rD1,C4,+12.5\rD1,C6,+12.6\r";
        data += "D2,C1,+1.9" + std::to_string(1000 + i) + "\rD3,C1,+1.8" +
                std::to_string(2000 + i) + "\r";
    }
    streams.push_back({"valid data lines", data});
    return streams;
}

// The far end: writes `pattern` over and over at 11,520 bytes/s in 10 ms
// slices and reads (and drops) whatever the program writes.
void Feed(int master, const std::string& pattern, const std::atomic<bool>& stop) {
    constexpr int kSlice = 115;  // bytes per 10 ms
    char sink[4096];
    if (pattern.empty()) {
        while (!stop) {
            while (read(master, sink, sizeof sink) > 0) {
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return;
    }
    std::size_t at = 0;
    auto next = Clock::now();
    while (!stop) {
        std::string chunk;
        while (static_cast<int>(chunk.size()) < kSlice) {
            const std::size_t n = std::min<std::size_t>(kSlice - chunk.size(), pattern.size() - at);
            chunk.append(pattern, at, n);
            at = (at + n) % pattern.size();
        }
        std::size_t sent = 0;
        while (sent < chunk.size() && !stop) {
            const ssize_t n = write(master, chunk.data() + sent, chunk.size() - sent);
            if (n > 0) sent += static_cast<std::size_t>(n);
            else {
                pollfd p{master, POLLOUT, 0};
                poll(&p, 1, 5);
            }
            while (read(master, sink, sizeof sink) > 0) {
            }
        }
        next += std::chrono::milliseconds(10);
        std::this_thread::sleep_until(next);
    }
}

struct Clicks {
    std::mutex lock;
    std::vector<Clock::time_point> posted;  // presses waiting for their menu
    std::vector<double> waits;              // seconds, press to menu
};

}  // namespace

int main(int argc, char** argv) {
    const double seconds = argc > 1 ? std::atof(argv[1]) : 15.0;
    if (!std::getenv("QT_QPA_PLATFORM") && !std::getenv("DISPLAY"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    UseQtFace();
    if (!InitRuntime(argc, argv)) {
        std::fprintf(stderr, "bench_click_latency: the Qt face could not start\n");
        return 1;
    }
    ResetProgramState();  // the subsystems' rows of the reply table, as start-up adds them
    const int panel = e2e::ShowMainPanel();
    if (panel <= 0) {
        std::fprintf(stderr, "bench_click_latency: %s\n", LastLoadError().c_str());
        return 1;
    }
    auto* window = qobject_cast<QMainWindow*>(
        QApplication::topLevelWidgets().isEmpty() ? nullptr : QApplication::activeWindow());
    for (QWidget* w : QApplication::topLevelWidgets())
        if (!window) window = qobject_cast<QMainWindow*>(w);
    QMenuBar* bar = window ? window->menuBar() : nullptr;
    QAction* helpTitle = nullptr;
    for (QAction* a : bar ? bar->actions() : QList<QAction*>())
        if (a->text().contains(QStringLiteral("Help"))) helpTitle = a;
    if (!helpTitle || !helpTitle->menu()) {
        std::fprintf(stderr, "bench_click_latency: no Help menu on the panel\n");
        return 1;
    }
    QMenu* help = helpTitle->menu();
    Pump(500);
    const QPoint at = bar->actionGeometry(helpTitle).center();

    Clicks clicks;
    QObject::connect(help, &QMenu::aboutToShow, [&] {
        const auto now = Clock::now();
        {
            std::lock_guard<std::mutex> guard(clicks.lock);
            for (const auto& t : clicks.posted)
                clicks.waits.push_back(std::chrono::duration<double>(now - t).count());
            clicks.posted.clear();
        }
        QTimer::singleShot(20, help, [help] { help->hide(); });
    });

    // The plots a user would watch, so the valid stream costs what it costs.
    bench::PlotEveryTrace(panel, 1);

    bool allMet = true;
    std::printf(
        "click -> Help menu shown, Qt face %s, port on a pseudo-terminal fed at 11,520 bytes/s, "
        "%.0f s per stream:\n",
        bench::FaceName(), seconds);
    for (const Stream& stream : Streams()) {
        int master = -1, slave = -1;
        char name[256] = {};
        termios raw{};
        cfmakeraw(&raw);
        if (openpty(&master, &slave, name, &raw, nullptr) != 0) {
            std::fprintf(stderr, "bench_click_latency: no pseudo-terminal\n");
            return 1;
        }
        fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
        const int number = AddSerialDevice(name);
        GetComPortList(panel);
        SetCtrlVal(panel, PANEL_COMPORT, number);
        ComPort(panel, PANEL_COMPORT, EVENT_COMMIT, nullptr, 0, 0);
        if (comPort != number) {
            std::fprintf(stderr, "bench_click_latency: %s could not be opened\n", name);
            return 1;
        }
        std::atomic<bool> stop{false};
        core::ResetLongestCallbackHold();
        std::thread feeder(Feed, master, std::cref(stream.bytes), std::cref(stop));
        std::thread clicker([&] {
            std::mt19937 r(7);
            std::uniform_int_distribution<int> gap(150, 350);
            while (!stop) {
                std::this_thread::sleep_for(std::chrono::milliseconds(gap(r)));
                if (stop) break;
                {
                    std::lock_guard<std::mutex> guard(clicks.lock);
                    if (!clicks.posted.empty()) continue;  // the last one still waits
                    clicks.posted.push_back(Clock::now());
                }
                QCoreApplication::postEvent(
                    bar, new QMouseEvent(QEvent::MouseButtonPress, QPointF(at),
                                         QPointF(bar->mapToGlobal(at)), Qt::LeftButton,
                                         Qt::LeftButton, Qt::NoModifier));
                QCoreApplication::postEvent(
                    bar, new QMouseEvent(QEvent::MouseButtonRelease, QPointF(at),
                                         QPointF(bar->mapToGlobal(at)), Qt::LeftButton,
                                         Qt::NoButton, Qt::NoModifier));
            }
        });
        Pump(static_cast<int>(seconds * 1000));
        stop = true;
        clicker.join();
        feeder.join();
        Pump(400);  // the last menu shows and hides
        const double longestHold = core::LongestCallbackHold();
        std::vector<double> waits;
        {
            std::lock_guard<std::mutex> guard(clicks.lock);
            waits.swap(clicks.waits);
            clicks.posted.clear();
        }
        ChangeComport(panel, PANEL_CHANGECOMPORT, EVENT_COMMIT, nullptr, 0, 0);
        close(slave);
        close(master);
        if (waits.empty()) {
            std::printf("  %-22s no click answered\n", stream.name);
            allMet = false;
            continue;
        }
        std::sort(waits.begin(), waits.end());
        const double worst = waits.back();
        allMet = allMet && worst <= 0.3;
        std::printf(
            "  %-22s %3zu clicks  median %.3f s  worst %.3f s  longest callback %.3f s  %s\n",
            stream.name, waits.size(), waits[waits.size() / 2], worst, longestHold,
            worst <= 0.3 ? "" : "(over 0.3 s)");
    }
    e2e::CloseMainPanel(panel);
    std::printf("goal: no click waits more than 0.3 s: %s\n", allMet ? "met" : "NOT met");
    return 0;
}
