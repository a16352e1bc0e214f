/*
 * Start-up hands over two query functions; an unset query answers false, as if closed.
 */
#include "charts/plot_sources.h"

namespace {

PlotSourceQueries queries;

}  // namespace

void SetPlotSourceQueries(const PlotSourceQueries& q) { queries = q; }

bool PortOpen() { return queries.portOpen != nullptr && queries.portOpen(); }

bool PlaybackFileOpen() {
    return queries.playbackFileOpen != nullptr && queries.playbackFileOpen();
}
