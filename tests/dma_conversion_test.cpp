// SA-1 character conversion 1 on the DMA path: bitmap pixels of 2, 4 and 8
// bits become planar characters, starting at the character that holds the
// transfer's address.
#include <gtest/gtest.h>
#include <cstring>
#include "coproc/coproc.h"
#include "core/core_settings.h"
#include "core/dma_cartridge_sources.h"
#include "core/memory_map.h"
#include "tests/support/port_fixture.h"

class DmaConversion : public ::testing::Test {
protected:
    void SetUp() override {
        set_up_flat_console();
        settings.has_sa1 = 1;
        sa1.conversion_counter = 1;
        map_blocks(0x400, 0x40F, memory.sram, 8, true);
    }
    void TearDown() override { sa1.conversion_counter = 0; }

    const uint8_t* convert(uint8_t cdma, uint16_t address, uint32_t count) {
        register_file[0x2231] = cdma;
        DmaSource source;
        EXPECT_TRUE(sa1_conversion_source(source, 0x40, address, count));
        return dma_scratch.converted;
    }
};

TEST_F(DmaConversion, OnlyArmedWithTheChip) {
    EXPECT_TRUE(sa1_conversion_armed());
    settings.has_sa1 = 0;
    EXPECT_FALSE(sa1_conversion_armed());
    settings.has_sa1 = 1;
    sa1.conversion_counter = 0;
    EXPECT_FALSE(sa1_conversion_armed());
}

TEST_F(DmaConversion, TwoBitsPerPixel) {
    // One character per row: a pixel line is 2 bytes, pixel x in bits 2*(x & 3) of byte x >> 2.
    memory.sram[0] = 0x1B;  // pixels 3, 2, 1, 0
    memory.sram[1] = 0xE4;  // pixels 0, 1, 2, 3
    const uint8_t* out = convert(0x02, 0, 16);
    EXPECT_EQ(out[0], 0xA5);
    EXPECT_EQ(out[1], 0xC3);
    for (int i = 2; i < 16; ++i) EXPECT_EQ(out[i], 0) << i;
}

TEST_F(DmaConversion, FourBitsPerPixel) {
    const uint8_t line[] = {0x10, 0x32, 0x54, 0x76};  // pixels 0..7
    std::memcpy(memory.sram + 4 * 3, line, 4);        // pixel line 3
    const uint8_t* out = convert(0x01, 0, 32);
    EXPECT_EQ(out[6], 0x55);
    EXPECT_EQ(out[7], 0x33);
    EXPECT_EQ(out[16 + 6], 0x0F);
    EXPECT_EQ(out[17 + 6], 0x00);
    EXPECT_EQ(out[0], 0);
}

TEST_F(DmaConversion, EightBitsPerPixel) {
    for (int x = 0; x < 8; ++x) memory.sram[8 * 7 + x] = static_cast<uint8_t>(1 << x);  // line 7: pixel x sets plane x
    const uint8_t* out = convert(0x00, 0, 64);
    for (int plane = 0; plane < 8; ++plane)
        EXPECT_EQ(out[(plane >> 1) * 16 + 14 + (plane & 1)], 0x80 >> plane) << "plane " << plane;
}

TEST_F(DmaConversion, StartsAtTheCharacterOfTheAddressAndMovesOnByRows) {
    // Two characters per row at 2 bpp: a pixel line is 4 bytes, a row 32 bytes.
    memory.sram[2] = 0x03;       // row 0, character 1, line 0: pixel 0 = 3
    memory.sram[32 + 0] = 0x01;  // row 1, character 0, line 0: pixel 0 = 1
    const uint8_t* out = convert(0x02 | (1 << 2), 16, 32);
    EXPECT_EQ(out[0], 0x80);
    EXPECT_EQ(out[1], 0x80);
    EXPECT_EQ(out[16], 0x80);
    EXPECT_EQ(out[17], 0x00);
}
