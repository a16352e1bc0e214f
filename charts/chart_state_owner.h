// Write access to the charts' state (charts/chart_state.h): included by
// charts/' own files and by the tests' set-up, by nothing else.
#pragma once

#include "charts/chart_state.h"

struct ChartStateOwner {
    static ChartVariables& Change() { return ChartStore::variables; }
};

inline ChartVariables& ChartStateToChange() { return ChartStateOwner::Change(); }
