// Tile conversion in 2, 4 and 8 bits per pixel, the status bytes, and the
// fetch that every drawer starts with (address wrap, palette block, blanks).
#include <gtest/gtest.h>
#include "picture/colour_tables.h"
#include "picture/tile_cache.h"
#include "tests/support/render_fixture.h"

namespace {

class TileCache : public RenderFixture {
protected:
    static void use_depth(int bpp) { use_tile_layer(bpp); }
};

// A pattern that uses every plane: pixel (x, y) = (x * 37 + y * 11) masked to the depth.
int pattern(int x, int y, int bpp) { return (x * 37 + y * 11 + 1) & ((1 << bpp) - 1); }

TEST_F(TileCache, ConvertsEachDepthPlaneByPlane) {
    for (int bpp : {2, 4, 8}) {
        SCOPED_TRACE(bpp);
        const uint32_t address = 0x1000;
        put_tile(bpp, address, [bpp](int x, int y) { return pattern(x, y, bpp); });
        uint8_t slot[64];
        const TileConverter convert = bpp == 2 ? convert_tile_2bpp : bpp == 4 ? convert_tile_4bpp : convert_tile_8bpp;
        EXPECT_EQ(convert(slot, address), TILE_OPAQUE);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) EXPECT_EQ(slot[y * 8 + x], pattern(x, y, bpp)) << x << "," << y;
    }
}

TEST_F(TileCache, PlaneLayoutIsWordsOfTwoPlanesSixteenBytesApart) {
    // Row 3 of a 4 bpp tile: plane 0 = 0x80 (pixel 0), plane 1 = 0x01 (pixel 7),
    // plane 2 = 0x40 (pixel 1), plane 3 = 0x40.
    memory.vram[0x2000 + 6] = 0x80;
    memory.vram[0x2000 + 7] = 0x01;
    memory.vram[0x2000 + 16 + 6] = 0x40;
    memory.vram[0x2000 + 16 + 7] = 0x40;
    uint8_t slot[64];
    ASSERT_EQ(convert_tile_4bpp(slot, 0x2000), TILE_OPAQUE);
    EXPECT_EQ(slot[3 * 8 + 0], 1);
    EXPECT_EQ(slot[3 * 8 + 7], 2);
    EXPECT_EQ(slot[3 * 8 + 1], 12);
    EXPECT_EQ(slot[2 * 8 + 0], 0);
}

TEST_F(TileCache, BlankTileConvertsToStatusTwoAndIsRemembered) {
    use_depth(4);
    last_blank_entry = -1;
    EXPECT_EQ(fetch_tile(0x0005), nullptr);
    EXPECT_EQ(tile_fetch.tile_status[5], TILE_BLANK);
    EXPECT_EQ(last_blank_entry, 5);
}

TEST_F(TileCache, StaleStatusMakesTheNextFetchReconvert) {
    use_depth(2);
    put_tile(2, 7 * 16, [](int x, int) { return x == 2 ? 3 : 0; });
    const uint8_t* slot = fetch_tile(7);
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot[2], 3);
    // A VRAM write leaves the status stale; the old slot content must not be used.
    put_tile(2, 7 * 16, [](int x, int) { return x == 5 ? 1 : 0; });
    slot = fetch_tile(7);
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot[2], 0);
    EXPECT_EQ(slot[5], 1);
}

TEST_F(TileCache, FetchChoosesThePaletteBlockByDepth) {
    struct Case {
        int bpp;
        uint32_t entry;
        int palette_start;
        int block;  // entries from ScreenPalette
    } cases[] = {
        {2, 0x0C01, 0, 3 * 4}, {2, 0x1C01, 64, 64 + 7 * 4}, {4, 0x1401, 0, 5 * 16}, {8, 0x1C01, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        use_depth(c.bpp);
        tile_fetch.palette_start = c.palette_start;
        select_bg_palette();
        put_tile(c.bpp, uint32_t(1) << tile_fetch.tile_shift, [](int, int) { return 1; });
        ASSERT_NE(fetch_tile(c.entry), nullptr);
        EXPECT_EQ(render_state.tile_palette, ppu_render.ScreenPalette + c.block);
    }
}

TEST_F(TileCache, DirectColourPaletteBitsChooseAGroup) {
    use_depth(8);
    tile_fetch.direct_colour = 1;
    select_bg_palette();
    put_tile(8, 64, [](int, int) { return 1; });
    ASSERT_NE(fetch_tile(0x1401), nullptr);
    EXPECT_EQ(render_state.tile_palette, &DirectColourTable[5][0]);
}

TEST_F(TileCache, AddressWrapsWithinVideoRam) {
    use_depth(4);
    tile_fetch.tile_base = 0xE000;
    // Tile 0x3FF at 0xE000 + 0x7FE0 wraps to 0x5FE0.
    put_tile(4, 0x5FE0, [](int, int) { return 4; });
    const uint8_t* slot = fetch_tile(0x3FF);
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot[0], 4);
    EXPECT_EQ(tile_fetch.tile_status[0x5FE0 >> 5], TILE_OPAQUE);
}

TEST_F(TileCache, ConverterFollowsBitsPerPixel) {
    tile_fetch.bits_per_pixel = 2;
    select_tile_converter();
    EXPECT_EQ(tile_converter, convert_tile_2bpp);
    tile_fetch.bits_per_pixel = 8;
    select_tile_converter();
    EXPECT_EQ(tile_converter, convert_tile_8bpp);
    tile_fetch.bits_per_pixel = 3;
    select_tile_converter();
    EXPECT_EQ(tile_converter, convert_tile_8bpp) << "other depths leave the converter";
}

}  // namespace
