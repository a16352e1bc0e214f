// Must not compile: only platform/ reaches Qt. Built by the Walls test alone,
// which expects this file's Qt include to be refused.
#include <QString>

#include "ui/main_panel.h"  // as any file of the program's own code would

int main() { return static_cast<int>(QString().size()); }
