// The deployment report: its layout read back from a recording of the
// drawing (the daily figures, the quality section, pages that stay on the
// paper), and the PDF that kelvara-cli writes read back with pdftotext and
// rendered with pdftoppm.
#include "report/report.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "analysis/analysis.h"
#include "report/daily.h"
#include "tests/analysis_support.h"
#include "tests/cli_support.h"
#include "tests/pdf_text.h"
#include "tests/temp_dir.h"

namespace {

// Every text and table cell drawn, in order, and whether anything left the paper.
class RecordingPages : public pdf::Pages {
public:
    // One entry per text() call, plus one per table header and per table row, with the cells
    // joined and each followed by "|", so has() can match a whole row such as "gap|2|...|".
    std::vector<std::string> texts;
    // Starts at 1 because the first page exists before any newPage() call.
    int pages = 1;
    // Counts checked points, not drawing calls: a fillRect with both corners outside the page adds
    // two.
    int offPaper = 0;

    void newPage() override { ++pages; }
    void text(double x, double y, const std::string& t, const pdf::TextStyle&, double) override {
        check(x, y);
        texts.push_back(t);
    }
    void polyline(const std::vector<pdf::Point>& points, double, pdf::Colour) override {
        for (const pdf::Point& p : points) check(p.x, p.y);
    }
    void fillRect(double x, double y, double w, double h, pdf::Colour) override {
        check(x, y);
        check(x + w, y + h);
    }
    void table(double x, double y, double rowHeight, double,
               const std::vector<pdf::TableColumn>& columns,
               const std::vector<std::vector<std::string>>& rows) override {
        double width = 0;
        for (const auto& c : columns) width += c.widthMm;
        // Only the far corner is checked. The width is the sum of the column widths, and the
        // height counts the header row as well as the data rows; for example, three rows of 5 mm
        // reach y + 20.
        check(x + width, y + rowHeight * double(rows.size() + 1));
        std::string header;
        for (const auto& c : columns) header += c.title + "|";
        texts.push_back(header);
        for (const auto& row : rows) {
            std::string line;
            for (const auto& cell : row) line += cell + "|";
            texts.push_back(line);
        }
    }
    // Reports success and writes nothing.
    bool finish(std::string*) override { return true; }

    bool has(const std::string& t) const {
        return std::find(texts.begin(), texts.end(), t) != texts.end();
    }

private:
    void check(double x, double y) {
        // The condition is negated so that a NaN coordinate, which fails every comparison, also
        // counts as off the paper.
        if (!(x >= 0 && x <= pdf::kPageWidthMm && y >= 0 && y <= pdf::kPageHeightMm)) ++offPaper;
    }
};

constexpr double kDay = 86400.0;
constexpr double kMarch5 = 1772668800.0;  // 2026-03-05 00:00 UTC

// The other wave figures are fixed multiples of hm0. The 100 spectrum values match the 100 band
// centres that ResultOf gives.
analysis::BurstResult Burst(double start, double hm0, double tide, unsigned flags = 0,
                            bool waves = true) {
    analysis::BurstResult b;
    b.startTime = start;
    b.rate = 2;
    b.samples = 2048;
    b.hasWaves = waves;
    b.hm0 = hm0;
    b.h13 = hm0 * 0.95;
    b.hmax = hm0 * 1.6;
    b.tp = 8;
    b.tm02 = 6;
    b.depth = 10 + tide;
    b.tide = tide;
    b.flags = flags;
    b.spectrum.assign(100, 0.01f);
    return b;
}

analysis::Result ResultOf(std::vector<analysis::BurstResult> bursts) {
    analysis::Result r;
    r.sensors.resize(1);
    r.sensors[0].bursts = std::move(bursts);
    // Band centres run 0.005, 0.015, … 0.995.
    for (int i = 0; i < 100; ++i) r.bandCentres.push_back(0.005 + 0.01 * i);
    return r;
}

TEST(ReportLayout, TheDailyTableGivesEachUtcDaysHm0AndTideRange) {
    // A burst mostly filled in has neither waves nor a depth: its tide is no tide.
    analysis::BurstResult filled = Burst(kMarch5 + 12000, 0, 5.0, analysis::kFlagNoWaves, false);
    filled.hasDepth = false;
    std::vector<analysis::BurstResult> bursts = {
        Burst(kMarch5 + 3600, 1.0, -0.2),
        Burst(kMarch5 + 7200, 2.0, 0.1),
        Burst(kMarch5 + 10800, 0, 0.3, analysis::kFlagNoWaves, false),
        filled,
        Burst(kMarch5 + kDay - 1, 3.0, 0.0),
        Burst(kMarch5 + kDay, 0, -0.4, analysis::kFlagNoWaves, false),  // the next day, at 00:00
        filled,
    };
    // The second copy of the filled burst is moved two days on, so the third day holds only a
    // burst with neither waves nor a depth.
    bursts.back().startTime = kMarch5 + 2 * kDay;
    const std::vector<report::DayRow> days = report::DailyRows(bursts);
    ASSERT_EQ(days.size(), 3u);
    // From five bursts: the three wave heights 1, 2 and 3 fill the height cells. The tide range is
    // 0.3 − (−0.2) = 0.50; the filled burst's tide of 5.0 counts for nothing.
    EXPECT_EQ(report::DayCells(days[0]),
              (std::vector<std::string>{"2026-03-05", "5", "1.00", "2.00", "3.00", "0.50"}));
    // The burst at exactly kMarch5 + kDay falls on the next day. With one tide its range is 0.00,
    // and with no waves its heights are dashes.
    EXPECT_EQ(report::DayCells(days[1]),
              (std::vector<std::string>{"2026-03-06", "1", "–", "–", "–", "0.00"}));
    // No waves and no depth, so every figure is a dash.
    EXPECT_EQ(report::DayCells(days[2]),
              (std::vector<std::string>{"2026-03-07", "1", "–", "–", "–", "–"}));
}

TEST(ReportLayout, TheQualitySectionNamesTheFlaggedBurstsAndWhyAndEveryPageStaysOnThePaper) {
    using namespace analysis;
    std::vector<BurstResult> bursts;
    // Two gaps in a row, clean bursts, a short tail-heavy one, and then a
    // month of alternating flags: more runs than the section lists.
    bursts.push_back(Burst(kMarch5, 1, 0, kFlagGap));
    bursts.push_back(Burst(kMarch5 + 1024, 1, 0, kFlagGap));
    bursts.push_back(Burst(kMarch5 + 2048, 1, 0));
    bursts.push_back(Burst(kMarch5 + 3072, 1, 0, kFlagShort | kFlagTailHeavy));
    // Odd i from 5 to 2599 are clipped: 1298 bursts. With the two gaps and the short one, that
    // makes the 1301 flagged.
    for (int i = 4; i < 2600; ++i)
        bursts.push_back(Burst(kMarch5 + 1024.0 * i, 1 + 0.5 * std::sin(i / 50.0),
                               0.3 * std::sin(i / 44.0), i % 2 ? unsigned(kFlagClipped) : 0u));
    RecordingPages pages;
    report::DrawReport(ResultOf(bursts), {"/data/deployment/sea.CSV"}, pages);

    EXPECT_EQ(pages.offPaper, 0);
    for (const char* title :
         {report::kReportTitle, report::kHeightsTitle, report::kPeriodsTitle, report::kDepthTitle,
          report::kSpectrogramTitle, report::kQualityTitle, report::kDailyTitle})
        EXPECT_TRUE(pages.has(title)) << title;
    EXPECT_TRUE(pages.has("/data/deployment/sea.CSV"));
    EXPECT_TRUE(pages.has("1301 of 2600 bursts are flagged."));
    EXPECT_TRUE(pages.has("gap|2|samples missing inside the burst, filled in|"));
    EXPECT_TRUE(pages.has("clipped|1298|the pressure sat at its extreme: a sensor at its limit|"));
    // The gaps at 0 s and 1024 s form one run; 1024 s after midnight is 00:17.
    EXPECT_TRUE(pages.has("2026-03-05 00:00|2026-03-05 00:17|2|gap|"));
    // The burst at 3072 s (00:51) is a run of one, so its end cell is empty.
    EXPECT_TRUE(pages.has("2026-03-05 00:51||1|short, tail_heavy|"));
    // Each clipped burst stands alone between clean ones, giving 1298 runs plus the gap run and
    // the short run. That is 1300 runs, of which 1000 go unlisted.
    EXPECT_TRUE(pages.has(
        "and 1000 more runs of flagged bursts; the CSV export gives every burst's flags."));
    // Thirty-one days, each a row.
    int dayRows = 0;
    for (const std::string& t : pages.texts)
        dayRows += std::regex_match(t, std::regex(R"(2026-0[34]-\d\d\|\d+\|.*)"));
    EXPECT_EQ(dayRows, 31);
    EXPECT_LT(pages.pages, 20);
}

// A day and a bit of a known sea at 2 Hz, continuous, in windows of 1,024 s.
std::string WriteSea(const TempDir& dir, const std::string& name, int bursts) {
    analysis_test::SeaCase c{"report", 10.0, 0.5, 8.0, 2, 2048};
    c.bursts = bursts;
    const std::string path = dir.file(name);
    std::ofstream(path, std::ios::binary)
        << analysis_test::WriteSea(analysis_test::OptionsFor(c)).text;
    return path;
}

TEST(ReportPdf, TheCliWritesAPdfWhoseFigureTitlesAndDailyTableReadBack) {
    TempDir dir("kelvara-report");
    const std::string sea = WriteSea(dir, "sea.CSV", 100);  // 2026-03-05 07:04 to 03-06 11:30
    const std::string pdf = dir.file("report.pdf");
    const CliRun run = RunCli({"report", sea, "-o", pdf, "--sensor-height", "0.5"}, 300);
    ASSERT_EQ(run.status, 0) << run.err;
    // The end printed is the last burst's start: 07:04 + 99 × 1024 s = 11:13 the next day.
    EXPECT_EQ(run.out,
              pdf + ": 100 bursts from 2026-03-05 07:04 to 2026-03-06 11:13 (UTC), 1 file\n");

    const std::string text = PdfText(pdf);
    for (const char* title :
         {report::kReportTitle, report::kHeightsTitle, report::kPeriodsTitle, report::kDepthTitle,
          report::kSpectrogramTitle, report::kQualityTitle, report::kDailyTitle})
        EXPECT_NE(text.find(title), std::string::npos) << title << "\n" << text;
    EXPECT_NE(text.find(sea), std::string::npos);
    // The daily table as the analysis gives it, each row on a line of its own.
    analysis::Settings settings;
    settings.sensors = {analysis::Sensor{1, 0.5}};
    const analysis::Result result = analysis::AnalyzeFile(sea, settings);
    const std::vector<report::DayRow> days = report::DailyRows(result.sensors.at(0).bursts);
    // The sea covers 5 and 6 March.
    ASSERT_EQ(days.size(), 2u);
    for (const report::DayRow& day : days) {
        std::string pattern;
        for (const std::string& cell : report::DayCells(day))
            pattern += (pattern.empty() ? "" : " +") + cell;
        // Anchoring on newlines requires the row to be a line of its own.
        EXPECT_TRUE(std::regex_search(text, std::regex("\n *" + pattern + " *\n")))
            << pattern << "\n"
            << text;
    }

    // Every page renders.
    const std::string info = CommandOutput("pdfinfo '" + pdf + "'");
    std::smatch pagesLine;
    ASSERT_TRUE(std::regex_search(info, pagesLine, std::regex(R"(Pages: +(\d+))"))) << info;
    const int pageCount = std::stoi(pagesLine[1]);
    EXPECT_GE(pageCount, 5);
    // Writes one PNG per page, named after the "page" prefix, in the same directory. The only
    // other files there are the CSV and the PDF, so counting .png files counts pages.
    EXPECT_EQ(std::system(("pdftoppm -r 20 -png '" + pdf + "' '" + dir.file("page") + "'").c_str()),
              0);
    int rendered = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        rendered += entry.path().extension() == ".png";
    EXPECT_EQ(rendered, pageCount);
}

TEST(ReportPdf, TheCliRefusesMistakesWithTwoAndFailuresWithOneLeavingNoReport) {
    TempDir dir("kelvara-report");
    const std::string sea = WriteSea(dir, "sea.CSV", 3);
    const std::string empty = dir.file("empty.CSV");
    std::ofstream(empty) << "no data here\r\n";
    const std::string pdf = dir.file("report.pdf");
    // Status 2 is expected for mistakes in the arguments, and 1 for failures while working.
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string says;
    } cases[] = {
        {{"report", sea}, 2, "-o FILE is required"},
        {{"report", "-o", pdf}, 2, "no FILE or DIR given"},
        {{"report", sea, "-o", pdf, "--water", "brackish"}, 2, "--water: say salt or fresh"},
        {{"report", sea, "-o", pdf, "--colour"}, 2, "unknown option --colour"},
        {{"report", dir.file("gone.CSV"), "-o", pdf},
         1,
         dir.file("gone.CSV") + ": cannot open: No such file or directory"},
        {{"report", empty, "-o", pdf}, 1, "no report: no file gave a burst"},
        {{"report", sea, "-o", dir.file("no-such-folder/report.pdf")},
         1,
         dir.file("no-such-folder/report.pdf")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.says);
        const CliRun run = RunCli(c.args, 120);
        EXPECT_EQ(run.status, c.status);
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
        EXPECT_TRUE(run.out.empty()) << run.out;
        // Every case shares the same output path, so after each case no report may exist.
        EXPECT_FALSE(std::filesystem::exists(pdf));
    }
    // The failed write into a missing folder must not have created that folder.
    EXPECT_FALSE(std::filesystem::exists(dir.file("no-such-folder")));

    // A directory stands for its stored files, as for analyze: one without
    // data lines is left alone with a note, and the report holds the other.
    const CliRun both =
        RunCli({"report", dir.path().string(), "-o", pdf, "--sensor-height", "0.5"}, 120);
    EXPECT_EQ(both.status, 0);
    // The note about the file without data lines names that file on stderr.
    EXPECT_NE(both.err.find(empty), std::string::npos) << both.err;
    EXPECT_EQ(both.out,
              pdf + ": 3 bursts from 2026-03-05 07:04 to 2026-03-05 07:38 (UTC), 1 file\n");
    EXPECT_NE(PdfText(pdf).find(report::kDailyTitle), std::string::npos);
}

}  // namespace
