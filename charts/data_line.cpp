#include "charts/data_line.h"

#include "charts/line_fields.h"

DataLine ReadDataLine(const char* text, int length, DataLineSource source) {
    int deviceEnd = 1;
    const int device = DataLineInt(text, 1, &deviceEnd);
    // A device of two digits shifts the channel and the value so that the
    // external sensors 10 to 16 offered by the trace rings can be plotted;
    // one of noise ("D1x") keeps the fixed positions.
    int shift = 0;
    if (device >= 10 && deviceEnd > 2) {
        bool digitsOnly = true;
        for (int p = 1; p < deviceEnd; ++p)
            if (text[p] < '0' || text[p] > '9') digitsOnly = false;
        if (digitsOnly) shift = deviceEnd - 2;
    }
    return DataLine{text, length, source, device, DataLineInt(text, 4 + shift), 6 + shift};
}
