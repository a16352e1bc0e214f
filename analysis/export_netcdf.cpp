#include "analysis/export_netcdf.h"

#include <netcdf.h>

#include <cmath>
#include <functional>
#include <vector>

#include "analysis/analysis.h"
#include "analysis/linear_waves.h"

namespace analysis {

namespace {

constexpr double kFill = -9999.0;
constexpr float kFillFloat = -9999.0f;

// Collects the first netCDF error and its place; later calls do nothing.
struct Writer {
    int id = -1;
    int status = NC_NOERR;
    std::string where;

    bool ok() const { return status == NC_NOERR; }
    void check(int s, const char* what) {
        if (status == NC_NOERR && s != NC_NOERR) status = s, where = what;
    }
    void text(int var, const char* name, const std::string& value) {
        if (ok()) check(nc_put_att_text(id, var, name, value.size(), value.c_str()), name);
    }
    void number(int var, const char* name, double value) {
        if (ok()) check(nc_put_att_double(id, var, name, NC_DOUBLE, 1, &value), name);
    }
    int variable(const char* name, nc_type type, int dims, const int* dimIds) {
        int var = -1;
        if (ok()) check(nc_def_var(id, name, type, dims, dimIds, &var), name);
        return var;
    }
};

}  // namespace

bool WriteNetcdfFile(const Result& result, size_t sensorIndex, const std::string& path, std::string* error) {
    if (sensorIndex >= result.sensors.size()) {
        if (error) *error = "no such sensor in the result";
        return false;
    }
    const SensorResult& sensor = result.sensors[sensorIndex];
    const Settings& s = result.settings;
    const std::vector<BurstResult>& bursts = sensor.bursts;
    Writer w;
    w.check(nc_create(path.c_str(), NC_CLOBBER | NC_NETCDF4, &w.id), "create");
    if (!w.ok()) {
        if (error) *error = "cannot write " + path + ": " + nc_strerror(w.status);
        return false;
    }

    int timeDim = -1, freqDim = -1, nameDim = -1;
    const std::string station = "Kelvara " + (result.header.serialNumber.empty() ? std::string("logger")
                                                                                   : result.header.serialNumber) +
                                " device " + std::to_string(sensor.sensor.device);
    w.check(nc_def_dim(w.id, "time", bursts.size(), &timeDim), "time dimension");
    w.check(nc_def_dim(w.id, "frequency", result.bandCentres.size(), &freqDim), "frequency dimension");
    w.check(nc_def_dim(w.id, "name_strlen", station.size(), &nameDim), "name dimension");

    // Global attributes: what this is, and how it was made.
    w.text(NC_GLOBAL, "Conventions", "CF-1.8");
    w.text(NC_GLOBAL, "featureType", "timeSeries");
    w.text(NC_GLOBAL, "title", "Waves and tide from the pressure of a Kelvara wave and tide logger");
    w.text(NC_GLOBAL, "source", std::string("kelvara ") + Version() + " wave and tide analysis");
    w.text(NC_GLOBAL, "instrument_part_number", result.header.partNumber);
    w.text(NC_GLOBAL, "instrument_serial_number", result.header.serialNumber);
    w.text(NC_GLOBAL, "instrument_firmware", result.header.version);
    w.number(NC_GLOBAL, "pressure_device", sensor.sensor.device);
    w.number(NC_GLOBAL, "sensor_height_above_bed_m", sensor.sensor.heightAboveBed);
    w.text(NC_GLOBAL, "water", s.freshWater ? "fresh" : "salt");
    w.number(NC_GLOBAL, "metres_of_water_per_bar", s.freshWater ? kMetresPerBarFresh : kMetresPerBarSalt);
    w.text(NC_GLOBAL, "pressure_kind", s.absolutePressure ? "absolute" : "gauge");
    w.text(NC_GLOBAL, "atmosphere",
           !s.barometerCsv.empty() ? "barometer series " + s.barometerCsv
           : s.absolutePressure    ? "constant " + std::to_string(s.atmosphereBar) + " bar"
                                   : "none subtracted (gauge pressure)");
    w.number(NC_GLOBAL, "clock_ahead_of_utc_s", s.clockAheadOfUtcSeconds);
    w.number(NC_GLOBAL, "window_s", s.windowSeconds);
    w.number(NC_GLOBAL, "min_wave_burst_s", s.minWaveSeconds);
    w.number(NC_GLOBAL, "min_pressure_response", s.minResponse);
    w.number(NC_GLOBAL, "low_cut_hz", s.lowCutHz);
    w.number(NC_GLOBAL, "band_width_hz", s.bandWidthHz);
    w.text(NC_GLOBAL, "spectrum_method",
           "one Hann-tapered FFT of each linearly detrended burst, divided by K(f)^2 = "
           "(cosh(k z)/cosh(k h))^2 with k from the exact dispersion relation, band-averaged");
    w.text(NC_GLOBAL, "high_frequency_tail",
           s.fitTail ? "f^-4 tail fitted to the band 0.7 to 1 times the cut-off frequency stands in above it"
                     : "none: the spectrum is cut at the cut-off frequency");

    const int stationVar = w.variable("station_name", NC_CHAR, 1, &nameDim);
    w.text(stationVar, "cf_role", "timeseries_id");
    w.text(stationVar, "long_name", "instrument and pressure device");

    const int timeVar = w.variable("time", NC_DOUBLE, 1, &timeDim);
    w.text(timeVar, "standard_name", "time");
    w.text(timeVar, "long_name", "start of the burst");
    w.text(timeVar, "units", "seconds since 1970-01-01 00:00:00");
    w.text(timeVar, "calendar", "standard");
    w.text(timeVar, "axis", "T");

    const int freqVar = w.variable("frequency", NC_DOUBLE, 1, &freqDim);
    w.text(freqVar, "standard_name", "sea_surface_wave_frequency");
    w.text(freqVar, "long_name", "centre of the frequency band");
    w.text(freqVar, "units", "Hz");

    struct Column {
        const char* name;
        const char* standardName;
        const char* longName;
        const char* units;
        std::function<double(const BurstResult&)> value;  // NaN: missing
    };
    const double nan = std::nan("");
    auto waves = [nan](double v, const BurstResult& b) { return b.hasWaves ? v : nan; };
    auto crossings = [nan](double v, const BurstResult& b) { return b.hasWaves && b.waves > 0 ? v : nan; };
    const std::vector<Column> columns = {
        {"depth", "sea_floor_depth_below_sea_surface", "mean water depth over the bed", "m",
         [](const BurstResult& b) { return b.depth; }},
        {"tide", "", "burst-mean water depth less the record's mean", "m",
         [](const BurstResult& b) { return b.tide; }},
        {"depth_over_sensor", "", "mean water depth over the sensor", "m",
         [](const BurstResult& b) { return b.depthOverSensor; }},
        {"hm0", "sea_surface_wave_significant_height", "spectral significant wave height Hm0", "m",
         [=](const BurstResult& b) { return waves(b.hm0, b); }},
        {"tp", "sea_surface_wave_period_at_variance_spectral_density_maximum",
         "peak period (parabola through the peak band and its neighbours)", "s",
         [=](const BurstResult& b) { return waves(b.tp > 0 ? b.tp : nan, b); }},
        {"tp_band", "", "peak period (centre of the peak band)", "s",
         [=](const BurstResult& b) { return waves(b.tpBand > 0 ? b.tpBand : nan, b); }},
        {"tm01", "sea_surface_wave_mean_period_from_variance_spectral_density_first_frequency_moment",
         "mean period m0/m1", "s", [=](const BurstResult& b) { return waves(b.tm01 > 0 ? b.tm01 : nan, b); }},
        {"tm02", "sea_surface_wave_mean_period_from_variance_spectral_density_second_frequency_moment",
         "mean period sqrt(m0/m2)", "s", [=](const BurstResult& b) { return waves(b.tm02 > 0 ? b.tm02 : nan, b); }},
        {"spectral_width", "", "spectral width sqrt(m0 m2 / m1^2 - 1)", "1",
         [=](const BurstResult& b) { return waves(b.width, b); }},
        {"h13", "", "mean height of the highest third of the zero up-crossing waves", "m",
         [=](const BurstResult& b) { return crossings(b.h13, b); }},
        {"hmax", "sea_surface_wave_maximum_height", "highest zero up-crossing wave", "m",
         [=](const BurstResult& b) { return crossings(b.hmax, b); }},
        {"tz", "sea_surface_wave_zero_upcrossing_period", "mean zero up-crossing period", "s",
         [=](const BurstResult& b) { return crossings(b.tz, b); }},
        {"cut_frequency", "", "frequency above which the sensor sees too little of the waves", "Hz",
         [=](const BurstResult& b) { return waves(b.cutFrequency, b); }},
        {"tail_share", "", "share of the variance from the fitted tail", "1",
         [=](const BurstResult& b) { return waves(b.tailShare, b); }},
    };
    std::vector<int> columnVars;
    for (const Column& c : columns) {
        const int var = w.variable(c.name, NC_DOUBLE, 1, &timeDim);
        if (w.ok()) w.check(nc_def_var_fill(w.id, var, 0, &kFill), c.name);
        if (*c.standardName) w.text(var, "standard_name", c.standardName);
        w.text(var, "long_name", c.longName);
        w.text(var, "units", c.units);
        w.text(var, "coordinates", "time station_name");
        columnVars.push_back(var);
    }

    const int flagVar = w.variable("flags", NC_INT, 1, &timeDim);
    w.text(flagVar, "long_name", "why the burst's numbers deserve care");
    std::vector<int> masks;
    std::string meanings;
    for (size_t i = 0; i < FlagNames().size(); ++i) {
        masks.push_back(1 << i);
        meanings += (i ? " " : "") + FlagNames()[i];
    }
    if (w.ok()) w.check(nc_put_att_int(w.id, flagVar, "flag_masks", NC_INT, masks.size(), masks.data()), "flag_masks");
    w.text(flagVar, "flag_meanings", meanings);
    w.text(flagVar, "coordinates", "time station_name");

    const int dims2[2] = {timeDim, freqDim};
    const int spectrumVar = w.variable("spectrum", NC_FLOAT, 2, dims2);
    if (w.ok()) w.check(nc_def_var_fill(w.id, spectrumVar, 0, &kFillFloat), "spectrum fill");
    w.text(spectrumVar, "standard_name", "sea_surface_wave_variance_spectral_density");
    w.text(spectrumVar, "long_name", "band-averaged surface elevation spectrum");
    w.text(spectrumVar, "units", "m2 s");
    w.text(spectrumVar, "coordinates", "time frequency station_name");
    if (w.ok()) w.check(nc_enddef(w.id), "enddef");

    // The data.
    if (w.ok()) w.check(nc_put_var_text(w.id, stationVar, station.c_str()), "station_name");
    if (w.ok()) w.check(nc_put_var_double(w.id, freqVar, result.bandCentres.data()), "frequency");
    std::vector<double> column(bursts.size());
    for (size_t i = 0; i < bursts.size(); ++i) column[i] = bursts[i].startTime;
    if (w.ok() && !bursts.empty()) w.check(nc_put_var_double(w.id, timeVar, column.data()), "time");
    for (size_t c = 0; c < columns.size() && !bursts.empty(); ++c) {
        for (size_t i = 0; i < bursts.size(); ++i) {
            const double v = columns[c].value(bursts[i]);
            column[i] = std::isfinite(v) ? v : kFill;
        }
        if (w.ok()) w.check(nc_put_var_double(w.id, columnVars[c], column.data()), columns[c].name);
    }
    std::vector<int> flags(bursts.size());
    for (size_t i = 0; i < bursts.size(); ++i) flags[i] = int(bursts[i].flags);
    if (w.ok() && !bursts.empty()) w.check(nc_put_var_int(w.id, flagVar, flags.data()), "flags");
    std::vector<float> row(result.bandCentres.size());
    for (size_t i = 0; i < bursts.size() && w.ok(); ++i) {
        for (size_t j = 0; j < row.size(); ++j) {
            const float v = j < bursts[i].spectrum.size() ? bursts[i].spectrum[j] : -1.0f;
            row[j] = (bursts[i].hasWaves && v >= 0.0f && std::isfinite(v)) ? v : kFillFloat;
        }
        const size_t start[2] = {i, 0}, count[2] = {1, row.size()};
        w.check(nc_put_vara_float(w.id, spectrumVar, start, count, row.data()), "spectrum");
    }
    const int closed = nc_close(w.id);
    if (w.ok()) w.check(closed, "close");
    if (!w.ok()) {
        if (error) *error = "cannot write " + path + " (" + w.where + "): " + nc_strerror(w.status);
        return false;
    }
    return true;
}

}  // namespace analysis
