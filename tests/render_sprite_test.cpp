// The visible-sprite list and the sprite walker: sizes, wrap above the
// picture, sprites partly left of column 0, flips, name tables and the
// colour-maths choice per palette.
#include <gtest/gtest.h>
#include <cstring>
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

// Sprites of the sizes of one size code, some wrapping above the picture,
// some partly left or right of the picture and some crossing the bands of the
// list, overlapping so that scan order matters; tile numbers over all 512.
void place_crowd(int size_code, uint32_t seed) {
    uint32_t r = seed;
    auto next = [&r]() { return (r = r * 1103515245u + 12345u) >> 16; };
    ppu.obj_size_code = uint8_t(size_code);
    for (int i = 0; i < 128; ++i) {
        ObjRecord& o = ppu.objs[i];
        o.x = int16_t(int(next() % 340) - 70);
        o.y = uint16_t(next() % 256);
        o.name = uint16_t(next() % 0x200);
        o.large = next() & 1;
        o.hflip = next() & 1;
        o.vflip = next() & 1;
        o.priority = next() & 3;
        o.palette = next() & 7;
    }
}

// Video RAM of sparse random planes: transparent pixels everywhere, and
// every seventh 4-bit tile wholly transparent.
void fill_sprite_vram(uint32_t seed) {
    uint32_t r = seed;
    auto next = [&r]() { return (r = r * 1103515245u + 12345u) >> 16; };
    for (uint32_t a = 0; a < 0x10000; ++a) memory.vram[a] = uint8_t(next() & next());
    for (uint32_t t = 0; t < 0x800; t += 7) std::memset(memory.vram + t * 32, 0, 32);
}

std::vector<uint32_t> picture_and_depth() {
    std::vector<uint32_t> v;
    for (int y = 0; y < 224; ++y)
        for (int x = 0; x < 256; ++x)
            v.push_back(uint32_t(render_state.output_picture[y * PICTURE_PITCH + x]) << 8 |
                        render_state.depth_buffer[y * PICTURE_PITCH + x]);
    return v;
}

// The sprite layer by its rules, pixel by pixel from video RAM, over a
// cleared picture: the listed sprites in list order, each pixel of a sprite
// from tile name + 16 * tile row + tile column of the flipped sprite, the
// character table chosen per tile row.
std::vector<uint32_t> model_sprite_layer(const int* left, const int* right, int spans) {
    std::vector<uint32_t> v(224 * 256, 0);
    for (int n = 0; render_state.visible_objs[n] >= 0; ++n) {
        const int i = render_state.visible_objs[n];
        const ObjRecord& o = ppu.objs[i];
        const int size = render_state.obj_height[i], top = render_state.obj_top[i];
        for (int y = top < 0 ? 0 : top; y < top + size && y < 224; ++y)
            for (int k = 0; k < spans; ++k)
                for (int c = left[k]; c < right[k]; ++c) {
                    if (c < o.x || c >= o.x + size) continue;
                    const int ry = o.vflip ? size - 1 - (y - top) : y - top;
                    const int rx = o.hflip ? size - 1 - (c - o.x) : c - o.x;
                    const uint32_t row_start = (o.name & 0x1FFu) + uint32_t(ry >> 3) * 16;
                    const uint32_t tile = row_start + uint32_t(rx >> 3);
                    // The second table by the tile number drawn first in the row.
                    const uint32_t first = row_start + (o.hflip ? uint32_t(size / 8 - 1) : 0);
                    const uint32_t base = ppu.obj_name_base + ((first & 0x100) ? ppu.obj_name_select : 0);
                    const uint32_t row = ((((tile & 0x3FF) << 5) + base) & 0xFFFF) + uint32_t(ry & 7) * 2;
                    int pixel = 0;
                    for (int plane = 0; plane < 4; ++plane) {
                        const uint8_t bits = memory.vram[(row + (plane >> 1) * 16 + (plane & 1)) & 0xFFFF];
                        pixel |= ((bits >> (7 - (rx & 7))) & 1) << plane;
                    }
                    uint32_t& out = v[size_t(y) * 256 + size_t(c)];
                    if (!pixel || (out & 0xFF) >= 2) continue;
                    const uint32_t colour = ppu_render.ScreenPalette[128 + o.palette * 16 + pixel] & 0xFFFF;
                    out = colour << 8 | uint32_t(4 * (o.priority + 1));
                }
    }
    return v;
}

// Flushes of every length draw what the rules give, over each size code,
// character bases and second tables, and clip spans that cut sprites at any
// column.
TEST_F(Sprites, FlushesOfAnyLengthDrawTheSprites) {
    struct Case {
        int size_code;
        uint16_t name_base, name_select;
        int spans;  // 0: unclipped
        int left[3], right[3];
    };
    const Case cases[] = {
        {2, 0x0000, 0x0000, 0, {}, {}},
        {0, 0x4000, 0x2000, 0, {}, {}},
        {1, 0xC000, 0x6000, 3, {3, 61, 130}, {45, 62, 251}},
        {3, 0x8000, 0x4000, 2, {0, 100}, {7, 256}},
        {4, 0x0000, 0x6000, 1, {9, 0, 0}, {200, 0, 0}},
        {5, 0xC000, 0x0000, 0, {}, {}},
        {7, 0x4000, 0x2000, 3, {1, 20, 33}, {18, 30, 255}},
    };
    fill_sprite_vram(777);
    uint32_t seed = 12345;
    for (const Case& c : cases) {
        place_crowd(c.size_code, seed++);
        ppu.obj_name_base = c.name_base;
        ppu.obj_name_select = c.name_select;
        ClipRecord clip{};
        const int unclipped_left[1] = {0}, unclipped_right[1] = {256};
        const int* left = unclipped_left;
        const int* right = unclipped_right;
        int spans = 1;
        if (c.spans) {
            clip.count[LAYER_OBJ] = uint32_t(c.spans);
            for (int k = 0; k < c.spans; ++k) {
                clip.left[k][LAYER_OBJ] = uint32_t(c.left[k]);
                clip.right[k][LAYER_OBJ] = uint32_t(c.right[k]);
            }
            left = c.left;
            right = c.right;
            spans = c.spans;
        }
        render_state.layer_clip = &clip;
        build_visible_sprite_list();
        const std::vector<uint32_t> expected = model_sprite_layer(left, right, spans);
        const int lengths[] = {224, 1, 3, 8, 13};
        for (int length : lengths) {
            clear_buffers();
            for (int y = 0; y < 224; y += length) draw(y, y + length - 1 < 223 ? y + length - 1 : 223);
            const std::vector<uint32_t> drawn = picture_and_depth();
            size_t wrong = 0;
            while (wrong < drawn.size() && drawn[wrong] == expected[wrong]) ++wrong;
            EXPECT_EQ(wrong, drawn.size()) << "size code " << c.size_code << ", flushes of " << length
                                           << " lines: first wrong pixel at line " << wrong / 256 << ", column "
                                           << wrong % 256;
            EXPECT_TRUE(guards_intact());
        }
        render_state.layer_clip = nullptr;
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
