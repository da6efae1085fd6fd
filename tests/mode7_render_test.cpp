// Mode 7: the three difference rules, the identity transform, the three
// screen-over modes, flips, EXTBG depths and the direct-colour palette.
#include <gtest/gtest.h>
#include "picture/line_tables.h"
#include "picture/mode7.h"
#include "tests/support/render_fixture.h"

namespace {

class Mode7 : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        ppu.m7_hflip = ppu.m7_vflip = 0;
        ppu.m7_repeat = 0;
        render_state.latched_colour_select = 0;
        for (LineMatrixRow& m : LineMatrixTable) m = {0x100, 0, 0, 0x100, 0, 0};
        set_scroll(0, 0, 0);
        // Map: tile at (tx, ty) = (tx + ty * 3) & 0x7F | 0x80 for tx, ty < 128;
        // tile t pixel (px, py) = (t + px + py * 8) & 0xFF, 0 where that is 0.
        for (int ty = 0; ty < 128; ++ty)
            for (int tx = 0; tx < 128; ++tx) memory.vram[2 * (ty * 128 + tx)] = uint8_t(map_tile(tx, ty));
        for (int t = 0; t < 256; ++t)
            for (int py = 0; py < 8; ++py)
                for (int px = 0; px < 8; ++px) memory.vram[t * 128 + py * 16 + px * 2 + 1] = uint8_t(tile_pixel(t, px, py));
    }
    static int map_tile(int tx, int ty) { return ((tx + ty * 3) & 0x7F) | 0x80; }
    static int tile_pixel(int t, int px, int py) { return (t + px + py * 8) & 0xFF; }
    // The plane pixel at (x, y) of the 1024x1024 plane (inside).
    static int plane(int x, int y) { return tile_pixel(map_tile(x >> 3, y >> 3), x & 7, y & 7); }
    int shown(int x, int y) const { return pixel(x, y) >> 6; }
};

TEST_F(Mode7, DifferenceRules) {
    struct Case {
        Mode7Difference rule;
        int scroll, centre, expected;
    } cases[] = {
        {MODE7_NINE_BIT, 300, 0, -212}, {MODE7_REMAINDER, 300, 0, 300}, {MODE7_PLAIN, 300, 0, 300},
        {MODE7_REMAINDER, 1100, 0, 77}, {MODE7_PLAIN, 1100, 0, 1100},   {MODE7_REMAINDER, -1100, 0, -77},
        {MODE7_NINE_BIT, 10, 20, -10},  {MODE7_PLAIN, 0x1FFF, 0, -1},    {MODE7_NINE_BIT, 0x200, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(mode7_difference(c.rule, c.scroll, c.centre), c.expected) << c.rule << " " << c.scroll;
    EXPECT_EQ(sign_extend13(0x1000), -4096);
    EXPECT_EQ(sign_extend13(0x3FFF), -1);
    EXPECT_EQ(sign_extend13(0x2FFF), 4095);
}

TEST_F(Mode7, IdentityShowsPlaneRowYPlusOne) {
    set_range(0, 3);
    render_mode7_plain(render_state.output_picture);
    for (int y = 0; y <= 3; ++y)
        for (int x = 0; x < 256; ++x) ASSERT_EQ(shown(x, y), plane(x, y + 1)) << x << "," << y;
}

TEST_F(Mode7, VerticalFlipStartsFromRow255) {
    ppu.m7_vflip = 1;
    set_range(0, 0);
    render_mode7_plain(render_state.output_picture);
    EXPECT_EQ(shown(5, 0), plane(5, 256));
}

TEST_F(Mode7, ScreenOverModesAtCoordinate1024) {
    set_scroll(0, 0, 1024 - 2);  // columns 2.. lie at plane x 1024..
    set_range(0, 0);
    // The plain rule keeps 1022 unmasked for the transparent and tile-0 modes.
    ppu.m7_repeat = 0;
    render_mode7_depth(render_state.output_picture, 5);
    EXPECT_EQ(shown(2, 0), plane(0, 1)) << "wrap: 1024 is column 0 again";
    clear_buffers();
    ppu.m7_repeat = 2;
    render_mode7_depth(render_state.output_picture, 5);
    EXPECT_EQ(shown(1, 0), plane(1023, 1));
    EXPECT_EQ(depth(2, 0), 0) << "outside transparent: nothing";
    clear_buffers();
    ppu.m7_repeat = 3;
    render_mode7_depth(render_state.output_picture, 5);
    // Outside: tile 0 row (V1 + y) & 7 = 1, column (x + H) & 7.
    EXPECT_EQ(shown(2, 0), tile_pixel(0, (2 + 1022) & 7, 1));
    EXPECT_EQ(shown(3, 0), tile_pixel(0, (3 + 1022) & 7, 1));
}

TEST_F(Mode7, HorizontalFlipMirrorsEachSpan) {
    ppu.m7_hflip = 1;
    ClipRecord clip{};
    clip.count[LAYER_BG1] = 1;
    clip.left[0][LAYER_BG1] = 100;
    clip.right[0][LAYER_BG1] = 150;
    render_state.layer_clip = &clip;
    set_range(0, 0);
    render_mode7_plain(render_state.output_picture);
    EXPECT_EQ(shown(100, 0), plane(149, 1));
    EXPECT_EQ(shown(149, 0), plane(100, 1));
    EXPECT_EQ(pixel(99, 0), 0);
    EXPECT_EQ(pixel(150, 0), 0);
}

TEST_F(Mode7, DepthRendererTestsStrictlyBelow) {
    set_range(0, 0);
    for (int x = 0; x < 256; ++x) render_state.depth_buffer[x] = x < 128 ? 4 : 5;
    render_mode7_depth(render_state.output_picture, 5);
    EXPECT_EQ(shown(10, 0), plane(10, 1));
    EXPECT_EQ(pixel(200, 0), 0);
}

TEST_F(Mode7, ExtbgPicksTheDepthByBitSeven) {
    extbg_depth_pair[0] = 5;
    extbg_depth_pair[1] = 9;
    // Put pixel values 0x85 and 0x05 where columns 0 and 1 of line 0 look.
    memory.vram[0] = 0;  // map (0, 0) -> tile 0
    memory.vram[0 * 128 + 1 * 16 + 0 * 2 + 1] = 0x85;
    memory.vram[0 * 128 + 1 * 16 + 1 * 2 + 1] = 0x05;
    set_range(0, 0);
    render_mode7_extbg(render_state.output_picture);
    EXPECT_EQ(depth(0, 0), 9);
    EXPECT_EQ(shown(0, 0), 0x85);
    EXPECT_EQ(depth(1, 0), 5);
    EXPECT_EQ(shown(1, 0), 0x05);
}

TEST_F(Mode7, DirectColourUsesTheFirstGroup) {
    render_state.latched_colour_select = 1;
    ppu_render.direct_colour_stale = 0;
    for (int j = 0; j < 256; ++j) DirectColourTable[0][j] = 0x8000;
    set_range(0, 0);
    render_mode7_plain(render_state.output_picture);
    EXPECT_EQ(pixel(0, 0), 0x8000);
}

TEST_F(Mode7, ColourMathsCombinesWithTheSubScreen) {
    set_range(0, 0);
    ppu_render.ScreenPalette[plane(0, 1)] = 0x630C;
    render_state.subscreen_picture[0] = 0x2104;
    render_state.subscreen_depth_buffer[0] = 2;
    render_mode7_add(render_state.output_picture, 5);
    EXPECT_EQ(pixel(0, 0), 0x8410) << "12 + 4 in each component";
    EXPECT_EQ(depth(0, 0), 5);
}

TEST_F(Mode7, MatrixAndCentreRotateAboutTheCentre) {
    // 90-degree turn (A = 0, B = 0x100, C = -0x100, D = 0) about (128, 112).
    for (LineMatrixRow& m : LineMatrixTable) m = {0, 0x100, -0x100, 0, 128, 112};
    set_scroll(0, -1, 0);  // V1 = 0
    ppu.m7_repeat = 2;
    set_range(10, 10);
    render_mode7_depth(render_state.output_picture, 5);
    // X = 128*256 + B * (y + dV) + A * (x + dH), Y = 112*256 + D * yy + C * xx.
    const int x = 50, y = 10;
    const int xx = x - 128, yy = y - 112;
    const int px = 128 + yy, py = 112 - xx;
    EXPECT_EQ(shown(x, y), plane(px, py));
}

}  // namespace
