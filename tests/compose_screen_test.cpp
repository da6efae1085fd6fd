// Screen composition through the flush: depth order per mode, the plain and
// blended renderers' layer choice, forced blank, colour windows, colour maths
// with the fixed colour and the sub-screen, pseudo-hires and the mode 7
// sprite ordering quirk.
#include <gtest/gtest.h>
#include "core/core_settings.h"
#include "core/game_quirks.h"
#include "picture/screen_compose.h"
#include "tests/support/render_fixture.h"

namespace {

// Components 4, 8, 12 and 16: clear of the bits the halving formulas mask off.
constexpr uint16_t BG1_COLOUR = 0x2104, BG2_COLOUR = 0x4208, BG3_COLOUR = 0x630C, OBJ_COLOUR = 0x8410;
constexpr uint16_t BACKDROP = 0x0840;

class Compose : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        settings.transparencies = 0;
        write(0x2100, 0x0F);
        write(0x2105, 0x01);  // mode 1
        write(0x2107, 0x10);  // BG1 map at byte 0x2000
        write(0x2108, 0x14);  // BG2 map at byte 0x2800
        write(0x2109, 0x18);  // BG3 map at byte 0x3000
        write(0x210B, 0x00);
        write(0x210C, 0x04);  // BG3 characters at byte 0x8000
        // Tile 1 of BG1/BG2 (4 bpp): colour 1 (BG1 palette 0) and tile 2: colour 2;
        // BG3 tile 1 (2 bpp): colour 3; sprite tile 3 (characters at 0xC000): colour 4.
        write(0x2101, 0x03);
        put_tile(4, 1 * 32, [](int, int) { return 1; });
        put_tile(4, 2 * 32, [](int, int) { return 2; });
        put_tile(2, 0x8000 + 16, [](int, int) { return 3; });
        put_tile(4, 0xC000 + 3 * 32, [](int, int) { return 4; });
        for (int i = 0; i < 32 * 32; ++i) {
            put_word(0x2000 + i * 2, 1);
            put_word(0x2800 + i * 2, 2);
            put_word(0x3000 + i * 2, 1);
        }
        for (ObjRecord& o : ppu.objs) o = ObjRecord{0, 240, 0, 0, 0, 0, 0, 0};
        ppu_render.obj_list_stale = 1;
    }
    static void write(uint16_t address, uint8_t value) { write_ppu_port(value, address); }
    void colours() {
        ppu_render.ScreenPalette[0] = BACKDROP;
        ppu_render.ScreenPalette[1] = BG1_COLOUR;
        ppu_render.ScreenPalette[2] = BG2_COLOUR;
        ppu_render.ScreenPalette[3] = BG3_COLOUR;
        ppu_render.ScreenPalette[128 + 4] = OBJ_COLOUR;
    }
    // Capture and flush lines 0 .. lines - 1 as the frame driver would.
    void flush(int lines = 8) {
        colours();
        ppu_render.render_this_frame = 1;
        ppu_render.rendered_height = 224;
        ppu_render.last_drawn_line = 0;
        ppu.windows_changed = 1;
        for (int y = 0; y < lines; ++y) capture_line_registers(y);
        render_pending_lines();
    }
    void sprite(int x, int y, int priority) {
        ppu.objs[0] = ObjRecord{int16_t(x), uint16_t(y), 3, 0, 0, uint8_t(priority), 0, 0};
        ppu_render.obj_list_stale = 1;
    }
};

TEST(ComposeDepths, PairsPerMode) {
    struct Row {
        int mode, bg;
        bool bg3_priority;
        int low, high;
    } rows[] = {
        {0, 0, false, 10, 14}, {0, 1, false, 9, 13}, {0, 2, false, 3, 6},  {0, 3, false, 2, 5},
        {1, 2, true, 3, 17},   {1, 2, false, 3, 6},  {2, 0, false, 5, 13}, {3, 1, false, 2, 9},
        {5, 0, false, 5, 13},  {6, 0, false, 5, 13},
    };
    for (const Row& r : rows) {
        const BgDepthPair d = bg_depth_pair(r.mode, r.bg, r.bg3_priority);
        EXPECT_EQ(d.low, r.low) << r.mode << "/" << r.bg;
        EXPECT_EQ(d.high, r.high) << r.mode << "/" << r.bg;
    }
}

// Both renderers, and flushes of one line (whose first layer of a screen pass
// draws without depth tests) as well as of a tile row.
TEST_F(Compose, ModeOneLayerOrderThroughTheDepthBuffer) {
    for (int transparencies : {0, 1})
        for (int lines : {1, 8}) {
            SCOPED_TRACE(transparencies * 10 + lines);
            settings.transparencies = uint8_t(transparencies);
            sprite(0, 240, 0);
            write(0x212C, 0x17);  // BG1, BG2, BG3, sprites
            flush(lines);
            EXPECT_EQ(pixel(0, 0), BG1_COLOUR) << "BG1 low above BG2 low and BG3";
            write(0x212C, 0x16);
            flush(lines);
            EXPECT_EQ(pixel(0, 0), BG2_COLOUR);
            // A sprite of priority 1 (depth 8) is above BG1 low (10)? No: BG1 low covers it.
            sprite(0, 0, 1);
            write(0x212C, 0x11);
            flush(lines);
            EXPECT_EQ(pixel(0, 0), BG1_COLOUR);
            sprite(0, 0, 2);
            flush(lines);
            EXPECT_EQ(pixel(0, 0), OBJ_COLOUR) << "priority 2 (12) is above BG1 low (10)";
        }
}

// The sub-screen's layers keep their order too: BG1 is averaged with BG2,
// the nearer of the two sub-screen layers.
TEST_F(Compose, SubScreenLayerOrderUnderColourMaths) {
    settings.transparencies = 1;
    write(0x212C, 0x01);
    write(0x212D, 0x06);  // BG2 and BG3 on the sub-screen
    write(0x2130, 0x02);
    write(0x2131, 0x41);  // add half on BG1
    for (int lines : {1, 8}) {
        SCOPED_TRACE(lines);
        flush(lines);
        EXPECT_EQ(pixel(0, 0), uint16_t(((BG1_COLOUR & 0xE79F) + (BG2_COLOUR & 0xE79F)) >> 1));
    }
}

TEST_F(Compose, HighPriorityBg3CoversPriorityThreeSpritesWithBg3Priority) {
    for (int i = 0; i < 32 * 32; ++i) put_word(0x3000 + i * 2, 0x2001);  // BG3 priority bit
    sprite(0, 0, 3);
    write(0x212C, 0x14);
    flush();
    EXPECT_EQ(pixel(0, 0), OBJ_COLOUR);
    write(0x2105, 0x09);  // mode 1 with BG3 priority
    flush();
    EXPECT_EQ(pixel(0, 0), BG3_COLOUR);
}

TEST_F(Compose, PlainRendererDrawsSubScreenLayersWhenColourMathsIsAsked) {
    write(0x212C, 0x00);
    write(0x212D, 0x02);
    write(0x2131, 0x01);
    flush();
    EXPECT_EQ(pixel(0, 0), BG2_COLOUR);
    write(0x2131, 0x00);
    flush();
    EXPECT_EQ(pixel(0, 0), BACKDROP);
}

TEST_F(Compose, BlendedRendererIgnoresSubOnlyLayersWithoutColourMaths) {
    settings.transparencies = 1;
    write(0x212C, 0x00);
    write(0x212D, 0x02);
    write(0x2131, 0x00);
    flush();
    EXPECT_EQ(pixel(0, 0), BACKDROP);
}

TEST_F(Compose, ForcedBlankIsBlackAndLeavesTheDepthBuffer) {
    for (int transparencies : {0, 1}) {
        settings.transparencies = uint8_t(transparencies);
        clear_buffers(0x1234, 7);
        write(0x212C, 0x01);
        write(0x2100, 0x8F);
        flush();
        EXPECT_EQ(pixel(10, 3), 0);
        EXPECT_EQ(depth(10, 3), 7);
        write(0x2100, 0x0F);
    }
}

TEST_F(Compose, PlainBackdropUsesTheRawFixedColourWithItsMarkBit) {
    write(0x212C, 0x00);
    write(0x2131, 0x20);
    write(0x2132, 0x20 | 3);   // red 3
    write(0x2132, 0x80 | 5);   // blue 5
    flush();
    EXPECT_EQ(pixel(0, 0), 3 << 11 | 5 | 0x20);
}

TEST_F(Compose, AddWithTheSubScreenAndAddHalfWithTheFixedColourWhereItIsTransparent) {
    settings.transparencies = 1;
    write(0x212C, 0x01);
    write(0x212D, 0x02);
    write(0x2130, 0x02);  // sub-screen operand
    write(0x2131, 0x01);  // add, BG1
    flush();
    EXPECT_EQ(pixel(0, 0), BG1_COLOUR + BG2_COLOUR);
    invalidate_tiles();
    // Add half: the sub-screen has nothing at column 0 (BG2 tile 0 there): full fixed colour.
    put_word(0x2800, 0);
    write(0x2131, 0x41);
    write(0x2132, 0x20 | 2);  // fixed red 2
    flush();
    EXPECT_EQ(pixel(0, 0), BG1_COLOUR + (2 << 11)) << "fixed colour added at full strength";
    EXPECT_EQ(pixel(8, 0), (BG1_COLOUR + BG2_COLOUR) >> 1) << "halved with the sub-screen pixel";
}

TEST_F(Compose, ColourWindowPreventingMathsEverywhereGivesThePlainPicture) {
    settings.transparencies = 1;
    write(0x212C, 0x11);
    write(0x212D, 0x02);
    write(0x2130, 0x02);
    write(0x2131, 0x01);
    sprite(20, 0, 3);
    flush();
    const uint16_t blended = pixel(0, 0);
    write(0x2130, 0x32);  // prevent everywhere
    flush();
    EXPECT_NE(blended, pixel(0, 0));
    std::vector<uint16_t> prevented(render_state.output_picture, render_state.output_picture + 8 * PICTURE_PITCH);
    write(0x2131, 0x00);
    write(0x2130, 0x02);
    flush();
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 256; ++x) ASSERT_EQ(pixel(x, y), prevented[y * PICTURE_PITCH + x]) << x << "," << y;
}

TEST_F(Compose, PseudoHiresAveragesMainAndSubScreen) {
    settings.transparencies = 1;
    write(0x2133, 0x08);
    write(0x212C, 0x11);  // BG1 and sprites
    write(0x212D, 0x02);  // BG2
    sprite(0, 0, 3);
    flush();
    // Main keeps the sprites only; the sub-screen shows BG1 and BG2 (BG1 in front).
    EXPECT_EQ(pixel(0, 0), (OBJ_COLOUR + BG1_COLOUR) >> 1);
    EXPECT_EQ(pixel(100, 0), BACKDROP);
}

TEST_F(Compose, ModeSevenSpriteQuirkKeepsSpritesAbove) {
    settings.transparencies = 1;
    write(0x2105, 0x07);
    write(0x212C, 0x11);
    // Mode 7 plane: every map entry tile 1, tile 1 pixels colour 1.
    for (int i = 0; i < 16384; ++i) memory.vram[i * 2] = 1;
    for (int i = 0; i < 64; ++i) memory.vram[128 + i * 2 + 1] = 1;
    invalidate_tiles();
    sprite(0, 0, 0);
    flush();
    EXPECT_EQ(pixel(0, 0), BG1_COLOUR) << "mode 7 (5) covers a priority-0 sprite (4)";
    game_quirks.mode7_sprites_above = 1;
    flush();
    EXPECT_EQ(pixel(0, 0), OBJ_COLOUR);
    settings.transparencies = 0;
    game_quirks.mode7_sprites_above = 0;
    flush();
    EXPECT_EQ(pixel(0, 0), OBJ_COLOUR) << "the plain renderer draws sprites over mode 7";
}

TEST_F(Compose, IgnoredLayersAreNotDrawn) {
    write(0x212C, 0x01);
    settings.ignore_flags = IGNORE_BG1;
    flush();
    EXPECT_EQ(pixel(0, 0), BACKDROP);
}

TEST_F(Compose, BlendedBackdropFillsExactlyTheUncoveredColumns) {
    // BG1 tile 5: transparent where (x * 3 + y) % 4 is 0, so uncovered
    // columns are scattered singly and in pairs along every line.
    auto opaque = [](int x, int y) { return (x * 3 + y) % 4 != 0; };
    put_tile(4, 5 * 32, [&](int x, int y) { return opaque(x, y) ? 1 : 0; });
    for (int i = 0; i < 32 * 32; ++i) put_word(0x2000 + i * 2, 5);
    invalidate_tiles();
    settings.transparencies = 1;
    write(0x212C, 0x01);
    write(0x212D, 0x02);
    write(0x2130, 0x02);
    write(0x2131, 0x02);  // colour maths for BG2 only: BG1 plain, the backdrop unblended
    flush();
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 256; ++x)
            // Picture line y shows tile row y + 1 (the vertical offset plus one).
            ASSERT_EQ(pixel(x, y), opaque(x & 7, (y + 1) & 7) ? BG1_COLOUR : BACKDROP) << x << "," << y;
}

}  // namespace
