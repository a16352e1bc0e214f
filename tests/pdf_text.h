// The text of a PDF as pdftotext reads it (-layout: a table's row stays on
// one line), and other tools' output, for the report's tests.
#pragma once

#include <cstdio>
#include <string>

inline std::string CommandOutput(const std::string& command) {
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        size_t n;
        while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
        pclose(pipe);
    }
    return out;
}

inline std::string PdfText(const std::string& path) {
    return CommandOutput("pdftotext -layout '" + path + "' -");
}
