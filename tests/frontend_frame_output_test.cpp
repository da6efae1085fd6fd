// Frame output on the headless screen: the target the renderer is given, what
// each render mode shows after the flip, the indicator and the fps text.
#include "frontend/frame_output.h"
#include "core/cpu_state.h"
#include "core/frontend_hooks.h"
#include "frontend/draw.h"
#include "frontend/frontend_state.h"
#include "frontend/options.h"
#include "frontend/platform.h"
#include "picture/ppu_state.h"
#include "tools/headless_platform.h"
#include <gtest/gtest.h>
#include <cstring>
#include <vector>

namespace {

// Drives select_output_buffer and present_frame on the headless screen and checks the pixels of
// the shown page and of the back page, screen_buffers[0]. Each test starts from a numbered work
// picture, zeroed options and blank pages, then sets the options it is about. A flip turns the
// page that was screen_buffers[0] into the shown one, so a test that needs that page afterwards
// saves its pointer first.
class FrameOutput : public ::testing::Test {
protected:
    void SetUp() override {
        video_init();
        work.assign(SCREEN_PIXELS, 0);
        // Values run from 0x100 to 0x1FA, so no work pixel equals the 0 of a blank page, and the
        // period of 251 keeps neighbouring rows from being alike.
        for (int i = 0; i < SCREEN_PIXELS; ++i) work[i] = static_cast<uint16_t>(0x100 + i % 251);
        frontend.work_buffer = work.data();
        std::memset(&menu_options, 0, sizeof menu_options);
        std::memset(headless.pages, 0, sizeof headless.pages);
        cpu.sram_modified = 0;
        std::strcpy(frontend.fps_text, "Fps: 60");
    }
    // The pixels die with the fixture, so the global pointer to them must be dropped first.
    void TearDown() override { frontend.work_buffer = nullptr; }
    const uint16_t* shown() const { return headless_shown_page(); }
    std::vector<uint16_t> work;
};

TEST_F(FrameOutput, TargetByModeAndHeight) {
    struct Case {
        uint8_t mode, delayed;
        uint16_t height;
        bool on_page;
        int offset;
    };
    // Offset 2592 is 8 * 320 + 32: 224 lines start 8 rows down, and 256 pixels start 32 into a
    // 320-pixel row. With 239 lines the picture starts on row 0, which leaves 32.
    const Case cases[] = {
        {RENDER_UNSCALED, 1, 224, true, 2592}, {RENDER_UNSCALED, 1, 239, true, 32},
        {RENDER_UNSCALED, 0, 224, false, 2592}, {RENDER_SCALED, 1, 224, false, 2592},
        {RENDER_HORIZONTAL_SCALED, 1, 239, false, 32},
    };
    for (const Case& c : cases) {
        menu_options.render_mode = c.mode;
        menu_options.delayed_raster_fx = c.delayed;
        ppu.screen_height = c.height;
        EXPECT_EQ(select_output_buffer(), 1);
        uint16_t* base = c.on_page ? screen_buffers[0] : frontend.work_buffer;
        EXPECT_EQ(render_state.output_picture, base + c.offset) << int(c.mode) << int(c.delayed) << c.height;
    }
    ppu.screen_height = 224;
}

TEST_F(FrameOutput, UnscaledDelayedShowsThePageDrawnThisFrame) {
    menu_options.delayed_raster_fx = 1;
    uint16_t* page = screen_buffers[0];
    page[1000] = 0x4321;
    uint32_t flips = headless.flips;
    present_frame(256, 224);
    EXPECT_EQ(headless.flips, flips + 1);
    EXPECT_EQ(shown(), page);
    EXPECT_EQ(shown()[1000], 0x4321);
    // The new back page still holds 0 here and not the work picture's 0x1F7, so this mode does not
    // copy the work picture after the flip.
    EXPECT_NE(screen_buffers[0][1000], work[1000]);
}

TEST_F(FrameOutput, UnscaledCopiesTheWorkPictureAfterTheFlip) {
    present_frame(256, 224);
    EXPECT_EQ(std::memcmp(screen_buffers[0], work.data(), SCREEN_BYTES), 0);
    // Shown one drawn frame late: the next flip shows this copy.
    present_frame(256, 224);
    EXPECT_EQ(std::memcmp(shown(), work.data(), SCREEN_BYTES), 0);
}

TEST_F(FrameOutput, ScaledWritesThePageBeforeTheFlip) {
    menu_options.render_mode = RENDER_SCALED;
    std::vector<uint16_t> expected(SCREEN_PIXELS);
    scale_picture(work.data(), expected.data(), 224);
    present_frame(256, 224);
    EXPECT_EQ(std::memcmp(shown(), expected.data(), SCREEN_BYTES), 0);
    EXPECT_NE(std::memcmp(screen_buffers[0], work.data(), SCREEN_BYTES), 0);
}

TEST_F(FrameOutput, HorizontalScaledKeepsWorkRowsOutsideThePicture) {
    menu_options.render_mode = RENDER_HORIZONTAL_SCALED;
    // Two frames are needed: the first leaves the work copy on the back page, and the second
    // scales rows 8 to 231 over it and shows it.
    present_frame(256, 224);
    present_frame(256, 224);
    // Rows 0-7 were copied from the work picture after the first flip and
    // not written by the scaler.
    EXPECT_EQ(std::memcmp(shown(), work.data(), 8 * SCREEN_WIDTH * 2), 0);
    std::vector<uint16_t> expected(SCREEN_PIXELS);
    scale_picture_horizontally(work.data(), expected.data(), 224);
    EXPECT_EQ(std::memcmp(shown() + 8 * SCREEN_WIDTH, expected.data() + 8 * SCREEN_WIDTH, 224 * SCREEN_WIDTH * 2), 0);
}

TEST_F(FrameOutput, IndicatorOnlyWithUnsavedRamInIndicatorMode) {
    menu_options.delayed_raster_fx = 1;
    for (uint8_t mode : {SAVING_MANUAL, SAVING_AUTOMATIC, SAVING_INDICATOR})
        for (uint8_t modified : {0, 1}) {
            menu_options.sram_saving = mode;
            cpu.sram_modified = modified;
            // Pages swap at each flip, so an icon from an earlier round could still be on this
            // one; the flat fill removes it.
            fill_surface(screen_buffers[0], 0x0841);
            present_frame(256, 224);
            // 32 bytes are 16 pixels, so the match rests on the first 16 pixels of the icon.
            bool drawn = std::memcmp(shown() + INDICATOR_Y * SCREEN_WIDTH + INDICATOR_X, sram_indicator_icon, 32) == 0;
            EXPECT_EQ(drawn, mode == SAVING_INDICATOR && modified) << int(mode) << int(modified);
        }
    cpu.sram_modified = 0;
}

TEST_F(FrameOutput, FpsTextOnBlackBlock) {
    menu_options.render_mode = RENDER_SCALED;
    menu_options.show_fps = 1;
    // This clip would cut off text in the top left corner, so the match below shows that
    // present_frame widens it before drawing.
    set_clip_rect(100, 100, 120, 120);
    present_frame(256, 224);
    std::vector<uint16_t> text(SCREEN_PIXELS, 0);
    set_clip_rect(0, 0, 319, 239);
    draw_text(0, 0, 7, "Fps: 60", 0xFFFF, text.data());
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 64; ++x) ASSERT_EQ(shown()[y * SCREEN_WIDTH + x], text[y * SCREEN_WIDTH + x]) << x << "," << y;
    EXPECT_EQ(port_state.clip_left, 0);
    EXPECT_EQ(port_state.clip_bottom, 239);
}

TEST_F(FrameOutput, WithoutWorkPictureTheRendererKeepsItsTarget) {
    frontend.work_buffer = nullptr;
    uint16_t own[SCREEN_PIXELS];
    render_state.output_picture = own;
    EXPECT_EQ(select_output_buffer(), 1);
    EXPECT_EQ(render_state.output_picture, own);
    // There is no picture to copy or scale here; the test passes if the call returns.
    present_frame(256, 224);
}

}  // namespace
