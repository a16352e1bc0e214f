// Placeholders for the three print menu items until chart printing is built.
#include "ui/callbacks.h"

void PrintAllMenu(int, int, void*, int) {}
void PrintRawChartMenu(int, int, void*, int) {}
void PrintProcessMenu(int, int, void*, int) {}
