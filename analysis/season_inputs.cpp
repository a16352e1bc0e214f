/*
 * Prepares a season's files before analysis. ListSeasonFiles expands each input into entries,
 * listing a directory's visible regular files in name order and marking inputs that cannot be
 * stat'ed or listed as Unreadable. ReadFileStart reads about the first MiB of a regular file
 * through a FileReader with a StartScan sink. From the first time tag, or else the header's date,
 * it derives the UTC time of the first sample. OrderByTime puts dated files first by start,
 * undated ones next, and unreadable or not-stored ones last.
 */
#include "analysis/season_inputs.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "analysis/file_input.h"
#include "analysis/file_reader.h"

namespace analysis {

namespace {

// 1 << 20 is 1048576 bytes. The limit is checked between chunks, so up to one more chunk may be
// read.
constexpr long long kStartBytes =
    1 << 20;  // a stored file's first tag comes within its first seconds

// The first periods of a file: enough to date it.
struct StartScan : FileEvents {
    int rate = 0;
    long long periods = 0;
    bool data = false, tagged = false;
    long long tagSeconds = 0, periodsBeforeTag = 0;

    // A period with rate 0 still counts as data but not as a period. The first positive rate is
    // kept for the whole scan.
    void period(int r) override {
        data = true;
        if (r <= 0) return;
        ++periods;
        if (rate == 0) rate = r;
    }
    void tag(long long seconds) override {
        // Only the first tag counts, and only after a period with a rate has begun.
        if (tagged || periods == 0 || rate == 0) return;
        tagged = true;
        tagSeconds = seconds;
        periodsBeforeTag = periods - 1;  // the tag dates the period it stands in
    }
    void pressure(int, double, bool) override { data = true; }
};

SeasonFile Unreadable(const std::string& path, const std::string& note) {
    SeasonFile f;
    f.path = path;
    f.status = SeasonFile::Status::Unreadable;
    f.note = note;
    return f;
}

// Hidden files, and unfinished copies and outputs (FILE.partial), are not
// part of a directory's season.
bool LeftOut(const std::filesystem::path& p) {
    const std::string name = p.filename().string();
    // An entry with an empty name also counts as left out.
    return name.empty() || name[0] == '.' || p.extension() == ".partial";
}

}  // namespace

std::vector<SeasonFile> ListSeasonFiles(const std::vector<std::string>& inputs) {
    namespace fs = std::filesystem;
    std::vector<SeasonFile> files;
    auto add = [&](const std::string& path, bool fromDirectory) {
        SeasonFile f;
        f.path = path;
        f.listed = fromDirectory;
        files.push_back(f);
    };
    for (const std::string& input : inputs) {
        struct stat st {};
        if (::stat(input.c_str(), &st) != 0) {
            files.push_back(Unreadable(input, std::string("cannot open: ") + std::strerror(errno)));
            continue;
        }
        if (!S_ISDIR(st.st_mode)) {
            add(input, false);
            continue;
        }
        std::vector<std::string> inside;
        std::error_code error;
        // The loop stops at the first listing error. Entries whose type cannot be read are
        // skipped, because is_regular_file then gives false.
        for (fs::directory_iterator it(input, error), end; !error && it != end;
             it.increment(error)) {
            std::error_code ignored;
            if (!LeftOut(it->path()) && it->is_regular_file(ignored))
                inside.push_back(it->path().string());
        }
        if (error) {
            files.push_back(
                Unreadable(input, "a directory that cannot be read: " + error.message()));
            continue;
        }
        if (inside.empty()) {
            files.push_back(Unreadable(input, "a directory without files to analyse"));
            continue;
        }
        // Sorting by name makes the listing independent of the filesystem's order. OrderByTime
        // later keeps this order among undated files.
        std::sort(inside.begin(), inside.end());
        for (const std::string& path : inside) add(path, true);
    }
    return files;
}

void ReadFileStart(SeasonFile& file, double clockAheadOfUtcSeconds,
                   const std::function<bool()>& stop) {
    struct stat st {};
    if (::stat(file.path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return;  // a pipe is read once, later
    StartScan scan;
    FileReader reader(scan);
    long long bytes = 0;
    InputCalls calls;
    calls.chunk = [&](const char* data, size_t size) {
        reader.feed(data, size);
        bytes += (long long)size;
    };
    // Ends the read at the first tag, at the byte limit, or on the caller's stop. All three return
    // InputEnd::Stopped, which is treated like a complete read below.
    calls.stop = [&] { return scan.tagged || bytes >= kStartBytes || (stop && stop()); };
    const InputOutcome outcome = ReadInput(file.path, calls);
    if (outcome.end == InputEnd::Unreadable) {
        file.status = SeasonFile::Status::Unreadable;
        file.note = outcome.message;
        return;
    }
    reader.finish();
    // Only files found in directories are set aside as NotStored; a file named directly goes on
    // even without data lines.
    if (file.listed && !scan.data) {
        file.status = SeasonFile::Status::NotStored;
        file.note = "left alone: no data lines, not a stored file";
        return;
    }
    long long seconds = 0;
    if (scan.tagged) {
        file.timed = true;
        // Each period is taken as 1/rate seconds before the tagged one. Example: rate 4 with the
        // tag in the ninth period gives periodsBeforeTag 8, so start = tag - 2 s.
        file.start = double(scan.tagSeconds) - double(scan.periodsBeforeTag) / scan.rate;
    } else if (ParseIsoSeconds(reader.header().dateTime, seconds)) {
        file.timed = true;
        file.start = double(seconds);
    }
    // Also applied to undated files, but only a timed file's start is compared when ordering.
    file.start -= clockAheadOfUtcSeconds;
    // The size on disk breaks ties between files with the same start.
    file.bytes = (long long)st.st_size;
}

void OrderByTime(std::vector<SeasonFile>& files) {
    auto rank = [](const SeasonFile& f) {
        const bool leftAlone =
            f.status == SeasonFile::Status::Unreadable || f.status == SeasonFile::Status::NotStored;
        return leftAlone ? 2 : f.timed ? 0 : 1;
    };
    // stable_sort keeps the listed order within the undated and left-alone groups, which the
    // comparator treats as equal.
    std::stable_sort(files.begin(), files.end(), [&](const SeasonFile& a, const SeasonFile& b) {
        const int ra = rank(a), rb = rank(b);
        if (ra != rb) return ra < rb;
        if (ra != 0) return false;  // as given
        if (a.start != b.start) return a.start < b.start;
        // This puts the fuller file first, so it is analysed first and the other is reported as
        // repeating it.
        return a.bytes > b.bytes;  // of two that start together, the fuller one is the original
    });
}

}  // namespace analysis
