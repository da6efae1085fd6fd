// Which register writes draw the pending lines first: drawing registers,
// CGRAM and OAM changes do, unchanged bytes, scroll, matrix and VRAM writes
// and the ignore switches do not; the lines drawn show the old state.
#include "support/render_fixture.h"
#include "core/core_settings.h"
#include "core/cpu_state.h"
#include "frontend/options.h"

namespace {

class DirectFlush : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        ppu_render.render_this_frame = 1;
        ppu_render.last_drawn_line = 0;
        ppu_render.current_line = 0;
    }
    static void write(uint16_t address, uint8_t value) { write_ppu_port(value, address); }
    // Pretend the frame has reached a line with lines left to draw.
    static void lines_behind(int line) {
        ppu_render.last_drawn_line = 0;
        ppu_render.current_line = line;
    }
    static bool flushed() { return ppu_render.last_drawn_line == ppu_render.current_line; }
};

TEST_F(DirectFlush, DrawingRegisterDrawsTheLinesBeforeItsChange) {
    write(0x2100, 0x00);  // out of forced blank, at the frame start: nothing to draw
    ppu_render.ScreenPalette[0] = 0x7BCF & ~0x20u;
    lines_behind(10);
    write(0x2100, 0x80);
    ASSERT_TRUE(flushed());
    EXPECT_EQ(pixel(0, 0), 0x7BCF & ~0x20);
    EXPECT_EQ(pixel(255, 9), 0x7BCF & ~0x20);
    EXPECT_EQ(ppu.forced_blank, 1);
    EXPECT_TRUE(guards_intact());
}

TEST_F(DirectFlush, EveryDrawingRegisterFlushesOnAChange) {
    const uint16_t registers[] = {0x2101, 0x2105, 0x2106, 0x2107, 0x210A, 0x210B, 0x210C, 0x211A, 0x2123,
                                  0x2125, 0x2126, 0x2129, 0x212A, 0x212B, 0x212C, 0x212F, 0x2130, 0x2131, 0x2132};
    for (uint16_t a : registers) {
        lines_behind(20);
        write(a, 0x21);
        EXPECT_TRUE(flushed()) << a;
    }
}

TEST_F(DirectFlush, WritesThatChangeNoDrawingLeaveTheLinesPending) {
    write(0x2105, 0x01);
    lines_behind(20);
    write(0x2105, 0x01);  // unchanged
    write(0x210D, 0x12);  // scroll: captured per line instead
    write(0x211B, 0x34);  // mode 7 matrix: captured per line instead
    write(0x2116, 0x00);
    write(0x2118, 0x56);  // VRAM
    write(0x2132, 0x00);  // no component selected
    write(0x2133, 0x04);  // screen height
    write(0x2180, 0x01);  // work RAM
    EXPECT_FALSE(flushed());
}

TEST_F(DirectFlush, FixedColourFlushesOnlyForAChangedComponent) {
    write(0x2132, 0x25);
    lines_behind(30);
    write(0x2132, 0x45);  // green 5 differs
    EXPECT_TRUE(flushed());
    lines_behind(30);
    write(0x2132, 0x65);  // red and green already 5
    EXPECT_FALSE(flushed());
}

TEST_F(DirectFlush, IgnoreSwitchesSkipTheFlushButNotTheChange) {
    settings.ignore_flags = IGNORE_FIXED_COLOUR | IGNORE_PALETTE_WRITES;
    lines_behind(30);
    write(0x2132, 0x3F);
    EXPECT_FALSE(flushed());
    EXPECT_EQ(ppu.fixed_red, 0x1F);
    write(0x2121, 0x04);
    write(0x2122, 0x1F);
    EXPECT_FALSE(flushed());
    EXPECT_EQ(ppu_render.colour_red[4], 31u);
}

TEST_F(DirectFlush, CgramAndOamChangesFlushButRewritesDoNot) {
    lines_behind(40);
    write(0x2121, 0x07);
    write(0x2122, uint8_t(ppu.cgram[7]));  // same low byte
    EXPECT_FALSE(flushed());
    write(0x2122, 0x7F);  // new high byte
    EXPECT_TRUE(flushed());

    lines_behind(40);
    write(0x2102, 0x00);
    write(0x2104, 0x00);
    write(0x2104, 0x00);  // OAM word unchanged
    EXPECT_FALSE(flushed());
    write(0x2104, 0x10);
    write(0x2104, 0x20);
    EXPECT_TRUE(flushed());
    lines_behind(40);
    write(0x2103, 0x01);
    write(0x2102, 0x00);
    write(0x2104, 0x00);  // high-table byte unchanged
    EXPECT_FALSE(flushed());
    write(0x2104, 0x03);
    EXPECT_TRUE(flushed());
}

TEST_F(DirectFlush, QueuedModeRecordsInsteadOfFlushing) {
    menu_options.delayed_raster_fx = 1;
    lines_behind(50);
    ppu_write_queue.count = 0;
    write(0x2105, 0x03);
    write(0x2121, 0x08);
    write(0x2122, 0x1F);
    EXPECT_FALSE(flushed());
    EXPECT_EQ(ppu_write_queue.count, 2u);
    EXPECT_EQ(ppu_write_queue.records[0].line, 50);
    menu_options.delayed_raster_fx = 0;
    ppu_write_queue.count = 0;
}

}  // namespace
