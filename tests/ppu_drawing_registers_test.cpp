// Drawing registers in both forms: the decoded state of each register, the
// unchanged-byte rule, the ignore switches, and the shared scroll, matrix and
// screen-height handlers.
#include "support/ppu_fixture.h"

namespace {

using DrawingRegisters = PpuFixture;

// Bit 7 is the blanking bit and the low four bits are the brightness, so 0x87 decodes to blank on
// with brightness 7. The brightness also picks the row of brightness_table that the renderer uses.
TEST_F(DrawingRegisters, InidispSetsBrightnessAndBlank) {
    write(0x2100, 0x0F);
    EXPECT_EQ(ppu.brightness, 15);
    EXPECT_EQ(ppu.forced_blank, 0);
    EXPECT_EQ(ppu_render.brightness_row, brightness_table[15]);
    // Lowered by hand so that the last check shows the second write raising it, not a value left
    // over from the first.
    ppu_render.direct_colour_stale = 0;
    write(0x2100, 0x87);
    EXPECT_EQ(ppu.brightness, 7);
    EXPECT_EQ(ppu.forced_blank, 1);
    EXPECT_EQ(ppu_render.direct_colour_stale, 1);
}

TEST_F(DrawingRegisters, ObselDecodesSizeAndBases) {
    write(0x2101, 0xBB);  // size 5, select 3, base 3
    EXPECT_EQ(ppu.obj_size_code, 5);
    // The two fields scale by different steps: select 3 times 0x2000 is 0x6000, while base 3 times
    // 0x4000 is 0xC000.
    EXPECT_EQ(ppu.obj_name_select, 0x6000);
    EXPECT_EQ(ppu.obj_name_base, 0xC000);
    EXPECT_EQ(ppu_render.obj_list_stale, 1);
}

TEST_F(DrawingRegisters, BgmodeDecodesModeTileSizesAndBg3Priority) {
    // 0xA9 is 1010 1001 in binary. The low three bits give mode 1, bit 3 gives the BG3 priority,
    // and bits 4 to 7 give one tile-size flag per layer from BG1 upwards, hence 0, 1, 0, 1.
    write(0x2105, 0xA9);
    EXPECT_EQ(ppu.bg_mode, 1);
    EXPECT_EQ(ppu.bg3_priority, 1);
    const uint16_t large[] = {0, 1, 0, 1};
    for (int bg = 0; bg < 4; ++bg) EXPECT_EQ(ppu.bg[bg].large_tiles, large[bg]);
    write(0x2105, 0x01);
    EXPECT_EQ(ppu.bg3_priority, 0);
}

TEST_F(DrawingRegisters, MosaicSizeOneTurnsEveryLayerOff) {
    // The low nibble selects all four layers, but a high nibble of 0 means blocks of one pixel,
    // which change nothing. The decoder therefore clears the layer flags instead of copying the
    // nibble.
    write(0x2106, 0x0F);
    EXPECT_EQ(ppu.mosaic_size, 1);
    for (int bg = 0; bg < 4; ++bg) EXPECT_EQ(ppu.bg_mosaic[bg], 0);
    write(0x2106, 0x1F);
    EXPECT_EQ(ppu.mosaic_size, 2);
    for (int bg = 0; bg < 4; ++bg) EXPECT_EQ(ppu.bg_mosaic[bg], 1);
    // The size is the high nibble plus one, so 15 becomes 16. The low nibble 4 has only bit 2 set,
    // which turns on index 2 alone and must clear the flags set by the write before.
    write(0x2106, 0xF4);
    EXPECT_EQ(ppu.mosaic_size, 16);
    EXPECT_EQ(ppu.bg_mosaic[2], 1);
    EXPECT_EQ(ppu.bg_mosaic[0], 0);
}

TEST_F(DrawingRegisters, MapAndNameBases) {
    // The low two bits are the map size and bits 2 to 6 the base. 0x7D gives size 1 and base
    // 0x7C00; 0xFE gives size 2 and the same base, because bit 7 is dropped.
    write(0x2107, 0x7D);
    write(0x210A, 0xFE);
    EXPECT_EQ(ppu.bg[0].map_base, 0x7C00);
    EXPECT_EQ(ppu.bg[0].map_size, 1);
    EXPECT_EQ(ppu.bg[3].map_base, 0x7C00);
    EXPECT_EQ(ppu.bg[3].map_size, 2);
    // Each nibble serves one layer, low nibble first, and counts in steps of 0x1000. Only three of
    // its bits are used: the low nibble of 0x5F is 15 but yields 0x7000, not 0xF000.
    write(0x210B, 0x73);
    write(0x210C, 0x5F);
    EXPECT_EQ(ppu.bg[0].name_base, 0x3000);
    EXPECT_EQ(ppu.bg[1].name_base, 0x7000);
    EXPECT_EQ(ppu.bg[2].name_base, 0x7000);
    EXPECT_EQ(ppu.bg[3].name_base, 0x5000);
}

TEST_F(DrawingRegisters, M7selStoresRepeatOneAsZero) {
    // Repeat is the top two bits, with 1 folded into 0 so that later code has one value for plain
    // wrapping. Bit 0 is the horizontal flip and bit 1 the vertical: 0x42 has repeat bits 01 and
    // bit 1 set, giving 0, 1, 0.
    const struct {
        uint8_t value, repeat, vflip, hflip;
    } cases[] = {{0x40, 0, 0, 0}, {0x80, 2, 0, 0}, {0xC3, 3, 1, 1}, {0x01, 0, 0, 1}, {0x42, 0, 1, 0}};
    for (const auto& c : cases) {
        write(0x211A, c.value);
        EXPECT_EQ(ppu.m7_repeat, c.repeat) << int(c.value);
        EXPECT_EQ(ppu.m7_vflip, c.vflip);
        EXPECT_EQ(ppu.m7_hflip, c.hflip);
    }
}

TEST_F(DrawingRegisters, WindowEnablesCoverTwoLayersPerRegister) {
    write(0x2123, 0x2E);  // BG1: window 1 on, window 2 on and inverted; BG2: window 1 on
    EXPECT_EQ(ppu.window1_enabled[0], 1);
    EXPECT_EQ(ppu.window1_inside[0], 1);
    EXPECT_EQ(ppu.window2_enabled[0], 1);
    // The inside flags hold the complement of the register's invert bits. Bit 2 of 0x2E is set, so
    // window 2 of BG1 is inverted and its flag is 0.
    EXPECT_EQ(ppu.window2_inside[0], 0);
    EXPECT_EQ(ppu.window1_enabled[1], 1);
    EXPECT_EQ(ppu.window2_enabled[1], 0);
    write(0x2125, 0x93);  // OBJ: w1 on and inverted; colour window: w2 on, w1 inverted
    EXPECT_EQ(ppu.window1_enabled[LAYER_OBJ], 1);
    EXPECT_EQ(ppu.window1_inside[LAYER_OBJ], 0);
    EXPECT_EQ(ppu.window2_enabled[LAYER_COLOUR_WINDOW], 1);
    // The invert bit is decoded even though window 1 is not enabled for this layer; the two flags
    // are independent.
    EXPECT_EQ(ppu.window1_inside[LAYER_COLOUR_WINDOW], 0);
    EXPECT_EQ(ppu.windows_changed, 1);
}

TEST_F(DrawingRegisters, WindowPositionsAndLogic) {
    const uint8_t positions[] = {10, 20, 30, 40};
    for (int i = 0; i < 4; ++i) write(uint16_t(0x2126 + i), positions[i]);
    EXPECT_EQ(ppu.window1_left, 10);
    EXPECT_EQ(ppu.window1_right, 20);
    EXPECT_EQ(ppu.window2_left, 30);
    EXPECT_EQ(ppu.window2_right, 40);
    // Two bits per layer, lowest pair first: 0xE4 is 11 10 01 00, giving 0, 1, 2, 3 for the four
    // backgrounds. The low pairs of 0x0E then give 2 and 3 for the last two layers.
    write(0x212A, 0xE4);
    write(0x212B, 0x0E);
    const uint8_t logic[] = {0, 1, 2, 3, 2, 3};
    for (int layer = 0; layer < WINDOW_LAYERS; ++layer) EXPECT_EQ(ppu.window_logic[layer], logic[layer]);
}

TEST_F(DrawingRegisters, FirstWriteOfZeroToTheWindowLeftEdgesTakesEffect) {
    // Reset leaves both left edges at 1. The stored bytes must be 1 as well, or this zero would
    // count as unchanged and the edges would stay at 1.
    write(0x2126, 0);
    write(0x2128, 0);
    EXPECT_EQ(ppu.window1_left, 0);
    EXPECT_EQ(ppu.window2_left, 0);
    EXPECT_EQ(register_file[0x2126], 0);
}

TEST_F(DrawingRegisters, FirstUnblankingWriteTakesEffect) {
    // The same rule for blanking: reset stores 0x80 here, so 0x00 differs from it and is decoded.
    write(0x2100, 0x00);
    EXPECT_EQ(ppu.forced_blank, 0);
}

TEST_F(DrawingRegisters, LayerAndColourRegistersAlwaysMarkWindowsInDirectMode) {
    const uint16_t registers[] = {0x212C, 0x212D, 0x212E, 0x212F, 0x2130};
    for (uint16_t a : registers) {
        // Lowered before each write, so every register in the list has to raise the flag by
        // itself.
        ppu.windows_changed = 0;
        write(a, 0x01);
        EXPECT_EQ(ppu.windows_changed, 1) << a;
    }
    EXPECT_EQ(render_state.main_layers, 1);
    EXPECT_EQ(render_state.subscreen_layers, 1);
    EXPECT_EQ(render_state.main_window_layers, 1);
    EXPECT_EQ(render_state.subscreen_window_layers, 1);
    EXPECT_EQ(render_state.colour_select, 1);
    // 0x2131 is the contrast to the loop above: its byte is stored for the renderer without
    // marking the windows.
    ppu.windows_changed = 0;
    write(0x2131, 0x42);
    EXPECT_EQ(render_state.colour_add_sub, 0x42);
    EXPECT_EQ(ppu.windows_changed, 0);
}

TEST_F(DrawingRegisters, ColdataSetsTheSelectedComponents) {
    // The low five bits are the level and the top three select red, green and blue from bit 5
    // upwards. 0xF5 selects all three with level 0x15; 0x43 below selects green alone with level
    // 3.
    write(0x2132, 0xF5);
    EXPECT_EQ(ppu.fixed_red, 0x15);
    EXPECT_EQ(ppu.fixed_green, 0x15);
    EXPECT_EQ(ppu.fixed_blue, 0x15);
    write(0x2132, 0x43);
    EXPECT_EQ(ppu.fixed_green, 3);
    EXPECT_EQ(ppu.fixed_red, 0x15);
    write(0x2132, 0x1F);  // no component selected: nothing changes, the byte is kept
    EXPECT_EQ(ppu.fixed_blue, 0x15);
    EXPECT_EQ(register_file[0x2132], 0x1F);
}

TEST_F(DrawingRegisters, UnchangedByteDoesNothingInEitherMode) {
    write(0x2105, 0x03);
    ppu.bg_mode = 6;  // a decode would overwrite this
    write(0x2105, 0x03);
    EXPECT_EQ(ppu.bg_mode, 6);
    queued_mode(true);
    ppu_write_queue.count = 0;
    write(0x2105, 0x03);
    // 0x80 is the byte reset stored for this register, so even a first write of it is unchanged
    // and leaves no record.
    write(0x2100, 0x80);
    EXPECT_EQ(ppu_write_queue.count, 0u);
}

TEST_F(DrawingRegisters, IgnoreSwitchesDropWritesWithoutStoringThem) {
    settings.ignore_flags = IGNORE_WINDOWS | IGNORE_COLOUR_MATHS;
    for (bool queued : {false, true}) {
        queued_mode(queued);
        ppu_write_queue.count = 0;
        for (uint16_t a = 0x2123; a <= 0x212B; ++a) write(a, 0x3C);
        write(0x2130, 0x3C);
        write(0x2131, 0x3C);
        // Compared for inequality because two of these registers, 0x2126 and 0x2128, hold 1 after
        // reset, not 0.
        for (uint16_t a = 0x2123; a <= 0x212B; ++a)
            EXPECT_NE(register_file[a], 0x3C) << a;
        EXPECT_EQ(register_file[0x2130], 0);
        EXPECT_EQ(register_file[0x2131], 0);
        EXPECT_EQ(ppu.window1_right, 0);
        EXPECT_EQ(render_state.colour_add_sub, 0);
        EXPECT_EQ(ppu_write_queue.count, 0u);
    }
    // The loop ends in queued mode, so this also shows that the register file takes the byte at
    // once while the decode waits.
    write(0x212C, 0x3C);  // layer enables are not window registers
    EXPECT_EQ(register_file[0x212C], 0x3C);
}

TEST_F(DrawingRegisters, IgnoredFixedColourIsStillDecodedDirectlyButNeverQueued) {
    settings.ignore_flags = IGNORE_FIXED_COLOUR;
    write(0x2132, 0x3F);
    EXPECT_EQ(ppu.fixed_red, 0x1F);
    queued_mode(true);
    ppu_write_queue.count = 0;
    write(0x2132, 0x5F);
    EXPECT_EQ(ppu_write_queue.count, 0u);
    EXPECT_EQ(register_file[0x2132], 0x5F);
    // 0x5F selects green at full level. The byte is stored, but with no record queued nothing will
    // decode it later.
    EXPECT_EQ(ppu.fixed_green, 0);
}

TEST_F(DrawingRegisters, ScrollRegistersShareOneLatch) {
    // Each write joins its byte, as the high half, to the latch as the low half, then becomes the
    // latch itself. 0x34 then 0x12 gives 0x1234. Writing 0x56 to the vertical register next gives
    // 0x5612 there, and leaves 0x56 as the low half of the following horizontal write.
    write(0x210D, 0x34);
    write(0x210D, 0x12);
    EXPECT_EQ(ppu.bg[0].h_offset, 0x1234);
    write(0x210E, 0x56);
    write(0x210D, 0x12);
    EXPECT_EQ(ppu.bg[0].h_offset, 0x1256);
    EXPECT_EQ(ppu.bg[0].v_offset, 0x5612);
    write(0x2114, 0x9A);
    EXPECT_EQ(ppu.bg[3].v_offset, 0x9A12);
    EXPECT_EQ(ppu.bg[3].scroll_changed, 1);
    EXPECT_EQ(ppu.bg[2].scroll_changed, 0);
    EXPECT_EQ(ppu.scroll_latch, 0x9A);
}

TEST_F(DrawingRegisters, ScrollAndMatrixActOnUnchangedBytesInQueuedMode) {
    queued_mode(true);
    ppu_write_queue.count = 0;
    // Zero equals the stored byte, yet the write must still act: it moves the shared latch, so
    // skipping it would spoil the next offset.
    write(0x2111, 0x00);
    EXPECT_EQ(ppu.bg[2].scroll_changed, 1);
    write(0x211D, 0x00);
    write(0x211D, 0x01);
    EXPECT_EQ(ppu.m7c, 0x0100);
    EXPECT_EQ(ppu_write_queue.count, 0u);
}

TEST_F(DrawingRegisters, MatrixRegistersLatchThroughThemselves) {
    const uint16_t registers[] = {0x211B, 0x211C, 0x211D, 0x211E, 0x211F, 0x2120};
    for (int i = 0; i < 6; ++i) {
        write(registers[i], uint8_t(0x10 + i));
        write(registers[i], uint8_t(0x80 + i));
    }
    const int16_t* values[] = {&ppu.m7a, &ppu.m7b, &ppu.m7c, &ppu.m7d, &ppu.m7x, &ppu.m7y};
    // Compared as unsigned because the values have bit 15 set: 0x8010 held in an int16_t would
    // promote to a negative int and never match.
    for (int i = 0; i < 6; ++i) EXPECT_EQ(uint16_t(*values[i]), (0x80 + i) << 8 | (0x10 + i)) << i;
    ppu.m7_product_stale = 0;
    // Only the first two matrix registers feed the product, so 0x211D leaves the flag alone and
    // 0x211C raises it.
    write(0x211D, 0);
    EXPECT_EQ(ppu.m7_product_stale, 0);
    write(0x211C, 0);
    EXPECT_EQ(ppu.m7_product_stale, 1);
}

TEST_F(DrawingRegisters, SetiniChoosesTheScreenHeight) {
    // Bit 2 alone selects the taller picture; 0x08 has other bits set but not that one, and
    // returns to 224 lines.
    write(0x2133, 0x04);
    EXPECT_EQ(ppu.screen_height, 239);
    write(0x2133, 0x08);
    EXPECT_EQ(ppu.screen_height, 224);
}

}  // namespace
