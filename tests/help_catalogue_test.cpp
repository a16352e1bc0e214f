// The catalogue itself: every title and text byte for byte, and the routines
// that show them.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "base/help.h"
#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "tests/help_expected.h"

namespace {

TEST(HelpCatalogue, EveryTopicHasItsTitleAndTextByteForByte) {
    // The set counts distinct topics, so a repeated row or a topic left out makes the count fall
    // short of HELP_TOPIC_COUNT.
    std::set<int> seen;
    for (const auto& row : help_expected::Topics()) {
        SCOPED_TRACE(row.title);
        seen.insert(row.topic);
        EXPECT_EQ(std::string(HelpTitle(row.topic)), row.title);
        EXPECT_EQ(std::string(HelpText(row.topic)), row.text);
    }
    EXPECT_EQ(seen.size(), static_cast<size_t>(HELP_TOPIC_COUNT));
}

TEST(HelpCatalogue, EveryOtherPopupHasItsTitleAndTextByteForByte) {
    std::set<int> seen;
    // This checks messages the same way, against MESSAGE_COUNT.
    for (const auto& row : help_expected::Messages()) {
        SCOPED_TRACE(row.title);
        seen.insert(row.message);
        EXPECT_EQ(std::string(MessageTitle(row.message)), row.title);
        EXPECT_EQ(std::string(MessageText(row.message)), row.text);
    }
    EXPECT_EQ(seen.size(), static_cast<size_t>(MESSAGE_COUNT));
}

TEST(HelpCatalogue, TypographicCharactersAreTheirUtf8Bytes) {
    // The three-byte UTF-8 sequences must sit in the catalogue exactly as given here, inside the
    // surrounding words.
    const std::string port = HelpText(HELP_SELECT_PORT_SELECTOR);
    EXPECT_NE(port.find("Kelvara\xE2\x80\x99s configuration"), std::string::npos);
    EXPECT_NE(port.find("Mirandel\xE2\x80\x99s configuration"), std::string::npos);
    EXPECT_NE(std::string(HelpText(HELP_START_TIME)).find("Clock\xE2\x80\x99s second hand"),
              std::string::npos);
    EXPECT_NE(std::string(HelpText(HELP_PROCESS_RAW_DATA)).find("1/ e \xE2\x80\x93kz )"),
              std::string::npos);

    // Only those two characters leave ASCII, and no text carries a CR or a
    // tab: line breaks are single LFs.
    for (int t = 0; t < HELP_TOPIC_COUNT; ++t) {
        // Title and text are joined, and each of the two allowed three-byte sequences is stepped
        // over (i += 2 plus the loop's ++i). Every byte left must be LF or printable ASCII from
        // 0x20 to 0x7E; any other byte fails with its topic and value.
        const std::string all = std::string(HelpTitle(HelpTopic(t))) + HelpText(HelpTopic(t));
        std::string rest;
        for (size_t i = 0; i < all.size(); ++i) {
            if (all.compare(i, 3, "\xE2\x80\x99") == 0 || all.compare(i, 3, "\xE2\x80\x93") == 0)
                i += 2;
            else rest += all[i];
        }
        for (unsigned char c : rest) {
            EXPECT_TRUE(c == '\n' || (c >= 0x20 && c < 0x7F))
                << "topic " << t << " byte " << int(c);
        }
    }
}

TEST(HelpCatalogue, OddSpacingAndSpellingAreKept) {
    // The double blank and the misspellings are expected as they stand, so correcting them in the
    // catalogue fails these checks.
    EXPECT_STREQ(HelpTitle(HELP_SELECT_PORT_SELECTOR), "SELECT  SERIAL COM PORT");
    EXPECT_STREQ(HelpTitle(HELP_ENTER_SENSOR_HEIGHT), "ENTER SENSOR HEIGTH");
    EXPECT_STREQ(HelpTitle(HELP_WATER_TEMPERATURE), "WATER TEMPERTURE");
    // A blank before the line break, a blank opening the next line.
    EXPECT_NE(std::string(HelpText(HELP_SELECT_PORT_CHANGE)).find("automatically.  \n If"),
              std::string::npos);
    // Nothing is formatted into a text: '%' stays as it is.
    EXPECT_NE(std::string(HelpText(HELP_BATTERY_VOLTAGE)).find("100% to 80%"), std::string::npos);
    EXPECT_STREQ(MessageText(MSG_CONFIRM_SAVE_FILE),
                 "The file already exist\n Do you want to replace it?");
}

TEST(HelpCatalogue, UnknownEntriesGiveEmptyTexts) {
    // Out-of-range values at either end, the count itself and -1, give empty strings for topics
    // and messages alike.
    EXPECT_STREQ(HelpTitle(HELP_TOPIC_COUNT), "");
    EXPECT_STREQ(HelpText(HelpTopic(-1)), "");
    EXPECT_STREQ(MessageTitle(MESSAGE_COUNT), "");
    EXPECT_STREQ(MessageText(ProgramMessage(-1)), "");
}

class HelpPopups : public ::testing::Test {
protected:
    // Only the headless face is selected; no harness or panel is built, because these tests call
    // the catalogue routines directly.
    void SetUp() override { headless::Use(); }
};

TEST_F(HelpPopups, ShowHelpShowsTheTopicInAMessagePopup) {
    for (const auto& row : help_expected::Topics()) {
        headless::ClearPopups();
        ShowHelp(row.topic);
        ASSERT_EQ(headless::Popups().size(), 1u) << row.title;
        EXPECT_EQ(headless::Popups()[0].kind, headless::Popup::Message);
        EXPECT_EQ(headless::Popups()[0].title, row.title);
        EXPECT_EQ(headless::Popups()[0].text, row.text);
    }
}

TEST_F(HelpPopups, SharedRoutinesShowTheirTopic) {
    // Each routine returns an int that is not checked here; only the popup it leaves is.
    const struct {
        int (*show)();
        HelpTopic topic;
    } cases[] = {
        {RawTraceSelectPopUp, HELP_TRACE1_4},    {ProcessPressurePopup, HELP_PROCESSING_PRESSURE},
        {SamplingPopup, HELP_SAMPLING_SETTINGS}, {StartTimePopup, HELP_START_TIME},
        {DateAndTimePopUp, HELP_DATE_AND_TIME},  {OutputPopUp, HELP_OUTPUT_DATA},
    };
    for (const auto& c : cases) {
        headless::ClearPopups();
        c.show();
        ASSERT_EQ(headless::Popups().size(), 1u) << HelpTitle(c.topic);
        EXPECT_EQ(headless::Popups()[0].kind, headless::Popup::Message);
        EXPECT_EQ(headless::Popups()[0].title, HelpTitle(c.topic));
        EXPECT_EQ(headless::Popups()[0].text, HelpText(c.topic));
    }
}

TEST_F(HelpPopups, MessagesAndConfirmationsUseTheirPopupKind) {
    ShowMessage(MSG_NUMBER_OF_DEVICES);
    ASSERT_EQ(headless::Popups().size(), 1u);
    EXPECT_EQ(headless::Popups()[0].kind, headless::Popup::Message);
    EXPECT_EQ(headless::Popups()[0].title, "Number OF DEVICES");

    headless::ClearPopups();
    // Scripted answers are used in order: the first AskConfirm gets 1 and the second gets 0.
    // Because both were scripted, UnexpectedPopups stays empty.
    headless::AnswerConfirm(1);
    headless::AnswerConfirm(0);
    EXPECT_EQ(AskConfirm(MSG_LARGE_FILE_CONFIRM), 1);
    EXPECT_EQ(AskConfirm(MSG_CONFIRM_SAVE_FILE), 0);
    ASSERT_EQ(headless::Popups().size(), 2u);
    EXPECT_EQ(headless::Popups()[0].kind, headless::Popup::Confirm);
    EXPECT_EQ(headless::Popups()[0].title, "LARGE FILE CONFIRM UPLOAD");
    EXPECT_EQ(headless::Popups()[1].kind, headless::Popup::Confirm);
    EXPECT_EQ(headless::Popups()[1].text, MessageText(MSG_CONFIRM_SAVE_FILE));
    EXPECT_TRUE(headless::UnexpectedPopups().empty());
}

}  // namespace
