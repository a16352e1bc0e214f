#include "charts/line_fields.h"

#include <charconv>
#include <climits>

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
    const char* p = At(line, position);
    if (p == nullptr) return 0.0;
    while (IsBlank(*p)) ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') negative = (*p++ == '-');
    // A number needs a digit, before or just after the point; "inf", "nan"
    // and a second sign are not numbers here.
    if (!(IsDigit(*p) || (*p == '.' && IsDigit(p[1])))) return 0.0;
    const char* last = p;
    while (*last != '\0') ++last;
    double value = 0.0;
    const auto result = std::from_chars(p, last, value, std::chars_format::general);
    if (result.ec == std::errc::result_out_of_range) {
        // Too large or too small for a double: from_chars leaves value alone;
        // the usual conversion gives a huge value or zero. Tell them apart by the
        // exponent's sign.
        bool tiny = false;
        for (const char* e = p; e < result.ptr; ++e)
            if ((*e == 'e' || *e == 'E') && e[1] == '-') tiny = true;
        value = tiny ? 0.0 : 1.7976931348623157e308;
    }
    return negative ? -value : value;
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
