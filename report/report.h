// The deployment report: one PDF of what the wave and tide analysis found
// in a deployment's files, for people to look at. Pages: the instrument,
// the deployment and the settings; time series of the wave heights, the
// periods, the depth and tide; a spectrogram of the whole deployment; the
// quality of the bursts; a table of the days.
//
// The layout (DrawReport) draws onto pdf::Pages, so it can be read back
// from a recording in tests; WriteReport draws it into a PDF file through
// the platform layer.
#pragma once

#include <string>
#include <vector>

#include "analysis/results.h"
#include "platform/pdf_pages.h"

namespace report {

// The report's titles, as they stand in the document.
extern const char kReportTitle[];
extern const char kHeightsTitle[];
extern const char kPeriodsTitle[];
extern const char kDepthTitle[];
extern const char kSpectrogramTitle[];
extern const char kQualityTitle[];
extern const char kDailyTitle[];

// Lays the report of the result's first sensor out onto `pages`. `files`
// names the analysed files, as the report lists them.
void DrawReport(const analysis::Result& result, const std::vector<std::string>& files,
                pdf::Pages& pages);

// Draws the report into a PDF at `path`; false with the reason when it
// cannot be written (no file is then left there).
bool WriteReport(const analysis::Result& result, const std::vector<std::string>& files,
                 const std::string& path, std::string* error);

}  // namespace report
