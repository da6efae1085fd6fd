// Routing of the $2000-$3FFF page: the register file below $2100, the tables
// of $2100-$2190, and the chips' registers above, with and without the chips.
#include "support/ppu_fixture.h"
#include "coproc/coproc.h"

namespace {

using PageRouting = PpuFixture;

TEST_F(PageRouting, BelowTheTablesWritesAreStoredAndReadsAreZero) {
    write(0x2000, 0x12);
    write(0x20FF, 0x34);
    EXPECT_EQ(register_file[0x2000], 0x12);
    EXPECT_EQ(register_file[0x20FF], 0x34);
    // The stored bytes serve other users of the register file; a read at these addresses does not
    // look at them.
    EXPECT_EQ(read(0x2000), 0);
    EXPECT_EQ(read(0x20FF), 0);
}

TEST_F(PageRouting, FixedReadsOfTheTableTail) {
    for (uint16_t a = 0x2184; a <= 0x218F; ++a) {
        // Planted so that a handler returning the stored byte would be caught.
        register_file[a] = 0xEE;
        EXPECT_EQ(read(a), 0) << a;
    }
    EXPECT_EQ(read(0x2190), 1);
}

TEST_F(PageRouting, PlainRegistersReadBackTheirLastByte) {
    const uint16_t plain[] = {0x2100, 0x2101, 0x2104, 0x2107, 0x2115, 0x2118, 0x2119, 0x2120,
                              0x2122, 0x2127, 0x2133, 0x2181, 0x2182, 0x2183};
    for (uint16_t a : plain) {
        // Written straight into the file, past the write handlers, so only the read side is
        // tested. The cast keeps the low byte: 0x2101 * 3 is 0x6303, stored as 0x03.
        register_file[a] = uint8_t(a * 3);
        EXPECT_EQ(read(a), uint8_t(a * 3)) << a;
    }
}

TEST_F(PageRouting, AboveTheTablesWithoutChips) {
    write(0x2200, 0x56);
    EXPECT_EQ(register_file[0x2200], 0x56);
    EXPECT_EQ(read(0x2200), 0);
    EXPECT_EQ(read(0x21C2), 0x20);
    write(0x2801, 0x0D);
    EXPECT_EQ(register_file[0x2801], 0x0D);
    EXPECT_EQ(read(0x2800), 0);
    write(0x3000, 0x77);
    write(0x32FF, 0x77);
    EXPECT_EQ(register_file[0x3000], 0x30);  // dropped: the page-number fill remains
    EXPECT_EQ(register_file[0x32FF], 0x32);
    EXPECT_EQ(read(0x3000), 0x30);
    // The answer is a constant, not the stored byte, which is 0x32 at this address.
    EXPECT_EQ(read(0x32FF), 0x30);
    write(0x3300, 0x78);
    EXPECT_EQ(register_file[0x3300], 0x78);
    EXPECT_EQ(read(0x3300), 0);
}

TEST_F(PageRouting, SuperFxTakesItsRegisterPage) {
    settings.has_superfx = 1;
    fx_setup_core(fx_setup);
    write(0x3000, 0x77);
    write(0x3034, 0xFF);
    write(0x303B, 0x12);
    EXPECT_EQ(read(0x3000), 0x77);
    // Bit 7 of the written 0xFF is dropped.
    EXPECT_EQ(read(0x3034), 0x7F);  // the chip's own rules decide what is stored
    EXPECT_EQ(read(0x303B), 0);
    settings.has_superfx = 0;
}

TEST_F(PageRouting, Sa1TakesItsControlWritesAndEveryReadAboveTheTables) {
    settings.has_sa1 = 1;
    // Removes the page-number fill, so the 0x56 found later can only have come from the write.
    register_file[0x2200] = 0;
    write(0x2200, 0x56);
    write(0x23FE, 0x56);
    EXPECT_EQ(register_file[0x2200], 0x56);  // stored by the chip's control-register rule
    EXPECT_EQ(register_file[0x23FE], 0x23);  // the chip ignores writes above its control page
    // 0x23FF is the first address past the range handed to the chip. From here on writes go to the
    // register file, although reads, as 0x3000 shows below, still go to the chip.
    write(0x23FF, 0x57);
    write(0x3000, 0x58);
    EXPECT_EQ(register_file[0x23FF], 0x57);
    EXPECT_EQ(register_file[0x3000], 0x58);
    EXPECT_EQ(read(0x21C2), 0);
    EXPECT_EQ(read(0x3000), 0);
    // The read table still covers 0x2190, so the chip does not take this one over.
    EXPECT_EQ(read(0x2190), 1);
}

TEST_F(PageRouting, DelayedOptionChoosesTheQueuedTableForEveryWrite) {
    queued_mode(true);
    ppu_write_queue.count = 0;
    write(0x2105, 0x01);
    // The register byte is stored but the mode is untouched: in queued mode the decode waits for
    // the record to be replayed.
    EXPECT_EQ(ppu.bg_mode, 0);
    EXPECT_EQ(ppu_write_queue.count, 1u);
    queued_mode(false);
    write(0x2105, 0x02);
    EXPECT_EQ(ppu.bg_mode, 2);
    // Going back to direct mode adds no record, and the earlier one is still waiting.
    EXPECT_EQ(ppu_write_queue.count, 1u);
}

TEST_F(PageRouting, EverySlotHasAHandler) {
    // Dispatch calls through the table without a default, so an empty slot would be a call through
    // a null pointer.
    for (int slot = 0; slot < PPU_WRITE_SLOTS; ++slot) {
        EXPECT_NE(ppu_write_table_direct[slot], nullptr) << slot;
        EXPECT_NE(ppu_write_table_queued[slot], nullptr) << slot;
    }
    for (int slot = 0; slot < PPU_READ_SLOTS; ++slot) EXPECT_NE(ppu_read_table[slot], nullptr) << slot;
    // Known handlers near the end of each table pin the alignment; an entry missing or doubled
    // earlier would shift them.
    EXPECT_EQ(ppu_write_table_direct[0x2183 - PPU_TABLE_BASE], &write_wram_address);
    EXPECT_EQ(ppu_read_table[0x2190 - PPU_TABLE_BASE], &read_one);
}

TEST_F(PageRouting, TablesDifferOnlyAtTheDrawingRegisters) {
    for (int slot = 0; slot < PPU_WRITE_SLOTS; ++slot) {
        uint16_t a = uint16_t(PPU_TABLE_BASE + slot);
        bool drawing = a == 0x2100 || a == 0x2101 || (a >= 0x2105 && a <= 0x210C) || a == 0x211A ||
                       (a >= 0x2123 && a <= 0x2132);
        // Checked in both directions: drawing registers need two different handlers, and the rest
        // must share one. Scroll, matrix and screen height fall in the second group, so they act
        // at once in either mode.
        EXPECT_EQ(ppu_write_table_direct[slot] != ppu_write_table_queued[slot], drawing) << a;
    }
}

}  // namespace
