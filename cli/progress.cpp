/*
 * Draws the upload's progress bar on standard error. The constructor decides once whether to draw
 * at all, Show redraws the bar over itself, and Finish ends its line only if a bar was shown.
 */
#include "cli/progress.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include "cli/cli.h"

namespace cli {

ProgressBar::ProgressBar(long total)
    : total_(total), enabled_(isatty(STDERR_FILENO) == 1 && !Quiet()) {}

void ProgressBar::Show(long done, double seconds) {
    if (!enabled_) return;
    constexpr int kWidth = 30;
    // A total of zero or less counts as complete; for example, 300 of 1200 bytes gives 0.25, which
    // fills 7 of the 30 cells.
    const double share = total_ > 0 ? std::clamp(double(done) / double(total_), 0.0, 1.0) : 1.0;
    const int filled = static_cast<int>(share * kWidth);
    char bar[kWidth + 1];
    for (int i = 0; i < kWidth; ++i) bar[i] = i < filled ? '#' : '.';
    bar[kWidth] = '\0';
    const double rate = seconds > 0 ? done / seconds : 0.0;
    char left[48] = "--:--";
    if (rate > 0) {
        // Rounds to the nearest second: 900 bytes left at 300 bytes per second prints "0:03".
        const long secondsLeft = static_cast<long>((total_ - done) / rate + 0.5);
        std::snprintf(left, sizeof left, "%ld:%02ld", secondsLeft / 60, secondsLeft % 60);
    }
    std::fprintf(stderr, "\r[%s] %3d%%  %ld/%ld bytes  %.1f kB/s  %s left ", bar,
                 static_cast<int>(share * 100), done, total_, rate / 1000.0, left);
    std::fflush(stderr);
    shown_ = true;
}

void ProgressBar::Finish() {
    if (!shown_) return;
    std::fputc('\n', stderr);
    shown_ = false;
}

}  // namespace cli
