// The data-line parser and the pressure processing, as the rest of the program
// calls them.
#pragma once

void RawDataPlot(const char* line);
void ResetProcessCharting(int scope);
// The scale of a pressure range: the range code 1, 3 or 10 as a number, and
// `otherCodes` for any other code. The charts' y-axis gain and the divisor of
// the processed values give 10 to an unknown code; the raw values plot an
// unknown code's pressure unscaled (1).
double PressureRangeScale(int rangeCode, double otherCodes);
void SetChartsYAxisGain(int rangeCode);
