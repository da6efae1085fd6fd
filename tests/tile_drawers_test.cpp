// The plain tile drawers: flips, clipping, the strict depth test, large
// pixels and the hi-res members, and no write outside the columns drawn.
#include <gtest/gtest.h>
#include "picture/tile_cache.h"
#include "picture/tile_draw_loops.h"
#include "picture/tile_drawers.h"
#include "tests/support/render_fixture.h"

namespace {

// Tile 1 (4 bpp): pixel (x, y) = y * 8 + x + 1 masked to 15, pixel (7, 7) transparent.
int asymmetric(int x, int y) { return (x == 7 && y == 7) ? 0 : ((y * 8 + x) % 15) + 1; }

class TileDrawers : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        put_tile(4, 32, asymmetric);
        use_tile_layer(4);
        render_state.depth_test = 3;
        render_state.depth_write = 3;
    }
    // The palette entry shown at (x, y), or -1 for an untouched pixel.
    int shown(int x, int y) const { return depth(x, y) ? pixel(x, y) >> 6 : -1; }
};

TEST_F(TileDrawers, FlipsMirrorTheTileExactly) {
    for (uint32_t flips : {0u, 0x4000u, 0x8000u, 0xC000u}) {
        SCOPED_TRACE(flips);
        clear_buffers();
        draw_tile(1 | flips, 2 * PICTURE_PITCH + 16, 0, 8);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) {
                const int tx = (flips & 0x4000) ? 7 - x : x;
                const int ty = (flips & 0x8000) ? 7 - y : y;
                const int c = asymmetric(tx, ty);
                EXPECT_EQ(shown(16 + x, 2 + y), c ? c : -1) << x << "," << y;
            }
    }
}

TEST_F(TileDrawers, RowArgumentStartsPartWayDownTheTile) {
    draw_tile(1, 0, 5 * 8, 2);
    EXPECT_EQ(shown(0, 0), asymmetric(0, 5));
    EXPECT_EQ(shown(0, 1), asymmetric(0, 6));
    EXPECT_EQ(shown(0, 2), -1);
    clear_buffers();
    draw_tile(1 | 0x8000, 0, 5 * 8, 1);
    EXPECT_EQ(shown(3, 0), asymmetric(3, 2));
}

TEST_F(TileDrawers, ClippedDrawsOnlyItsColumns) {
    struct Case {
        int first, count;
    } cases[] = {{0, 8}, {0, 0}, {3, 2}, {6, 2}, {5, 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first * 10 + c.count);
        clear_buffers();
        draw_tile_clipped(1, 40, c.first, c.count, 0, 1);
        const int end = c.first + c.count < 8 ? c.first + c.count : 8;
        for (int x = 0; x < 16; ++x) {
            const bool inside = x >= c.first && x < end;
            EXPECT_EQ(shown(40 + x, 0), inside && x < 8 ? asymmetric(x, 0) : -1) << x;
        }
    }
}

TEST_F(TileDrawers, ClippedWithCountEightMatchesWholeTile) {
    draw_tile(1 | 0x4000, 8, 0, 8);
    std::vector<uint16_t> whole(render_state.output_picture, render_state.output_picture + 8 * PICTURE_PITCH);
    clear_buffers();
    draw_tile_clipped(1 | 0x4000, 8, 0, 8, 0, 8);
    for (int i = 0; i < 8 * PICTURE_PITCH; ++i) ASSERT_EQ(render_state.output_picture[i], whole[i]) << i;
}

TEST_F(TileDrawers, OriginLeftOfTheBufferWritesOnlyTheDrawnColumns) {
    // A partial first tile at column 0 of line 0: the tile origin is column -5.
    draw_tile_clipped(1, -5, 5, 3, 0, 1);
    EXPECT_EQ(shown(0, 0), asymmetric(5, 0));
    EXPECT_EQ(shown(2, 0), asymmetric(7, 0));
    EXPECT_EQ(shown(3, 0), -1);
    draw_tile_hires_clipped(1, -3, 6, 2, 0, 1);
    EXPECT_TRUE(guards_intact());
}

TEST_F(TileDrawers, DepthTestIsStrictlyBelow) {
    clear_buffers(0, 3);
    draw_tile(1, 0, 0, 1);
    EXPECT_EQ(pixel(0, 0), 0) << "equal depth: the pixel drawn first stays";
    clear_buffers(0, 2);
    render_state.depth_write = 9;
    draw_tile(1, 0, 0, 1);
    EXPECT_EQ(pixel(0, 0) >> 6, asymmetric(0, 0));
    EXPECT_EQ(depth(0, 0), 9);
}

// The whole-tile drawer and the walkers' inlined whole piece (which tests a
// single row's depths before it fetches the tile).
void draw_whole_by_slot(uint32_t entry, int offset, int row, int lines) { draw_tile(entry, offset, row, lines); }
void draw_whole_inlined(uint32_t entry, int offset, int row, int lines) {
    InlinePieces<PlainWriter> pieces;
    pieces.whole(entry, offset, row, lines);
}

// Whole rows decide eight pixels at once from the tile row and the depth row;
// every mix of transparent pixels and of depths below, equal to and above the
// test (also above 0x80, and with a test above 0x80) must give exactly what
// the per-pixel rule gives, in both horizontal orders, through either form.
TEST_F(TileDrawers, WholeRowsMatchThePerPixelRule) {
    const uint8_t depth_rows[][8] = {
        {0, 0, 0, 0, 0, 0, 0, 0},       {3, 3, 3, 3, 3, 3, 3, 3},    {0, 3, 2, 4, 0, 0x90, 1, 0xFF},
        {2, 2, 2, 2, 3, 2, 2, 2},       {0x81, 0x80, 0x7F, 0, 0x86, 0x85, 0x84, 1},
    };
    for (WholeTileDrawer draw : {draw_whole_by_slot, draw_whole_inlined})
        for (uint8_t test : {uint8_t(3), uint8_t(0x85)})
            for (const auto& depths : depth_rows)
                for (uint32_t flip : {0u, 0x4000u})
                    for (int row = 6; row < 8; ++row) {  // row 7 holds the transparent pixel (7, 7)
                        SCOPED_TRACE(int(draw == draw_whole_inlined) * 10000 + int(test) * 1000 +
                                     int(flip >> 14) * 100 + row);
                        clear_buffers();
                        uint8_t* line = render_state.line_depth + 24;
                        for (int x = 0; x < 8; ++x) line[x] = depths[x];
                        render_state.depth_test = test;
                        render_state.depth_write = 0x42;
                        draw(1 | flip, 24, row * 8, 1);
                        for (int x = 0; x < 8; ++x) {
                            const int c = asymmetric(flip ? 7 - x : x, row);
                            const bool drawn = c != 0 && depths[x] < test;
                            EXPECT_EQ(line[x], drawn ? 0x42 : depths[x]) << x;
                            EXPECT_EQ(render_state.output_picture[24 + x], drawn ? c << 6 : 0) << x;
                        }
                    }
}

TEST_F(TileDrawers, BlankTileReturnsAtOnceAndIsRemembered) {
    last_blank_entry = -1;
    draw_tile(2, 0, 0, 8);
    EXPECT_EQ(last_blank_entry, 2);
    EXPECT_EQ(depth(0, 0), 0);
}

TEST_F(TileDrawers, LargePixelPaintsOneTilePixelOverTheBlock) {
    draw_large_pixel(1 | 0x4000, PICTURE_PITCH + 10, 1, 3, 2 * 8, 2);
    const int c = asymmetric(6, 2);
    for (int y = 1; y <= 2; ++y)
        for (int x = 10; x < 13; ++x) EXPECT_EQ(shown(x, y), c);
    EXPECT_EQ(shown(13, 1), -1);
    EXPECT_EQ(shown(10, 3), -1);
    clear_buffers();
    draw_large_pixel(1, 0, 7, 4, 7 * 8, 1);
    EXPECT_EQ(shown(0, 0), -1) << "a transparent pixel paints nothing";
}

TEST_F(TileDrawers, HiresShowsEveryOtherPixel) {
    draw_tile_hires(1, 0, 0, 1);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(shown(k, 0), asymmetric(2 * k, 0));
    EXPECT_EQ(shown(4, 0), -1);
    clear_buffers();
    draw_tile_hires(1 | 0x4000, 0, 0, 1);
    const int flipped[4] = {6, 4, 2, 0};
    for (int k = 0; k < 4; ++k) EXPECT_EQ(shown(k, 0), asymmetric(flipped[k], 0));
}

TEST_F(TileDrawers, HiresClippedKeepsColumnsWhosePositionIsInside) {
    draw_tile_hires_clipped(1, 0, 2, 4, 0, 1);
    EXPECT_EQ(shown(0, 0), -1);
    EXPECT_EQ(shown(1, 0), asymmetric(2, 0));
    EXPECT_EQ(shown(2, 0), asymmetric(4, 0));
    EXPECT_EQ(shown(3, 0), -1);
}

TEST_F(TileDrawers, PlainSetAndTripleInstall) {
    install_plain_tile_drawers();
    EXPECT_EQ(tile_drawer_set.whole, draw_tile);
    EXPECT_EQ(tile_drawer_set.hires, draw_tile_hires);
    EXPECT_EQ(tile_drawer_set.hires_clipped, draw_tile_hires_clipped);
    install_blend_triple(5);
    EXPECT_EQ(tile_drawer_set.whole, draw_tile_sub);
    EXPECT_EQ(tile_drawer_set.clipped, draw_tile_sub_clipped);
    EXPECT_EQ(tile_drawer_set.large_pixel, draw_large_pixel_sub);
    EXPECT_EQ(tile_drawer_set.hires, draw_tile_hires) << "the hi-res members never change";
}

}  // namespace
