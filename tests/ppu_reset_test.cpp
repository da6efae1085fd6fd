// reset_ppu: the power-on state of the decoded registers, the colours, the
// renderer-side state and the register file, and their agreement.
#include "support/ppu_fixture.h"

namespace {

// Each test looks at the state just after a reset that ran over spoilt values. A field the reset
// forgets keeps its spoilt value and fails, instead of passing because it happened to be zero
// already.
class PpuReset : public PpuFixture {
protected:
    void SetUp() override {
        PpuFixture::SetUp();
        // Dirty everything reset is meant to restore.
        std::memset(&ppu, 0xA5, sizeof ppu);
        // These live outside the ppu structure, so the fill above does not reach them and they are
        // spoilt one at a time.
        ppu_render.current_line = 100;
        ppu_render.last_drawn_line = 50;
        ppu_render.pads[0] = 0x80001234;
        ppu_render.clip[CLIP_MAIN].count[0] = 3;
        render_state.main_layers = 0x1F;
        render_state.colour_add_sub = 0xFF;
        ppu_write_queue.count = 12;
        for (int depth = 0; depth < TILE_CACHE_DEPTHS; ++depth)
            std::memset(ppu_render.tile_cache.status[depth], 1, TILE_STATUS_BYTES[depth]);
        // Set before the reset because the horizontal interrupt position is derived from it: 1500
        // + 1 = 1501, one past the end of the line.
        settings.h_max = 1500;
        reset_ppu();
    }
};

TEST_F(PpuReset, DecodedRegisterState) {
    EXPECT_EQ(ppu.vram_increment, 1);
    EXPECT_EQ(ppu.vram_address, 0);
    EXPECT_EQ(ppu.vram_remap_count, 0);
    EXPECT_EQ(ppu.bg_mode, 0);
    EXPECT_EQ(ppu.brightness, 0);
    EXPECT_EQ(ppu.bg[2].scroll_changed, 0);
    EXPECT_EQ(ppu.screen_height, 224);
    EXPECT_EQ(ppu.forced_blank, 1);
    EXPECT_EQ(ppu.mosaic_size, 0);
    EXPECT_EQ(ppu.oam_flip, 0);
    EXPECT_EQ(ppu.objs[127].x, 0);
    EXPECT_EQ(ppu.oam[OAM_BYTES - 1], 0);
    EXPECT_EQ(ppu.h_irq_position, 1501);
    EXPECT_EQ(ppu.h_timer, 0);
    EXPECT_EQ(ppu.port2_read_position, 0);
    for (int layer = 0; layer < WINDOW_LAYERS; ++layer) {
        EXPECT_EQ(ppu.window_logic[layer], 0);
        EXPECT_EQ(ppu.window1_enabled[layer], 0);
        // Inside flags are the complement of the invert bits, so cleared window registers decode
        // to 1 here.
        EXPECT_EQ(ppu.window1_inside[layer], 1);
        EXPECT_EQ(ppu.window2_inside[layer], 1);
    }
    // A left edge of 1 with a right edge of 0 makes both windows empty, which left and right both
    // at 0 would not.
    EXPECT_EQ(ppu.window1_left, 1);
    EXPECT_EQ(ppu.window2_left, 1);
    EXPECT_EQ(ppu.window1_right, 0);
    EXPECT_EQ(ppu.windows_changed, 1);
}

TEST_F(PpuReset, ColoursAndPalette) {
    const struct {
        int index;
        uint16_t colour;
    } cases[] = {{0x00, 0x0000}, {0x01, 0x0004}, {0x09, 0x0084}, {0x3F, 0x039C}, {0x80, 0x4000}, {0xFF, 0x439C}};
    for (const auto& c : cases) {
        EXPECT_EQ(ppu.cgram[c.index], c.colour) << c.index;
        EXPECT_EQ(ppu_render.colour_red[c.index], c.colour & 0x1Fu);
        EXPECT_EQ(ppu_render.colour_green[c.index], (c.colour >> 5) & 0x1Fu);
        EXPECT_EQ(ppu_render.colour_blue[c.index], uint32_t(c.colour >> 10));
    }
    // The output palette is all black even though CGRAM is not, in keeping with a brightness of 0.
    for (uint32_t entry : ppu_render.ScreenPalette) EXPECT_EQ(entry, 0u);
    EXPECT_EQ(ppu_render.brightness_row, brightness_table[0]);
}

TEST_F(PpuReset, RendererSideState) {
    EXPECT_EQ(ppu_render.obj_list_stale, 1);
    EXPECT_EQ(ppu_render.render_this_frame, 1);
    EXPECT_EQ(ppu_render.direct_colour_stale, 1);
    EXPECT_EQ(ppu_render.rendered_width, 256);
    EXPECT_EQ(ppu_render.rendered_height, 224);
    EXPECT_EQ(ppu_render.current_line, 0);
    EXPECT_EQ(ppu_render.last_drawn_line, 0);
    EXPECT_EQ(ppu_render.pads[0], 0u);
    EXPECT_EQ(ppu_render.clip[CLIP_MAIN].count[0], 0u);
    EXPECT_EQ(render_state.main_layers, 0);
    EXPECT_EQ(render_state.colour_add_sub, 0);
    EXPECT_EQ(ppu_write_queue.count, 0u);
    // ASSERT stops at the first bad byte, so a failed clear does not print a message for every
    // tile.
    for (int depth = 0; depth < TILE_CACHE_DEPTHS; ++depth)
        for (uint32_t i = 0; i < TILE_STATUS_BYTES[depth]; ++i) ASSERT_EQ(ppu_render.tile_cache.status[depth][i], 0);
}

TEST_F(PpuReset, RegisterFilePagesAndClearedRanges) {
    // The file is first filled with each address's page number, then some ranges are cleared.
    // 0x0A55 still shows its page, 0x0A, while 0x1234 lies in a cleared range and shows 0.
    EXPECT_EQ(register_file[0x0000], 0x00);
    EXPECT_EQ(register_file[0x0A55], 0x0A);
    EXPECT_EQ(register_file[0x1234], 0x00);
    EXPECT_EQ(register_file[0x2033], 0x20);
    EXPECT_EQ(register_file[0x2105], 0x00);
    EXPECT_EQ(register_file[0x21FF], 0x00);
    EXPECT_EQ(register_file[0x2200], 0x22);
    EXPECT_EQ(register_file[0x3000], 0x30);
    EXPECT_EQ(register_file[0x4016], 0x00);
    EXPECT_EQ(register_file[0x4100], 0x41);
    EXPECT_EQ(register_file[0x4200], 0x00);
    // This byte and 0x4213 are exceptions within a cleared page: they are the two sides of the I/O
    // port, whose lines idle high.
    EXPECT_EQ(register_file[0x4201], 0xFF);
    EXPECT_EQ(register_file[0x4213], 0xFF);
    EXPECT_EQ(register_file[0x4300], 0x43);
    EXPECT_EQ(register_file[0x7FFF], 0x7F);
}

// The unchanged-byte rule compares with the register file, so it must hold
// the bytes that decode to the reset state.
TEST_F(PpuReset, RegisterFileAgreesWithTheDecodedDrawingState) {
    // 0x80 decodes to blank on with brightness 0, matching the reset state, so writing it again
    // may be skipped without harm. The 1 in each window edge does the same for the value 1 and
    // lets a first 0 through.
    EXPECT_EQ(register_file[0x2100], 0x80);
    EXPECT_EQ(register_file[0x2126], 1);
    EXPECT_EQ(register_file[0x2128], 1);
    write(0x2100, 0x80);
    EXPECT_EQ(ppu.forced_blank, 1);
    write(0x2126, 0x00);
    write(0x2128, 0x00);
    EXPECT_EQ(ppu.window1_left, 0);
    EXPECT_EQ(ppu.window2_left, 0);
}

}  // namespace
