// The upload's progress bar on standard error: bytes, rate and time left,
// drawn over itself with a carriage return, only when standard error is a
// terminal (a script's log gets no bar).
#pragma once

namespace cli {

class ProgressBar {
public:
    explicit ProgressBar(long total);
    // `done` bytes at `seconds` since the transfer started.
    void Show(long done, double seconds);
    // Ends the bar's line.
    void Finish();

private:
    long total_;
    bool shown_ = false;
    bool enabled_;
};

}  // namespace cli
