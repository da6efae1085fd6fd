// The colour model: brightness rows, the palette and direct-colour tables
// through the brightness, the colour-maths tables and the renderer set-up,
// against values worked out by hand from the formulas.
#include "support/ppu_fixture.h"

namespace {

// Checks the chain from brightness to final pixel values. brightness_table scales a 5-bit
// component, rebuild_output_palette and build_direct_colour_table apply that scaling to whole
// tables, and init_renderer sets up the three colour-maths tables and refreshes the palette.
// Palette entries hold red from bit 11, green from bit 6 and blue from bit 0, with bit 5 left
// clear. The tests change shared renderer state, so each sets the brightness it depends on before
// rebuilding.
TEST(BrightnessTable, SpotValues) {
    struct Case {
        int b, c, value;
    };
    // The value is c * b / 15 rounded to nearest: 8 * 28 / 15 is 14.93 and gives 15, while 8 * 27
    // / 15 is 14.4 and gives 14.
    const Case cases[] = {
        {15, 0, 0},  {15, 17, 17}, {15, 31, 31}, {0, 31, 0},  {8, 27, 14}, {8, 28, 15}, {8, 29, 15},
        {8, 30, 16}, {8, 31, 17},  {1, 7, 0},    {1, 8, 1},   {1, 31, 2},  {4, 17, 5},  {7, 15, 7},
    };
    for (const Case& c : cases) EXPECT_EQ(brightness_table[c.b][c.c], c.value) << c.b << " " << c.c;
    for (int c = 0; c < 32; ++c) {
        EXPECT_EQ(brightness_table[15][c], c);
        EXPECT_EQ(brightness_table[0][c], 0);
    }
}

using ColourTables = PpuFixture;

TEST_F(ColourTables, PaletteFollowsTheBrightness) {
    ppu_render.colour_red[3] = 31;
    ppu_render.colour_green[3] = 16;
    ppu_render.colour_blue[3] = 8;
    ppu.brightness = 15;
    rebuild_output_palette();
    EXPECT_EQ(ppu_render.ScreenPalette[3], 31u << 11 | 16u << 6 | 8u);
    ppu.brightness = 8;
    rebuild_output_palette();
    // At brightness 8 the components 31, 16 and 8 scale to 16.53, 8.53 and 4.27, which round to
    // 17, 9 and 4.
    EXPECT_EQ(ppu_render.ScreenPalette[3], 17u << 11 | 9u << 6 | 4u);
    ppu.brightness = 0;
    rebuild_output_palette();
    for (uint32_t entry : ppu_render.ScreenPalette) EXPECT_EQ(entry, 0u);
}

TEST_F(ColourTables, DirectColourFillsTheLowBitsFromThePaletteGroup) {
    ppu.brightness = 15;
    rebuild_output_palette();
    ppu_render.direct_colour_stale = 1;
    build_direct_colour_table();
    EXPECT_EQ(ppu_render.direct_colour_stale, 0);
    // Byte 0xFF gives red 7, green 7 and blue 3, shifted to 28, 28 and 24. Group 5 has bits 0 and
    // 2 set, which add 2 to red and 4 to blue: 30, 28, 28.
    EXPECT_EQ(DirectColourTable[5][0xFF], 30u << 11 | 28u << 6 | 28u);
    EXPECT_EQ(DirectColourTable[2][0x49], 4u << 11 | 6u << 6 | 8u);
    EXPECT_EQ(DirectColourTable[7][0x00], 2u << 11 | 2u << 6 | 4u);
    EXPECT_EQ(DirectColourTable[0][0x00], 0u);
    for (int g = 0; g < 8; ++g)
        for (int j = 0; j < 256; ++j) ASSERT_EQ(DirectColourTable[g][j] & 0x20, 0u);
    ppu.brightness = 0;
    rebuild_output_palette();
    build_direct_colour_table();
    EXPECT_EQ(DirectColourTable[5][0xFF], 0u);
}

TEST_F(ColourTables, ColourMathsTablesAgainstHandValues) {
    ASSERT_EQ(init_renderer(), 1);
    const uint16_t* saturate = render_state.saturate_double_table;
    const uint16_t* borrow = render_state.borrow_double_table;
    const uint16_t* clamp = render_state.borrow_clamp_table;
    // Green uses all six bits from bit 5 here, unlike the palette entries, where its lowest bit
    // stays clear.
    auto pack = [](uint32_t r, uint32_t g, uint32_t b) { return uint16_t(r << 11 | g << 5 | b); };
    // Each component is doubled and held at its maximum: 16 becomes 32 and is cut to 31, green 32
    // becomes 64 and is cut to 63.
    EXPECT_EQ(saturate[pack(16, 32, 16)], pack(31, 63, 31));
    EXPECT_EQ(saturate[pack(0, 33, 1)], pack(0, 63, 2));
    EXPECT_EQ(saturate[pack(5, 10, 3)], pack(10, 20, 6));
    EXPECT_EQ(saturate[0xFFFF], 0xFFFF);
    // Without its guard bit, or with the guard bit alone, a component gives 1.
    EXPECT_EQ(borrow[pack(0x0F, 0x1F, 0x00)], pack(1, 1, 1));
    EXPECT_EQ(borrow[pack(0x10, 0x20, 0x10)], pack(1, 1, 1));
    // The guard bit, 0x10 for red and blue and 0x20 for green, is taken off and the rest doubled:
    // 0x13 gives 3 * 2 = 6 and 0x25 gives 5 * 2 = 10.
    EXPECT_EQ(borrow[pack(0x13, 0x25, 0x00)], pack(6, 10, 1));
    EXPECT_EQ(borrow[pack(0x1F, 0x3F, 0x18)], pack(30, 62, 16));
    // Here the guard bit is removed without doubling, and a component that lacks it becomes 0
    // rather than 1.
    EXPECT_EQ(clamp[pack(0x13, 0x25, 0x10)], pack(3, 5, 0));
    EXPECT_EQ(clamp[pack(0x0F, 0x1F, 0x1F)], pack(0, 0, 15));
    EXPECT_EQ(clamp[0], 0);
}

TEST_F(ColourTables, InitRendererReusesItsTablesAndRebuildsThePalette) {
    ASSERT_EQ(init_renderer(), 1);
    const uint16_t* tables[3] = {render_state.saturate_double_table, render_state.borrow_double_table,
                                 render_state.borrow_clamp_table};
    ppu.brightness = 15;
    // Cleared so that the checks below prove the second call sets both flags again.
    ppu_render.obj_list_stale = ppu_render.direct_colour_stale = 0;
    ASSERT_EQ(init_renderer(), 1);
    EXPECT_EQ(render_state.saturate_double_table, tables[0]);
    EXPECT_EQ(render_state.borrow_double_table, tables[1]);
    EXPECT_EQ(render_state.borrow_clamp_table, tables[2]);
    EXPECT_EQ(ppu_render.obj_list_stale, 1);
    EXPECT_EQ(ppu_render.direct_colour_stale, 1);
    EXPECT_TRUE(colour_tables_ready());
    for (int i = 0; i < 256; ++i) {
        uint16_t c = ppu.cgram[i];
        // At brightness 15 the scaling changes nothing, so the entry is the CGRAM colour repacked.
        // Blue is not masked, so this holds only while bit 15 of the CGRAM word is clear.
        ASSERT_EQ(ppu_render.ScreenPalette[i], uint32_t((c & 0x1F) << 11 | ((c >> 5) & 0x1F) << 6 | c >> 10));
        ASSERT_EQ(ppu_render.ScreenPalette[i] & 0x20, 0u);
    }
}

TEST_F(ColourTables, InitRendererRefillsAMissingTable) {
    ASSERT_EQ(init_renderer(), 1);
    delete[] render_state.borrow_double_table;
    // Must go with the delete: a pointer left on freed memory would still look like a finished
    // table.
    render_state.borrow_double_table = nullptr;
    EXPECT_FALSE(colour_tables_ready());
    ASSERT_EQ(init_renderer(), 1);
    ASSERT_NE(render_state.borrow_double_table, nullptr);
    // 0x0821 is 1 in each component, the result for index 0, which has no guard bits. It shows
    // that the new table was filled, not just allocated.
    EXPECT_EQ(render_state.borrow_double_table[0], 0x0821);
}

}  // namespace
