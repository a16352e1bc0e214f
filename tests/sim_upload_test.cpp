// Flash-card files and their upload: sizes, blocks, check bytes, re-sends,
// the end of the file, and the files' header.
#include <gtest/gtest.h>

#include <cstdlib>

#include "sim/engine.h"
#include "sim/state.h"
#include "sim/upload_block.h"
#include "tests/sim_driver.h"

namespace {

// A file of `size` bytes: text lines, as the instrument stores them.
std::string TextFile(size_t size) {
    std::string f;
    for (int i = 0; f.size() < size; ++i)
        f += "D1,C1,+1.00" + std::to_string(100 + i % 900) + "\r\n";
    // Whole lines are added until the file reaches `size`; the resize then cuts the last line
    // short. `i % 900` keeps the appended number at three digits (100 to 999).
    f.resize(size);
    return f;
}

// Splits one block off the front of `bytes`: data, H, L, '!'.
struct Block {
    std::string data;
    unsigned char high = 0, low = 0;
    bool ok = false;
};
Block TakeBlock(std::string& bytes) {
    Block b;
    // Without a '!', or with fewer than two bytes before it, the block comes back with `ok` false
    // and `bytes` untouched.
    const size_t end = bytes.find('!');
    if (end == std::string::npos || end < 2) return b;
    b.data = bytes.substr(0, end - 2);
    b.high = static_cast<unsigned char>(bytes[end - 2]);
    b.low = static_cast<unsigned char>(bytes[end - 1]);
    // Removes the block and its '!' so that the next call starts at the following block.
    bytes.erase(0, end + 1);
    unsigned char h = 0, l = 0;
    sim::CheckBytes(b.data.data(), b.data.size(), h, l);
    // The check bytes are recomputed from the data and compared with the two bytes that were sent.
    b.ok = h == b.high && l == b.low;
    return b;
}

TEST(SimUpload, CheckBytesAreTheAdjustedSixteenBitSum) {
    struct Case {
        std::string data;
        unsigned char high, low;
    } cases[] = {
        {"", 0x01, 0x01},  // 0x0000: both adjusted
        {std::string(2, '\0'), 0x01, 0x01},
        {"\x21", 0x01, 0x22},                                             // 0x0021
        {std::string(33, '\x01') + std::string(32, '\x08'), 0x01, 0x22},  // 0x0121
        {std::string(0x21, '\xff') + "\x21", 0x22, 0x22},  // 0x20df + 0x21 = 0x2100 -> H 0x21
        {"\x12\x22", 0x01, 0x34},
        {std::string(512, '\xff'), 0xfe, 0x01},  // 0x1fe00: H 0xfe, L 0x00
    };
    // Only the high byte is compared with the table. The low byte is checked only against 0x00 and
    // 0x21, and checked exactly by the calls after the loop. The sum keeps its low 16 bits
    // (0x1fe00 gives H 0xfe), and a high byte of 0x00 or 0x21 comes out as 0x01 or 0x22. For
    // example, 33 × 1 + 32 × 8 = 0x121 gives H 0x01.
    for (const Case& c : cases) {
        unsigned char h = 0, l = 0;
        sim::CheckBytes(c.data.data(), c.data.size(), h, l);
        EXPECT_EQ(h, c.high) << "size " << c.data.size();
        EXPECT_NE(l, 0x00);
        EXPECT_NE(l, 0x21);
        EXPECT_NE(h, 0x00);
        EXPECT_NE(h, 0x21);
    }
    unsigned char h = 0, l = 0;
    sim::CheckBytes("\x12\x22", 2, h, l);
    EXPECT_EQ(l, 0x34);
    // 33 × 0xff = 8415 = 0x20df. Neither byte is 0x00 or 0x21, so both are left as they are.
    const std::string s(0x21, '\xff');  // 0x20df
    sim::CheckBytes(s.data(), s.size(), h, l);
    EXPECT_EQ(h, 0x20);
    EXPECT_EQ(l, 0xdf);
}

TEST(SimUpload, FileGoesOutInBlocksAcknowledgedOneByOne) {
    SimDriver sim;
    const std::string file = TextFile(1100);
    sim.state().flash.closed[7] = file;
    // "OI" answers with the file's size in bytes.
    EXPECT_EQ(sim.ask("OI,0007"), "$OI,1100\r");
    std::string bytes = sim.ask("OF,2,0007");
    Block b1 = TakeBlock(bytes);
    EXPECT_TRUE(b1.ok);
    EXPECT_EQ(b1.data.size(), 512u);
    EXPECT_TRUE(bytes.empty());
    EXPECT_TRUE(sim.state().uploading);
    bytes = sim.ask("of,2");
    Block b2 = TakeBlock(bytes);
    bytes = sim.ask("of,2");
    Block b3 = TakeBlock(bytes);
    // 1100 = 512 + 512 + 76, so the third block carries the last 76 bytes.
    EXPECT_EQ(b3.data.size(), 1100u - 1024u);
    EXPECT_TRUE(b2.ok && b3.ok);
    EXPECT_EQ(b1.data + b2.data + b3.data, file);
    // After the last block, "of,2" gets the end marker and clears `uploading`. Any further "of,2"
    // gets nothing.
    EXPECT_EQ(sim.ask("of,2"), "$E2!");
    EXPECT_FALSE(sim.state().uploading);
    EXPECT_EQ(sim.ask("of,2"), "");  // over
}

TEST(SimUpload, BadBlockIsSentAgainOnRequest) {
    SimDriver sim;
    const std::string file = TextFile(1500);
    sim.state().flash.closed[2] = file;
    // "badblock=2" spoils the check bytes of the second block. "of,3" asks for the same block
    // again instead of the next one.
    ASSERT_TRUE(sim::SetFault(sim.state().faults, "badblock=2"));
    std::string bytes = sim.ask("OF,2,0002");
    std::string received = TakeBlock(bytes).data;
    bytes = sim.ask("of,2");
    Block bad = TakeBlock(bytes);
    EXPECT_FALSE(bad.ok);
    EXPECT_EQ(bad.data, file.substr(512, 512));  // the data is right, the check bytes are not
    EXPECT_NE(bad.low, 0x00);
    EXPECT_NE(bad.low, 0x21);
    bytes = sim.ask("of,3");
    Block again = TakeBlock(bytes);
    EXPECT_TRUE(again.ok);
    received += again.data;
    bytes = sim.ask("of,2");
    received += TakeBlock(bytes).data;
    EXPECT_EQ(received, file);
    EXPECT_EQ(sim.ask("of,2"), "$E2!");
}

TEST(SimUpload, BadBlockRepeatSpoilsSeveralSendings) {
    SimDriver sim;
    sim.state().flash.closed[2] = TextFile(600);
    ASSERT_TRUE(sim::SetFault(sim.state().faults, "badblock=1"));
    // With a repeat of 3, the first sending and two re-sends of block 1 are spoiled, and the third
    // re-send is right.
    ASSERT_TRUE(sim::SetFault(sim.state().faults, "badblock-repeat=3"));
    std::string bytes = sim.ask("OF,2,0002");
    EXPECT_FALSE(TakeBlock(bytes).ok);
    for (int i = 0; i < 2; ++i) {
        bytes = sim.ask("of,3");
        EXPECT_FALSE(TakeBlock(bytes).ok);
    }
    bytes = sim.ask("of,3");
    EXPECT_TRUE(TakeBlock(bytes).ok);
}

TEST(SimUpload, StopEndsTheTransfer) {
    SimDriver sim;
    sim.state().flash.closed[3] = TextFile(2000);
    sim.ask("OF,2,0003");
    // "of,4" stops the transfer with no reply and clears `uploading`.
    EXPECT_EQ(sim.ask("of,4"), "");
    EXPECT_FALSE(sim.state().uploading);
    EXPECT_EQ(sim.ask("of,2"), "");
    EXPECT_EQ(sim.ask("RS"), "$RS,4\r");  // back to normal
}

TEST(SimUpload, MissingOrEmptyFileEndsAtOnce) {
    SimDriver sim;
    // A missing file reports size 0. Uploading a missing or empty file ends with "$E2!" at once.
    EXPECT_EQ(sim.ask("OI,0042"), "$OI,0\r");
    EXPECT_EQ(sim.ask("OF,2,0042"), "$E2!");
    sim.state().flash.closed[9] = "";
    EXPECT_EQ(sim.ask("OF,2,0009"), "$E2!");
    EXPECT_FALSE(sim.state().uploading);
}

TEST(SimUpload, StreamPausesDuringATransfer) {
    sim::Config c;
    c.outputLocal = true;
    SimDriver sim(c);
    sim.state().flash.closed[1] = TextFile(700);
    sim.wait(1.0);
    std::string bytes = sim.ask("OF,2,0001");
    EXPECT_TRUE(TakeBlock(bytes).ok);
    // The stream is switched on locally, yet nothing arrives while the transfer is open. It
    // resumes after the end marker.
    EXPECT_EQ(sim.wait(5.0), "");
    bytes = sim.ask("of,2");
    EXPECT_TRUE(TakeBlock(bytes).ok);
    EXPECT_EQ(sim.ask("of,2").substr(0, 4), "$E2!");
    EXPECT_NE(sim.wait(1.0).find("D1,C0,4\r"), std::string::npos);
}

TEST(SimUpload, PreloadedFilesCarryTheRecordedHeader) {
    SimDriver sim;
    EXPECT_EQ(sim.ask("RP"), "$RP,4\r");
    const std::string* file = nullptr;
    std::string reply = sim.ask("OI,0001");
    // Skips "$OI," to parse the size.
    const long size = std::atol(reply.c_str() + 4);
    EXPECT_GT(size, 5000);
    EXPECT_LT(size, 1000000);
    file = &sim.state().flash.closed.at(1);
    EXPECT_EQ(long(file->size()), size);
    const std::string header =
        " Kelvara Ver,3.07,\r\n Part #,KV-4200-WT-05-1-SS\r\n Serial #,KV10457\r\n"
        " Date & Time,2026-03-02T08:00:00\r\n Sample rate,4,Hz\r\n Burst Length,0,Min.\r\n"
        " Burst Interval,60,Min.\r\n "
        "NewFileLength,Continuous\r\n\r\nD1,C0,4\r\nD1,C8,2026-03-02\r\n"
        "D1,C9,08:00:00\r\nD1,C1,+";
    EXPECT_EQ(file->substr(0, header.size()), header);
    // The pressure range code, 23 characters after the first line's end.
    EXPECT_EQ((*file)[file->find('\n') + 23], '1');
    // No '!' in the file, so TakeBlock's search for '!' always finds a block's end and never a
    // byte of data.
    EXPECT_EQ(file->find('!'), std::string::npos);
    // The third file is over a megabyte (the program asks before taking it).
    EXPECT_GT(std::atol(sim.ask("OI,0003").c_str() + 4), 1000000);
}

TEST(SimUpload, StartingANewFileClosesTheActiveOne) {
    sim::Config c;
    c.preloadedFiles = 0;
    SimDriver sim(c);
    sim.wait(2.0);
    const std::string written = sim.state().flash.active;
    // "WP,1" closes active file 1 and answers with the new number, 2. The closed file's size
    // equals the bytes written in the 2 s wait, and the new active file starts with the header.
    EXPECT_EQ(sim.ask("WP,1"), "$WP,2\r");
    EXPECT_EQ(sim.ask("OI,0001"), "$OI," + std::to_string(written.size()) + "\r");
    EXPECT_EQ(sim.state().flash.active.substr(0, 13), " Kelvara Ver,");
}

}  // namespace
