#include "charts/line_fields.h"

#include <cfloat>
#include <climits>
#include <cmath>

#include "base/line_values.h"

namespace {

// The character at `position`, or nullptr when the line ends before it.
const char* At(const char* line, int position) {
    if (line == nullptr || position < 0) return nullptr;
    for (int i = 0; i < position; ++i)
        if (line[i] == '\0') return nullptr;
    return line + position;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

int DataLineInt(const char* line, int position, int* end) {
    if (end) *end = position;
    const char* p = At(line, position);
    if (p == nullptr) return 0;
    const char* q = p;
    while (IsBlank(*q)) ++q;
    bool negative = false;
    if (*q == '+' || *q == '-') negative = (*q++ == '-');
    if (!IsDigit(*q)) return 0;
    long long value = 0;
    while (IsDigit(*q)) {
        if (value <= INT_MAX) value = value * 10 + (*q - '0');
        ++q;
    }
    if (end) *end = position + static_cast<int>(q - p);
    if (negative) value = -value;
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

double DataLineDouble(const char* line, int position) {
    const double value = LineDoubleAt(line, position);
    // A data line's value is plotted and scaled: beyond the range of a double
    // it stays the largest finite one rather than an infinity.
    if (std::isinf(value)) return value > 0 ? DBL_MAX : -DBL_MAX;
    return value;
}

int DataLineText(const char* line, int position, int maxLength, char* out) {
    int n = 0;
    const char* p = At(line, position);
    if (p != nullptr)
        while (n < maxLength && p[n] != '\0' && p[n] != '\r' && p[n] != '\n') {
            out[n] = p[n];
            ++n;
        }
    out[n] = '\0';
    return n;
}
