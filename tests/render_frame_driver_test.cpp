// The frame driver: line capture, the direct flush's range (clamped to the
// height chosen at frame start), the queued flush's segments, and the frame
// start and end.
#include <gtest/gtest.h>
#include <algorithm>
#include <iterator>
#include <vector>
#include "core/core_settings.h"
#include "frontend/options.h"
#include "picture/colour_tables.h"
#include "picture/frame_driver.h"
#include "picture/line_tables.h"
#include "tests/support/render_fixture.h"

namespace {

class FrameDriver : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        settings.transparencies = 0;
        write(0x2100, 0x0F);
        write(0x2105, 0x00);
        write(0x2107, 0x10);  // BG1 map at byte 0x2000, characters at 0
        // Tile 1 (2 bpp): pixel x has colour (x & 3) | 1... use x + 1 capped to 3.
        put_tile(2, 16, [](int x, int) { return x < 3 ? x + 1 : 3; });
        for (int i = 0; i < 64 * 32; ++i) put_word(0x2000 + i * 2, 1);
        ppu_render.render_this_frame = 1;
        ppu_render.rendered_height = 224;
        ppu_render.current_line = 0;
        ppu_render.last_drawn_line = 0;
        ppu.windows_changed = 1;
    }
    static void write(uint16_t address, uint8_t value) { write_ppu_port(value, address); }
    void palette() {
        ppu_render.ScreenPalette[0] = 0x0040;
        for (int c = 1; c < 4; ++c) ppu_render.ScreenPalette[c] = uint32_t(c) << 11;
    }
    void capture(int first, int last) {
        for (int y = first; y <= last; ++y) capture_line_registers(y);
    }
    int drawn_lines() const {
        int n = 0;
        for (int y = 0; y < 240; ++y)
            if (pixel(255, y) != 0) n = y + 1;
        return n;
    }
};

TEST_F(FrameDriver, CaptureStoresScrollPlusOneAndTheMatrixInModeSeven) {
    ppu.bg[0].v_offset = 10;
    ppu.bg[0].h_offset = 20;
    ppu.bg[2].v_offset = 30;
    ppu.bg[2].h_offset = 40;
    capture_line_registers(5);
    EXPECT_EQ(LineScrollTable[5].bg[0].v_offset_plus_one, 11);
    EXPECT_EQ(LineScrollTable[5].bg[0].h_offset, 20);
    EXPECT_EQ(LineScrollTable[5].bg[2].v_offset_plus_one, 31);
    EXPECT_EQ(ppu_render.current_line, 6);
    write(0x2105, 0x07);
    ppu.bg[2].v_offset = 99;
    ppu.m7a = 0x123;
    ppu.m7y = -5;
    capture_line_registers(5);
    EXPECT_EQ(LineScrollTable[5].bg[2].v_offset_plus_one, 31) << "mode 7 leaves BG3 and BG4";
    EXPECT_EQ(LineMatrixTable[5].m7a, 0x123);
    EXPECT_EQ(LineMatrixTable[5].m7y, -5);
}

TEST_F(FrameDriver, SuperFxScrollQuirkParksBg3) {
    settings.superfx_scroll_quirk = 1;
    ppu.bg[2].v_offset = 0;
    ppu.bg[2].h_offset = 0xE000;
    LineScrollTable[7].bg[3] = {77, 88};
    capture_line_registers(7);
    EXPECT_EQ(LineScrollTable[7].bg[2].v_offset_plus_one, 225);
    EXPECT_EQ(LineScrollTable[7].bg[2].h_offset, 0);
    EXPECT_EQ(LineScrollTable[7].bg[3].v_offset_plus_one, 77);
}

TEST_F(FrameDriver, SkippedFrameCapturesNothing) {
    ppu_render.render_this_frame = 0;
    LineScrollTable[3].bg[0] = {5, 6};
    capture_line_registers(3);
    EXPECT_EQ(LineScrollTable[3].bg[0].v_offset_plus_one, 5);
    EXPECT_EQ(ppu_render.current_line, 0);
}

TEST_F(FrameDriver, EndOfFrameDrawsAtMostTheChosenHeight) {
    write(0x212C, 0x01);
    palette();
    capture(0, 230);
    ppu_render.current_line = 239;
    end_frame_render();
    EXPECT_EQ(drawn_lines(), 224);
    EXPECT_EQ(ppu_render.last_drawn_line, 239);
}

TEST_F(FrameDriver, OverscanTurnedOnMidFrameStaysInsideThePicture) {
    // The output origin chosen for 224 lines is 8 rows down a 240-row buffer:
    // drawing 239 lines from there would run past the buffer's end.
    render_state.output_picture += 8 * PICTURE_PITCH;
    write(0x212C, 0x01);
    palette();
    capture(0, 100);
    write(0x2133, 0x04);
    ASSERT_EQ(ppu.screen_height, 239);
    capture(101, 238);
    for (bool queued : {false, true}) {
        menu_options.delayed_raster_fx = queued;
        ppu_render.last_drawn_line = 0;
        end_frame_render();
        EXPECT_TRUE(guards_intact());
        EXPECT_EQ(render_state.last_line, 223);
    }
}

TEST_F(FrameDriver, DirectWriteFlushesTheLinesBeforeIt) {
    write(0x212C, 0x01);
    palette();
    capture(0, 3);  // current line 4
    write(0x212C, 0x00);
    EXPECT_EQ(ppu_render.last_drawn_line, 4);
    capture(4, 9);
    end_frame_render();
    EXPECT_EQ(pixel(0, 3), 1 << 11);
    EXPECT_EQ(pixel(0, 4), 0x0040);
}

TEST_F(FrameDriver, QueuedWriteAtLineVTakesEffectFromRowV) {
    menu_options.delayed_raster_fx = 1;
    write(0x212C, 0x01);
    palette();
    capture(0, 3);
    write(0x212C, 0x00);  // recorded at line 4
    write(0x212C, 0x01);  // and back on at the same line
    write(0x212C, 0x00);
    EXPECT_EQ(ppu_render.last_drawn_line, 0) << "queued writes do not flush";
    capture(4, 9);
    end_frame_render();
    EXPECT_EQ(pixel(0, 3), 1 << 11);
    EXPECT_EQ(pixel(0, 4), 0x0040) << "only the last value of the line is seen";
    EXPECT_EQ(ppu_write_queue.count, 0u);
}

TEST_F(FrameDriver, QueuedSegmentsStartOnlyAtRecordsThatChangeSomething) {
    // Without scroll writes each drawn segment uses its first line's scroll
    // pair for all its lines, so the segments can be read off the picture.
    menu_options.delayed_raster_fx = 1;
    write(0x212C, 0x01);
    write(0x2132, 0xE0);  // fixed colour 0: unchanged by the write at line 2 below
    palette();
    auto at_line = [](int line) { ppu_render.current_line = line; };
    at_line(2);
    append_ppu_write(QUEUED_FIXED_COLOUR, 0xE0);  // changes nothing
    at_line(4);
    append_ppu_write(QUEUED_SUB_LAYERS, 0x02);
    at_line(7);
    append_ppu_write(QUEUED_SUB_LAYERS, 0x00);
    capture(0, 9);
    for (int y = 0; y < 10; ++y) LineScrollTable[y].bg[0] = {1, int16_t(y < 3 ? y : 2)};
    ppu.bg[0].scroll_changed = 0;
    render_lines_delayed();
    // Row y shows tile pixel (first line of its segment, capped at 2) at column 0.
    const int segment_start[10] = {0, 0, 0, 0, 4, 4, 4, 7, 7, 7};
    for (int y = 0; y < 10; ++y) {
        const int px = segment_start[y] < 3 ? segment_start[y] : 2;
        EXPECT_EQ(pixel(0, y), uint16_t((px + 1) << 11)) << y;
    }
    EXPECT_EQ(ppu_write_queue.count, 0u);
    EXPECT_EQ(render_state.subscreen_layers, 0);
}

// Between two segments only the last brightness counts; a colour written in
// between still ends up at that brightness.
TEST_F(FrameDriver, QueuedBrightnessRunsEndAtTheLastValue) {
    menu_options.delayed_raster_fx = 1;
    capture(0, 3);
    write(0x2100, 0x03);  // line 4
    write(0x2121, 0x01);
    write(0x2122, 0xFF);
    write(0x2122, 0x7F);
    write(0x2100, 0x0F);
    write(0x2100, 0x08);
    capture(4, 9);
    end_frame_render();
    EXPECT_EQ(ppu.brightness, 8);
    std::vector<uint32_t> drawn(std::begin(ppu_render.ScreenPalette), std::end(ppu_render.ScreenPalette));
    rebuild_output_palette();
    EXPECT_TRUE(std::equal(drawn.begin(), drawn.end(), std::begin(ppu_render.ScreenPalette)));
    EXPECT_NE(ppu_render.ScreenPalette[1], 0u);
}

TEST_F(FrameDriver, RecordsBeyondTheDrawnLinesAreAppliedAtTheEnd) {
    menu_options.delayed_raster_fx = 1;
    palette();
    capture(0, 3);
    append_ppu_write(QUEUED_MAIN_LAYERS, 0x01);  // line 4, not yet drawn
    render_lines_delayed();
    EXPECT_EQ(render_state.main_layers, 0x01);
    EXPECT_EQ(ppu_render.last_drawn_line, 4);
    EXPECT_EQ(pixel(0, 3), 0x0040);
}

TEST_F(FrameDriver, FrameStartEmptiesTheQueueEvenWhenSkipped) {
    menu_options.delayed_raster_fx = 1;
    append_ppu_write(QUEUED_MAIN_LAYERS, 0x05);
    ppu_render.render_this_frame = 0;
    begin_frame_render();
    EXPECT_EQ(ppu_write_queue.count, 0u);
    EXPECT_EQ(render_state.main_layers, 0x05);
}

TEST_F(FrameDriver, FrameStartResetsTheLineCounters) {
    ppu_render.current_line = 100;
    ppu_render.last_drawn_line = 50;
    ppu.bg[1].scroll_changed = 1;
    ppu.windows_changed = 0;
    write(0x2133, 0x04);
    begin_frame_render();
    if (!ppu_render.render_this_frame) GTEST_SKIP() << "the output hook refused the frame";
    EXPECT_EQ(ppu_render.current_line, 0);
    EXPECT_EQ(ppu_render.last_drawn_line, 0);
    EXPECT_EQ(ppu_render.rendered_height, 239);
    EXPECT_EQ(ppu_render.rendered_width, 256);
    EXPECT_EQ(ppu.bg[1].scroll_changed, 0);
    EXPECT_EQ(ppu.windows_changed, 1);
}

TEST_F(FrameDriver, SkippedFrameNeverFlushes) {
    ppu_render.render_this_frame = 0;
    ppu_render.current_line = 5;
    render_pending_lines();
    EXPECT_EQ(ppu_render.last_drawn_line, 0);
    EXPECT_EQ(depth(0, 0), 0);
}

}  // namespace
