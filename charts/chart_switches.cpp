// The charts' own switches kept between runs: autoscale of each chart (the
// button on the chart). Off until the user has switched it on once.
#include "charts/charts.h"
#include "platform/platform.h"
#include "ui/kelvara_ids.h"

namespace {

struct KeptSwitch {
    int chart;
    const char* key;
};
constexpr KeptSwitch kAutoscale[] = {{PANEL_CHARTRAWDATA, "charts/raw/autoscale"},
                                     {PANEL_CHARTPROCESSEDDATA, "charts/processed/autoscale"}};

}  // namespace

void RestoreChartSwitches(int panel) {
    for (const KeptSwitch& s : kAutoscale) {
        int on = 0;
        if (GetStoredInt(s.key, &on) == 0)
            SetChartAttribute(panel, s.chart, ATTR_CHART_AUTOSCALE, on != 0);
    }
}

void KeepChartSwitches(int panel) {
    for (const KeptSwitch& s : kAutoscale) {
        int on = 0;
        if (GetChartAttribute(panel, s.chart, ATTR_CHART_AUTOSCALE, &on) == 0)
            SetStoredInt(s.key, on);
    }
}
