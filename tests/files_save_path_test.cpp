// The paths the recording and the upload save into: one as long as the
// program holds (260 characters) is used; a longer one is refused with a
// message that says why, and nothing starts.
#include <filesystem>

#include "files/files_state.h"
#include "tests/files_support.h"
#include "tests/upload_controls.h"

namespace files_test {
namespace {

class SavePathTest : public FilesTest {
protected:
    // A path of exactly `length` characters in the test's directory.
    std::string pathOfLength(size_t length) const {
        const std::string base = dir.file("");
        return base + std::string(length - base.size() - 4, 'p') + ".csv";
    }
    // The upload of file 2 asked for and answered with a size: the file popup.
    void requestUpload() {
        PrepareUploadOfFile2(h.panel());
        h.commit(PANEL_UPLOADFILE, 1);
        h.send("$OI,1000\r");
        headless::RunPending();
    }
};

TEST_F(SavePathTest, LongestPathIsUsedALongerOneIsRefusedWithAReason) {
    struct Case {
        size_t length;
        bool upload;
        bool used;
    };
    h.openPort();
    for (const Case& c : {Case{260, false, true}, Case{261, false, false}, Case{260, true, true},
                          Case{600, true, false}}) {
        SCOPED_TRACE(testing::Message() << c.length << (c.upload ? " upload" : " recording"));
        headless::ClearPopups();
        h.written();
        const std::string path = pathOfLength(c.length);
        ASSERT_EQ(path.size(), c.length);
        headless::AnswerFileSelect(VAL_NEW_FILE_SELECTED, path);
        if (c.upload) requestUpload();
        else h.menu(MENUBAR_FILE_SAVE);

        std::error_code tooLongForTheSystem;
        // An upload writes NAME.partial until its copy is whole.
        EXPECT_EQ(std::filesystem::exists(c.upload ? path + ".partial" : path, tooLongForTheSystem),
                  c.used);
        if (c.upload) {
            EXPECT_EQ(h.intVal(PANEL_UPLOADFILE), c.used ? 1 : 0);
            EXPECT_EQ(h.written().find("OF,2") != std::string::npos, c.used);
            if (c.used) {
                EXPECT_EQ(messagePopups(), 0);
                h.commit(PANEL_UPLOADFILE, 0);  // stopped: its "Aborted" popup is not this test's
                headless::ClearPopups();
            }
        } else {
            EXPECT_EQ(recordingOn, c.used ? 1 : 0);
            EXPECT_EQ(h.menuDimmed(MENUBAR_FILE_SAVE), c.used);
            if (c.used) h.menu(MENUBAR_FILE_STOP);
        }
        if (c.used) {
            EXPECT_EQ(messagePopups(), 0);
            continue;
        }
        ASSERT_EQ(messagePopups(), 1);
        EXPECT_EQ(lastPopup()->title, c.upload ? "UP LOAD FILE" : "SAVE OUTPUT DATA TO A FILE");
        EXPECT_NE(lastPopup()->text.find("too long: it has " + std::to_string(c.length) +
                                         " characters, and at most 260"),
                  std::string::npos)
            << lastPopup()->text;
    }
}

}  // namespace
}  // namespace files_test
