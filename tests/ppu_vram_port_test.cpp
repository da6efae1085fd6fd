// The VRAM port through the register dispatch: increments, stepping byte,
// remapping, the read-ahead latch, the 64 KB bound and tile staleness.
#include "support/ppu_fixture.h"

namespace {

// These tests drive the VRAM port as a program would: the mode byte goes to 0x2115, the word
// address to 0x2116 and 0x2117, then data moves through 0x2118 and 0x2119 or 0x2139 and 0x213A.
// Results are read from the global ppu, ppu_render and memory objects. Port addresses count words
// while memory.vram is indexed in bytes, so word w is checked at bytes 2w and 2w + 1. The mode in
// force at each data access decides the step, so it is set first.
class VramPort : public PpuFixture {
protected:
    static void set_address(uint16_t word) {
        write(0x2116, word & 0xFF);
        write(0x2117, word >> 8);
    }
};

// Bits 0-1 pick a step of 1, 32, 128 or 128, and bit 7 picks the byte that steps. A remap in bits
// 2-3 forces the step to 1: 0x07 would otherwise step by 128.
TEST_F(VramPort, ModeByteSelectsIncrementStepAndRemap) {
    struct Case {
        uint8_t mode;
        uint8_t increment_high, increment;
        uint16_t remap_count, remap_shift, remap_mask;
    };
    const Case cases[] = {
        {0x00, 0, 1, 0, 0, 0},      {0x01, 0, 32, 0, 0, 0},     {0x02, 0, 128, 0, 0, 0},
        {0x03, 0, 128, 0, 0, 0},    {0x80, 1, 1, 0, 0, 0},      {0x84, 1, 1, 32, 5, 0xFF},
        {0x07, 0, 1, 32, 5, 0xFF},  {0x0A, 0, 1, 64, 6, 0x1FF}, {0x8F, 1, 1, 128, 7, 0x3FF},
    };
    for (const Case& c : cases) {
        reset_ppu();
        write(0x2115, c.mode);
        SCOPED_TRACE(c.mode);
        EXPECT_EQ(ppu.vram_increment_high, c.increment_high);
        EXPECT_EQ(ppu.vram_increment, c.increment);
        EXPECT_EQ(ppu.vram_remap_count, c.remap_count);
        // Shift and mask are compared only while remapping is on, so their values with a count of
        // 0 are left open.
        if (c.remap_count) {
            EXPECT_EQ(ppu.vram_remap_shift, c.remap_shift);
            EXPECT_EQ(ppu.vram_remap_mask, c.remap_mask);
        }
        EXPECT_EQ(register_file[0x2115], c.mode);
    }
}

TEST_F(VramPort, WritesStepAfterTheChosenByte) {
    write(0x2115, 0x00);  // step after the low byte
    set_address(0x1000);
    write(0x2118, 0x11);
    write(0x2119, 0x22);  // the address has moved on: this lands in word 0x1001
    write(0x2118, 0x33);
    EXPECT_EQ(memory.vram[0x2000], 0x11);
    EXPECT_EQ(memory.vram[0x2003], 0x22);
    EXPECT_EQ(memory.vram[0x2002], 0x33);
    EXPECT_EQ(ppu.vram_address, 0x1002);

    write(0x2115, 0x81);  // step 32 after the high byte
    set_address(0x0100);
    write(0x2118, 0xAA);
    write(0x2119, 0xBB);
    // The high byte moved the address to 0x0100 + 32 = 0x0120, so this lands at byte 0x0240. Being
    // a low byte it does not step.
    write(0x2118, 0xCC);
    EXPECT_EQ(memory.vram[0x0200], 0xAA);
    EXPECT_EQ(memory.vram[0x0201], 0xBB);
    EXPECT_EQ(memory.vram[0x0240], 0xCC);
    EXPECT_EQ(ppu.vram_address, 0x0120);
}

TEST_F(VramPort, WordAddressWrapsInsideSixtyFourKilobytes) {
    write(0x2115, 0x80);
    // Doubling gives 0x1FFFE, which must be cut to 0xFFFE to stay inside the array.
    set_address(0xFFFF);
    write(0x2118, 0x5A);
    write(0x2119, 0xA5);
    EXPECT_EQ(memory.vram[0xFFFE], 0x5A);
    EXPECT_EQ(memory.vram[0xFFFF], 0xA5);
    EXPECT_EQ(ppu.vram_address, 0x0000);
}

// For 0x1234 in mode 0x84 the masked part is 0x34: 0x34 >> 5 = 1, (0x34 & 31) << 3 = 0xA0, and
// 0x1200 + 1 + 0xA0 = 0x12A1.
TEST_F(VramPort, RemapRotatesTheLowAddressBits) {
    struct Case {
        uint8_t mode;
        uint16_t address, remapped;
    };
    // (a & ~mask) + ((a & mask) >> shift) + (((count - 1) & (a & mask)) << 3)
    const Case cases[] = {
        {0x84, 0x0000, 0x0000}, {0x84, 0x0001, 0x0008}, {0x84, 0x0020, 0x0001},
        {0x84, 0x00FF, 0x00FF}, {0x84, 0x1234, 0x12A1}, {0x88, 0x0041, 0x0009},
        {0x88, 0x01C0, 0x0007}, {0x8C, 0x0081, 0x0009}, {0x8C, 0x0380, 0x0007},
        {0x8C, 0xFFFF, 0xFFFF},
    };
    for (const Case& c : cases) {
        write(0x2115, c.mode);
        SCOPED_TRACE(c.address);
        EXPECT_EQ(remap_vram_address(c.address), c.remapped);
    }
}

TEST_F(VramPort, RemappedWriteLandsAtTheRemappedWord) {
    write(0x2115, 0x84);
    set_address(0x0001);
    write(0x2118, 0x12);
    write(0x2119, 0x34);
    EXPECT_EQ(memory.vram[0x0010], 0x12);
    EXPECT_EQ(memory.vram[0x0011], 0x34);
    // Remapping affects only where the data lands, here word 8; the address register itself steps
    // from 1 to 2.
    EXPECT_EQ(ppu.vram_address, 0x0002);
}

// The first read after setting the address returns that word and steps; later stepping reads
// return the word before the current address. That is why 0x40 appears twice.
TEST_F(VramPort, ReadsReturnTheFreshWordThenTheOneBehind) {
    for (uint32_t i = 0; i < 0x10000; ++i) memory.vram[i] = uint8_t(i >> 1);  // word w holds w & 0xFF
    write(0x2115, 0x00);
    set_address(0x0040);
    const uint8_t expected[] = {0x40, 0x40, 0x41, 0x42, 0x43};
    for (uint8_t e : expected) EXPECT_EQ(read(0x2139), e);

    write(0x2115, 0x80);
    set_address(0x0080);
    EXPECT_EQ(read(0x2139), 0x80);  // not the stepping byte: stays fresh
    EXPECT_EQ(read(0x213A), 0x80);
    EXPECT_EQ(read(0x213A), 0x80);  // previous word, address now 0x82
    EXPECT_EQ(ppu.vram_address, 0x0082);
    EXPECT_EQ(read(0x2139), 0x81);
}

TEST_F(VramPort, ReadBehindAddressZeroStaysInsideVram) {
    memory.vram[0xFFFE] = 0x6C;
    memory.vram[0xFFFF] = 0xC6;
    set_address(0x0000);
    read(0x2139);                    // fresh read of word 0, steps to 1
    // Setting the address makes the next read fresh, so the flag has to be cleared after this
    // call, not before.
    set_address(0x0000);
    ppu_render.vram_read_fresh = 0;  // as after a stepping read
    EXPECT_EQ(read(0x2139), 0x6C);   // word 0 - 1 wraps to 0xFFFF
    write(0x2115, 0x80);
    set_address(0x8000);
    ppu_render.vram_read_fresh = 1;
    memory.vram[0x0000] = 0x99;
    memory.vram[0x0001] = 0x98;
    EXPECT_EQ(read(0x2139), 0x99);  // word 0x8000 * 2 kept to 16 bits
    EXPECT_EQ(read(0x213A), 0x98);
}

// The fill tells wrong addresses apart: an unremapped previous word would read 0x20, and remapping
// 0x21 itself before subtracting 1 would read 8.
TEST_F(VramPort, RemappedReadBehindUsesRemappedPreviousWord) {
    for (uint32_t i = 0; i < 0x10000; ++i) memory.vram[i] = uint8_t(i >> 1);
    write(0x2115, 0x04);  // remap 32, step after the low byte
    set_address(0x0021);
    ppu_render.vram_read_fresh = 0;
    // remapped(0x20) - 1 = 0x01 - 1 = word 0
    EXPECT_EQ(read(0x2139), 0x00);
    EXPECT_EQ(ppu.vram_address, 0x0022);
}

TEST_F(VramPort, AddressAndDataWritesMakeTheNextReadFresh) {
    set_address(0x0010);
    read(0x2139);
    EXPECT_EQ(ppu_render.vram_read_fresh, 0);
    write(0x2116, 0x10);
    EXPECT_EQ(ppu_render.vram_read_fresh, 1);
    // This read clears the flag again; without it the last check would pass on the value left by
    // the address write.
    read(0x2139);
    write(0x2118, 0x00);
    EXPECT_EQ(ppu_render.vram_read_fresh, 1);
}

// Every status byte starts at 1 so that a cleared one shows. Byte 0x2469 falls in 16-byte tile
// 0x246, 32-byte tile 0x123 and 64-byte tile 0x91; the neighbours checked must keep their 1.
TEST_F(VramPort, WriteMarksTheCoveringTilesStale) {
    for (int depth = 0; depth < TILE_CACHE_DEPTHS; ++depth)
        std::memset(ppu_render.tile_cache.status[depth], 1, TILE_STATUS_BYTES[depth]);
    write(0x2115, 0x80);
    set_address(0x1234);  // byte address 0x2468
    write(0x2119, 0xFF);
    EXPECT_EQ(ppu_render.tile_cache.status[0][0x2469 >> 4], 0);
    EXPECT_EQ(ppu_render.tile_cache.status[1][0x2469 >> 5], 0);
    EXPECT_EQ(ppu_render.tile_cache.status[2][0x2469 >> 6], 0);
    EXPECT_EQ(ppu_render.tile_cache.status[0][(0x2469 >> 4) + 1], 1);
    EXPECT_EQ(ppu_render.tile_cache.status[1][(0x2469 >> 5) - 1], 1);
}

TEST_F(VramPort, AddressReadsBackThroughTheReadTable) {
    set_address(0xBEEF);
    EXPECT_EQ(read(0x2116), 0xEF);
    EXPECT_EQ(read(0x2117), 0xBE);
}

}  // namespace
