// The SA-1's DMA and character conversion 2: sources, destinations and
// their bounds, the done flag and its interrupt, and the planar output.
#include <cstring>
#include "tests/support/sa1_fixture.h"

namespace {

using Sa1Dma = Sa1Fixture;
using Sa1Conversion = Sa1Fixture;

// DCNT bits: enable, destination BW-RAM, source.
constexpr uint8_t DMA_ON = 0x80;
constexpr uint8_t TO_BWRAM = 0x04;
// The values 0 to 2 sit below the TO_BWRAM bit, so the three constants can be ORed into one DCNT
// byte. FROM_ROM adds no bits.
constexpr uint8_t FROM_ROM = 0, FROM_BWRAM = 1, FROM_IRAM = 2;

// Writes the registers in the order a transfer needs, with the destination last: the write of its
// final byte starts the transfer, so mode, source and length must already be in place. That byte
// is $2236 for I-RAM and $2237 for BW-RAM.
void program(uint8_t dcnt, uint32_t source, uint32_t destination, uint16_t length) {
    sa1_write_register(dcnt, 0x2230);
    sa1_write_register(static_cast<uint8_t>(source), 0x2232);
    sa1_write_register(static_cast<uint8_t>(source >> 8), 0x2233);
    sa1_write_register(static_cast<uint8_t>(source >> 16), 0x2234);
    sa1_write_register(static_cast<uint8_t>(length), 0x2238);
    sa1_write_register(static_cast<uint8_t>(length >> 8), 0x2239);
    sa1_write_register(static_cast<uint8_t>(destination), 0x2235);
    sa1_write_register(static_cast<uint8_t>(destination >> 8), 0x2236);
    // An I-RAM address needs no bank byte, so for that target bits 16 and up of the destination
    // are dropped.
    if (dcnt & TO_BWRAM) sa1_write_register(static_cast<uint8_t>(destination >> 16), 0x2237);
}

TEST_F(Sa1Dma, RomToIram) {
    // $C1:2345 lies in the linear ROM view that starts at $C0:0000, hence ROM offset 0x012345. The
    // last byte lands at $011F, and $0120 must stay untouched.
    program(DMA_ON | FROM_ROM, 0xC12345, 0x000100, 0x20);
    for (uint32_t i = 0; i < 0x20; ++i) ASSERT_EQ(iram(0x100 + i), sa1_rom_byte(0x012345 + i)) << i;
    EXPECT_EQ(iram(0x120), 0);
}

TEST_F(Sa1Dma, LoRomBankToBwram) {
    // In the 32 KB banks, bank 1 at $8000 is ROM offset 1 * 0x8000. BW-RAM starts at $40:0000, so
    // $41:2000 is buffer offset 0x12000.
    program(DMA_ON | TO_BWRAM | FROM_ROM, 0x018000, 0x412000, 0x100);
    for (uint32_t i = 0; i < 0x100; ++i) ASSERT_EQ(memory.sram[0x12000 + i], sa1_rom_byte(0x8000 + i)) << i;
    EXPECT_EQ(memory.sram[0x12100], 0);
}

TEST_F(Sa1Dma, BwramToIram) {
    for (uint32_t i = 0; i < 0x40; ++i) memory.sram[0x1F000 + i] = static_cast<uint8_t>(0xC0 ^ i);
    // The target runs from $03F0 to $042F, across the 1 KB mark: the length is cut to ten bits,
    // but the I-RAM address is not.
    program(DMA_ON | FROM_BWRAM, 0x41F000, 0x0003F0, 0x40);
    for (uint32_t i = 0; i < 0x40; ++i) ASSERT_EQ(iram(0x3F0 + i), 0xC0 ^ i) << i;
}

TEST_F(Sa1Dma, OverlappingIramMoveKeepsTheSource) {
    for (uint32_t i = 0; i < 0x20; ++i) iram(0x200 + i) = static_cast<uint8_t>(i + 1);
    // Source $0200-$021F and target $0208-$0227 overlap. A forward byte copy would overwrite $0208
    // before reading it and leave 1 instead of 9 at i = 8.
    program(DMA_ON | FROM_IRAM, 0x000200, 0x000208, 0x20);
    for (uint32_t i = 0; i < 0x20; ++i) ASSERT_EQ(iram(0x208 + i), i + 1) << i;
}

TEST_F(Sa1Dma, IramLengthIsTakenModuloOneKilobyte) {
    for (uint32_t i = 0; i < 0x10; ++i) iram(0x400 + i) = 0xEE;
    // 0x400 modulo 0x400 is 0, so none of the 0xEE bytes may arrive at $0000.
    program(DMA_ON | FROM_IRAM, 0x000400, 0x000000, 0x400);
    for (uint32_t i = 0; i < 0x10; ++i) ASSERT_EQ(iram(i), 0) << i;
    EXPECT_NE(memory.io_registers[0x2301] & 0x20, 0);  // a zero-length transfer still completes
}

TEST_F(Sa1Dma, DoneFlagAndTheSa1Interrupt) {
    program(DMA_ON | FROM_ROM, 0xC00000, 0x000000, 4);
    EXPECT_EQ(memory.io_registers[0x2301] & 0x20, 0x20);
    EXPECT_EQ(sa1.irq_sources, 0);
    // The first transfer left its flag set. It is cleared before the enable is written, so that
    // the interrupt checked below can come only from the second transfer.
    sa1_write_register(0x20, 0x220B);
    sa1_write_register(0x20, 0x220A);
    program(DMA_ON | FROM_ROM, 0xC00000, 0x000000, 4);
    EXPECT_EQ(sa1.irq_sources, SA1_IRQ_DMA);
    EXPECT_NE(sa1.sa1_flags & SA1_FLAG_IRQ, 0u);
    EXPECT_EQ(sa1.executing, 0);  // the transfer does not start the SA-1
}

TEST_F(Sa1Dma, WithoutTheEnableBitNothingMoves) {
    program(FROM_ROM, 0xC00000, 0x000000, 4);
    EXPECT_EQ(iram(0), 0);
    // Even a zero-length transfer sets this flag, so a clear bit shows that no transfer ran at
    // all.
    EXPECT_EQ(memory.io_registers[0x2301] & 0x20, 0);
}

TEST_F(Sa1Dma, BwramTransfersStopAtTheEndOfTheBuffer) {
    std::memset(memory.sram + 0x1FF00, 0x99, 0x100);
    // The source has 0x100 bytes left before offset 0x20000 and the destination only 0x10, so the
    // shorter room decides and the bytes behind the buffer stay 0.
    program(DMA_ON | TO_BWRAM | FROM_BWRAM, 0x41FF00, 0x41FFF0, 0xFFFF);
    for (uint32_t i = 0; i < 0x10; ++i) EXPECT_EQ(memory.sram[0x1FFF0 + i], 0x99) << i;
    for (uint32_t i = 0; i < 0x100; ++i) ASSERT_EQ(memory.sram[SRAM_BUFFER_SIZE + i], 0) << i;
    program(DMA_ON | TO_BWRAM | FROM_ROM, 0x7E0000, 0x400000, 0xFFFF);  // work RAM is a host block too
    EXPECT_EQ(memory.sram[0], memory.ram[0]);
    iram(1) = 0x5A;
    // The source is the last byte of BW-RAM, still 0x99 because the transfer before filled only
    // offsets 0 to 0xFFFE. One byte is copied and the marker in iram(1) survives.
    program(DMA_ON | FROM_BWRAM, 0x41FFFF, 0x000000, 0x3FF);
    EXPECT_EQ(iram(0), 0x99);
    EXPECT_EQ(iram(1), 0x5A);
}

TEST_F(Sa1Dma, WithoutBatteryRamNothingMoves) {
    cpu.sram_mask = 0;
    memory.sram[0] = 0x42;
    program(DMA_ON | FROM_BWRAM, 0x400000, 0x000000, 0x10);
    EXPECT_EQ(iram(0), 0);
}

// Conversion 2: eight pixels per row, sixteen bytes ($2240-$224F) per write
// pair of rows; every fourth write converts one 8x8 character.
class Sa1ConversionRows : public Sa1Fixture {
protected:
    void SetUp() override {
        Sa1Fixture::SetUp();
        // Bit 5 turns on character conversion, and bit 4 left clear picks conversion 2. Conversion
        // 1 is chosen with $B0.
        write(0x2230, 0xA0);
        write(0x2231, 0x00);
        write(0x2235, 0x00);
        write(0x2236, 0x02);  // destination I-RAM $0200
    }
    // Goes upward through the registers because the write to $224F completes the pair of rows, so
    // the other fifteen bytes must be there first.
    static void row_pair(const uint8_t* pixels) {
        for (int i = 0; i < 16; ++i) write(static_cast<uint16_t>(0x2240 + i), pixels[i]);
    }
};

// Row r of the first character has every pixel 1 << r: plane r is all set.
// The second has pixel x = 1 << x in every row: plane p holds bit 7 - p.
TEST_F(Sa1ConversionRows, EightBitsPerPixelCharacters) {
    for (int pair = 0; pair < 4; ++pair) {
        uint8_t pixels[16];
        for (int i = 0; i < 16; ++i) pixels[i] = static_cast<uint8_t>(1 << (2 * pair + i / 8));
        row_pair(pixels);
        if (pair < 3) {
            EXPECT_EQ(iram(0x200 + 2 * pair), 0) << "converted early";
        }
    }
    // Planes are stored in pairs of 16 bytes, two bytes per row. Plane 5 of row 5 is at 2 * 16 + 5
    // * 2 + 1 = 43, address $022B.
    for (uint32_t row = 0; row < 8; ++row)
        for (uint32_t plane = 0; plane < 8; ++plane)
            EXPECT_EQ(iram(0x200 + (plane >> 1) * 16 + row * 2 + (plane & 1)), plane == row ? 0xFF : 0x00)
                << row << " " << plane;

    const uint8_t columns[16] = {1, 2, 4, 8, 16, 32, 64, 128, 1, 2, 4, 8, 16, 32, 64, 128};
    // The destination is not written again: the second character follows 64 bytes after the first,
    // at $0240.
    for (int pair = 0; pair < 4; ++pair) row_pair(columns);
    for (uint32_t row = 0; row < 8; ++row)
        for (uint32_t plane = 0; plane < 8; ++plane)
            EXPECT_EQ(iram(0x240 + (plane >> 1) * 16 + row * 2 + (plane & 1)), 0x80 >> plane) << row << " " << plane;
    EXPECT_EQ(iram(0x200 + 16 + 2 * 2), 0xFF);  // the first character is kept
    EXPECT_EQ(iram(0x280), 0);
    EXPECT_EQ(sa1.conversion_counter, 0);
}

TEST_F(Sa1ConversionRows, ShallowerDepthsLeaveIramAlone) {
    // Pixel value 3 would set planes 0 and 1, so a conversion at either depth would leave non-zero
    // bytes.
    const uint8_t ones[16] = {3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3};
    for (uint8_t depth : {1, 2}) {
        write(0x2231, depth);
        for (int pair = 0; pair < 4; ++pair) row_pair(ones);
        for (uint32_t i = 0; i < 0x80; ++i) ASSERT_EQ(iram(0x200 + i), 0) << int(depth) << " " << i;
    }
}

TEST_F(Sa1ConversionRows, DestinationWrapsInsideIram) {
    // The address is cut to the 2 KB of I-RAM, giving $07F0. Of the 64 bytes, 16 fit below $0800
    // and the other 48 continue at $0000-$002F.
    write(0x2235, 0xF0);
    write(0x2236, 0xFF);  // $FFF0
    uint8_t full[16];
    std::memset(full, 0xFF, sizeof full);
    for (int pair = 0; pair < 4; ++pair) row_pair(full);
    for (uint32_t i = 0x7F0; i < 0x800; ++i) EXPECT_EQ(iram(i), 0xFF) << i;
    for (uint32_t i = 0; i < 0x30; ++i) EXPECT_EQ(iram(i), 0xFF) << i;
    EXPECT_EQ(iram(0x30), 0);
    for (uint32_t i = 0x800; i < 0x1000; ++i) ASSERT_EQ(iram(i), 0) << i;
}

TEST_F(Sa1Conversion, ConversionOneArmsAndDisarms) {
    write(0x2201, 0x20);
    write(0x2230, 0xB0);
    write(0x2236, 0x00);
    EXPECT_EQ(sa1.conversion_counter, 1);
    EXPECT_EQ(cpu.irq_sources, IRQ_SOURCE_SA1_DMA);
    EXPECT_EQ(read(0x2300) & 0x20, 0x20);
    // Bit 7 of $2231 ends the conversion. The interrupt request has its own acknowledge, bit 5 of
    // $2202.
    write(0x2231, 0x80);
    EXPECT_EQ(sa1.conversion_counter, 0);
    write(0x2202, 0x20);
    EXPECT_EQ(cpu.irq_sources, 0);
}

}  // namespace
