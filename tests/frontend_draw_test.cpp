// The drawing primitives: clip rectangle clamping, text clipped pixel by
// pixel, codes without a glyph, the page fill and the font's coverage.
#include "frontend/draw.h"
#include "frontend/platform.h"
#include <gtest/gtest.h>
#include <vector>

namespace {

// Draws into page-sized pixel buffers and compares them with the font's own bits or with pixel
// counts. The clip rectangle lives in shared port_state and outlasts a test, so tests that narrow
// it put the full screen back at the end. Here the swapped edges 300 and -5 become 0 to 300, and
// 250 is cut to 239.
TEST(ClipRect, ClampsAndOrders) {
    set_clip_rect(300, 250, -5, 10);
    EXPECT_EQ(port_state.clip_left, 0);
    EXPECT_EQ(port_state.clip_right, 300);
    EXPECT_EQ(port_state.clip_top, 10);
    EXPECT_EQ(port_state.clip_bottom, 239);
    set_clip_rect(0, 0, 319, 239);
}

int count_colour(const std::vector<uint16_t>& page, uint16_t colour) {
    int n = 0;
    for (uint16_t p : page) n += p == colour;
    return n;
}

int glyph_pixels(unsigned char code) {
    int n = 0;
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c) n += (menu_font[code][r] >> c) & 1;
    return n;
}

TEST(DrawText, DrawsGlyphBitsLeftColumnFirst) {
    std::vector<uint16_t> page(SCREEN_PIXELS, 0);
    set_clip_rect(0, 0, 319, 239);
    draw_text(10, 20, 1, "L", 0xFFFF, page.data());
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c)
            EXPECT_EQ(page[(20 + r) * SCREEN_WIDTH + 10 + c] != 0, ((menu_font['L'][r] >> c) & 1) != 0) << r << "," << c;
    // 'L' has its stroke on the left: column 1 is set on every drawn row.
    EXPECT_EQ(page[20 * SCREEN_WIDTH + 11], 0xFFFF);
}

TEST(DrawText, CutPixelByPixelAtTheClipEdges) {
    std::vector<uint16_t> page(SCREEN_PIXELS, 0);
    // The edges are inclusive: of text covering x 8 to 31, columns 5 to 7 of the first glyph and 0
    // to 4 of the second remain.
    set_clip_rect(13, 0, 20, 239);
    draw_text(8, 0, 3, "HHH", 0x1234, page.data());
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 40; ++x) {
            int i = (x - 8) / 8, c = (x - 8) % 8;
            // The test for x >= 8 must come first, since c is negative for most smaller x and
            // could not be used as a shift.
            bool bit = x >= 8 && i < 3 && ((menu_font['H'][y] >> c) & 1);
            bool inside = x >= 13 && x <= 20;
            EXPECT_EQ(page[y * SCREEN_WIDTH + x] == 0x1234, bit && inside) << x << "," << y;
        }
    set_clip_rect(0, 0, 319, 239);
}

TEST(DrawText, LeavesClearPixelsAndStopsAtCount) {
    std::vector<uint16_t> page(SCREEN_PIXELS, 0x7777);
    // No clip is set here, so the test relies on the full rectangle being in force.
    draw_text(0, 0, 1, "AB", 0x0001, page.data());
    EXPECT_EQ(count_colour(page, 0x0001), glyph_pixels('A'));
    draw_text(0, 50, 0, "A", 0x0002, page.data());
    draw_text(0, 60, -3, "A", 0x0002, page.data());
    EXPECT_EQ(count_colour(page, 0x0002), 0);
}

TEST(DrawText, CodesFrom127UpDrawNothing) {
    std::vector<uint16_t> page(SCREEN_PIXELS, 0);
    // Where char is signed, bytes from 0x80 up are negative and would index before the font if
    // used unconverted.
    const char text[] = "\x7F\x80\xC3\xA9\xFF";
    draw_text(0, 0, 5, text, 0xFFFF, page.data());
    EXPECT_EQ(count_colour(page, 0xFFFF), 0);
}

TEST(DrawText, OffScreenTextIsClipped) {
    std::vector<uint16_t> page(SCREEN_PIXELS, 0);
    draw_text(316, 236, 2, "##", 0xFFFF, page.data());
    // The text covers x -20 to 11 and y -4 to 3, so only its lower right part reaches the page.
    draw_text(-20, -4, 4, "####", 0xFFFF, page.data());
    EXPECT_GT(count_colour(page, 0xFFFF), 0);
}

TEST(Font, Coverage) {
    for (int code = 0; code < FONT_GLYPHS; ++code) {
        // Code 0 and codes 26 to 32, which include the space, must be blank.
        bool printable = code >= 33 || (code >= 1 && code <= 25);
        EXPECT_EQ(glyph_pixels(static_cast<unsigned char>(code)) > 0, printable) << "code " << code;
    }
}

TEST(Font, PrintableGlyphsDiffer) {
    for (int a = 33; a < FONT_GLYPHS; ++a)
        for (int b = a + 1; b < FONT_GLYPHS; ++b) {
            bool same = true;
            for (int r = 0; r < 8; ++r) same = same && menu_font[a][r] == menu_font[b][r];
            EXPECT_FALSE(same) << a << " and " << b;
        }
}

TEST(FillSurface, EveryPixel) {
    // The extra element past the page catches a fill that runs one pixel too far.
    std::vector<uint16_t> page(SCREEN_PIXELS + 1, 0);
    fill_surface(page.data(), 0xBEEF);
    EXPECT_EQ(count_colour(page, 0xBEEF), SCREEN_PIXELS);
    EXPECT_EQ(page[SCREEN_PIXELS], 0);
}

}  // namespace
