// tests/golden/help_topics.txt: every help topic, then every other popup, as
//   == topic <n>: <title> (<length> bytes)
//   <the text's bytes, line breaks and all>
// with one more line break after the text. Lines before the first entry are
// comments. KELVARA_REGENERATE_GOLDENS=1 writes the file from the catalogue.
#include <gtest/gtest.h>

#include <string>

#include "tests/harness/golden.h"
#include "tests/help_expected.h"

namespace help_expected {
namespace {

constexpr const char* kFile = "help_topics.txt";

std::string Entry(const char* kind, int n, const std::string& title, const std::string& text) {
    return std::string("== ") + kind + " " + std::to_string(n) + ": " + title + " (" +
           std::to_string(text.size()) + " bytes)\n" + text + "\n";
}

std::string FromCatalogue() {
    std::string golden =
        "# Every help topic and every other popup the program shows, byte for byte,\n"
        "# in the catalogue's order (base/help.h). Written by the tests when run with\n"
        "# KELVARA_REGENERATE_GOLDENS=1; format: tests/help_golden.cpp.\n";
    for (int t = 0; t < HELP_TOPIC_COUNT; ++t)
        golden += Entry("topic", t, HelpTitle(HelpTopic(t)), HelpText(HelpTopic(t)));
    for (int m = 0; m < MESSAGE_COUNT; ++m)
        golden +=
            Entry("message", m, MessageTitle(ProgramMessage(m)), MessageText(ProgramMessage(m)));
    return golden;
}

// Reads the entries; a malformed file fails the test that reads it.
Golden Parse(const std::string& file) {
    Golden golden;
    size_t at = file.find("\n== ");
    at = at == std::string::npos ? file.size() : at + 1;
    while (at < file.size()) {
        const size_t eol = file.find('\n', at);
        const std::string header =
            file.substr(at, eol == std::string::npos ? std::string::npos : eol - at);
        const size_t colon = header.find(": "), open = header.rfind(" (");
        const bool topic = header.rfind("== topic ", 0) == 0,
                   message = header.rfind("== message ", 0) == 0;
        if (eol == std::string::npos || (!topic && !message) || colon == std::string::npos ||
            open == std::string::npos || open < colon) {
            ADD_FAILURE() << kFile << ": not an entry: " << header;
            break;
        }
        const std::string title = header.substr(colon + 2, open - colon - 2);
        const size_t length = std::stoul(header.substr(open + 2));
        if (eol + 1 + length >= file.size() || file[eol + 1 + length] != '\n') {
            ADD_FAILURE() << kFile << ": the text of \"" << title << "\" is not " << length
                          << " bytes";
            break;
        }
        const std::string text = file.substr(eol + 1, length);
        if (topic) golden.topics.emplace_back(title, text);
        else golden.messages.push_back({ProgramMessage(golden.messages.size()), title, text});
        at = eol + 1 + length + 1;
    }
    return golden;
}

}  // namespace

const Golden& ReadGolden() {
    static const Golden golden = [] {
        if (golden::Regenerating()) golden::Write(kFile, FromCatalogue());
        return Parse(golden::Read(kFile));
    }();
    return golden;
}

namespace {

// The file as a whole: nothing more in it than the catalogue holds.
TEST(HelpCatalogue, GoldenFileHoldsTheWholeCatalogue) {
    golden::Expect(kFile, FromCatalogue());
    EXPECT_EQ(ReadGolden().topics.size(), static_cast<size_t>(HELP_TOPIC_COUNT));
    EXPECT_EQ(ReadGolden().messages.size(), static_cast<size_t>(MESSAGE_COUNT));
}

}  // namespace
}  // namespace help_expected
