// The visible-sprite list and the sprite walker: sizes, wrap above the
// picture, sprites partly left of column 0, flips, name tables and the
// colour-maths choice per palette.
#include <gtest/gtest.h>
#include <vector>
#include "picture/frame_driver.h"
#include "picture/sprite_layer.h"
#include "picture/tile_cache.h"
#include "picture/tile_drawers.h"
#include "picture/window_clip.h"
#include "tests/support/render_fixture.h"

namespace {

class Sprites : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        ppu.screen_height = 224;
        for (ObjRecord& o : ppu.objs) o = ObjRecord{0, 240, 0, 0, 0, 0, 0, 0};  // below the picture
        ppu.obj_size_code = 0;  // 8 and 16
        ppu.obj_name_base = 0;
        ppu.obj_name_select = 0;
        render_state.latched_colour_add_sub = 0;
        render_state.pseudo_hires = 0;
        // Tile t (4 bpp, at t * 32): pixel x = (t * 8 + x) % 15 + 1 on every row.
        for (int t = 0; t < 0x40; ++t)
            put_tile(4, uint32_t(t) * 32, [t](int x, int) { return (t * 8 + x) % 15 + 1; });
    }
    static int tile_pixel(int t, int x) { return (t * 8 + x) % 15 + 1; }
    // ScreenPalette[128 + p * 16 + c] = (128 + p * 16 + c) << 6.
    int shown(int x, int y) const { return depth(x, y) ? (pixel(x, y) >> 6) - 128 : -1; }
    void place(int i, int x, int y, int name, bool large = false) {
        ppu.objs[i].x = int16_t(x);
        ppu.objs[i].y = uint16_t(y);
        ppu.objs[i].name = uint16_t(name);
        ppu.objs[i].large = large;
    }
    void draw(int first, int last) {
        build_visible_sprite_list();
        set_range(first, last);
        install_plain_tile_drawers();
        render_obj_layer(0, 0);
    }
};

TEST_F(Sprites, VisibleListRules) {
    place(3, 10, 250, 0, true);  // 16 pixels: top -6, listed
    place(4, 10, 250, 0);        // 8 pixels: top -6 also listed (-8 < -6)
    place(5, 10, 246, 0);        // 8 pixels: top -10, not listed
    place(6, -256, 20, 0);       // x = -256 never listed
    place(7, -8, 20, 0);         // exactly off the left edge
    place(8, -7, 20, 0);         // one column visible
    place(9, 0, 223, 0);         // last line
    build_visible_sprite_list();
    std::vector<int> listed;
    for (int n = 0; render_state.visible_objs[n] >= 0; ++n) listed.push_back(render_state.visible_objs[n]);
    EXPECT_EQ(listed, (std::vector<int>{3, 4, 8, 9}));
    EXPECT_EQ(render_state.obj_top[3], -6);
    EXPECT_EQ(render_state.obj_height[3], 16);
    EXPECT_EQ(render_state.obj_height[4], 8);
    EXPECT_EQ(ppu_render.obj_list_stale, 0);
}

TEST_F(Sprites, ScanStartsAtTheFirstSpriteAndWraps) {
    place(1, 0, 0, 0);
    place(126, 0, 0, 0);
    ppu.first_sprite = 126;
    build_visible_sprite_list();
    EXPECT_EQ(render_state.visible_objs[0], 126);
    EXPECT_EQ(render_state.visible_objs[1], 1);
    EXPECT_EQ(render_state.visible_objs[2], -1);
}

TEST_F(Sprites, SizeTableByCode) {
    const int small[8] = {8, 8, 8, 16, 16, 32, 32, 32};
    const int large[8] = {16, 32, 64, 32, 64, 64, 64, 64};
    for (int code = 0; code < 8; ++code) {
        EXPECT_EQ(obj_size_table[code][0], small[code]);
        EXPECT_EQ(obj_size_table[code][1], large[code]);
    }
}

TEST_F(Sprites, SpriteLeftOfColumnZeroDrawsOnlyItsVisibleColumns) {
    place(0, -5, 0, 2);
    draw(0, 7);
    for (int x = 0; x < 3; ++x) EXPECT_EQ(shown(x, 0), tile_pixel(2, x + 5)) << x;
    EXPECT_EQ(shown(3, 0), -1);
    EXPECT_TRUE(guards_intact());
}

TEST_F(Sprites, PartialFirstTileStopsAtTheSpanEnd) {
    place(0, 10, 0, 2);
    ClipRecord clip{};
    clip.count[LAYER_OBJ] = 2;
    clip.left[0][LAYER_OBJ] = 12;
    clip.right[0][LAYER_OBJ] = 14;
    clip.left[1][LAYER_OBJ] = 40;
    clip.right[1][LAYER_OBJ] = 60;
    render_state.layer_clip = &clip;
    draw(0, 7);
    for (int x = 0; x < 64; ++x) EXPECT_EQ(shown(x, 0), (x == 12 || x == 13) ? tile_pixel(2, x - 10) : -1) << x;
}

TEST_F(Sprites, RowsOfTilesAndFlips) {
    // A 16x16 sprite of tiles 0x02, 0x03 over 0x12, 0x13.
    place(0, 100, 10, 0x02, true);
    draw(0, 40);
    EXPECT_EQ(shown(100, 10), tile_pixel(0x02, 0));
    EXPECT_EQ(shown(108, 10), tile_pixel(0x03, 0));
    EXPECT_EQ(shown(100, 18), tile_pixel(0x12, 0));
    EXPECT_EQ(shown(115, 25), tile_pixel(0x13, 7));
    EXPECT_EQ(shown(116, 10), -1);
    clear_buffers();
    ppu.objs[0].hflip = 1;
    ppu.objs[0].vflip = 1;
    draw(0, 40);
    EXPECT_EQ(shown(100, 10), tile_pixel(0x13, 7)) << "both flips: the last tile, mirrored, comes first";
    EXPECT_EQ(shown(108, 10), tile_pixel(0x12, 7));
    EXPECT_EQ(shown(100, 18), tile_pixel(0x03, 7));
}

TEST_F(Sprites, DepthByPriorityAndFirstSpriteWins) {
    place(0, 0, 0, 1);
    place(1, 0, 0, 2);
    ppu.objs[0].priority = 2;
    ppu.objs[1].priority = 3;
    draw(0, 7);
    EXPECT_EQ(shown(0, 0), tile_pixel(1, 0));
    EXPECT_EQ(depth(0, 0), 12);
}

TEST_F(Sprites, SecondNameTableForTileNumbersWithBitEight) {
    ppu.obj_name_select = 0x2000;
    put_tile(4, 0x100 * 32 + 0x2000, [](int, int) { return 9; });
    place(0, 0, 0, 0x100);
    draw(0, 7);
    EXPECT_EQ(shown(0, 0), 9);
}

TEST_F(Sprites, OnlyTheFlushedLinesAreDrawn) {
    place(0, 0, 4, 1);
    draw(6, 20);
    EXPECT_EQ(shown(0, 5), -1);
    EXPECT_EQ(shown(0, 6), tile_pixel(1, 0));
    EXPECT_EQ(shown(0, 11), tile_pixel(1, 0));
    EXPECT_EQ(shown(0, 12), -1);
}

TEST_F(Sprites, PalettesBelowFourSkipColourMathsUnlessPseudoHires) {
    render_state.latched_colour_add_sub = 0x10;
    render_state.latched_colour_select = 0;
    place(0, 0, 0, 1);
    ppu.objs[0].palette = 2;
    build_visible_sprite_list();
    set_range(0, 7);
    render_obj_layer(1, 0);
    EXPECT_EQ(blend_mode, BLEND_PLAIN);
    render_state.pseudo_hires = 1;
    render_obj_layer(1, 0);
    EXPECT_EQ(blend_mode, 0u);
    EXPECT_EQ(tile_drawer_set.whole, draw_tile_add);
    render_state.pseudo_hires = 0;
    ppu.objs[0].palette = 5;  // as an OAM write would, it makes the list stale
    build_visible_sprite_list();
    render_obj_layer(1, 0);
    EXPECT_EQ(blend_mode, 0u);
}

// Sprites of every size, some wrapping above the picture and some crossing
// the 8-line bands of the list, overlapping so that scan order matters.
void place_crowd() {
    uint32_t r = 12345;
    auto next = [&r]() { return (r = r * 1103515245u + 12345u) >> 16; };
    ppu.obj_size_code = 2;  // 8 and 64
    for (int i = 0; i < 128; ++i) {
        ObjRecord& o = ppu.objs[i];
        o.x = int16_t(int(next() % 300) - 40);
        o.y = uint16_t(next() % 256);
        o.name = uint16_t(next() % 0x30);
        o.large = next() & 1;
        o.hflip = next() & 1;
        o.vflip = next() & 1;
        o.priority = next() & 3;
        o.palette = next() & 7;
    }
}

std::vector<uint32_t> picture_and_depth() {
    std::vector<uint32_t> v;
    for (int y = 0; y < 224; ++y)
        for (int x = 0; x < 256; ++x)
            v.push_back(uint32_t(render_state.output_picture[y * PICTURE_PITCH + x]) << 8 |
                        render_state.depth_buffer[y * PICTURE_PITCH + x]);
    return v;
}

TEST_F(Sprites, FlushesOfAnyLengthDrawTheSamePicture) {
    place_crowd();
    draw(0, 223);
    const std::vector<uint32_t> whole = picture_and_depth();
    const int lengths[] = {1, 3, 8, 13};
    for (int length : lengths) {
        clear_buffers();
        for (int y = 0; y < 224; y += length) draw(y, y + length - 1 < 223 ? y + length - 1 : 223);
        EXPECT_EQ(picture_and_depth(), whole) << "flushes of " << length << " lines";
    }
}

TEST_F(Sprites, AMovedSpriteLeavesItsOldLines) {
    place(0, 0, 100, 1);
    draw(0, 223);
    EXPECT_EQ(shown(0, 100), tile_pixel(1, 0));
    clear_buffers();
    place(0, 0, 20, 1);
    draw(96, 111);
    EXPECT_EQ(shown(0, 100), -1);
    draw(16, 31);
    EXPECT_EQ(shown(0, 20), tile_pixel(1, 0));
    EXPECT_EQ(shown(0, 28), -1);
}

}  // namespace
