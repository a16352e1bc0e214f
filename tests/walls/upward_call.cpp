// Must not link: a file of charts/'s floor that calls link/, a floor above,
// through a declaration of its own (the include is refused, see
// upward_include.cpp). Built by the Walls test alone, which expects the floor
// check to find the call undefined.
#include "charts/charts.h"

void RestartLink();  // link/link.h

void ChartsRestartTheLink() { RestartLink(); }
