// Frame output: where the renderer draws each frame, the unscaled and the two
// scaled presentations, the frames-per-second text and the battery-RAM indicator.
#include "frontend/frame_output.h"
#include "core/cpu_state.h"
#include "core/frontend_hooks.h"
#include "frontend/draw.h"
#include "frontend/frontend_state.h"
#include "frontend/options.h"
#include "frontend/platform.h"
#include "picture/ppu_state.h"
#include <cstring>

constexpr int PICTURE_LEFT = 32;
constexpr int PICTURE_GROUPS = 64;  // 256 columns in groups of four
constexpr int TOP_BORDER_ROWS = 8;

int select_output_buffer() {
    uint16_t* target = (menu_options.render_mode == RENDER_UNSCALED && menu_options.delayed_raster_fx)
                           ? screen_buffers[0]
                           : frontend.work_buffer;
    // Without a page to draw on (a headless run that brings its own picture)
    // the renderer keeps the picture it was given.
    if (!target) return 1;
    int offset = ppu.screen_height == 239 ? PICTURE_LEFT : TOP_BORDER_ROWS * SCREEN_WIDTH + PICTURE_LEFT;
    render_state.output_picture = target + offset;
    return 1;
}

void present_frame(int width, int height) {
    uint16_t* page = screen_buffers[0];
    if (!page) return;
    if (menu_options.render_mode == RENDER_SCALED)
        blit_scaled(width, height);
    else if (menu_options.render_mode == RENDER_HORIZONTAL_SCALED)
        blit_horizontal_scaled(width, height);
    if (cpu.sram_modified && menu_options.sram_saving == SAVING_INDICATOR)
        draw_icon16(page, INDICATOR_X, INDICATOR_Y, sram_indicator_icon);
    if (menu_options.show_fps) {
        for (int y = 0; y < 8; ++y) std::memset(page + y * SCREEN_WIDTH, 0, 64 * sizeof(uint16_t));
        set_clip_rect(0, 0, SCREEN_WIDTH - 1, SCREEN_HEIGHT - 1);
        draw_text(0, 0, static_cast<int>(std::strlen(frontend.fps_text)), frontend.fps_text, 0xFFFF, page);
    }
    flip_screen();
    if (menu_options.render_mode != RENDER_SCALED && !menu_options.delayed_raster_fx && frontend.work_buffer &&
        screen_buffers[0])
        std::memcpy(screen_buffers[0], frontend.work_buffer, SCREEN_BYTES);
}

// Five output pixels a, b, c, d, d from each group of four.
static void scale_row(const uint16_t* source, uint16_t* out) {
    const uint16_t* s = source + PICTURE_LEFT;
    for (int g = 0; g < PICTURE_GROUPS; ++g, s += 4, out += 5) {
        out[0] = s[0];
        out[1] = s[1];
        out[2] = s[2];
        out[3] = s[3];
        out[4] = s[3];
    }
}

// Five output pixels a, b, c, (c+d)/2, d, averaging red with blue and green apart.
static void scale_row_blended(const uint16_t* source, uint16_t* out) {
    const uint16_t* s = source + PICTURE_LEFT;
    for (int g = 0; g < PICTURE_GROUPS; ++g, s += 4, out += 5) {
        uint32_t c = s[2], d = s[3];
        uint32_t m = ((((c & 0xF81F) + (d & 0xF81F)) >> 1) & 0xF81F) | ((((c & 0x07E0) + (d & 0x07E0)) >> 1) & 0x07E0);
        out[0] = s[0];
        out[1] = s[1];
        out[2] = s[2];
        out[3] = static_cast<uint16_t>(m);
        out[4] = s[3];
    }
}

void scale_picture(const uint16_t* source, uint16_t* target, int height) {
    if (height == 239) {
        for (int r = 0; r < SCREEN_HEIGHT; ++r) scale_row(source + r * SCREEN_WIDTH, target + r * SCREEN_WIDTH);
        return;
    }
    // 224 lines stretched to 240: every 13th line from line 1 is shown twice.
    int source_row = TOP_BORDER_ROWS;
    int countdown = 2;
    for (int r = 0; r < SCREEN_HEIGHT; ++r) {
        scale_row(source + source_row * SCREEN_WIDTH, target + r * SCREEN_WIDTH);
        if (--countdown == 0)
            countdown = 14;
        else
            ++source_row;
    }
}

void scale_picture_horizontally(const uint16_t* source, uint16_t* target, int height) {
    int first = 0, last = height - 1;
    if (height == 224) {
        first = TOP_BORDER_ROWS;
        last = TOP_BORDER_ROWS + 223;
    }
    if (last > SCREEN_HEIGHT - 1) last = SCREEN_HEIGHT - 1;
    for (int r = first; r <= last; ++r) scale_row_blended(source + r * SCREEN_WIDTH, target + r * SCREEN_WIDTH);
}

void blit_scaled(int, int height) {
    if (frontend.work_buffer && screen_buffers[0]) scale_picture(frontend.work_buffer, screen_buffers[0], height);
}

void blit_horizontal_scaled(int, int height) {
    if (frontend.work_buffer && screen_buffers[0])
        scale_picture_horizontally(frontend.work_buffer, screen_buffers[0], height);
}

void draw_icon16(uint16_t* buffer, int x, int y, const uint16_t* icon) {
    for (int r = 0; r < 16; ++r) std::memcpy(buffer + (y + r) * SCREEN_WIDTH + x, icon + r * 16, 16 * sizeof(uint16_t));
}

void fill_block16(uint16_t* buffer, int x, int y, int red, int green, int blue) {
    uint16_t colour = static_cast<uint16_t>((red * 31 >> 8) << 11 | (green * 63 >> 8) << 5 | (blue * 31 >> 8));
    for (int r = 0; r < 16; ++r)
        for (int c = 0; c < 16; ++c) buffer[(y + r) * SCREEN_WIDTH + x + c] = colour;
}
