// reset_ppu: the picture unit's power-on state, with the register file
// holding the bytes that the decoded state was reset from.
#include <cstring>
#include "core/core_settings.h"
#include "core/memory_map.h"
#include "picture/picture.h"

namespace {

void reset_register_file() {
    if (!register_file) return;
    for (uint32_t address = 0; address < IO_REGISTER_SIZE; ++address) register_file[address] = uint8_t(address >> 8);
    std::memset(register_file + 0x1000, 0, 0x1000);
    std::memset(register_file + 0x2100, 0, 0x100);
    std::memset(register_file + 0x4000, 0, 0x100);
    std::memset(register_file + 0x4200, 0, 0x100);
    register_file[0x4201] = 0xFF;
    register_file[0x4213] = 0xFF;
    // The decoded state starts in forced blank with empty windows; the bytes
    // that decode to it are stored so the unchanged-byte rule of the drawing
    // registers compares against what the state really holds.
    register_file[0x2100] = 0x80;
    register_file[0x2126] = 1;
    register_file[0x2128] = 1;
}

void reset_colours() {
    for (int i = 0; i < 256; ++i) {
        uint32_t red = (i & 7) << 2, green = ((i >> 3) & 7) << 2, blue = (i & 0x80) ? 16 : 0;
        ppu.cgram[i] = uint16_t(blue << 10 | green << 5 | red);
        ppu_render.colour_red[i] = red;
        ppu_render.colour_green[i] = green;
        ppu_render.colour_blue[i] = blue;
    }
    rebuild_output_palette();
}

void reset_windows() {
    for (int layer = 0; layer < WINDOW_LAYERS; ++layer) {
        ppu.window1_inside[layer] = 1;
        ppu.window2_inside[layer] = 1;
    }
    ppu.window1_left = ppu.window2_left = 1;
    ppu.window1_right = ppu.window2_right = 0;
    ppu.windows_changed = 1;
}

void reset_render_state() {
    ppu_render.hdma_mask = 0;
    ppu_render.obj_list_stale = 1;
    ppu_render.render_this_frame = 1;
    ppu_render.direct_colour_stale = 1;
    for (int depth = 0; depth < TILE_CACHE_DEPTHS; ++depth)
        if (ppu_render.tile_cache.status[depth])
            std::memset(ppu_render.tile_cache.status[depth], 0, TILE_STATUS_BYTES[depth]);
    ppu_render.vram_read_fresh = 0;
    ppu_render.rendered_width = 256;
    ppu_render.rendered_height = 224;
    ppu_render.last_drawn_line = ppu_render.current_line = 0;
    std::memset(ppu_render.pads, 0, sizeof ppu_render.pads);
    std::memset(ppu_render.clip, 0, sizeof ppu_render.clip);

    render_state.main_layers = render_state.subscreen_layers = 0;
    render_state.main_window_layers = render_state.subscreen_window_layers = 0;
    render_state.colour_select = render_state.colour_add_sub = 0;
}

}  // namespace

void reset_ppu() {
    // Every field not named below starts at 0.
    std::memset(&ppu, 0, sizeof ppu);
    ppu.vram_increment = 1;
    ppu.screen_height = 224;
    ppu.forced_blank = 1;
    ppu.h_irq_position = int16_t(settings.h_max + 1);
    reset_windows();
    reset_render_state();
    reset_colours();
    reset_register_file();
    ppu_write_queue.count = 0;
}
