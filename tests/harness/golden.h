// Golden files: what a test expects the program to send or show, kept in
// tests/golden/. Run the tests with KELVARA_REGENERATE_GOLDENS=1 to have the
// program write them anew (then read the diff before committing it).
#pragma once

#include <string>

namespace golden {

bool Regenerating();
std::string Path(const std::string& name);  // tests/golden/<name> in the source tree
std::string Read(const std::string& name);  // "" and a test failure when it cannot be read
void Write(const std::string& name, const std::string& text);

// Expects `actual` to equal golden file `name` byte for byte, and shows the
// first line that differs; when regenerating, writes `actual` there instead.
void Expect(const std::string& name, const std::string& actual);

}  // namespace golden
