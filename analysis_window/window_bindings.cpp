/*
 * Expands the control list into name-to-id pairs and the callback list into named entries, then
 * registers both for the analysis panel so the resource's names resolve to this program's ids and
 * functions.
 */
#include <iterator>

#include "analysis_window/window_callbacks.h"
#include "analysis_window/window_ids.h"
#include "platform/resource.h"

namespace {

#define ANALYSIS_NAME_ID(id, name) {name, id},
const NameIdBinding kControls[] = {ANALYSIS_WINDOW_CONTROLS(ANALYSIS_NAME_ID)};
#undef ANALYSIS_NAME_ID

// Control callbacks fill the second slot and the panel callback fills the fourth.
#define ANALYSIS_BIND_CTRL(fn) {#fn, fn, nullptr, nullptr},
const CallbackBinding kCallbacks[] = {
    ANALYSIS_WINDOW_CALLBACKS(ANALYSIS_BIND_CTRL){"AnalysisPanelCB", nullptr, nullptr,
                                                  AnalysisPanelCB},
};
#undef ANALYSIS_BIND_CTRL

}  // namespace

void RegisterAnalysisWindowNames() {
    RegisterPanelResourceNames(ANALYSIS_WINDOW_PANEL, kControls,
                               static_cast<int>(std::size(kControls)), nullptr, 0, kCallbacks,
                               static_cast<int>(std::size(kCallbacks)));
}
