// The data-line parser and the pressure processing, as the rest of the program
// calls them.
#pragma once

void RawDataPlot(const char* line);
void ResetProcessCharting(int scope);
// Y-axis gain of both charts for a range code: 3.0 for 3, 1.0 for 1, 10.0 otherwise.
double YAxisGainForRange(int rangeCode);
void SetChartsYAxisGain(int rangeCode);
