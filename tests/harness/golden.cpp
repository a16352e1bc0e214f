/*
 * Checks text a test produced against a stored file under tests/golden in the source tree, or
 * rewrites that file instead when regeneration is on. Expect is the entry point: it chooses Write
 * or Read by Regenerating, and on a mismatch walks both texts line by line to name the first line
 * that differs. Each fault is a non-fatal gtest failure, so the test goes on after it.
 */
#include "tests/harness/golden.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

namespace golden {

// Only the exact value "1" turns regeneration on; unset, "0" or "true" leave the tests comparing.
bool Regenerating() {
    const char* flag = std::getenv("KELVARA_REGENERATE_GOLDENS");
    return flag && std::string(flag) == "1";
}

std::string Path(const std::string& name) {
    return std::string(KELVARA_SOURCE_DIR) + "/tests/golden/" + name;
}

std::string Read(const std::string& name) {
    // Binary mode stops any line-ending translation, so the comparison stays byte for byte.
    std::ifstream in(Path(name), std::ios::binary);
    if (!in) {
        ADD_FAILURE() << Path(name) << " cannot be read (KELVARA_REGENERATE_GOLDENS=1 writes it)";
        return "";
    }
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void Write(const std::string& name, const std::string& text) {
    std::ofstream out(Path(name), std::ios::binary | std::ios::trunc);
    out << text;
    if (!out.flush()) ADD_FAILURE() << Path(name) << " cannot be written";
}

void Expect(const std::string& name, const std::string& actual) {
    if (Regenerating()) {
        Write(name, actual);
        return;
    }
    const std::string expected = Read(name);
    if (expected == actual) return;
    std::istringstream e(expected), a(actual);
    std::string el, al;
    int line = 1;
    for (;; ++line) {
        const bool moreE = static_cast<bool>(std::getline(e, el));
        const bool moreA = static_cast<bool>(std::getline(a, al));
        if (!moreE || !moreA || el != al) {
            ADD_FAILURE() << Path(name) << " differs from line " << line
                          << ":\n  expected: " << (moreE ? el : "(end)")
                          << "\n  actual:   " << (moreA ? al : "(end)")
                          << "\n(KELVARA_REGENERATE_GOLDENS=1 writes what the program does now)";
            return;
        }
    }
}

}  // namespace golden
