// The analysis window (File > Analyse a file...): a stored file's bursts as a
// table, wave heights, periods and the tide over time, the selected burst's
// spectrum and surface, with the analysis settings and the export to CSV and
// NetCDF. The analysis runs a chunk of the file per tick of the window's
// timer, so the main panel (the data stream, the charts) keeps working.
#pragma once

#include "analysis_window/window_state.h"

// Bytes fed to the analysis per timer tick: a handful of milliseconds of
// work, so no tick holds the interface (the limit is reading the file).
constexpr int kAnalysisChunkBytes = 256 << 10;
constexpr int kAnalysisChunksPerTick = 4;

// The window's panel handle, 0 while it is not open.
int AnalysisWindowPanel();
// Opens the window (loading its panel, with the processed chart's sensor
// height and water as the settings) and analyses `path`.
void AnalyseFileInWindow(const std::string& path);
// Stops the window's job, closes its file and discards its panel (the close
// box; the program's end, so that no window outlives the main panel).
void CloseAnalysisWindow();
// Whether the window's panel resource is found and loads (kelvara
// --check-resource); says why on standard error when not.
bool AnalysisWindowResourceLoads();
// Puts the window's state back as at start (tests, benchmarks).
void ResetAnalysisWindow();

// ---- inside the window (analysis_window/) ----
// Starts (again) the analysis of the window's file with its settings.
void StartAnalysis();
// Starts reading the file again for the surface of burst `burst`.
void StartSurface(long burst);
// Stops the running job; its file is closed, nothing is shown.
void StopJob();
// The settings of the window's controls.
analysis::Settings WindowSettings(int panel);
// Sets the settings controls to the processed chart's sensor height and water.
void SetSettingsDefaults(int panel);
// Dims the controls the present state has no use for.
void UpdateWindowDimming();
// Shows the result: table, plots, messages; the selection is cleared.
void ShowResult();
// Shows the spectrum of burst `burst` (and clears the surface).
void ShowBurstSpectrum(long burst);
// Shows a burst's reconstructed surface.
void ShowSurface(const analysis::BurstResult& burst);
