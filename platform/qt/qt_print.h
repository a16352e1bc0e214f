// Printing a widget of the Qt face: the print dialog first (unless a file name
// is given or interactive is 0), then the widget's own rendering at the
// printer's resolution, scaled to the print area keeping its aspect ratio or at
// its own size.
#pragma once

#include <string>

class QWidget;

// A widget with this property set to true is left off printouts (a chart's
// buttons: paper cannot be clicked).
constexpr const char* kScreenOnlyProperty = "kelvaraScreenOnly";

// Returns 0 when printed, negative when the dialog was cancelled or printing
// failed. areaHeight/areaWidth: the print-area attributes (VAL_USE_ENTIRE_PAPER,
// VAL_INTEGRAL_SCALE or a size in millimetres). header: a line printed at the
// top of the page, the widget below it (empty: none).
int QtPrintWidget(QWidget* widget, const std::string& fileName, const std::string& header,
                  bool scaleToPrintArea, bool interactive, int areaHeight, int areaWidth);
