// The background walkers: map layout for every map size, 16x16 quarters,
// scroll grouping, clip spans (the partial first tile stops at the span's
// end), mosaic blocks, offset-per-tile and hi-res.
#include <gtest/gtest.h>
#include "picture/bg_layers.h"
#include "picture/line_tables.h"
#include "picture/tile_cache.h"
#include "picture/tile_drawers.h"
#include "tests/support/render_fixture.h"

namespace {

// BG1 with its map at VRAM byte 0x2000 and characters at 0; tests place
// solid or patterned tiles and read back palette entries (ScreenPalette[i] = i << 6).
class BgLayers : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        ppu.bg_mode = 1;
        for (BgRecord& bg : ppu.bg) bg = BgRecord{};
        ppu.bg[0].map_base = 0x1000;  // words: map at byte 0x2000
        ppu.bg[0].name_base = 0;
        for (int b = 0; b < 4; ++b) set_scroll(b, 0, 0);
        render_state.latched_colour_select = 0;
    }
    // Tile n with every pixel of one colour.
    void solid_2bpp_tile(int n, int colour, int bpp = 2) {
        put_tile(bpp, uint32_t(n) << (bpp == 2 ? 4 : bpp == 4 ? 5 : 6), [colour](int, int) { return colour; });
    }
    void map_entry(const BgRecord& bg, uint32_t tx, uint32_t ty, uint16_t entry) {
        put_word(bg_map_entry_address(bg_map_bases(bg), tx, ty), entry);
    }
    // Palette entry at (x, y): ScreenPalette[i] = i << 6.
    int shown(int x, int y) const { return depth(x, y) ? pixel(x, y) >> 6 : -1; }
    void draw(int mode, int bg) {
        install_plain_tile_drawers();
        draw_bg_layer(mode, bg, 3, 7);
    }
};

TEST_F(BgLayers, MapAddressForEveryMapSize) {
    struct Case {
        uint16_t size;
        uint32_t tx, ty, address;
    } cases[] = {
        {0, 5, 3, 0x2000 + (3 * 32 + 5) * 2}, {0, 37, 3, 0x2000 + (3 * 32 + 5) * 2},
        {0, 5, 35, 0x2000 + (3 * 32 + 5) * 2}, {1, 37, 3, 0x2800 + (3 * 32 + 5) * 2},
        {1, 5, 35, 0x2000 + (3 * 32 + 5) * 2}, {2, 37, 3, 0x2000 + (3 * 32 + 5) * 2},
        {2, 5, 35, 0x2800 + (3 * 32 + 5) * 2}, {3, 37, 3, 0x2800 + (3 * 32 + 5) * 2},
        {3, 5, 35, 0x3000 + (3 * 32 + 5) * 2}, {3, 37, 35, 0x3800 + (3 * 32 + 5) * 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size * 10000 + c.tx * 100 + c.ty);
        BgRecord bg{};
        bg.map_base = 0x1000;
        bg.map_size = c.size;
        EXPECT_EQ(bg_map_entry_address(bg_map_bases(bg), c.tx, c.ty), c.address);
    }
}

TEST_F(BgLayers, MapsNearTheTopOfVideoRamWrapToItsStart) {
    BgRecord bg{};
    bg.map_base = 0x7C00;
    bg.map_size = 3;
    const BgMapBases b = bg_map_bases(bg);
    EXPECT_EQ(b.map[0], 0xF800u);
    EXPECT_EQ(b.map[1], 0x0000u);
    EXPECT_EQ(b.map[2], 0x0800u);
    EXPECT_EQ(b.map[3], 0x1000u);
}

TEST_F(BgLayers, LargeTileQuarterTable) {
    const uint16_t expected[16] = {0x10, 0x11, 0x11, 0x10, 0, 1, 1, 0, 0, 1, 1, 0, 0x10, 0x11, 0x11, 0x10};
    for (int i = 0; i < 16; ++i) EXPECT_EQ(large_tile_offsets[i], expected[i]) << i;
    // Flipped both ways: the upper-left quarter shows n + 17.
    EXPECT_EQ(large_tile_quarter(0xC020, true, false), 0xC020u + 0x11);
    EXPECT_EQ(large_tile_quarter(0x0020, true, true), 0x0021u);
    EXPECT_EQ(large_tile_quarter(0x4020, true, true), 0x4020u) << "right half of an H-flipped tile is n";
    // One 16-bit sum: tile 0x3F0's lower quarters are tile 0 with the palette bits one higher.
    EXPECT_EQ(large_tile_quarter(0x03F0, false, false), 0x0400u);
}

TEST_F(BgLayers, ModeTablesAsGiven) {
    struct Row {
        int mode, bg, bpp, cache, shift, mask, pshift;
    } rows[] = {
        {0, 3, 2, 0, 4, 7, 2}, {1, 0, 4, 1, 5, 7, 4}, {1, 2, 2, 0, 4, 7, 2}, {1, 3, 0, 0, 0, 0, 0},
        {3, 0, 8, 2, 6, 0, 0}, {4, 1, 2, 0, 4, 7, 2}, {5, 1, 2, 0, 4, 7, 2}, {6, 0, 4, 1, 5, 7, 4},
        {7, 0, 8, 0, 6, 0, 0}, {6, 1, 0, 0, 0, 0, 0},
    };
    for (const Row& r : rows) {
        const int i = r.mode * 4 + r.bg;
        EXPECT_EQ(bg_mode_tables.bits_per_pixel[i], r.bpp) << i;
        EXPECT_EQ(bg_mode_tables.cache_index[i], r.cache) << i;
        EXPECT_EQ(bg_mode_tables.tile_shift[i], r.shift) << i;
        EXPECT_EQ(bg_mode_tables.palette_mask[i], r.mask) << i;
        EXPECT_EQ(bg_mode_tables.palette_shift[i], r.pshift) << i;
    }
    EXPECT_EQ(bg_mode_tables.tile_size[0], 8);
    EXPECT_EQ(bg_mode_tables.tile_size[1], 16);
}

TEST_F(BgLayers, ScrolledEightByEightRowAndPriorityDepths) {
    // Mode 0 BG1: tile 1 colour 1, tile 2 colour 2; palette bits tell the columns apart.
    solid_2bpp_tile(1, 1);
    solid_2bpp_tile(2, 2);
    for (uint32_t tx = 0; tx < 64; ++tx) map_entry(ppu.bg[0], tx, 0, uint16_t((tx & 1) ? 0x2002 | (tx & 7) << 10 : 1));
    set_scroll(0, 0, 3);
    set_scroll(0, -1, 3);  // V1 = 0: line 0 shows tile row 0
    set_range(0, 0);
    draw(0, 0);
    // Column x shows layer pixel x + 3: tile column (x + 3) >> 3.
    for (int x = 0; x < 256; ++x) {
        const int tx = (x + 3) >> 3;
        const int expected = (tx & 1) ? (tx & 7) * 4 + 2 : 1;
        ASSERT_EQ(shown(x, 0), expected) << x;
        ASSERT_EQ(depth(x, 0), (tx & 1) ? 7 : 3) << x;
    }
    EXPECT_TRUE(guards_intact());
}

TEST_F(BgLayers, PartialFirstTileStopsAtTheSpanEnd) {
    solid_2bpp_tile(1, 1);
    solid_2bpp_tile(2, 1);  // the right quarter when the tiles are 16x16
    for (uint32_t tx = 0; tx < 64; ++tx) map_entry(ppu.bg[0], tx, 0, 1);
    set_scroll(0, -1, 1);
    ClipRecord clip{};
    clip.count[LAYER_BG1] = 2;
    clip.left[0][LAYER_BG1] = 3;
    clip.right[0][LAYER_BG1] = 5;  // fine scroll 4: the first partial tile reaches 5 already
    clip.left[1][LAYER_BG1] = 200;
    clip.right[1][LAYER_BG1] = 203;
    render_state.layer_clip = &clip;
    for (bool large : {false, true}) {
        SCOPED_TRACE(large);
        clear_buffers();
        ppu.bg[0].large_tiles = large;
        draw(0, 0);
        for (int x = 0; x < 256; ++x) {
            const bool inside = (x >= 3 && x < 5) || (x >= 200 && x < 203);
            ASSERT_EQ(shown(x, 0), inside ? 1 : -1) << x;
        }
    }
}

TEST_F(BgLayers, EmptySpanDrawsNothing) {
    solid_2bpp_tile(1, 1);
    for (uint32_t tx = 0; tx < 64; ++tx) map_entry(ppu.bg[0], tx, 0, 1);
    ClipRecord clip{};
    clip.count[LAYER_BG1] = 1;
    clip.left[0][LAYER_BG1] = 1;
    clip.right[0][LAYER_BG1] = 0;
    render_state.layer_clip = &clip;
    set_scroll(0, -1, 0);
    draw(0, 0);
    for (int x = 0; x < 256; ++x) ASSERT_EQ(shown(x, 0), -1) << x;
}

TEST_F(BgLayers, WithoutScrollWritesTheFirstLinesPairServesTheFlush) {
    solid_2bpp_tile(1, 1);
    solid_2bpp_tile(2, 2);
    for (uint32_t ty = 0; ty < 64; ++ty)
        for (uint32_t tx = 0; tx < 64; ++tx) map_entry(ppu.bg[0], tx, ty, uint16_t(1 + (tx & 1)));
    set_scroll(0, -1, 0);
    for (int y = 4; y < 240; ++y) LineScrollTable[y].bg[0].h_offset = 8;
    set_range(0, 9);
    ppu.bg[0].scroll_changed = 0;
    draw(0, 0);
    EXPECT_EQ(shown(0, 9), 1) << "line 9 still uses line 0's pair";
    clear_buffers();
    ppu.bg[0].scroll_changed = 1;
    draw(0, 0);
    EXPECT_EQ(shown(0, 3), 1);
    EXPECT_EQ(shown(0, 4), 2) << "line 4 uses its own pair";
}

TEST_F(BgLayers, SmallMapWrapsEvery256Pixels) {
    solid_2bpp_tile(1, 1);
    solid_2bpp_tile(2, 2);
    map_entry(ppu.bg[0], 0, 0, 2);
    for (uint32_t tx = 1; tx < 32; ++tx) map_entry(ppu.bg[0], tx, 0, 1);
    set_scroll(0, 255, 256 - 16);  // V1 = 256: line 0 is layer row 256 = row 0 again
    draw(0, 0);
    EXPECT_EQ(shown(15, 0), 1);
    EXPECT_EQ(shown(16, 0), 2);
    EXPECT_EQ(shown(24, 0), 1);
}

TEST_F(BgLayers, SixteenBySixteenUsesQuarters) {
    // Tiles 0x10 (colour 1), 0x11 (2), 0x20 (3), 0x21 (1 in palette 1 via a second entry).
    put_tile(2, 0x10 << 4, [](int, int) { return 1; });
    put_tile(2, 0x11 << 4, [](int, int) { return 2; });
    put_tile(2, 0x20 << 4, [](int, int) { return 3; });
    put_tile(2, 0x21 << 4, [](int x, int) { return x < 4 ? 1 : 2; });
    ppu.bg[0].large_tiles = 1;
    map_entry(ppu.bg[0], 0, 0, 0x0010);
    map_entry(ppu.bg[0], 1, 0, 0xC010);
    set_scroll(0, -1, 0);
    set_range(0, 15);
    draw(0, 0);
    EXPECT_EQ(shown(0, 0), 1);
    EXPECT_EQ(shown(8, 0), 2);
    EXPECT_EQ(shown(0, 8), 3);
    EXPECT_EQ(shown(8, 8), 1);
    EXPECT_EQ(shown(15, 8), 2);
    // Flipped both ways: upper left is tile n + 17, itself flipped.
    EXPECT_EQ(shown(16, 0), 2);
    EXPECT_EQ(shown(23, 0), 1);
    EXPECT_EQ(shown(24, 0), 3);
    EXPECT_EQ(shown(16, 8), 2);
    EXPECT_EQ(shown(24, 8), 1);
}

TEST_F(BgLayers, MosaicBlocksShowTheirFirstPixel) {
    put_tile(2, 1 << 4, [](int x, int y) { return ((x + y) & 3) ? ((x + y) & 3) : 1; });
    for (uint32_t ty = 0; ty < 32; ++ty)
        for (uint32_t tx = 0; tx < 64; ++tx) map_entry(ppu.bg[0], tx, ty, 1);
    ppu.mosaic_size = 3;
    ppu.bg_mosaic[0] = 1;
    set_scroll(0, -1, 0);
    ClipRecord clip{};
    clip.count[LAYER_BG1] = 1;
    clip.left[0][LAYER_BG1] = 4;
    clip.right[0][LAYER_BG1] = 12;
    render_state.layer_clip = &clip;
    set_range(1, 5);
    draw(0, 0);
    auto tile_pixel = [](int x, int y) { return ((x + y) & 3) ? ((x + y) & 3) : 1; };
    // Blocks from 4: widths 2 (4-5), 3 (6-8), 3 (9-11); line blocks 0-2, 3-5.
    const int block_start[8] = {4, 4, 6, 6, 6, 9, 9, 9};
    for (int y = 1; y <= 5; ++y)
        for (int x = 4; x < 12; ++x) {
            const int first_line = y < 3 ? 0 : 3;
            EXPECT_EQ(shown(x, y), tile_pixel(block_start[x - 4] & 7, first_line)) << x << "," << y;
        }
    EXPECT_EQ(shown(3, 1), -1);
    EXPECT_EQ(shown(12, 1), -1);
    EXPECT_EQ(shown(4, 0), -1);
}

TEST_F(BgLayers, OffsetPerTileInModeTwo) {
    // Mode 2 BG1 (4 bpp), BG3's map holds the offsets.
    put_tile(4, 1 << 5, [](int, int) { return 1; });
    put_tile(4, 2 << 5, [](int, int) { return 2; });
    for (uint32_t ty = 0; ty < 32; ++ty)
        for (uint32_t tx = 0; tx < 64; ++tx) map_entry(ppu.bg[0], tx, ty, uint16_t(ty == 2 ? 2 : 1));
    ppu.bg[2].map_base = 0x2000;
    set_scroll(2, 0, 0);
    set_scroll(0, -1, 0);
    // Data column 1 (screen tile 2, column 16): vertical offset 16 with the BG1 enable bit.
    map_entry(ppu.bg[2], 1, 1, 0x2000 | 16);
    // Data column 2 (screen tile 3): no enable bit for BG1 (BG2's bit only).
    map_entry(ppu.bg[2], 2, 1, 0x4000 | 16);
    draw(2, 0);
    EXPECT_EQ(shown(0, 0), 1);
    EXPECT_EQ(shown(8, 0), 1);
    EXPECT_EQ(shown(16, 0), 2) << "tile column 2 scrolled down to tile row 2";
    EXPECT_EQ(shown(24, 0), 1) << "an entry without the layer's enable bit keeps the own scroll";
}

TEST_F(BgLayers, HiresDrawsEveryOtherPixelOfADoubleWidthLayer) {
    // Mode 5 BG1, 4 bpp: tile 2 pixel x = x + 1, tile 3 pixel x = x + 9.
    put_tile(4, 2 << 5, [](int x, int) { return x + 1; });
    put_tile(4, 3 << 5, [](int x, int) { return x + 8; });
    for (uint32_t tx = 0; tx < 64; ++tx) map_entry(ppu.bg[0], tx, 0, 2);
    set_scroll(0, -1, 0);
    draw(5, 0);
    // Output column x shows doubled pixel 2x: half (2x >> 3) & 1 of map tile 2x >> 4.
    for (int x = 0; x < 8; ++x) {
        const int doubled = 2 * x;
        const int half = (doubled >> 3) & 1;
        const int px = doubled & 7;
        EXPECT_EQ(shown(x, 0), half ? px + 8 : px + 1) << x;
    }
    EXPECT_TRUE(guards_intact());
}

TEST_F(BgLayers, HiresPartialHalfStopsAtTheSpanEnd) {
    put_tile(4, 2 << 5, [](int, int) { return 1; });
    put_tile(4, 3 << 5, [](int, int) { return 1; });
    for (uint32_t tx = 0; tx < 64; ++tx) map_entry(ppu.bg[0], tx, 0, 2);
    set_scroll(0, -1, 1);
    ClipRecord clip{};
    clip.count[LAYER_BG1] = 1;
    clip.left[0][LAYER_BG1] = 0;
    clip.right[0][LAYER_BG1] = 1;
    render_state.layer_clip = &clip;
    draw(5, 0);
    EXPECT_EQ(shown(0, 0), 1);
    for (int x = 1; x < 16; ++x) EXPECT_EQ(shown(x, 0), -1) << x;
    EXPECT_TRUE(guards_intact());
}

TEST_F(BgLayers, ModeSixUsesTheFourBitCache) {
    put_tile(4, 4 << 5, [](int, int) { return 5; });
    map_entry(ppu.bg[0], 0, 0, 4);
    set_scroll(0, -1, 0);
    draw(6, 0);
    EXPECT_EQ(tile_fetch.tile_status, ppu_render.tile_cache.status[1]);
    EXPECT_EQ(shown(0, 0), 5);
}

TEST_F(BgLayers, DirectColourForBg1OfModesThreeAndFour) {
    ppu_render.direct_colour_stale = 0;
    render_state.latched_colour_select = 1;
    put_tile(8, 1 << 6, [](int, int) { return 0x21; });
    map_entry(ppu.bg[0], 0, 0, 0x0401);
    DirectColourTable[1][0x21] = 0x1234 & ~0x20u;
    set_scroll(0, -1, 0);
    draw(3, 0);
    EXPECT_EQ(pixel(0, 0), 0x1234 & ~0x20);
}

}  // namespace
