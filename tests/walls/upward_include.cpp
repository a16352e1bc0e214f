// Must not compile: charts/ sits below link/, so a file built on charts/'s
// floor does not see link/'s headers. Built by the Walls test alone, which
// expects this include to be refused.
#include "charts/charts.h"  // its own floor and those below it are seen
#include "link/link.h"

int main() {
    RestartLink();
    return 0;
}
