// The C library's locale switched to one with a decimal comma, as in the
// program once its user-interface toolkit has taken a German user's locale;
// restored when the guard goes. A test asserts active(): where the locale is
// missing it fails, it never skips.
#pragma once

#include <clocale>
#include <string>

class DecimalCommaLocale {
public:
    static constexpr const char* kMissing =
        "the locale de_DE.UTF-8 is missing: scripts/install-deps.sh generates it";

    DecimalCommaLocale() : previous_(std::setlocale(LC_ALL, nullptr)) {
        active_ = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr &&
                  std::string(std::localeconv()->decimal_point) == ",";
    }
    ~DecimalCommaLocale() { std::setlocale(LC_ALL, previous_.c_str()); }
    DecimalCommaLocale(const DecimalCommaLocale&) = delete;
    DecimalCommaLocale& operator=(const DecimalCommaLocale&) = delete;

    bool active() const { return active_; }

private:
    std::string previous_;
    bool active_ = false;
};
