// The two scalers on synthetic pictures: for every output pixel, the source
// row and column it comes from, the blended column, and the rows left alone.
#include "frontend/frame_output.h"
#include "frontend/platform.h"
#include <gtest/gtest.h>
#include <vector>

namespace {

// Each pixel of the picture holds its own row (high byte) and its column
// group position, so an output pixel tells where it came from.
std::vector<uint16_t> row_picture() {
    std::vector<uint16_t> p(SCREEN_PIXELS);
    for (int y = 0; y < SCREEN_HEIGHT; ++y)
        for (int x = 0; x < SCREEN_WIDTH; ++x) p[y * SCREEN_WIDTH + x] = static_cast<uint16_t>(y);
    return p;
}

std::vector<uint16_t> column_picture() {
    std::vector<uint16_t> p(SCREEN_PIXELS);
    for (int y = 0; y < SCREEN_HEIGHT; ++y)
        for (int x = 0; x < SCREEN_WIDTH; ++x) p[y * SCREEN_WIDTH + x] = static_cast<uint16_t>(x);
    return p;
}

int expected_column(int x) {
    int group = x / 5, k = x % 5;
    return 32 + 4 * group + (k < 4 ? k : 3);
}

// The expected source row of output row r for a 224-line picture: a
// down-counter from 2, reloaded with 14 when it reaches 0 (the row repeats).
std::vector<int> expected_rows_224() {
    std::vector<int> rows;
    int source = 8, counter = 2;
    for (int r = 0; r < 240; ++r) {
        rows.push_back(source);
        if (--counter == 0)
            counter = 14;
        else
            ++source;
    }
    return rows;
}

TEST(ScaledMode, ColumnsForEveryOutputPixel) {
    std::vector<uint16_t> src = column_picture(), out(SCREEN_PIXELS, 0xDEAD);
    for (int height : {224, 239}) {
        scale_picture(src.data(), out.data(), height);
        for (int y = 0; y < SCREEN_HEIGHT; ++y)
            for (int x = 0; x < SCREEN_WIDTH; ++x)
                ASSERT_EQ(out[y * SCREEN_WIDTH + x], expected_column(x)) << height << ": " << x << "," << y;
    }
}

TEST(ScaledMode, RowsOf239LinePictureAreOneToOne) {
    std::vector<uint16_t> src = row_picture(), out(SCREEN_PIXELS, 0xDEAD);
    scale_picture(src.data(), out.data(), 239);
    for (int y = 0; y < SCREEN_HEIGHT; ++y)
        for (int x = 0; x < SCREEN_WIDTH; ++x) ASSERT_EQ(out[y * SCREEN_WIDTH + x], y) << x << "," << y;
}

TEST(ScaledMode, RowsOf224LinePicture) {
    std::vector<uint16_t> src = row_picture(), out(SCREEN_PIXELS, 0xDEAD);
    scale_picture(src.data(), out.data(), 224);
    std::vector<int> rows = expected_rows_224();
    std::vector<int> shown(240, 0);
    for (int y = 0; y < SCREEN_HEIGHT; ++y) {
        for (int x = 0; x < SCREEN_WIDTH; ++x) ASSERT_EQ(out[y * SCREEN_WIDTH + x], rows[y]) << x << "," << y;
        shown[out[y * SCREEN_WIDTH] - 8] += 1;
    }
    // Lines 0-222 are shown, lines 1, 14, ..., 209 twice, line 223 never.
    for (int line = 0; line < 224; ++line) {
        int times = line == 223 ? 0 : ((line >= 1 && line <= 209 && (line - 1) % 13 == 0) ? 2 : 1);
        EXPECT_EQ(shown[line], times) << "line " << line;
    }
    EXPECT_EQ(out[0], 8);
    EXPECT_EQ(out[1 * SCREEN_WIDTH], 9);
    EXPECT_EQ(out[2 * SCREEN_WIDTH], 9);
    EXPECT_EQ(out[239 * SCREEN_WIDTH], 8 + 222);
}

TEST(HorizontalScaledMode, ColumnsAndBlend) {
    std::vector<uint16_t> src(SCREEN_PIXELS), out(SCREEN_PIXELS, 0);
    // Columns with c and d chosen so that every field's average rounds down.
    for (int y = 0; y < SCREEN_HEIGHT; ++y)
        for (int x = 0; x < SCREEN_WIDTH; ++x) {
            int k = (x - 32) & 3;
            uint16_t v = static_cast<uint16_t>(x);
            if (k == 2) v = 0xF81F;  // full red and blue
            if (k == 3) v = 0x07E1;  // full green, blue 1
            src[y * SCREEN_WIDTH + x] = v;
        }
    scale_picture_horizontally(src.data(), out.data(), 239);
    for (int x = 0; x < SCREEN_WIDTH; ++x) {
        int k = x % 5;
        uint16_t expected;
        if (k == 3)
            expected = static_cast<uint16_t>((0xF800 >> 1 & 0xF800) | (0x001F + 0x0001) >> 1 | (0x07E0 >> 1 & 0x07E0));
        else
            expected = src[expected_column(x)];
        ASSERT_EQ(out[5 * SCREEN_WIDTH + x], expected) << x;
    }
    EXPECT_EQ(out[5 * SCREEN_WIDTH + 3], 0x7BF0);
}

TEST(HorizontalScaledMode, RowsByHeight) {
    std::vector<uint16_t> src = row_picture();
    for (int height : {224, 239, 100, 0}) {
        std::vector<uint16_t> out(SCREEN_PIXELS, 0xDEAD);
        scale_picture_horizontally(src.data(), out.data(), height);
        int first = height == 224 ? 8 : 0;
        int last = height == 224 ? 231 : height - 1;
        for (int y = 0; y < SCREEN_HEIGHT; ++y) {
            bool written = y >= first && y <= last;
            EXPECT_EQ(out[y * SCREEN_WIDTH + 7], written ? y : 0xDEAD) << height << " row " << y;
        }
    }
}

TEST(Blocks, FillBlockColourAndIcon) {
    std::vector<uint16_t> page(SCREEN_PIXELS, 0x1111);
    fill_block16(page.data(), 304, 224, 255, 255, 255);
    EXPECT_EQ(page[224 * SCREEN_WIDTH + 304], (30 << 11) | (62 << 5) | 30);
    EXPECT_EQ(page[239 * SCREEN_WIDTH + 319], page[224 * SCREEN_WIDTH + 304]);
    EXPECT_EQ(page[223 * SCREEN_WIDTH + 304], 0x1111);
    EXPECT_EQ(page[224 * SCREEN_WIDTH + 303], 0x1111);
    fill_block16(page.data(), 0, 0, 0, 0, 0);
    EXPECT_EQ(page[15 * SCREEN_WIDTH + 15], 0);
    draw_icon16(page.data(), 304, 224, sram_indicator_icon);
    for (int r = 0; r < 16; ++r)
        for (int c = 0; c < 16; ++c) ASSERT_EQ(page[(224 + r) * SCREEN_WIDTH + 304 + c], sram_indicator_icon[r * 16 + c]);
}

}  // namespace
