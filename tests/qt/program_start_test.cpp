// The program as a user starts it: what it tells the shell when it cannot
// start, and the C library's numbers under a locale that writes a comma.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/platform.h"
#include "tests/qt/e2e_support.h"
#include "tests/resource_path.h"
#include "tests/temp_dir.h"

namespace {

struct Finished {
    int status = -1;
    std::string err;
};

// Runs `program` with `args` in `folder` (offscreen, at most a minute: a
// program that started after all would otherwise wait for its user).
Finished RunProgram(const std::filesystem::path& program, const std::string& args,
                    const std::filesystem::path& folder) {
    const std::string errFile = (folder / "stderr.txt").string();
    const std::string command = "cd '" + folder.string() +
                                "' && QT_QPA_PLATFORM=offscreen timeout 60 '" + program.string() +
                                "' " + args + " >/dev/null 2>'" + errFile + "'";
    const int raw = std::system(command.c_str());
    Finished run;
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.err = e2e::ReadAll(errFile);
    return run;
}

TEST(ProgramStart, AnUnknownOptionIsRefusedWithTheUsage) {
    const auto program = ExecutableDir() / "kelvara";
    ASSERT_TRUE(std::filesystem::exists(program)) << "build kelvara first";
    TempDir dir("kelvara-start");
    const Finished run = RunProgram(program, "--simulat", dir.path());
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("unknown option --simulat"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("Usage: kelvara"), std::string::npos) << run.err;
}

TEST(ProgramStart, AMissingOrBrokenPanelResourceEndsWithAFailureAndTheReason) {
    const auto built = ExecutableDir() / "kelvara";
    ASSERT_TRUE(std::filesystem::exists(built)) << "build kelvara first";
    // A copy of the program in a folder of its own: no Kelvara.uir beside it
    // nor in its data folder, then a broken one beside it.
    TempDir dir("kelvara-start");
    const auto program = dir.path() / "kelvara";
    std::filesystem::copy_file(built, program);
    struct Case {
        const char* what;
        const char* resource;  // nullptr: none
        const char* reason;
    };
    for (const Case& c : {Case{"missing", nullptr, "not found"},
                          Case{"broken", "{\"format\": ", "not valid JSON"}}) {
        SCOPED_TRACE(c.what);
        if (c.resource) {
            std::FILE* f = std::fopen((dir.path() / "Kelvara.uir").c_str(), "w");
            ASSERT_NE(f, nullptr);
            std::fputs(c.resource, f);
            std::fclose(f);
        }
        const Finished run = RunProgram(program, "", dir.path());
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.err.find("cannot load Kelvara.uir"), std::string::npos) << run.err;
        EXPECT_NE(run.err.find(c.reason), std::string::npos) << run.err;
    }
}

// QApplication sets the C library's locale from the environment; the face
// puts numbers back to the "C" form, so "13.52" from the instrument is read
// as 13.52 and numbers are written with a point under a German desktop too.
TEST(QtFace, TheCLibraryKeepsThePointInNumbersUnderACommaLocale) {
    struct BackToC {
        ~BackToC() { std::setlocale(LC_NUMERIC, "C"); }
    } backToC;
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8") && !std::setlocale(LC_NUMERIC, "de_DE.utf8"))
        GTEST_SKIP() << "no German locale installed to try with";
    ASSERT_EQ(std::strtod("13.52", nullptr), 13.0);  // what the locale alone does
    char program[] = "kelvara";
    char* argv[] = {program, nullptr};
    ASSERT_EQ(InitRuntime(1, argv), 1);
    EXPECT_EQ(std::strtod("13.52", nullptr), 13.52);
    char text[16];
    std::snprintf(text, sizeof text, "%.2f", 13.52);
    EXPECT_STREQ(text, "13.52");
}

}  // namespace
