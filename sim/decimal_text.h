// Numbers as the instrument writes them: fixed decimals with a point, whatever
// the C library's locale. The simulator also runs inside the program, whose
// user-interface toolkit switches the process to the user's locale, where
// printf's "%f" would write a decimal comma.
#pragma once

#include <charconv>
#include <string>

namespace sim {

// printf's "%.<decimals>f" in the C locale; with showSign, "%+.<decimals>f".
inline std::string FixedText(double value, int decimals, bool showSign = false) {
    char text[400];  // room for the largest double in fixed notation
    const auto result =
        std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
    std::string fixed(text, result.ptr);
    if (showSign && !fixed.empty() && fixed[0] != '-') fixed.insert(0, 1, '+');
    return fixed;
}

}  // namespace sim
