// The one reader of values at fixed positions of the instrument's lines.
#include "base/line_values.h"

#include <charconv>
#include <climits>
#include <cmath>

namespace {

// The line from `position` on, or nullptr when the position lies at or beyond
// the terminator. Walks the line up to the position so that nothing past the
// terminator is ever read.
const char* ValueStart(const char* line, int position) {
    if (line == nullptr || position < 0) return nullptr;
    for (int i = 0; i < position; ++i) {
        if (line[i] == '\0') return nullptr;
    }
    return line[position] == '\0' ? nullptr : line + position;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

int LineIntAt(const char* line, int position) {
    const char* p = ValueStart(line, position);
    if (p == nullptr) return 0;
    while (IsBlank(*p)) ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') negative = (*p++ == '-');
    // Saturate rather than overflow: noise on the line can carry any digits.
    long long value = 0;
    for (; IsDigit(*p); ++p) {
        value = value * 10 + (*p - '0');
        if (value > INT_MAX) value = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative) value = -value;
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

double LineDoubleAt(const char* line, int position) {
    const char* p = ValueStart(line, position);
    if (p == nullptr) return 0.0;
    while (IsBlank(*p)) ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') negative = (*p++ == '-');
    // A plain decimal number only ([digits][.digits][e[sign]digits]): no
    // hexadecimal, "inf" or "nan" from noise on the line.
    const char* q = p;
    bool digits = false;
    for (; IsDigit(*q); ++q) digits = true;
    if (*q == '.') {
        for (++q; IsDigit(*q); ++q) digits = true;
    }
    if (!digits) return 0.0;
    if (*q == 'e' || *q == 'E') {
        const char* e = q + 1;
        if (*e == '+' || *e == '-') ++e;
        if (IsDigit(*e)) {
            for (q = e; IsDigit(*q); ++q) {
            }
        }
    }
    // from_chars reads the point as a point whatever the C library's locale
    // (under a decimal-comma locale strtod would stop at it).
    double value = 0.0;
    const auto result = std::from_chars(p, q, value, std::chars_format::general);
    if (result.ec == std::errc::result_out_of_range) {
        // Too large for a double gives an infinity, which callers refuse; too
        // small gives zero.
        bool tiny = false;
        for (const char* e = p; e < q; ++e)
            if ((*e == 'e' || *e == 'E') && e[1] == '-') tiny = true;
        value = tiny ? 0.0 : HUGE_VAL;
    }
    return negative ? -value : value;
}

std::string LineTextAt(const char* line, int position, int maxLength) {
    const char* p = ValueStart(line, position);
    if (p == nullptr || maxLength <= 0) return {};
    std::size_t length = 0;
    while (p[length] != '\0' && length < static_cast<std::size_t>(maxLength)) ++length;
    return std::string(p, length);
}
