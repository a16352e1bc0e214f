// The NetCDF export as a data centre reads it: CF-1.8 timeSeries with the
// ACDD-1.3 discovery attributes, the station, the bursts' time bounds, each
// statistic tied to its flags, units every units library parses, and the
// method attributes made from what the analysis really does.
#include <gtest/gtest.h>
#include <netcdf.h>
#include <udunits2.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "analysis/burst_analysis.h"
#include "analysis/export_netcdf.h"
#include "tests/analysis_support.h"
#include "tests/temp_dir.h"

using namespace analysis_test;

namespace {

// Writes the main sensor's results to NetCDF and checks them from outside, as other software
// would. The netCDF C library lists each variable's units and udunits2 must parse every one.
// SpectrumMethodText and TailText are checked against the settings they describe. xarray, run from
// a script by RunPython, checks the CF and ACDD attributes both with a station position and
// without one. kSea gives three 512 s bursts.
const SeaCase kSea{"netcdf", 10, 0.5, 8, 2, 1024};

// Every variable's (and the file's) `units` attribute.
std::vector<std::string> UnitsIn(const std::string& path) {
    std::vector<std::string> units;
    int id = -1, vars = 0;
    // A file that will not open gives an empty list, which then fails the caller's check on the
    // count.
    if (nc_open(path.c_str(), NC_NOWRITE, &id) != NC_NOERR) return units;
    nc_inq_nvars(id, &vars);
    // Only variable ids 0 to vars - 1 are visited, and a variable without a units attribute is
    // skipped.
    for (int v = 0; v < vars; ++v) {
        size_t length = 0;
        if (nc_inq_attlen(id, v, "units", &length) != NC_NOERR) continue;
        // Attribute text carries no terminating NUL, so the string is sized to the attribute's
        // length and filled in place.
        std::string text(length, '\0');
        nc_get_att_text(id, v, "units", text.data());
        units.push_back(text);
    }
    nc_close(id);
    return units;
}

bool RunPython(const TempDir& dir, const std::string& script) {
    {
        std::ofstream py(dir.file("check.py"));
        py << script;
    }
    // True only when the script exits 0. -W error makes warnings fail too, so any assert or
    // warning turns the result false.
    return std::system(("/usr/bin/python3 -W error " + dir.file("check.py")).c_str()) == 0;
}

}  // namespace

TEST(AnalysisNetcdf, EveryUnitParsesWithUdunits) {
    const SeaFile f = WriteSea(OptionsFor(kSea));
    analysis::Settings s = SettingsFor(kSea);
    s.latitude = 54.25;
    s.longitude = -3.5;
    const analysis::Result r = Analyse(f.text, s);
    TempDir dir("kelvara-netcdf");
    std::string error;
    ASSERT_TRUE(analysis::WriteNetcdfFile(r, 0, dir.file("waves.nc"), &error)) << error;
    const std::vector<std::string> units = UnitsIn(dir.file("waves.nc"));
    // At least 18 variables must carry units.
    ASSERT_GE(units.size(), 18u);
    // ut_ignore keeps udunits2's own messages out of the output, leaving only the test's failure
    // text.
    ut_set_error_message_handler(ut_ignore);
    // A null path loads udunits2's default unit database.
    ut_system* system = ut_read_xml(nullptr);
    ASSERT_NE(system, nullptr) << "udunits2's unit database";
    for (const std::string& u : units) {
        ut_unit* unit = ut_parse(system, u.c_str(), UT_UTF8);
        EXPECT_NE(unit, nullptr) << '"' << u << "\" does not parse";
        ut_free(unit);
    }
    ut_free_system(system);
}

// The method attributes come from the settings and constants the analysis
// uses: a change of the taper or of the tail's band shows in the file.
TEST(AnalysisNetcdf, MethodAttributesFollowTheCode) {
    analysis::Settings s;
    // Default settings: the taper text describes a half cosine over 2 % at each end and never
    // mentions Hann.
    EXPECT_NE(analysis::SpectrumMethodText(s).find("half cosine over 2 % of the burst at each end"),
              std::string::npos)
        << analysis::SpectrumMethodText(s);
    EXPECT_EQ(analysis::SpectrumMethodText(s).find("Hann"), std::string::npos);
    EXPECT_NE(analysis::TailText(s).find("band 0.8 to 1 times the cut-off"), std::string::npos)
        << analysis::TailText(s);
    // The 0.8 in the tail text is the constant kTailFitFrom, not a separate literal.
    EXPECT_EQ(analysis::kTailFitFrom, 0.8);
    // Changing the taper share to 0.1 and turning off the tail fit must show as "10 %" and "none".
    s.taperShare = 0.1;
    s.fitTail = false;
    EXPECT_NE(analysis::SpectrumMethodText(s).find("over 10 % of"), std::string::npos);
    EXPECT_NE(analysis::TailText(s).find("none"), std::string::npos);
}

// A station with a position: xarray opens the file without a warning and
// every attribute a data centre asks for is there and true.
TEST(AnalysisNetcdf, CarriesTheStationAndTheDiscoveryAttributes) {
    const SeaFile f = WriteSea(OptionsFor(kSea));
    analysis::Settings s = SettingsFor(kSea);
    s.latitude = 54.25;
    s.longitude = -3.5;
    s.station = "Walney pier";
    s.history = "kelvara-cli analyze sea.csv --latitude 54.25";
    const analysis::Result r = Analyse(f.text, s);
    const auto& b = r.sensors[0].bursts;
    ASSERT_EQ(b.size(), 3u);
    // The mean depth over the sensor across the three bursts must equal both
    // geospatial_vertical_min and instrument_depth.
    const double sensorDepth =
        (b[0].depthOverSensor + b[1].depthOverSensor + b[2].depthOverSensor) / 3.0;
    TempDir dir("kelvara-netcdf");
    std::string error;
    ASSERT_TRUE(analysis::WriteNetcdfFile(r, 0, dir.file("waves.nc"), &error)) << error;
    ASSERT_EQ(std::system("/usr/bin/python3 -c 'import xarray' 2>/dev/null"), 0)
        << "no python3-xarray";
    // Coverage ends at 07:29:36, which is 07:04:00 plus 1536 s, and each time bound spans one 512
    // s burst.
    const std::string script =
        "import xarray as xr, numpy as np\n"
        "d = xr.open_dataset('" +
        dir.file("waves.nc") +
        "')\n"
        "a = d.attrs\n"
        "assert a['Conventions'] == 'CF-1.8, ACDD-1.3' and a['featureType'] == 'timeSeries'\n"
        "for k in ['title', 'summary', 'history', 'date_created', 'instrument', 'platform']:\n"
        "    assert a[k], k\n"
        "assert 'Walney pier' in a['title'] and 'No position' not in a['summary']\n"
        "assert a['history'].endswith('kelvara-cli analyze sea.csv --latitude 54.25'), "
        "a['history']\n"
        "assert a['time_coverage_start'] == '2026-03-05T07:04:00Z', a['time_coverage_start']\n"
        "assert a['time_coverage_end'] == '2026-03-05T07:29:36Z', a['time_coverage_end']\n"
        "assert a['time_coverage_duration'] == 'PT1536S'\n"
        "assert a['geospatial_lat_min'] == a['geospatial_lat_max'] == 54.25\n"
        "assert a['geospatial_lon_min'] == a['geospatial_lon_max'] == -3.5\n"
        "assert a['geospatial_lat_units'] == 'degrees_north' and a['geospatial_lon_units'] == "
        "'degrees_east'\n"
        "assert a['geospatial_vertical_positive'] == 'down'\n"
        "assert abs(a['geospatial_vertical_min'] - " +
        std::to_string(sensorDepth) +
        ") < 1e-5\n"
        "assert float(d.lat) == 54.25 and d.lat.attrs['standard_name'] == 'latitude'\n"
        "assert float(d.lon) == -3.5 and d.lon.attrs['units'] == 'degrees_east'\n"
        "assert str(d.station_name.values.astype(str)).strip() != ''\n"
        "assert d.station_name.attrs['cf_role'] == 'timeseries_id'\n"
        "assert abs(float(d.instrument_depth) - a['geospatial_vertical_min']) < 1e-9 and "
        "d.instrument_depth.attrs['positive'] == 'down'\n"
        "assert float(d.sensor_height) == 0.5\n"
        "assert d.time.attrs['bounds'] == 'time_bnds' and d.time_bnds.shape == (3, 2)\n"
        "assert (d.time_bnds[:, 1] - d.time_bnds[:, 0] == np.timedelta64(512, 's')).all()\n"
        "for v in ['depth', 'tide', 'hm0', 'tp', 'tp_band', 'h13', 'tz', 'spectrum']:\n"
        "    assert d[v].attrs['ancillary_variables'] == 'flags filled_pct', v\n"
        "    assert 'lat lon' in d[v].encoding['coordinates'], v\n"
        "assert d.depth.attrs['cell_methods'] == 'time: mean'\n"
        "assert d.h13.attrs['standard_name'] == 'sea_surface_wave_mean_height_of_highest_third'\n"
        "assert d.tide.attrs['standard_name'] == 'sea_surface_height_above_mean_sea_level'\n"
        "assert d.filled_pct.attrs['units'] == 'percent' and (d.filled_pct == 0).all()\n"
        "assert 'mostly_filled' in d.flags.attrs['flag_meanings']\n"
        "assert 'sensor_above_surface' in d.flags.attrs['flag_meanings']\n"
        "assert float(d.frequency.min()) >= a['low_cut_hz'] and d.spectrum.shape == (3, 97)\n"
        "assert abs(float(d.tp[0]) - " +
        std::to_string(b[0].tp) +
        ") < 1e-6\n"
        "assert abs(float(d.tp_band[0]) - " +
        std::to_string(b[0].tpBand) + ") < 1e-6\n";
    EXPECT_TRUE(RunPython(dir, script));
}

// No position: the file is written all the same and says so.
TEST(AnalysisNetcdf, WithoutAPositionSaysSo) {
    const SeaFile f = WriteSea(OptionsFor(kSea));
    // Default SettingsFor gives no latitude or longitude, so no lat or lon variables should
    // appear.
    const analysis::Result r = Analyse(f.text, SettingsFor(kSea));
    TempDir dir("kelvara-netcdf");
    std::string error;
    ASSERT_TRUE(analysis::WriteNetcdfFile(r, 0, dir.file("waves.nc"), &error)) << error;
    // Without a position, the coordinates attribute names only time and station_name.
    const std::string script =
        "import xarray as xr\n"
        "d = xr.open_dataset('" +
        dir.file("waves.nc") +
        "')\n"
        "assert 'No position was given' in d.attrs['summary'], d.attrs['summary']\n"
        "assert 'lat' not in d.variables and 'geospatial_lat_min' not in d.attrs\n"
        "assert d.hm0.encoding['coordinates'] == 'time station_name'\n"
        "assert 'wave and tide analysis' in d.attrs['history']\n";
    EXPECT_TRUE(RunPython(dir, script));
}
