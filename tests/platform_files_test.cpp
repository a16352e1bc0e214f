// File handles: binary, unbuffered, and safe with handles that are not open.
#include "tests/platform_small_panel.h"

namespace {

TEST(Files, WritesReachTheFileAtOnceAndAppendKeepsWhatWasThere) {
    headless::Use();
    const std::string path = testing::TempDir() + "files_test.csv";
    // A positive handle means the open worked; in VAL_ASCII mode the CR LF pair is still written
    // as given, 12 bytes in and 12 read back.
    int f = CVI_OpenFile(path.c_str(), VAL_WRITE_ONLY, VAL_TRUNCATE, VAL_ASCII);
    ASSERT_GT(f, 0);
    EXPECT_EQ(CVI_WriteFile(f, "D1,C1,+1.0\r\n", 12), 12);
    EXPECT_EQ(small::ReadFile(path), "D1,C1,+1.0\r\n");  // before the close: no buffering
    EXPECT_EQ(CVI_CloseFile(f), 0);

    f = CVI_OpenFile(path.c_str(), VAL_WRITE_ONLY, VAL_APPEND, VAL_BINARY);
    // The literal begins with a NUL, so its length has to be passed; a C-string length would be
    // zero.
    EXPECT_EQ(CVI_WriteFile(f, "\0\xff", 2), 2);  // binary, byte for byte
    CVI_CloseFile(f);
    // The std::string length constructor keeps the NUL, which a plain C-string constructor would
    // cut off; 14 is the 12 text bytes plus the 2 appended.
    EXPECT_EQ(small::ReadFile(path), std::string("D1,C1,+1.0\r\n\0\xff", 14));

    f = CVI_OpenFile(path.c_str(), VAL_READ_ONLY, VAL_OPEN_AS_IS, VAL_BINARY);
    char buffer[32];
    // SetFilePtr returns the new position counted from the start; offset 3 skips "D1,", so the
    // next three bytes are "C1,".
    EXPECT_EQ(SetFilePtr(f, 3, SEEK_FROM_START), 3);
    EXPECT_EQ(CVI_ReadFile(f, buffer, 3), 3);
    EXPECT_EQ(std::string(buffer, 3), "C1,");
    // Seeking 0 from the end returns the file length; a read there gives 0 (end of file), not an
    // error.
    EXPECT_EQ(SetFilePtr(f, 0, SEEK_FROM_END), 14);
    EXPECT_EQ(CVI_ReadFile(f, buffer, 32), 0);
    EXPECT_LT(CVI_WriteFile(f, "x", 1), 0);  // read only
    CVI_CloseFile(f);
}

TEST(Files, HandlesThatAreNotOpenGiveMinusOne) {
    headless::Use();
    char buffer[4];
    // The list takes in zero, a negative value, the low numbers an operating system gives its
    // standard streams, and a large unused number.
    for (const int handle : {0, -1, 1, 2, 12345}) {
        SCOPED_TRACE(handle);
        EXPECT_EQ(CVI_WriteFile(handle, "x", 1), -1);  // never stdout or stderr
        EXPECT_EQ(CVI_ReadFile(handle, buffer, 4), -1);
        EXPECT_EQ(SetFilePtr(handle, 0, SEEK_FROM_START), -1);
        EXPECT_EQ(CVI_CloseFile(handle), -1);
    }
    EXPECT_EQ(CVI_OpenFile("/nonexistent/folder/x.csv", VAL_WRITE_ONLY, VAL_TRUNCATE, VAL_BINARY),
              -1);
    // The handle is closed once, which succeeds, and then again, which must fail rather than act
    // on a handle that may have been reused.
    const int f = CVI_OpenFile((testing::TempDir() + "twice.csv").c_str(), VAL_WRITE_ONLY,
                               VAL_TRUNCATE, VAL_BINARY);
    EXPECT_EQ(CVI_CloseFile(f), 0);
    EXPECT_EQ(CVI_CloseFile(f), -1);  // closed twice
}

TEST(Files, FailWritesFromMakesTheNthWriteAndLaterOnesFail) {
    headless::Use();
    const int before = CVI_OpenFile((testing::TempDir() + "before.csv").c_str(), VAL_WRITE_ONLY,
                                    VAL_TRUNCATE, VAL_BINARY);
    // Only handles opened after this call are affected: their first write succeeds, and the second
    // and every later one fail; FailWritesFrom(0) turns the failures off again.
    headless::FailWritesFrom(2);
    const int f = CVI_OpenFile((testing::TempDir() + "after.csv").c_str(), VAL_WRITE_ONLY,
                               VAL_TRUNCATE, VAL_BINARY);
    EXPECT_EQ(CVI_WriteFile(f, "a", 1), 1);
    EXPECT_EQ(CVI_WriteFile(f, "b", 1), -1);
    EXPECT_EQ(CVI_WriteFile(f, "c", 1), -1);
    EXPECT_EQ(CVI_WriteFile(before, "d", 1), 1);  // opened before: unaffected
    headless::FailWritesFrom(0);
    EXPECT_EQ(CVI_WriteFile(f, "e", 1), 1);
}

}  // namespace
