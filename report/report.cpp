// The report's pages, top to bottom: what was measured and how it was
// analysed, the figures, the quality of the bursts and the daily table.
#include "report/report.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "analysis/analysis.h"
#include "report/charts.h"
#include "report/daily.h"
#include "report/quality.h"
#include "report/text.h"

namespace report {

// Defined here and declared extern in report.h, so the document can be searched for the same
// strings.
const char kReportTitle[] = "Deployment report";
const char kHeightsTitle[] = "Wave heights: Hm0, H1/3 and Hmax";
const char kPeriodsTitle[] = "Wave periods: Tp and Tm02";
const char kDepthTitle[] = "Depth and tide";
const char kSpectrogramTitle[] = "Spectrogram of the deployment";
const char kQualityTitle[] = "Quality";
const char kDailyTitle[] = "Daily table";

namespace {

// Page geometry in millimetres. Text flows between kTop and kBottom, and the footer sits below
// kBottom at 290.
constexpr double kLeft = 22.0, kRight = 190.0, kTop = 20.0, kBottom = 280.0;
constexpr double kWidth = kRight - kLeft;
// Runs beyond this count are summarised in one line instead of a table row.
constexpr size_t kMostRuns = 300;  // flagged runs listed; the CSV lists every burst
constexpr size_t kMostMessages = 12;

const pdf::Colour kGrey{110, 110, 110};
const double kNone = std::numeric_limits<double>::quiet_NaN();

pdf::TextStyle Style(double sizePt, bool bold = false, pdf::Colour colour = {}) {
    pdf::TextStyle s;
    s.sizePt = sizePt;
    s.bold = bold;
    s.colour = colour;
    return s;
}

// Flowing text down the pages: a page is begun when the next item does not fit.
class Flow {
public:
    // The first page already exists, so only its footer is drawn here; page_ starts at 1.
    Flow(pdf::Pages& pages, std::string footer) : pages_(pages), footer_(std::move(footer)) {
        Footer();
    }

    pdf::Pages& pages() { return pages_; }
    double y() const { return y_; }
    void down(double mm) { y_ += mm; }
    // A page is begun when the item would reach past kBottom, so nothing is drawn over the footer.
    void need(double mm) {
        if (y_ + mm > kBottom) newPage();
    }
    void newPage() {
        // page_ is counted up before Footer runs, so each new page's footer carries its own
        // number.
        pages_.newPage();
        ++page_;
        y_ = kTop;
        Footer();
    }
    void heading(const std::string& text) {
        // Asks for more room than the heading's 14 mm, so a heading never ends a page without a
        // line after it.
        need(16);
        down(8);
        pages_.text(kLeft, y_, text, Style(13, true));
        down(6);
    }
    void line(const std::string& text, double sizePt = 9, pdf::Colour colour = {}) {
        need(5);
        // The position moves down before drawing, so y_ is the last line's baseline.
        down(4.6);
        pages_.text(kLeft, y_, text, Style(sizePt, false, colour), kWidth);
    }
    // "key   value" lines, the values in a column.
    void pair(const std::string& key, const std::string& value) {
        need(5);
        down(4.6);
        pages_.text(kLeft, y_, key, Style(9, false, kGrey));
        // Values start 42 mm right of the keys and are kept within the rest of the width.
        pages_.text(kLeft + 42, y_, value, Style(9), kWidth - 42);
    }
    // A table that continues on the next pages, its header on each.
    void table(const std::vector<pdf::TableColumn>& columns,
               const std::vector<std::vector<std::string>>& rows) {
        const double rowHeight = 4.4;
        size_t done = 0;
        do {
            need(rowHeight * 3);
            // The rows that fit below y_, less one for the header. At y_ = 200 that is floor(80 /
            // 4.4) - 1 = 17. The need call before this leaves room for at least three rows, so fit
            // is at least 2.
            const size_t fit = static_cast<size_t>((kBottom - y_) / rowHeight) - 1;
            const size_t count = std::min(fit, rows.size() - done);
            const std::vector<std::vector<std::string>> part(rows.begin() + done,
                                                             rows.begin() + done + count);
            // An empty table still draws its header, then the loop ends with count 0.
            pages_.table(kLeft, y_, rowHeight, 8, columns, part);
            // The header's row plus the rows drawn.
            y_ += rowHeight * double(count + 1);
            done += count;
            if (done < rows.size()) newPage();
        } while (done < rows.size());
        down(2);
    }

private:
    void Footer() {
        // The footer text stops 20 mm short of the right edge, leaving room for the page number
        // right-aligned at kRight.
        pages_.text(kLeft, 290, footer_, Style(7, false, kGrey), kWidth - 20);
        pdf::TextStyle s = Style(7, false, kGrey);
        s.align = pdf::Align::Right;
        pages_.text(kRight, 290, "page " + std::to_string(page_), s);
    }

    pdf::Pages& pages_;
    std::string footer_;
    int page_ = 1;
    double y_ = kTop;
};

std::string Or(const std::string& value, const std::string& otherwise) {
    return value.empty() ? otherwise : value;
}

// "54.18000° N, 7.88000° E": the station's position, when given.
std::string Position(double latitude, double longitude) {
    // A non-finite coordinate gives "", so Station is left out when no station name is given
    // either.
    if (!std::isfinite(latitude) || !std::isfinite(longitude)) return "";
    // The sign picks the hemisphere letter and the magnitude is printed: -7.88 becomes "7.88000°
    // W".
    return Fixed(std::fabs(latitude), 5) + "° " + (latitude < 0 ? "S" : "N") + ", " +
           Fixed(std::fabs(longitude), 5) + "° " + (longitude < 0 ? "W" : "E");
}

void Instrument(Flow& f, const analysis::FileHeader& h, const analysis::Settings& s,
                const std::vector<std::string>& files) {
    f.heading("Instrument");
    const std::string position = Position(s.latitude, s.longitude);
    if (!s.station.empty() || !position.empty())
        f.pair("Station",
               s.station + (s.station.empty() || position.empty() ? "" : ", ") + position);
    if (!h.present) {
        f.line("The file has no header: the instrument's identity is not known.");
    } else {
        f.pair("Identity", Or(h.version, "not given"));
        f.pair("Part number", Or(h.partNumber, "not given"));
        f.pair("Serial number", Or(h.serialNumber, "not given"));
        f.pair("Clock at the start", Or(h.dateTime, "not given"));
        // A burst length of 0, or one at least as long as the interval, reads as continuous. For
        // example, 60 min every 60 min is continuous, while 20 every 60 prints "bursts of 20 min
        // every 60 min".
        const bool continuous = h.burstLengthMin == 0 || h.burstLengthMin >= h.burstIntervalMin;
        f.pair("Sampling",
               std::to_string(h.sampleRate) + " Hz, " +
                   (continuous ? std::string("continuous")
                               : "bursts of " + std::to_string(h.burstLengthMin) + " min every " +
                                     std::to_string(h.burstIntervalMin) + " min"));
    }
    for (size_t i = 0; i < files.size(); ++i)
        f.pair(i == 0 ? (files.size() > 1 ? "Files" : "File") : "", files[i]);
}

void Deployment(Flow& f, const std::vector<analysis::BurstResult>& bursts) {
    f.heading("Deployment");
    if (bursts.empty()) {
        f.line("No bursts were found.");
        return;
    }
    const TimeSpan span = DeploymentSpan(bursts);
    int withWaves = 0, withDepth = 0, flagged = 0;
    // The infinite tide bounds are read only when some burst has a depth. hm0Max starts at -1 so
    // the first Hm0 replaces it, and the strict > below keeps the earliest burst among equal
    // highest values.
    double depth = 0, tideLow = INFINITY, tideHigh = -INFINITY, hm0Max = -1, hm0Sum = 0, hm0At = 0;
    for (const analysis::BurstResult& b : bursts) {
        if (b.flags) ++flagged;
        if (b.hasDepth) {
            ++withDepth;
            depth += b.depth;
            tideLow = std::min(tideLow, b.tide);
            tideHigh = std::max(tideHigh, b.tide);
        }
        if (!b.hasWaves) continue;
        ++withWaves;
        hm0Sum += b.hm0;
        if (b.hm0 > hm0Max) {
            hm0Max = b.hm0;
            hm0At = b.startTime;
        }
    }
    // The span runs from the first burst's start to the last burst's end, printed with its length.
    f.pair("Period (UTC)", UtcMinute(span.from) + " to " + UtcMinute(span.to) + ", " +
                               Duration(span.to - span.from));
    f.pair("Bursts", std::to_string(bursts.size()) + ", " + std::to_string(withWaves) +
                         " with wave statistics, " + std::to_string(flagged) + " flagged");
    if (withDepth) {
        f.pair("Mean depth", Fixed(depth / withDepth, 2) + " m over the bed");
        f.pair("Tide range", Fixed(tideHigh - tideLow, 2) + " m");
    } else {
        f.pair("Depth", "no burst has a depth: all are mostly filled in");
    }
    if (withWaves) {
        f.pair("Hm0", "mean " + Fixed(hm0Sum / withWaves, 2) + " m, highest " + Fixed(hm0Max, 2) +
                          " m at " + UtcMinute(hm0At));
    }
}

void SettingsSection(Flow& f, const analysis::Settings& s) {
    f.heading("Settings");
    // Without sensors in the settings, a default Sensor is printed.
    const analysis::Sensor sensor = s.sensors.empty() ? analysis::Sensor{} : s.sensors.front();
    f.pair("Sensor", "device " + std::to_string(sensor.device) + ", " +
                         Fixed(sensor.heightAboveBed, 2) + " m above the bed");
    f.pair("Water", s.freshWater ? "fresh, 10.19716 m/bar" : "salt, 9.94846 m/bar");
    // There are three cases: gauge pressure, absolute pressure less a barometer file, or absolute
    // pressure less a fixed atmosphere.
    if (!s.absolutePressure) f.pair("Pressure", "gauge: nothing subtracted");
    else if (!s.barometerCsv.empty())
        f.pair("Pressure", "absolute, less the barometer series " + s.barometerCsv);
    else f.pair("Pressure", "absolute, less " + Fixed(s.atmosphereBar, 5) + " bar");
    f.pair("Clock", Fixed(s.clockAheadOfUtcSeconds, 0) + " s ahead of UTC");
    f.pair("Windows", Fixed(s.windowSeconds, 0) +
                          " s of continuous sampling; waves from bursts of " +
                          Fixed(s.minWaveSeconds, 0) + " s with at most " +
                          Fixed(s.maxFilledPct, 0) + " % filled in");
    f.pair("Response", "corrected where K >= " + Fixed(s.minResponse, 2) +
                           (s.fitTail ? ", an f^-4 tail above" : ", nothing above"));
    f.pair("Waves", "from " + Fixed(s.lowCutHz, 3) + " Hz; taper " + Fixed(s.taperShare * 100, 0) +
                        " % each end; bands of " + Fixed(s.bandWidthHz, 3) + " Hz to " +
                        Fixed(s.maxSpectrumHz, 2) + " Hz");
}

void Messages(Flow& f, const std::vector<std::string>& messages) {
    if (messages.empty()) return;
    f.heading("Messages of the analysis");
    // At most kMostMessages lines. With 15 messages, 12 are printed and then "and 3 more".
    for (size_t i = 0; i < messages.size() && i < kMostMessages; ++i) f.line(messages[i]);
    if (messages.size() > kMostMessages)
        f.line("and " + std::to_string(messages.size() - kMostMessages) + " more", 9, kGrey);
}

void Figures(Flow& f, const analysis::Result& r, const std::vector<analysis::BurstResult>& bursts) {
    // Each figure page starts fresh; the charts are placed at fixed boxes, not through the flow.
    f.newPage();
    const TimeSpan span = DeploymentSpan(bursts);
    const double step = BurstStep(bursts);
    std::vector<double> times;
    Series hm0{"Hm0", {0, 90, 170}, {}}, h13{"H1/3", {230, 120, 0}, {}},
        hmax{"Hmax", {150, 150, 150}, {}};
    Series tp{"Tp", {0, 90, 170}, {}}, tm02{"Tm02", {230, 120, 0}, {}};
    Series depth{"depth", {20, 120, 60}, {}};
    double depthSum = 0;
    int withDepth = 0;
    for (const analysis::BurstResult& b : bursts) {
        times.push_back(b.startTime);
        // Each series gets one value per burst, aligned with times, and NaN where the burst has no
        // figure.
        hm0.values.push_back(b.hasWaves ? b.hm0 : kNone);
        h13.values.push_back(b.hasWaves ? b.h13 : kNone);
        hmax.values.push_back(b.hasWaves ? b.hmax : kNone);
        tp.values.push_back(b.hasWaves ? b.tp : kNone);
        tm02.values.push_back(b.hasWaves ? b.tm02 : kNone);
        depth.values.push_back(b.hasDepth ? b.depth : kNone);
        if (b.hasDepth) depthSum += b.depth, ++withDepth;
    }
    // Narrowed by 8 mm for the depth chart's right axis; all three charts share the width so their
    // time axes line up.
    const double w = kWidth - 8;  // room for the right axis's labels
    TimeChart heights{kHeightsTitle, "m", true, nullptr};
    // The boxes sit 85 mm apart: tops at 28, 113 and 198, each 62 mm high.
    DrawTimeChart(f.pages(), Box{kLeft + 4, 28, w, 62}, heights, span, times, step,
                  {hmax, h13, hm0});
    TimeChart periods{kPeriodsTitle, "s", true, nullptr};
    DrawTimeChart(f.pages(), Box{kLeft + 4, 113, w, 62}, periods, span, times, step, {tp, tm02});
    // The tide is the depth less the deployment's mean depth: one line, read
    // against two axes.
    const RightAxis tide{"tide (m)", withDepth ? depthSum / withDepth : 0};
    TimeChart depthChart{kDepthTitle, "depth over the bed (m)", false, &tide};
    DrawTimeChart(f.pages(), Box{kLeft + 4, 198, w, 62}, depthChart, span, times, step, {depth});

    f.newPage();
    // 26 mm narrower than the page width, which leaves room for the colour bar and its labels to
    // the right.
    DrawSpectrogram(f.pages(), Box{kLeft + 4, 28, kWidth - 26, 150}, kSpectrogramTitle, r, bursts);
    // After newPage y_ is kTop, so this puts the flow at 188 mm, below the 150 mm plot that starts
    // at 28 and its time axis.
    f.down(188 - kTop);
    f.line(
        "Each column is the mean band spectrum of the bursts in it; white where no burst gives the "
        "band.",
        8, kGrey);
    f.line("Above the cut frequency (K below " + Fixed(r.settings.minResponse, 2) +
               ") the spectrum is " +
               (r.settings.fitTail ? "the fitted f^-4 tail, not measured." : "0."),
           8, kGrey);
}

void Quality(Flow& f, const std::vector<analysis::BurstResult>& bursts) {
    f.newPage();
    f.heading(kQualityTitle);
    const std::vector<std::string>& names = analysis::FlagNames();
    // One count per flag bit; a burst with several flags counts toward each of them.
    std::vector<int> counts(names.size(), 0);
    int flagged = 0;
    for (const analysis::BurstResult& b : bursts) {
        if (b.flags) ++flagged;
        for (size_t bit = 0; bit < names.size(); ++bit)
            if (b.flags & (1u << bit)) ++counts[bit];
    }
    f.line(std::to_string(flagged) + " of " + std::to_string(bursts.size()) +
           " bursts are flagged.");
    // With nothing flagged, the section is just the count line.
    if (flagged == 0) return;
    f.down(2);
    std::vector<std::vector<std::string>> rows;
    // Only flags that occur get a row.
    for (size_t bit = 0; bit < names.size(); ++bit)
        if (counts[bit])
            rows.push_back({names[bit], std::to_string(counts[bit]), FlagMeaning(names[bit])});
    f.table({{"flag", 26}, {"bursts", 14, pdf::Align::Right}, {"why", kWidth - 40}}, rows);

    f.heading("Flagged bursts");
    const std::vector<FlagRun> runs = FlaggedRuns(bursts);
    rows.clear();
    for (size_t i = 0; i < runs.size() && i < kMostRuns; ++i)
        rows.push_back({UtcMinute(runs[i].from), runs[i].bursts > 1 ? UtcMinute(runs[i].to) : "",
                        std::to_string(runs[i].bursts), FlagList(runs[i].flags)});
    f.table({{"first burst (UTC)", 32},
             {"last burst (UTC)", 32},
             {"bursts", 16, pdf::Align::Right},
             {"flags", kWidth - 80}},
            rows);
    if (runs.size() > kMostRuns)
        f.line("and " + std::to_string(runs.size() - kMostRuns) +
                   " more runs of flagged bursts; the CSV export gives every burst's flags.",
               9, kGrey);
}

void Daily(Flow& f, const std::vector<analysis::BurstResult>& bursts) {
    f.newPage();
    f.heading(kDailyTitle);
    f.line(
        "Per day (UTC): Hm0 of the bursts with wave statistics, the range of the tide over all "
        "bursts.",
        8, kGrey);
    f.down(2);
    std::vector<std::vector<std::string>> rows;
    // DailyRows gives the days in time order, and DayCells makes each row's cells.
    for (const DayRow& day : DailyRows(bursts)) rows.push_back(DayCells(day));
    f.table({{"date", 30},
             {"bursts", 18, pdf::Align::Right},
             {"Hm0 min (m)", 26, pdf::Align::Right},
             {"Hm0 mean (m)", 26, pdf::Align::Right},
             {"Hm0 max (m)", 26, pdf::Align::Right},
             {"tide range (m)", 28, pdf::Align::Right}},
            rows);
}

}  // namespace

void DrawReport(const analysis::Result& result, const std::vector<std::string>& files,
                pdf::Pages& pages) {
    // Static, so the reference below stays valid when the result has no sensors; only the first
    // sensor is reported.
    static const std::vector<analysis::BurstResult> none;
    const std::vector<analysis::BurstResult>& bursts =
        result.sensors.empty() ? none : result.sensors.front().bursts;
    // The footer names the serial number only when the header gives one.
    const std::string who =
        result.header.serialNumber.empty() ? "" : ", serial number " + result.header.serialNumber;
    Flow f(pages,
           std::string("Kelvara deployment report") + who + "  ·  kelvara " + analysis::Version());
    // The title is drawn straight onto the first page. The down(12) below then moves the flow from
    // 20 to 32 mm, under it.
    pages.text(kLeft, 30, kReportTitle, Style(20, true));
    f.down(12);
    Instrument(f, result.header, result.settings, files);
    Deployment(f, bursts);
    SettingsSection(f, result.settings);
    Messages(f, result.messages);
    // Shown after the messages so a reader learns before the figures that they cover only part of
    // the data.
    if (result.cancelled)
        f.line("The analysis was cancelled: the report shows what was read.", 9, {180, 0, 0});
    // Each of these three begins its own page.
    Figures(f, result, bursts);
    Quality(f, bursts);
    Daily(f, bursts);
}

bool WriteReport(const analysis::Result& result, const std::vector<std::string>& files,
                 const std::string& path, std::string* error) {
    // A null pages object means the file could not be opened; error is left for OpenPdf to fill.
    std::unique_ptr<pdf::Pages> pages = pdf::OpenPdf(path, kReportTitle, error);
    if (!pages) return false;
    DrawReport(result, files, *pages);
    // The result of finish is returned, so a failure while writing out still reports false.
    return pages->finish(error);
}

}  // namespace report
