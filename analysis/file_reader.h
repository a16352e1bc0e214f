// Reads a stored file (recorded or uploaded from the flash card) fed one
// chunk at a time: its header, and its data lines as events. Lines end at LF;
// a CR before it is dropped. Holds at most one line between chunks.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "analysis/results.h"

namespace analysis {

class FileEvents {
public:
    virtual ~FileEvents() = default;
    // A sample-period line "D1,C0,<rate>": a new sample period begins. A rate
    // that is not a whole number from 1 to 1000 arrives as 0.
    virtual void period(int rate) = 0;
    // The date and time lines of the current period, as seconds since 1970
    // on the instrument's clock.
    virtual void tag(long long seconds) = 0;
    // A pressure line "D<device>,C1,<bar>"; readable is false for a value
    // that is no number.
    virtual void pressure(int device, double bar, bool readable) = 0;
};

class FileReader {
public:
    explicit FileReader(FileEvents& events) : events_(events) {}
    void feed(const char* data, size_t size);
    void finish();  // the last line may lack its LF
    // The bytes that follow are another file: the last line of this one is
    // read, and the next file's header is read afresh. The counts go on.
    void nextFile();

    const FileHeader& header() const { return header_; }
    long long lines() const { return lines_; }
    long long overlongLines() const { return overlong_; }
    long long badTags() const { return badTags_; }

    static constexpr size_t kMaxLine = 256;  // longer lines are noise

private:
    void line(const char* text, size_t length);
    void headerLine(std::string_view text);

    FileEvents& events_;
    FileHeader header_;
    std::string partial_;
    bool partialOverlong_ = false;
    bool inHeader_ = true;
    long long lines_ = 0, overlong_ = 0, badTags_ = 0;
    long long dateDays_ = 0;
    bool haveDate_ = false;
};

// Days since 1970-01-01 of a civil date (proleptic Gregorian).
long long DaysFromCivil(int year, int month, int day);
// "YYYY-MM-DD" and "hh:mm:ss" (or together "YYYY-MM-DDThh:mm[:ss]", an
// optional Z) as seconds since 1970; false when they are no real date or time.
bool ParseIsoSeconds(std::string_view text, long long& seconds);
// seconds since 1970 as "YYYY-MM-DDThh:mm:ssZ".
std::string IsoUtc(double seconds);

}  // namespace analysis
