// A stored file as the instrument writes it, for the playback and upload
// benchmarks.
#pragma once

#include <cstdio>
#include <string>

namespace bench {

// The header, then `periods` sample periods at `rate` Hz with the lines an
// instrument with its pressure, temperature and water-temperature sensors
// sends, each period with its date and time.
inline std::string StoredFile(int periods, int rate) {
    std::string file =
        " Kelvara Ver,1.07,\r\n Part #,KEL-100-200-AB3\r\n Serial #,12345\r\n"
        " Date & Time,2026-03-05T07:04:09\r\n Sample rate," +
        std::to_string(rate) +
        ",Hz\r\n Burst Length,0,Min.\r\n Burst Interval,60,Min.\r\n"
        " NewFileLength,Continuous\r\n\r\n";
    char line[64];
    for (int k = 0; k < periods; ++k) {
        const int s = k / rate;
        std::snprintf(line, sizeof line, "D1,C0,%d\r\nD1,C8,2026-03-05\r\nD1,C9,%02d:%02d:%02d\r\n",
                      rate, 7 + s / 3600, (4 + s / 60) % 60, s % 60);
        file += line;
        std::snprintf(line, sizeof line, "D1,C1,+%.5f\r\nD1,C4,+%.2f\r\nD1,C6,+%.2f\r\n",
                      1.0 + 0.1 * ((k * 37) % 100) / 100.0, 14.5 + (k % 7) * 0.01, 12.25);
        file += line;
    }
    return file;
}

}  // namespace bench
