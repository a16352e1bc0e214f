/*
 * Writes one sensor's bursts to a NetCDF-4 file in the two phases netCDF needs. First, in define
 * mode, the dimensions, variables, fill values and attributes are declared; after nc_enddef, in
 * data mode, the values are written. Every call goes through a Writer, which keeps the first
 * failing status and the name of its step and skips later calls, so the function runs straight
 * through and reports one message at the end. The per-burst statistics come from a table of
 * columns, each turning a burst into a number or NaN, and NaN becomes the fill value when written.
 * Spectra are written one burst row at a time over the bands from the low cut up.
 */
#include "analysis/export_netcdf.h"

#include <netcdf.h>

#include <cmath>
#include <cstdio>
#include <ctime>
#include <functional>
#include <vector>

#include "analysis/analysis.h"
#include "analysis/burst_analysis.h"
#include "analysis/file_reader.h"
#include "analysis/linear_waves.h"

namespace analysis {

namespace {

// The missing-value marker for the double variables and, as a float, for the spectrum; each is set
// as its variable's fill value so readers mask it.
constexpr double kFill = -9999.0;
constexpr float kFillFloat = -9999.0f;

// Collects the first netCDF error and its place; later calls do nothing.
struct Writer {
    // The netCDF file id set by nc_create; -1 until then.
    int id = -1;
    int status = NC_NOERR;
    std::string where;

    bool ok() const { return status == NC_NOERR; }
    void check(int s, const char* what) {
        // Only the first failure is kept, so the reported step is the one where writing first went
        // wrong.
        if (status == NC_NOERR && s != NC_NOERR) status = s, where = what;
    }
    // Each helper does nothing once a call has failed; variable then returns -1, which never
    // reaches netCDF because the attribute helpers check ok() first.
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

std::string Decimal(double value) {
    char buf[40];
    // %g drops trailing zeros, so 100 times a share of 0.1 reads 10 and a band width of 0.05 reads
    // 0.05 rather than 0.050000.
    std::snprintf(buf, sizeof buf, "%g", value);
    return buf;
}

}  // namespace

// The text is built from the settings the analysis ran with, so the file's description follows any
// change to taper share, response limit or band width; a taperShare of 0.1 reads as 10 %.
std::string SpectrumMethodText(const Settings& s) {
    return "one FFT of each linearly detrended burst, tapered by a half cosine over " +
           Decimal(100.0 * s.taperShare) +
           " % of the burst at each end (flat in between), divided by K(f)^2 = (cosh(k z)/cosh(k "
           "h))^2 with k "
           "from the exact dispersion relation where K >= " +
           Decimal(s.minResponse) + ", averaged in bands of " + Decimal(s.bandWidthHz) + " Hz";
}

std::string TailText(const Settings& s) {
    // kTailFitFrom, the fit band's lower share, goes into the text, so 0.8 reads as the band 0.8
    // to 1 times the cut-off frequency.
    return s.fitTail ? "an f^-4 tail fitted to the band " + Decimal(kTailFitFrom) +
                           " to 1 times the cut-off frequency stands in above it"
                     : "none: the spectrum is cut at the cut-off frequency";
}

bool WriteNetcdfFile(const Result& result, size_t sensorIndex, const std::string& path,
                     std::string* error) {
    // A bad index fails before any file is created, unlike the CSV writer, which still writes a
    // header.
    if (sensorIndex >= result.sensors.size()) {
        if (error) *error = "no such sensor in the result";
        return false;
    }
    const SensorResult& sensor = result.sensors[sensorIndex];
    const Settings& s = result.settings;
    const std::vector<BurstResult>& bursts = sensor.bursts;
    Writer w;
    // NC_CLOBBER replaces an existing file and NC_NETCDF4 picks the HDF5-based format; on failure
    // there is no id to close, so the function returns at once.
    w.check(nc_create(path.c_str(), NC_CLOBBER | NC_NETCDF4, &w.id), "create");
    if (!w.ok()) {
        if (error) *error = "cannot write " + path + ": " + nc_strerror(w.status);
        return false;
    }

    // The bands of the spectrum that the analysis uses: from the low cut up.
    size_t firstBand = 0;
    // Bands below lowCutHz are left off the frequency axis, and firstBand is kept to offset into
    // each burst's full spectrum later. For example, centres 0.01, 0.03 and 0.05 Hz with a low cut
    // of 0.04 give firstBand 2 and one band.
    while (firstBand < result.bandCentres.size() && result.bandCentres[firstBand] < s.lowCutHz)
        ++firstBand;
    const std::vector<double> bands(result.bandCentres.begin() + long(firstBand),
                                    result.bandCentres.end());

    // Position is used only when both latitude and longitude are finite; a NaN in either leaves
    // out the lat and lon variables, their attributes and their place in coordinates.
    const bool positioned = std::isfinite(s.latitude) && std::isfinite(s.longitude);
    const std::string instrument =
        "Kelvara wave and tide logger" +
        (result.header.serialNumber.empty() ? std::string() : " " + result.header.serialNumber);
    // An empty station setting falls back to a name made from the serial number, or a generic
    // word, and the device number, so station_name is never empty text.
    const std::string station =
        !s.station.empty() ? s.station
                           : "Kelvara " +
                                 (result.header.serialNumber.empty() ? std::string("logger")
                                                                     : result.header.serialNumber) +
                                 " device " + std::to_string(sensor.sensor.device);
    // The sensor's mean depth under the surface over the bursts with a depth.
    double depthSum = 0.0;
    // Only bursts with a depth count, so the mean is NaN when none has one. That NaN keeps the
    // vertical attributes out and makes instrument_depth the fill value.
    long withDepth = 0;
    for (const BurstResult& b : bursts)
        if (b.hasDepth) depthSum += b.depthOverSensor, ++withDepth;
    const double instrumentDepth = withDepth ? depthSum / double(withDepth) : std::nan("");

    int timeDim = -1, freqDim = -1, nameDim = -1, boundsDim = -1;
    // Dimensions are sized from the data: no bursts or no bands give zero-length dimensions, which
    // is why the array writes below are skipped when their arrays are empty.
    w.check(nc_def_dim(w.id, "time", bursts.size(), &timeDim), "time dimension");
    w.check(nc_def_dim(w.id, "nv", 2, &boundsDim), "bounds dimension");
    w.check(nc_def_dim(w.id, "frequency", bands.size(), &freqDim), "frequency dimension");
    // name_strlen is the station name's length without a terminating NUL, matching the characters
    // the later text put writes.
    w.check(nc_def_dim(w.id, "name_strlen", station.size(), &nameDim), "name dimension");

    // Global attributes: what this is, where, when and how it was made.
    const std::string created = IsoUtc(double(std::time(nullptr)));
    w.text(NC_GLOBAL, "Conventions", "CF-1.8, ACDD-1.3");
    w.text(NC_GLOBAL, "featureType", "timeSeries");
    w.text(NC_GLOBAL, "title",
           "Waves and tide at " + station + " from the pressure of a Kelvara wave and tide logger");
    w.text(NC_GLOBAL, "summary",
           "Burst by burst: the water depth and tide, the significant wave height, periods and "
           "surface elevation "
           "spectra computed by linear wave theory from the pressure of device " +
               std::to_string(sensor.sensor.device) + ", " + Decimal(sensor.sensor.heightAboveBed) +
               " m above the sea bed." +
               (positioned ? std::string()
                           : " No position was given for the instrument: the file holds no "
                             "latitude or longitude."));
    // history starts with the creation time, followed by the settings' history text or, when that
    // is empty, the program's own line.
    w.text(NC_GLOBAL, "history",
           created + " " +
               (s.history.empty() ? std::string("kelvara ") + Version() + " wave and tide analysis"
                                  : s.history));
    w.text(NC_GLOBAL, "date_created", created);
    if (!bursts.empty()) {
        const double start = bursts.front().startTime;
        double end = start;
        // Coverage runs from the first burst's start to the latest end among all bursts, each end
        // being start plus samples over rate; a burst without a positive rate counts as its start
        // alone. For example, 2048 samples at 4 Hz end 512 s after the start.
        for (const BurstResult& b : bursts)
            end = std::max(end, b.startTime + (b.rate > 0 ? double(b.samples) / b.rate : 0.0));
        w.text(NC_GLOBAL, "time_coverage_start", IsoUtc(start));
        w.text(NC_GLOBAL, "time_coverage_end", IsoUtc(end));
        // This is an ISO 8601 duration in whole seconds: 3600.4 s rounds to PT3600S.
        w.text(NC_GLOBAL, "time_coverage_duration",
               "PT" + std::to_string(std::llround(end - start)) + "S");
    }
    if (positioned) {
        w.number(NC_GLOBAL, "geospatial_lat_min", s.latitude);
        w.number(NC_GLOBAL, "geospatial_lat_max", s.latitude);
        w.text(NC_GLOBAL, "geospatial_lat_units", "degrees_north");
        w.number(NC_GLOBAL, "geospatial_lon_min", s.longitude);
        w.number(NC_GLOBAL, "geospatial_lon_max", s.longitude);
        w.text(NC_GLOBAL, "geospatial_lon_units", "degrees_east");
    }
    // The vertical attributes appear only when a mean sensor depth exists, and they count downward
    // from the surface.
    if (std::isfinite(instrumentDepth)) {
        w.number(NC_GLOBAL, "geospatial_vertical_min", instrumentDepth);
        w.number(NC_GLOBAL, "geospatial_vertical_max", instrumentDepth);
        w.text(NC_GLOBAL, "geospatial_vertical_units", "m");
        w.text(NC_GLOBAL, "geospatial_vertical_positive", "down");
    }
    w.text(NC_GLOBAL, "instrument", instrument + " (pressure sensor)");
    w.text(NC_GLOBAL, "platform", "sea bed mounted logger");
    w.text(NC_GLOBAL, "source", std::string("kelvara ") + Version() + " wave and tide analysis");
    w.text(NC_GLOBAL, "instrument_part_number", result.header.partNumber);
    w.text(NC_GLOBAL, "instrument_serial_number", result.header.serialNumber);
    w.text(NC_GLOBAL, "instrument_firmware", result.header.version);
    w.number(NC_GLOBAL, "pressure_device", sensor.sensor.device);
    w.number(NC_GLOBAL, "sensor_height_above_bed_m", sensor.sensor.heightAboveBed);
    w.text(NC_GLOBAL, "water", s.freshWater ? "fresh" : "salt");
    // The factor is chosen by the same freshWater setting as the water attribute above it.
    w.number(NC_GLOBAL, "metres_of_water_per_bar",
             s.freshWater ? kMetresPerBarFresh : kMetresPerBarSalt);
    w.text(NC_GLOBAL, "pressure_kind", s.absolutePressure ? "absolute" : "gauge");
    // Three cases in order: a barometer series wins, else absolute pressure with a constant
    // atmosphere, else gauge pressure with nothing subtracted.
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
    w.number(NC_GLOBAL, "taper_share", s.taperShare);
    w.number(NC_GLOBAL, "tail_fit_from_share_of_cut", kTailFitFrom);
    w.number(NC_GLOBAL, "max_filled_pct", s.maxFilledPct);
    w.text(NC_GLOBAL, "spectrum_method", SpectrumMethodText(s));
    w.text(NC_GLOBAL, "high_frequency_tail", TailText(s));
    w.text(NC_GLOBAL, "peak_period_method",
           "tp: parabola through the band-averaged spectrum, smoothed 1-2-1, at its highest band "
           "and the two "
           "beside it; tp_band: the centre of that band");

    // A one-dimensional char array over name_strlen holds the name, and cf_role timeseries_id
    // marks it as the series' identity for the timeSeries feature type.
    const int stationVar = w.variable("station_name", NC_CHAR, 1, &nameDim);
    w.text(stationVar, "cf_role", "timeseries_id");
    w.text(stationVar, "long_name", "station name");

    // Every time-varying variable gets this coordinates list; lat and lon join it only when the
    // station is positioned.
    std::string coordinates = "time station_name";
    int latVar = -1, lonVar = -1;
    if (positioned) {
        coordinates = "time lat lon station_name";
        // With zero dimensions, lat and lon are scalars for the one fixed station.
        latVar = w.variable("lat", NC_DOUBLE, 0, nullptr);
        w.text(latVar, "standard_name", "latitude");
        w.text(latVar, "long_name", "station latitude");
        w.text(latVar, "units", "degrees_north");
        w.text(latVar, "axis", "Y");
        lonVar = w.variable("lon", NC_DOUBLE, 0, nullptr);
        w.text(lonVar, "standard_name", "longitude");
        w.text(lonVar, "long_name", "station longitude");
        w.text(lonVar, "units", "degrees_east");
        w.text(lonVar, "axis", "X");
    }
    const int depthVar = w.variable("instrument_depth", NC_DOUBLE, 0, nullptr);
    // Fill settings can only be made in define mode, so they sit beside the definitions; a no_fill
    // argument of 0 turns filling on with kFill.
    if (w.ok()) w.check(nc_def_var_fill(w.id, depthVar, 0, &kFill), "instrument_depth fill");
    w.text(depthVar, "standard_name", "depth");
    w.text(depthVar, "long_name", "mean depth of the pressure sensor below the surface");
    w.text(depthVar, "units", "m");
    w.text(depthVar, "positive", "down");
    const int heightVar = w.variable("sensor_height", NC_DOUBLE, 0, nullptr);
    w.text(heightVar, "standard_name", "height_above_sea_floor");
    w.text(heightVar, "long_name", "height of the pressure sensor above the sea bed, as given");
    w.text(heightVar, "units", "m");

    const int timeVar = w.variable("time", NC_DOUBLE, 1, &timeDim);
    w.text(timeVar, "standard_name", "time");
    w.text(timeVar, "long_name", "start of the burst");
    w.text(timeVar, "units", "seconds since 1970-01-01 00:00:00");
    w.text(timeVar, "calendar", "standard");
    w.text(timeVar, "axis", "T");
    // The bounds attribute names time_bnds, whose nv dimension of 2 holds each burst's start and
    // end.
    w.text(timeVar, "bounds", "time_bnds");
    const int boundsDims[2] = {timeDim, boundsDim};
    const int boundsVar = w.variable("time_bnds", NC_DOUBLE, 2, boundsDims);
    w.text(boundsVar, "long_name", "start and end of the burst");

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
        bool burstMean = false;  // a mean over the burst (cell_methods time: mean)
    };
    const double nan = std::nan("");
    // These helpers turn a field into NaN when the burst lacks that statistic, and NaN is written
    // as kFill.
    auto waves = [nan](double v, const BurstResult& b) { return b.hasWaves ? v : nan; };
    // The zero-crossing statistics also need at least one counted wave.
    auto crossings = [nan](double v, const BurstResult& b) {
        return b.hasWaves && b.waves > 0 ? v : nan;
    };
    auto depth = [nan](double v, const BurstResult& b) { return b.hasDepth ? v : nan; };
    // The order here is the order the variables are defined in the file. Periods of zero or less
    // become NaN before the waves test, so they are stored as missing, as in the CSV. filled_pct
    // has no presence test and is written for every burst.
    const std::vector<Column> columns = {
        {"depth", "sea_floor_depth_below_sea_surface", "mean water depth over the bed", "m",
         [=](const BurstResult& b) { return depth(b.depth, b); }, true},
        {"tide", "sea_surface_height_above_mean_sea_level",
         "burst-mean water depth less the record's mean", "m",
         [=](const BurstResult& b) { return depth(b.tide, b); }, true},
        {"depth_over_sensor", "", "mean water depth over the sensor", "m",
         [=](const BurstResult& b) { return depth(b.depthOverSensor, b); }, true},
        {"hm0", "sea_surface_wave_significant_height", "spectral significant wave height Hm0", "m",
         [=](const BurstResult& b) { return waves(b.hm0, b); }},
        {"tp", "sea_surface_wave_period_at_variance_spectral_density_maximum",
         "peak period (parabola through the peak band and its neighbours)", "s",
         [=](const BurstResult& b) { return waves(b.tp > 0 ? b.tp : nan, b); }},
        {"tp_band", "", "peak period (centre of the peak band)", "s",
         [=](const BurstResult& b) { return waves(b.tpBand > 0 ? b.tpBand : nan, b); }},
        {"tm01",
         "sea_surface_wave_mean_period_from_variance_spectral_density_first_frequency_moment",
         "mean period m0/m1", "s",
         [=](const BurstResult& b) { return waves(b.tm01 > 0 ? b.tm01 : nan, b); }},
        {"tm02",
         "sea_surface_wave_mean_period_from_variance_spectral_density_second_frequency_moment",
         "mean period sqrt(m0/m2)", "s",
         [=](const BurstResult& b) { return waves(b.tm02 > 0 ? b.tm02 : nan, b); }},
        {"spectral_width", "", "spectral width sqrt(m0 m2 / m1^2 - 1)", "1",
         [=](const BurstResult& b) { return waves(b.width, b); }},
        {"h13", "sea_surface_wave_mean_height_of_highest_third",
         "mean height of the highest third of the zero up-crossing waves", "m",
         [=](const BurstResult& b) { return crossings(b.h13, b); }},
        {"hmax", "sea_surface_wave_maximum_height", "highest zero up-crossing wave", "m",
         [=](const BurstResult& b) { return crossings(b.hmax, b); }},
        {"tz", "sea_surface_wave_zero_upcrossing_period", "mean zero up-crossing period", "s",
         [=](const BurstResult& b) { return crossings(b.tz, b); }},
        {"cut_frequency", "", "frequency above which the sensor sees too little of the waves", "Hz",
         [=](const BurstResult& b) { return waves(b.cutFrequency, b); }},
        {"tail_share", "", "share of the variance from the fitted tail", "1",
         [=](const BurstResult& b) { return waves(b.tailShare, b); }},
        {"filled_pct", "", "share of the burst's samples filled in by interpolation", "percent",
         [](const BurstResult& b) { return b.filledPct; }},
    };
    std::vector<int> columnVars;
    for (const Column& c : columns) {
        // Every column is a double over time with kFill as its fill value; a column with an empty
        // standard name gets no standard_name attribute rather than an empty one.
        const int var = w.variable(c.name, NC_DOUBLE, 1, &timeDim);
        if (w.ok()) w.check(nc_def_var_fill(w.id, var, 0, &kFill), c.name);
        if (*c.standardName) w.text(var, "standard_name", c.standardName);
        w.text(var, "long_name", c.longName);
        w.text(var, "units", c.units);
        w.text(var, "coordinates", coordinates);
        if (c.burstMean) w.text(var, "cell_methods", "time: mean");
        // filled_pct does not list itself as ancillary; every other column points at flags and
        // filled_pct.
        if (std::string(c.name) != "filled_pct")
            w.text(var, "ancillary_variables", "flags filled_pct");
        columnVars.push_back(var);
    }

    const int flagVar = w.variable("flags", NC_INT, 1, &timeDim);
    w.text(flagVar, "long_name", "why the burst's numbers deserve care");
    std::vector<int> masks;
    std::string meanings;
    // Flag bit i means FlagNames()[i], so masks 1, 2, 4 and so on pair in order with the
    // space-separated meanings, as CF flag_masks and flag_meanings require.
    for (size_t i = 0; i < FlagNames().size(); ++i) {
        masks.push_back(1 << i);
        meanings += (i ? " " : "") + FlagNames()[i];
    }
    // Writer has no helper for integer attributes, so the ok() guard is repeated by hand.
    if (w.ok())
        w.check(nc_put_att_int(w.id, flagVar, "flag_masks", NC_INT, masks.size(), masks.data()),
                "flag_masks");
    w.text(flagVar, "flag_meanings", meanings);
    w.text(flagVar, "coordinates", coordinates);

    const int dims2[2] = {timeDim, freqDim};
    // The spectrum is stored as float, so its fill value must be the float marker of the same
    // type.
    const int spectrumVar = w.variable("spectrum", NC_FLOAT, 2, dims2);
    if (w.ok()) w.check(nc_def_var_fill(w.id, spectrumVar, 0, &kFillFloat), "spectrum fill");
    w.text(spectrumVar, "standard_name", "sea_surface_wave_variance_spectral_density");
    w.text(spectrumVar, "long_name", "band-averaged surface elevation spectrum");
    w.text(spectrumVar, "units", "m2 s");
    w.text(spectrumVar, "coordinates",
           positioned ? "time frequency lat lon station_name" : "time frequency station_name");
    w.text(spectrumVar, "ancillary_variables", "flags filled_pct");
    // nc_enddef leaves define mode: no variable or attribute can be added after it, and every put
    // below needs data mode.
    if (w.ok()) w.check(nc_enddef(w.id), "enddef");

    // The data.
    if (w.ok()) w.check(nc_put_var_text(w.id, stationVar, station.c_str()), "station_name");
    // A zero-length frequency axis has nothing to write, so the put is skipped.
    if (w.ok() && !bands.empty())
        w.check(nc_put_var_double(w.id, freqVar, bands.data()), "frequency");
    if (positioned && w.ok()) w.check(nc_put_var_double(w.id, latVar, &s.latitude), "lat");
    if (positioned && w.ok()) w.check(nc_put_var_double(w.id, lonVar, &s.longitude), "lon");
    // The scalar gets no NaN: a missing mean depth is written as the fill value.
    const double depthValue = std::isfinite(instrumentDepth) ? instrumentDepth : kFill;
    if (w.ok()) w.check(nc_put_var_double(w.id, depthVar, &depthValue), "instrument_depth");
    if (w.ok())
        w.check(nc_put_var_double(w.id, heightVar, &sensor.sensor.heightAboveBed), "sensor_height");
    // column is reused, first for the start times and then for each statistic in turn; bounds
    // interleaves start and end per burst in the [time][nv] layout of time_bnds.
    std::vector<double> column(bursts.size()), bounds(2 * bursts.size());
    for (size_t i = 0; i < bursts.size(); ++i) {
        const BurstResult& b = bursts[i];
        column[i] = bounds[2 * i] = b.startTime;
        bounds[2 * i + 1] = b.startTime + (b.rate > 0 ? double(b.samples) / b.rate : 0.0);
    }
    if (w.ok() && !bursts.empty()) w.check(nc_put_var_double(w.id, timeVar, column.data()), "time");
    if (w.ok() && !bursts.empty())
        w.check(nc_put_var_double(w.id, boundsVar, bounds.data()), "time_bnds");
    // One pass per column over all bursts writes that variable's whole time series in a single
    // put.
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
    std::vector<float> row(bands.size());
    // Each burst writes one row of the time-by-frequency array, starting at {i, 0} with a count of
    // {1, bands}; the loop stops at the first failure.
    for (size_t i = 0; i < bursts.size() && w.ok(); ++i) {
        for (size_t j = 0; j < row.size(); ++j) {
            const size_t band = firstBand + j;
            // band offsets by firstBand into the burst's full spectrum. A burst whose spectrum is
            // too short gets -1, which the next test turns into fill, as it does negatives,
            // non-finite values and every burst without waves.
            const float v = band < bursts[i].spectrum.size() ? bursts[i].spectrum[band] : -1.0f;
            row[j] = (bursts[i].hasWaves && v >= 0.0f && std::isfinite(v)) ? v : kFillFloat;
        }
        const size_t start[2] = {i, 0}, count[2] = {1, row.size()};
        w.check(nc_put_vara_float(w.id, spectrumVar, start, count, row.data()), "spectrum");
    }
    // The file is closed whatever happened, so the handle is released; a close error is kept only
    // when nothing failed before, so the first failure stays the one reported.
    const int closed = nc_close(w.id);
    if (w.ok()) w.check(closed, "close");
    if (!w.ok()) {
        // The message gives the step Writer recorded and netCDF's own text for the status.
        if (error) *error = "cannot write " + path + " (" + w.where + "): " + nc_strerror(w.status);
        return false;
    }
    return true;
}

}  // namespace analysis
