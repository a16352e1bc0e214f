// How the analysis reads files (line ends, chunks, the header's bursts, other
// sensors, the atmosphere) and what it writes (CSV, NetCDF).
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "analysis/export_csv.h"
#include "analysis/export_netcdf.h"
#include "analysis/file_reader.h"
#include "analysis/linear_waves.h"
#include "tests/analysis_support.h"
#include "tests/temp_dir.h"

using namespace analysis_test;

namespace {

// Runs simulated sea files through the analysis and checks both what it reads and what it writes.
// WriteSea builds a file and its per-burst truth from a SeaCase, Analyse or AnalyzeFile turns the
// file into a Result, and Csv, WriteCsvFile and WriteNetcdfFile render that Result. Results are
// compared across line endings and chunk sizes, against the simulator's truth, and through pandas
// and xarray run as a /usr/bin/python3 subprocess; the export tests fail when that Python lacks
// pandas, xarray or netCDF4. kSea is the sea most tests share, and it gives three bursts.
const SeaCase kSea{"files", 10, 0.5, 8, 2, 1024};

// Renders one sensor's bursts, the first by default, as the exact text WriteCsv produces, so that
// whole results can be compared as strings.
std::string Csv(const analysis::Result& r, size_t sensor = 0) {
    std::ostringstream out;
    analysis::WriteCsv(r, sensor, out);
    return out.str();
}

std::string Replace(std::string text, const std::string& from, const std::string& to) {
    // Replaces every occurrence from left to right, resuming after the inserted text, so a
    // replacement that contains `from` is not rewritten again; for example, CR LF to LF turns
    // "a\r\nb" into "a\nb".
    for (size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size())
        text.replace(at, from.size(), to);
    return text;
}

std::string ReadFile(const std::string& path) {
    // Binary mode keeps the line ends exactly as written; a file that will not open reads as an
    // empty string.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Debian's Python (not a virtual environment's), with pandas and xarray.
bool HavePython() {
    // The import goes through the shell with all of its output discarded, so only the exit status
    // decides.
    return std::system("/usr/bin/python3 -c 'import pandas, xarray, netCDF4' >/dev/null 2>&1") == 0;
}

}  // namespace

// CR LF and LF alone, whole or a byte at a time: the same results.
TEST(AnalysisFiles, LineEndsAndChunksChangeNothing) {
    const SeaFile f = WriteSea(OptionsFor(kSea));
    const analysis::Settings s = SettingsFor(kSea);
    // The reference is the file fed as one chunk of its full size; the third argument to Analyse
    // is the chunk size in bytes.
    const std::string expected = Csv(Analyse(f.text, s, f.text.size()));
    // Four newlines make the header line plus one row for each of kSea's three bursts.
    EXPECT_EQ(std::count(expected.begin(), expected.end(), '\n'), 4);
    // LF-only lines read in 64 KiB chunks must give CSV that is byte for byte the same as CR LF
    // read in one chunk.
    EXPECT_EQ(Csv(Analyse(Replace(f.text, "\r\n", "\n"), s, 65536)), expected);
    // One-byte and seven-byte chunks split lines, and CR LF pairs, at chunk edges, so partial
    // lines must carry over from one chunk to the next.
    EXPECT_EQ(Csv(Analyse(f.text, s, 1)), expected);
    EXPECT_EQ(Csv(Analyse(f.text, s, 7)), expected);
}

// A burst-mode file: 4 minutes every 10 minutes; the header gives the length,
// the time tags the starts.
TEST(AnalysisFiles, BurstsComeFromTheHeaderAndTheTimeTags) {
    sim::SeaFileOptions o = OptionsFor(kSea);
    // At 4 Hz, 4-minute bursts every 10 minutes over an hour make six bursts of 4 * 60 * 4 = 960
    // samples each, starting 600 s apart.
    o.config.sampleRate = 4;
    o.config.burstLength = 4;
    o.config.burstInterval = 10;
    o.config.clockStart = "2026-03-05T07:00:00";
    o.durationSeconds = 3600;
    const SeaFile f = WriteSea(o);
    ASSERT_EQ(f.truth.size(), 6u);
    const analysis::Result r = Analyse(f.text, SettingsFor(kSea));
    EXPECT_EQ(r.header.sampleRate, 4);
    EXPECT_EQ(r.header.burstLengthMin, 4);
    EXPECT_EQ(r.header.burstIntervalMin, 10);
    const auto& bursts = r.sensors[0].bursts;
    ASSERT_EQ(bursts.size(), 6u);
    for (size_t i = 0; i < bursts.size(); ++i) {
        // Start times must match the truth exactly, because they come from the time tags rather
        // than from counting samples.
        EXPECT_EQ(bursts[i].startTime, double(f.truth[i].start));
        // Exact equality holds because every start lies a whole 600 s step after the first: 0,
        // 600, 1200 and so on.
        EXPECT_EQ(bursts[i].startTime - bursts[0].startTime, 600.0 * double(i));
        EXPECT_EQ(bursts[i].samples, 960);
        EXPECT_EQ(bursts[i].flags, 0u);
        EXPECT_NEAR(bursts[i].depth, f.truth[i].depth, 0.01);
    }
    const std::string csv = Csv(r);
    // The first newline, the one ending the header, must be followed directly by the clock start
    // in ISO UTC with a Z added.
    EXPECT_EQ(csv.find("\n2026-03-05T07:00:00Z,"), csv.find('\n'));
}

// An external sensor, 0.5 m below the main one on its own height, reads the
// same water over the bed; the main sensor alongside it is untouched.
TEST(AnalysisFiles, ExternalSensorWithItsOwnHeight) {
    sim::SeaFileOptions o = OptionsFor(kSea);
    o.config.externalSensors = 1;
    const SeaFile f = WriteSea(o);
    analysis::Settings s = SettingsFor(kSea);
    // Each entry pairs a sensor number with its height over the bed, so sensor 2 is declared 0.5 m
    // lower than sensor 1.
    s.sensors = {{1, kSea.sensorHeight}, {2, kSea.sensorHeight - 0.5}};
    const analysis::Result r = Analyse(f.text, s);
    ASSERT_EQ(r.sensors.size(), 2u);
    ASSERT_EQ(r.sensors[1].bursts.size(), f.truth.size());
    for (size_t i = 0; i < f.truth.size(); ++i) {
        // Total depth agrees with the truth for the lower sensor, while its depth over the sensor
        // is 0.5 m greater, so the height and the depth over the sensor add up the same for both
        // sensors.
        EXPECT_NEAR(r.sensors[1].bursts[i].depth, f.truth[i].depth, 0.01);
        EXPECT_NEAR(r.sensors[1].bursts[i].depthOverSensor,
                    r.sensors[0].bursts[i].depthOverSensor + 0.5, 0.01);
        // The deeper sensor's Hm0 must agree with the main sensor's to within 3 % of the main one.
        EXPECT_NEAR(r.sensors[1].bursts[i].hm0, r.sensors[0].bursts[i].hm0,
                    0.03 * r.sensors[0].bursts[i].hm0);
    }
}

// Absolute pressure: the atmosphere comes off, from the barometer's series
// when there is one (here falling 30 mbar over the file), else the constant.
TEST(AnalysisFiles, AtmosphereFromTheBarometerOrTheConstant) {
    const SeaFile f = WriteSea(OptionsFor(kSea));
    const double start = double(f.truth[0].start);
    // Barometer in bar, falling linearly from 1.02 at the first burst's start by 0.03 over 1536 s,
    // the span of three 512 s bursts.
    auto baro = [&](double t) { return 1.02 - 0.03 * (t - start) / 1536.0; };
    std::vector<std::string> lines;
    std::string absolute;
    {
        std::istringstream in(f.text);
        long period = -1;
        for (std::string l; std::getline(in, l);) {
            // Each D1,C0 line starts a new period. The count starts at -1, so the first such line
            // is period 0, and period / 2.0 gives its time in seconds.
            if (l.rfind("D1,C0,", 0) == 0) ++period;
            if (l.rfind("D1,C1,", 0) == 0) {
                char buf[40];
                // Each C1 value gets the barometer reading at its time added, turning it into
                // absolute pressure. The CR is kept because getline removes only the LF, so the
                // lines stay CR LF.
                std::snprintf(buf, sizeof buf, "D1,C1,%+.5f\r",
                              std::atof(l.c_str() + 6) + baro(start + period / 2.0));
                l = buf;
            }
            absolute += l + "\n";
        }
    }
    TempDir dir("kelvara-analysis");
    {
        std::ofstream csv(dir.file("baro.csv"));
        csv << "time,pressure_bar\n";
        // The series runs from 600 s before the first burst to 2400 s after it, in 300 s steps, so
        // it brackets all three bursts.
        for (double t = start - 600; t <= start + 2400; t += 300)
            csv << analysis::IsoUtc(t) << ',' << baro(t) << "\n";
    }
    analysis::Settings s = SettingsFor(kSea);
    s.absolutePressure = true;
    // With no barometer file given, the analysis subtracts the constant atmosphere.
    const analysis::Result constant = Analyse(absolute, s);
    s.barometerCsv = dir.file("baro.csv");
    const analysis::Result series = Analyse(absolute, s);
    for (size_t i = 0; i < f.truth.size(); ++i) {
        EXPECT_NEAR(series.sensors[0].bursts[i].depth, f.truth[i].depth, 0.01);
        EXPECT_EQ(series.sensors[0].bursts[i].flags, 0u);
        // Middle of burst i for 512 s bursts: 256 s after the start for burst 0, 768 s for burst
        // 1, 1280 s for burst 2.
        const double mid = start + 512.0 * (2 * i + 1) / 2.0 * 1.0;
        // With the constant, each depth is off by the real minus the standard 1.01325 bar at
        // mid-burst, in metres of salt water; at 256 s the barometer reads 1.015, an excess of
        // 0.00175 bar.
        EXPECT_NEAR(constant.sensors[0].bursts[i].depth - f.truth[i].depth,
                    (baro(mid) - 1.01325) * analysis::kMetresPerBarSalt, 0.02);
    }
    // A barometer file that covers none of the bursts is said to, per burst.
    {
        std::ofstream csv(dir.file("old.csv"));
        csv << "2020-01-01T00:00:00Z,1.0100\n2020-01-01T01:00:00Z,1.0110\n";
    }
    s.barometerCsv = dir.file("old.csv");
    const analysis::Result old = Analyse(absolute, s);
    // Only the first burst's flag is checked here.
    EXPECT_TRUE(old.sensors[0].bursts[0].flags & analysis::kFlagNoBarometer);
    s.barometerCsv = dir.file("missing.csv");
    const analysis::Result missing = Analyse(absolute, s);
    // A barometer path that cannot be opened gives a message rather than a failed analysis.
    ASSERT_FALSE(missing.messages.empty());
    EXPECT_NE(missing.messages[0].find("cannot open the barometer file"), std::string::npos);
}

// The CSV: its columns in order, ISO 8601 UTC times, empty fields where a
// burst has no wave statistics; pandas reads it without options.
TEST(AnalysisFiles, CsvColumnsAndPandas) {
    const SeaFile f = WriteSea(OptionsFor(kSea));
    // Dropping the last 50000 characters leaves the final burst too short for wave statistics.
    const analysis::Result r = Analyse(f.text.substr(0, f.text.size() - 50000), SettingsFor(kSea));
    const std::string csv = Csv(r);
    EXPECT_EQ(
        csv.substr(0, csv.find('\n') + 1),
        "time,depth_m,tide_m,hm0_m,tp_s,tm01_s,tm02_s,h13_m,hmax_m,tz_s,flags,filled_pct\r\n");
    // tp_s is the refined peak, not the centre of the peak's band.
    const analysis::BurstResult& first = r.sensors[0].bursts[0];
    char tp[32];
    // The refined tp, printed to three decimals between commas, as the CSV row is expected to
    // carry it.
    std::snprintf(tp, sizeof tp, ",%.3f,", first.tp);
    const std::string row =
        csv.substr(csv.find('\n') + 1, csv.find('\n', csv.find('\n') + 1) - csv.find('\n'));
    EXPECT_NE(first.tp, first.tpBand);
    // The nested finds locate the fourth comma of the first data row, which opens the fifth
    // column, tp_s.
    EXPECT_EQ(row.find(tp), row.find(',', row.find(',', row.find(',', row.find(',') + 1) + 1) + 1))
        << row;
    // The last burst is too short for waves: its wave fields are empty.
    const std::string last = csv.substr(csv.rfind('\n', csv.size() - 2) + 1);
    // The seven empty wave fields, hm0_m through tz_s, make eight commas in a row.
    EXPECT_NE(last.find(",,,,,,,,"), std::string::npos) << last;
    // 07:21:04 is 1024 s after the 07:04:00 start, where the third 512 s burst begins.
    EXPECT_EQ(last.substr(0, 20), "2026-03-05T07:21:04Z") << last;
    // Missing Python fails the test here rather than skipping it.
    ASSERT_TRUE(HavePython()) << "no Debian python3 with pandas, xarray and netCDF4 "
                                 "(scripts/install-deps.sh installs them)";
    TempDir dir("kelvara-analysis");
    std::string error;
    ASSERT_TRUE(analysis::WriteCsvFile(r, 0, dir.file("waves.csv"), &error)) << error;
    // pandas must read the default comma-separated file, find one row per burst, an Hm0 on all
    // rows but the last, and whole-number flags.
    const std::string command =
        "/usr/bin/python3 -W error -c \"import pandas as pd; d = pd.read_csv('" +
        dir.file("waves.csv") +
        "'); assert list(d.columns) == ['time','depth_m','tide_m','hm0_m','tp_s','tm01_s',"
        "'tm02_s','h13_m','hmax_m','tz_s','flags','filled_pct'], d.columns; assert len(d) == " +
        std::to_string(r.sensors[0].bursts.size()) +
        "; assert d.hm0_m.notna().sum() == len(d) - 1; assert str(d['flags'].dtype) == 'int64'\"";
    EXPECT_EQ(std::system(command.c_str()), 0);
}

// The NetCDF: CF-1.8 time series that xarray opens without a warning, with
// the standard names, the spectra over frequency and the settings.
TEST(AnalysisFiles, NetcdfOpensInXarrayWithoutWarnings) {
    const SeaFile f = WriteSea(OptionsFor(kSea));
    const analysis::Result r = Analyse(f.text, SettingsFor(kSea));
    TempDir dir("kelvara-analysis");
    std::string error;
    ASSERT_TRUE(analysis::WriteNetcdfFile(r, 0, dir.file("waves.nc"), &error)) << error;
    // HDF5 files begin with a signature whose bytes 1 to 3 read HDF, so this checks that the
    // output is a NetCDF-4 file.
    EXPECT_EQ(ReadFile(dir.file("waves.nc")).substr(1, 3), "HDF");
    // A write into a directory that does not exist must return false and explain itself in error.
    EXPECT_FALSE(analysis::WriteNetcdfFile(r, 0, dir.file("no/such/dir/waves.nc"), &error));
    EXPECT_NE(error.find("cannot write"), std::string::npos);
    ASSERT_TRUE(HavePython()) << "no Debian python3 with pandas, xarray and netCDF4 "
                                 "(scripts/install-deps.sh installs them)";
    // Besides the attributes, the script sums the stored spectrum above 0.035 Hz with a frequency
    // step of 0.01 and requires 4 times the square root of that m0 to be within 5 % of the stored
    // Hm0.
    const std::string script =
        "import xarray as xr\n"
        "d = xr.open_dataset('" +
        dir.file("waves.nc") +
        "')\n"
        "assert d.attrs['Conventions'] == 'CF-1.8, ACDD-1.3' and d.attrs['featureType'] == "
        "'timeSeries'\n"
        "assert d.hm0.attrs['standard_name'] == 'sea_surface_wave_significant_height'\n"
        "assert d.tp.attrs['standard_name'] == "
        "'sea_surface_wave_period_at_variance_spectral_density_maximum'\n"
        "assert d.depth.attrs['standard_name'] == 'sea_floor_depth_below_sea_surface'\n"
        "assert d.spectrum.dims == ('time', 'frequency') and d.spectrum.shape == (3, 97)\n"
        "assert str(d.time.values[0]).startswith('2026-03-05T07:04:00')\n"
        "assert abs(float(d.hm0[0]) - " +
        std::to_string(r.sensors[0].bursts[0].hm0) +
        ") < 1e-6\n"
        "m0 = float((d.spectrum[0].where(d.frequency > 0.035).fillna(0)).sum()) * 0.01\n"
        "assert abs(4 * m0 ** 0.5 / float(d.hm0[0]) - 1) < 0.05, m0\n"
        "assert 'f^-4' in d.attrs['high_frequency_tail'] and d.attrs['water'] == 'salt'\n"
        "assert d.attrs['source'].startswith('kelvara ')\n";
    {
        std::ofstream py(dir.file("check.py"));
        py << script;
    }
    // -W error turns any Python warning, including one from xarray's decoding, into a non-zero
    // exit.
    EXPECT_EQ(std::system(("/usr/bin/python3 -W error " + dir.file("check.py")).c_str()), 0);
}

// kelvara-sim writes the file and its truth from the command line.
TEST(AnalysisFiles, SimulatorWritesAFileOfAChosenSea) {
    TempDir dir("kelvara-analysis");
    // The simulator is run from the build directory; --depth is taken over the sensor, so the
    // water is 8 + 2 = 10 m deep.
    const std::string command =
        std::string(KELVARA_BUILD_DIR) + "/kelvara-sim --write-file " + dir.file("sea.csv") +
        " --truth " + dir.file("truth.csv") +
        " --clock 2026-03-05T07:04:00 --rate 2 --duration 1024 --random-sea 1.5,10"
        " --jonswap 3.3 --depth 8 --sensor-height 2 --tide 0,44712 --burst 0,60";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const std::string truth = ReadFile(dir.file("truth.csv"));
    EXPECT_EQ(truth.substr(0, truth.find('\n') + 1), "start,samples,rate,hm0_m,tp_s,depth_m\r\n");
    // 2048 samples is 1024 s at 2 Hz, so the whole file is a single burst.
    EXPECT_NE(truth.find("2026-03-05T07:04:00,2048,2,"), std::string::npos) << truth;
    analysis::Settings s;
    // Sensor 1 at 2 m, matching --sensor-height 2.
    s.sensors = {{1, 2.0}};
    const analysis::Result r = analysis::AnalyzeFile(dir.file("sea.csv"), s);
    ASSERT_EQ(r.sensors[0].bursts.size(), 1u);
    EXPECT_NEAR(r.sensors[0].bursts[0].hm0, 1.5, 0.15);
    EXPECT_NEAR(r.sensors[0].bursts[0].depth, 10.0, 0.01);
    // A --random-sea whose second value is 0 must make the simulator exit non-zero; its error
    // output is discarded.
    EXPECT_NE(std::system((std::string(KELVARA_BUILD_DIR) + "/kelvara-sim --write-file " +
                           dir.file("x") + " --random-sea 1,0 2>/dev/null")
                              .c_str()),
              0);
}

// A window on the analysis: progress by bytes read, a cancel flag between
// chunks, and a clear word for a file that cannot be read.
TEST(AnalysisFiles, ProgressCancelAndMissingFile) {
    SeaCase c{"long", 10, 0.5, 8, 8, 2048};
    c.bursts = 6;
    const SeaFile f = WriteSea(OptionsFor(c));
    // The file must be large enough that reading it yields several progress reports.
    ASSERT_GT(f.text.size(), 600000u);
    TempDir dir("kelvara-analysis");
    {
        std::ofstream out(dir.file("sea.csv"), std::ios::binary);
        out << f.text;
    }
    std::vector<double> steps;
    const analysis::Result whole = analysis::AnalyzeFile(dir.file("sea.csv"), SettingsFor(c),
                                                         [&](double p) { steps.push_back(p); });
    ASSERT_GE(steps.size(), 3u);
    EXPECT_TRUE(std::is_sorted(steps.begin(), steps.end()));
    // The last report is exactly 1.0, and the reports before it never decrease.
    EXPECT_EQ(steps.back(), 1.0);
    EXPECT_FALSE(whole.cancelled);
    EXPECT_EQ(whole.sensors[0].bursts.size(), 6u);

    std::atomic<bool> cancel{false};
    const analysis::Result part = analysis::AnalyzeFile(
        dir.file("sea.csv"), SettingsFor(c), [&](double) { cancel = true; }, &cancel);
    EXPECT_TRUE(part.cancelled);
    EXPECT_LT(part.sensors[0].bursts.size(), 6u);
    EXPECT_NE(part.messages.back().find("cancelled"), std::string::npos);

    // Even a missing file yields one sensor with no bursts, and its first message says why.
    const analysis::Result none = analysis::AnalyzeFile(dir.file("nothing.csv"), SettingsFor(c));
    ASSERT_EQ(none.sensors.size(), 1u);
    EXPECT_TRUE(none.sensors[0].bursts.empty());
    EXPECT_NE(none.messages.front().find("cannot open"), std::string::npos);
}
