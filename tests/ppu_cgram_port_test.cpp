// The CGRAM port: two-byte colour writes in the direct and the queued mode,
// the colour arrays and palette they update, the ignore switch and reads.
#include "support/ppu_fixture.h"

namespace {

// Drives the colour memory port through register writes and reads and compares the stored colours
// with the values used for drawing. In direct mode a finished two-byte write updates both at once.
// In queued mode it updates only the stored colour and records the change with its line, and the
// drawing values follow when the queue is replayed.
class CgramPort : public PpuFixture {
protected:
    void SetUp() override {
        PpuFixture::SetUp();
        write(0x2100, 0x0F);  // full brightness so the palette shows the colour
    }
    // The address goes first because writing it also resets the byte flip; the low byte must then
    // come before the high one.
    static void write_colour(uint8_t index, uint16_t colour) {
        write(0x2121, index);
        write(0x2122, colour & 0xFF);
        write(0x2122, colour >> 8);
    }
};

TEST_F(CgramPort, TwoByteWriteSetsColourArraysAndPalette) {
    write_colour(0x10, 0x7FFF & (21 | 10 << 5 | 31 << 10));
    EXPECT_EQ(ppu.cgram[0x10], 21 | 10 << 5 | 31 << 10);
    EXPECT_EQ(ppu_render.colour_red[0x10], 21u);
    EXPECT_EQ(ppu_render.colour_green[0x10], 10u);
    EXPECT_EQ(ppu_render.colour_blue[0x10], 31u);
    // The palette entry has six bits for green, so the five-bit value sits one place higher: 21 <<
    // 11 | 10 << 6 | 31 = 0xAA9F.
    EXPECT_EQ(ppu_render.ScreenPalette[0x10], 21u << 11 | 10u << 6 | 31u);
    EXPECT_EQ(ppu.cgram_address, 0x11);
    EXPECT_EQ(ppu.cgram_flip, 0);
}

TEST_F(CgramPort, HighByteLosesBitFifteenAndAddressWraps) {
    write_colour(0xFF, 0xFFFF);
    EXPECT_EQ(ppu.cgram[0xFF], 0x7FFF);
    EXPECT_EQ(ppu.cgram_address, 0x00);
}

TEST_F(CgramPort, UnchangedHighByteStillAdvancesTheAddress) {
    write_colour(0x20, 0x1234);
    write(0x2121, 0x20);
    write(0x2122, 0x34);
    // The colour is the same as before, yet the address must still move on, or the next colour
    // would land in the wrong entry.
    write(0x2122, 0x12);
    EXPECT_EQ(ppu.cgram_address, 0x21);
    EXPECT_EQ(ppu.cgram[0x20], 0x1234);
}

TEST_F(CgramPort, QueuedModeStoresColourAndRecordsItForTheReplay) {
    queued_mode(true);
    ppu_render.current_line = 37;
    ppu_write_queue.count = 0;
    write_colour(0x05, 0x4321);
    EXPECT_EQ(ppu.cgram[0x05], 0x4321);
    EXPECT_NE(ppu_render.colour_blue[0x05], 0x4321u >> 10);  // drawing colours wait for the replay
    // One colour takes two records: the first holds the kind and the line, the second the index in
    // the low half and the colour in the high half, here 0x43210005.
    ASSERT_EQ(ppu_write_queue.count, 2u);
    EXPECT_EQ(ppu_write_queue.records[0].kind, QUEUED_CGRAM_COLOUR);
    EXPECT_EQ(ppu_write_queue.records[0].line, 37);
    EXPECT_EQ(ppu_write_queue.records[1].value, 0x05u | 0x4321u << 16);
    // After the replay 0x4321 splits into red 1, green 25 and blue 16.
    apply_all_queued_ppu_writes();
    EXPECT_EQ(ppu_render.colour_red[0x05], 0x4321u & 0x1F);
    EXPECT_EQ(ppu_render.colour_green[0x05], (0x4321u >> 5) & 0x1F);
    EXPECT_EQ(ppu_render.colour_blue[0x05], 0x4321u >> 10);
}

TEST_F(CgramPort, IgnoredPaletteWritesChangeColourDirectlyButRecordNothing) {
    // The switch has no effect in direct mode. In queued mode the colour is still stored, but
    // nothing is recorded for the replay.
    settings.ignore_flags = IGNORE_PALETTE_WRITES;
    write_colour(0x01, 0x001F);
    EXPECT_EQ(ppu_render.colour_red[0x01], 31u);

    queued_mode(true);
    ppu_write_queue.count = 0;
    write_colour(0x02, 0x03E0);
    EXPECT_EQ(ppu.cgram[0x02], 0x03E0);
    EXPECT_EQ(ppu_write_queue.count, 0u);
}

TEST_F(CgramPort, ReadsReturnLowThenHighByte) {
    write_colour(0x30, 0x5ABC & 0x7FFF);
    write_colour(0x31, 0x0123);
    write(0x2121, 0x30);
    EXPECT_EQ(read(0x213B), 0xBC);
    EXPECT_EQ(read(0x213B), 0x5A);
    EXPECT_EQ(read(0x213B), 0x23);
    EXPECT_EQ(read(0x213B), 0x01);
    // Four reads cover two colours, so the address has moved from 0x30 to 0x32.
    EXPECT_EQ(read(0x2121), 0x32);
}

TEST_F(CgramPort, AddressWriteResetsBothFlips) {
    // One write and one read leave both flips halfway through a colour, so the address write has
    // something to reset.
    write(0x2122, 0x11);
    read(0x213B);
    write(0x2121, 0x40);
    EXPECT_EQ(ppu.cgram_flip, 0);
    EXPECT_EQ(ppu.cgram_read_flip, 0);
}

}  // namespace
