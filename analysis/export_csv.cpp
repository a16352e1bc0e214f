/*
 * Turns one sensor's burst results into CSV text through a single static column table, where each
 * column pairs a header name and unit with a function that formats one burst's value or gives an
 * empty field. WriteCsvHeader and WriteCsvRow walk the same table, so a column added there shows
 * in both. WriteCsv puts the header first and then one row per burst, and WriteCsvFile reports a
 * failed open or write through its error string.
 */
#include "analysis/export_csv.h"

#include <cmath>
#include <cstdio>
#include <fstream>

#include "analysis/file_reader.h"

namespace analysis {

namespace {

// A finite number with the given decimals, or nothing.
std::string Field(bool present, double value, int decimals) {
    // A NaN or infinite value comes out empty, as does any value whose presence test fails, so a
    // reader sees a blank field rather than nan or inf.
    if (!present || !std::isfinite(value)) return "";
    char buf[48];
    // %.*f takes the decimals from the argument list: 4 decimals and 1.23456 give 1.2346.
    std::snprintf(buf, sizeof buf, "%.*f", decimals, value);
    return buf;
}

// A column of a number with the given decimals, when `has` says the burst
// has it.
CsvColumn Number(const char* name, const char* unit, int decimals, double BurstResult::*member,
                 bool (*has)(const BurstResult&)) {
    // The lambda holds the member pointer, the presence test and the decimals by value, so the
    // column outlives this call; b.*member reads that field of whichever burst is passed.
    return {name, unit, [=](const BurstResult& b) { return Field(has(b), b.*member, decimals); }};
}

bool Depth(const BurstResult& b) { return b.hasDepth; }
bool Waves(const BurstResult& b) { return b.hasWaves; }
// tp, tm01 and tm02 count as present only when positive, so a zero period in a burst with waves
// still gives an empty field.
bool Peak(const BurstResult& b) { return b.hasWaves && b.tp > 0.0; }
bool Tm01(const BurstResult& b) { return b.hasWaves && b.tm01 > 0.0; }
bool Tm02(const BurstResult& b) { return b.hasWaves && b.tm02 > 0.0; }
// The zero-crossing statistics need at least one counted wave as well as the waves flag.
bool Crossings(const BurstResult& b) { return b.hasWaves && b.waves > 0; }
bool Always(const BurstResult&) { return true; }

}  // namespace

const std::vector<CsvColumn>& CsvColumns() {
    // The function-local static is built on the first call only; its order is the file's column
    // order.
    static const std::vector<CsvColumn> columns = {
        {"time", "", [](const BurstResult& b) { return IsoUtc(b.startTime); }},
        Number("depth", "m", 4, &BurstResult::depth, Depth),
        Number("tide", "m", 4, &BurstResult::tide, Depth),
        Number("hm0", "m", 4, &BurstResult::hm0, Waves),
        Number("tp", "s", 3, &BurstResult::tp, Peak),
        Number("tm01", "s", 3, &BurstResult::tm01, Tm01),
        Number("tm02", "s", 3, &BurstResult::tm02, Tm02),
        Number("h13", "m", 4, &BurstResult::h13, Crossings),
        Number("hmax", "m", 4, &BurstResult::hmax, Crossings),
        Number("tz", "s", 3, &BurstResult::tz, Crossings),
        {"flags", "", [](const BurstResult& b) { return std::to_string(b.flags); }},
        Number("filled", "pct", 2, &BurstResult::filledPct, Always),
    };
    return columns;
}

// The program's text files end their lines with CR LF.
void WriteCsvHeader(std::ostream& out) {
    // The separator is empty before the first column and a comma after it, so no line starts or
    // ends with a comma.
    const char* comma = "";
    for (const CsvColumn& c : CsvColumns()) {
        // A column with a unit gets name_unit (depth and m give depth_m); time and flags have no
        // unit and stand alone.
        out << comma << c.name << (*c.unit ? "_" : "") << c.unit;
        comma = ",";
    }
    out << "\r\n";
}

void WriteCsvRow(const BurstResult& burst, std::ostream& out) {
    const char* comma = "";
    for (const CsvColumn& c : CsvColumns()) {
        out << comma << c.text(burst);
        comma = ",";
    }
    out << "\r\n";
}

void WriteCsv(const Result& result, size_t sensor, std::ostream& out) {
    WriteCsvHeader(out);
    // An out-of-range sensor index still yields a header line, with no rows.
    if (sensor >= result.sensors.size()) return;
    for (const BurstResult& b : result.sensors[sensor].bursts) WriteCsvRow(b, out);
}

bool WriteCsvFile(const Result& result, size_t sensor, const std::string& path,
                  std::string* error) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (out) WriteCsv(result, sensor, out);
    // Closing flushes the buffered text, so a failed final write shows in the stream state checked
    // next; a file that never opened leaves the stream failed too.
    out.close();
    if (!out) {
        if (error) *error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace analysis
