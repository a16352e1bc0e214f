/*
 * Turns a stored file's text into header fields and data events. FileReader::feed splits chunks of
 * any size into LF-terminated lines and carries at most one incomplete line in partial_ between
 * calls; finish flushes that last line, and nextFile also resets the header state. Each line goes
 * to line(), which passes header lines to headerLine until the first data line, or until a blank
 * line once a known key was seen. It decodes "D<device>,C<channel>,..." lines into period,
 * pressure and tag events; a tag needs a device-1 date line (channel 8) followed by a time line
 * (channel 9). The free functions convert between civil dates and seconds since 1970.
 */
#include "analysis/file_reader.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace analysis {

// January and February are moved to the end of the previous year so the leap day falls last; era
// counts 400-year cycles of 146097 days, rounded down for negative years, and doy counts from 1
// March. Example: for 1970-01-01, y becomes 1969, era 4, yoe 369, doy 306 and doe 135080, and
// 4*146097 + 135080 - 719468 = 0.
long long DaysFromCivil(int y, int m, int d) {
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = unsigned(y - era * 400);
    const unsigned doy = (153 * unsigned(m + (m > 2 ? -3 : 9)) + 2) / 5 + unsigned(d) - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + (long long)doe - 719468;
}

namespace {

// Fails when the field runs past s or holds a non-digit, and value may then be partly built; a
// sign is never accepted.
bool Digits(std::string_view s, size_t at, size_t count, int& value) {
    if (at + count > s.size()) return false;
    value = 0;
    for (size_t i = at; i < at + count; ++i) {
        if (s[i] < '0' || s[i] > '9') return false;
        value = value * 10 + (s[i] - '0');
    }
    return true;
}

// Only the first ten characters are read and anything after them is ignored, so a caller that
// needs an exact date checks the length itself.
bool ParseDate(std::string_view s, long long& days) {
    int y, m, d;
    if (s.size() < 10 || s[4] != '-' || s[7] != '-' || !Digits(s, 0, 4, y) || !Digits(s, 5, 2, m) ||
        !Digits(s, 8, 2, d))
        return false;
    // February allows 29 here; the next check rejects 29 February outside leap years (divisible by
    // 4, and for century years by 400).
    static const int kDays[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (m < 1 || m > 12 || d < 1 || d > kDays[m - 1]) return false;
    if (m == 2 && d == 29 && !(y % 4 == 0 && (y % 100 != 0 || y % 400 == 0))) return false;
    days = DaysFromCivil(y, m, d);
    return true;
}

// Takes hh:mm, and also ss when the sixth character is ':' followed by two digits; without seconds
// it fails unless secondsOptional is set. Text past the fields is not checked. Example: "07:05:09"
// gives 25200 + 300 + 9 = 25509.
bool ParseTime(std::string_view s, bool secondsOptional, long long& seconds) {
    int h, mi, se = 0;
    if (s.size() < 5 || s[2] != ':' || !Digits(s, 0, 2, h) || !Digits(s, 3, 2, mi)) return false;
    if (s.size() >= 8 && s[5] == ':') {
        if (!Digits(s, 6, 2, se)) return false;
    } else if (!secondsOptional) {
        return false;
    }
    if (h > 23 || mi > 59 || se > 59) return false;
    seconds = h * 3600LL + mi * 60LL + se;
    return true;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// A whole number from the start of s (after blanks); 0 without digits.
long IntegerOf(std::string_view s) {
    // At most 31 characters are copied so that strtol sees a terminated string. For example, "  12
    // Hz" gives 12.
    s = Trim(s);
    char buf[32];
    const size_t n = std::min(s.size(), sizeof buf - 1);
    std::memcpy(buf, s.data(), n);
    buf[n] = '\0';
    return std::strtol(buf, nullptr, 10);
}

// The value of a pressure line: the instrument writes "+1.00234"; anything
// else that is a whole decimal number is read too. False for no number.
bool ParseValue(const char* p, const char* end, double& value) {
    while (p < end && *p == ' ') ++p;
    while (end > p && end[-1] == ' ') --end;
    // start keeps the sign, so the strtod fallback sees the whole text.
    const char* start = p;
    bool negative = false;
    if (p < end && (*p == '+' || *p == '-')) negative = *p++ == '-';
    long long whole = 0, fraction = 0;
    int intDigits = 0, fracDigits = 0;
    // At most 12 digits are taken on each side, so whole and fraction stay well inside long long.
    // A longer run leaves p short of end and falls through to strtod.
    while (p < end && *p >= '0' && *p <= '9' && intDigits < 12)
        whole = whole * 10 + (*p++ - '0'), ++intDigits;
    if (p < end && *p == '.') {
        ++p;
        while (p < end && *p >= '0' && *p <= '9' && fracDigits < 12)
            fraction = fraction * 10 + (*p++ - '0'), ++fracDigits;
    }
    // The fast path needs the whole text consumed and at least one digit. Example: "+1.00234"
    // gives whole 1, fraction 234 and fracDigits 5, so the value is 1 + 234/1e5 = 1.00234.
    if (p == end && intDigits + fracDigits > 0) {
        static const double kScale[13] = {1,   1e1, 1e2, 1e3,  1e4,  1e5, 1e6,
                                          1e7, 1e8, 1e9, 1e10, 1e11, 1e12};
        const double v = double(whole) + double(fraction) / kScale[fracDigits];
        value = negative ? -v : v;
        return true;
    }
    // Exponents and other spellings: the library's conversion, all of it used.
    char buf[FileReader::kMaxLine + 1];
    const size_t n = size_t(end - start);
    // Text that does not fit the buffer counts as no number. Requiring stop == buf + n means
    // strtod must use every character, so "1.5x" fails.
    if (n == 0 || n >= sizeof buf) return false;
    std::memcpy(buf, start, n);
    buf[n] = '\0';
    char* stop = nullptr;
    value = std::strtod(buf, &stop);
    return stop == buf + n;
}

}  // namespace

// After trimming and removing an optional Z, the text must be exactly 16 or 19 characters, with
// 'T' or a space between date and time. ParseTime ignores what follows the seconds, so this length
// check is what rejects extra text such as fractions.
bool ParseIsoSeconds(std::string_view s, long long& seconds) {
    s = Trim(s);
    if (!s.empty() && (s.back() == 'Z' || s.back() == 'z')) s.remove_suffix(1);
    long long days, ofDay;
    if (s.size() < 16 || (s[10] != 'T' && s[10] != ' ') || !ParseDate(s.substr(0, 10), days) ||
        !ParseTime(s.substr(11), true, ofDay))
        return false;
    if (s.size() != 16 && s.size() != 19) return false;
    seconds = days * 86400 + ofDay;
    return true;
}

// Floors to whole seconds and moves a negative remainder into the previous day, so times before
// 1970 print correctly. The rest inverts DaysFromCivil, with years starting on 1 March. Example:
// 86410.7 gives day 1 and 10 s, printed as 1970-01-02T00:00:10Z.
std::string IsoUtc(double seconds) {
    const long long s = (long long)std::floor(seconds);
    long long days = s / 86400, ofDay = s % 86400;
    if (ofDay < 0) ofDay += 86400, days -= 1;
    // civil from days (Howard Hinnant's algorithm)
    const long long z = days + 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = unsigned(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    const long long y = (long long)yoe + era * 400 + (m <= 2);
    char buf[40];
    std::snprintf(buf, sizeof buf, "%04lld-%02u-%02uT%02lld:%02lld:%02lldZ", y, m, d, ofDay / 3600,
                  ofDay / 60 % 60, ofDay % 60);
    return buf;
}

void FileReader::feed(const char* data, size_t size) {
    const char* p = data;
    const char* end = data + size;
    // First completes a line held over from earlier chunks, skipping any of its bytes past the
    // limit until its LF arrives.
    if (!partial_.empty() || partialOverlong_) {
        const char* lf = static_cast<const char*>(std::memchr(p, '\n', size_t(end - p)));
        const char* stop = lf ? lf : end;
        if (!partialOverlong_) {
            // room caps partial_ at kMaxLine+1 bytes, one past the limit. Reaching that marks the
            // line overlong, and its later bytes are dropped instead of stored.
            const size_t room = kMaxLine + 1 - partial_.size();
            const size_t take = std::min(room, size_t(stop - p));
            partial_.append(p, take);
            if (partial_.size() > kMaxLine) partialOverlong_ = true;
        }
        // No LF in this chunk: the held line goes on into the next chunk.
        if (!lf) return;
        if (partialOverlong_) {
            ++lines_, ++overlong_;
        } else {
            line(partial_.data(), partial_.size());
        }
        partial_.clear();
        partialOverlong_ = false;
        p = lf + 1;
    }
    // Complete lines are passed to line() directly from the chunk without copying; only a trailing
    // piece without an LF is kept.
    while (p < end) {
        const char* lf = static_cast<const char*>(std::memchr(p, '\n', size_t(end - p)));
        if (!lf) {
            const size_t rest = size_t(end - p);
            // A tail longer than kMaxLine is never stored; only the overlong flag is kept until
            // its LF.
            if (rest > kMaxLine) {
                partialOverlong_ = true;
            } else {
                partial_.assign(p, rest);
            }
            return;
        }
        // kMaxLine+1 lets a line of kMaxLine bytes plus its CR through, since line() drops the CR
        // and checks the length again.
        if (size_t(lf - p) > kMaxLine + 1) {
            ++lines_, ++overlong_;
        } else {
            line(p, size_t(lf - p));
        }
        p = lf + 1;
    }
}

void FileReader::finish() {
    if (partialOverlong_) {
        ++lines_, ++overlong_;
    } else if (!partial_.empty()) {
        line(partial_.data(), partial_.size());
    }
    partial_.clear();
    partialOverlong_ = false;
}

// The previous file's last line is flushed before the reset, so it is read with the old header
// state. Clearing haveDate_ keeps a date from one file from pairing with a time line of the next.
void FileReader::nextFile() {
    finish();
    header_ = FileHeader{};
    inHeader_ = true;
    haveDate_ = false;
}

void FileReader::line(const char* text, size_t length) {
    ++lines_;
    if (length > 0 && text[length - 1] == '\r') --length;
    if (length > kMaxLine) {
        ++overlong_;
        return;
    }
    // Non-data lines matter only in the header. A blank line ends the header once a known key has
    // been seen, and earlier blank lines are skipped. After the first data line, header text is
    // ignored.
    if (length == 0 || text[0] != 'D') {
        if (inHeader_) {
            if (length == 0 && header_.present) inHeader_ = false;
            else if (length > 0) headerLine(std::string_view(text, length));
        }
        return;
    }
    // Any line that begins with 'D' ends the header, even one that fails to parse below.
    inHeader_ = false;
    // "D<device>,C<channel>,<value>", read by its separators.
    const char* p = text + 1;
    const char* end = text + length;
    int device = 0;
    while (p < end && *p >= '0' && *p <= '9' && device < 1000) device = device * 10 + (*p++ - '0');
    if (end - p < 2 || p[0] != ',' || p[1] != 'C') return;
    p += 2;
    int channel = 0, channelDigits = 0;
    while (p < end && *p >= '0' && *p <= '9' && channelDigits < 4)
        channel = channel * 10 + (*p++ - '0'), ++channelDigits;
    if (channelDigits == 0 || p >= end || *p != ',') return;
    ++p;
    // Channel 1 is pressure for any device; channels 0, 8 and 9 count only from device 1, and
    // every other channel is ignored.
    switch (channel) {
        case 1: {
            double v = 0.0;
            const bool ok = ParseValue(p, end, v);
            events_.pressure(device, ok ? v : 0.0, ok);
            return;
        }
        case 0: {
            if (device != 1) return;
            double v = 0.0;
            const bool ok = ParseValue(p, end, v);
            // Example: "4" gives a rate of 4, while "4.5", "0" or "1001" give 0.
            const bool whole = ok && v >= 1.0 && v <= 1000.0 && v == std::floor(v);
            events_.period(whole ? int(v) : 0);
            return;
        }
        case 8:
            if (device != 1) return;
            // The date must be exactly ten characters. A failed date line is counted, and it also
            // clears any earlier date.
            haveDate_ = ParseDate(std::string_view(p, size_t(end - p)), dateDays_) && end - p == 10;
            if (!haveDate_) ++badTags_;
            return;
        case 9: {
            if (device != 1) return;
            long long ofDay;
            // A tag needs the date from the preceding channel 8 line and exactly "hh:mm:ss".
            // haveDate_ is cleared either way, so each date serves at most one time line. Example:
            // 1970-01-02 followed by 00:00:10 gives 86410.
            if (haveDate_ && end - p == 8 && ParseTime(std::string_view(p, 8), false, ofDay)) {
                events_.tag(dateDays_ * 86400 + ofDay);
            } else {
                ++badTags_;
            }
            haveDate_ = false;
            return;
        }
        default: return;
    }
}

// Splits "key,field[,more]". Most keys take the first field, but part number, serial number and
// NewFileLength keep everything after the first comma. Numbers go through IntegerOf, so text that
// is not a number becomes 0. Only a recognised key marks the header present, and that is what lets
// a blank line end it.
void FileReader::headerLine(std::string_view text) {
    const size_t comma = text.find(',');
    if (comma == std::string_view::npos) return;
    const std::string_view key = Trim(text.substr(0, comma));
    std::string_view rest = text.substr(comma + 1);
    const size_t next = rest.find(',');
    const std::string_view field =
        Trim(next == std::string_view::npos ? rest : rest.substr(0, next));
    bool known = true;
    if (key == "Kelvara Ver") header_.version = std::string(field);
    else if (key == "Part #") header_.partNumber = std::string(Trim(rest));
    else if (key == "Serial #") header_.serialNumber = std::string(Trim(rest));
    else if (key == "Date & Time") header_.dateTime = std::string(field);
    else if (key == "Sample rate") header_.sampleRate = int(IntegerOf(field));
    else if (key == "Burst Length") header_.burstLengthMin = int(IntegerOf(field));
    else if (key == "Burst Interval") header_.burstIntervalMin = int(IntegerOf(field));
    else if (key == "NewFileLength") header_.newFileLength = std::string(Trim(rest));
    else known = false;
    if (known) header_.present = true;
}

}  // namespace analysis
