// Decoders of the drawing registers into PpuState and RenderState, used by
// both the direct handlers and the replay of queued records.
#include "picture/drawing_register_decode.h"
#include "picture/picture.h"

// The new level must be stored first, since rebuild_output_palette reads ppu.brightness. The
// palette is rebuilt at once, but the direct-colour table is only marked stale.
void decode_brightness(uint8_t brightness) {
    ppu.brightness = brightness & 0x0F;
    rebuild_output_palette();
    ppu_render.direct_colour_stale = 1;
}

// 0x2A gives name base 0x8000, name select 0x2000 and size code 1. The sprite list depends on the
// sizes, so it is marked for rebuilding before the next draw.
void decode_obj_select(uint8_t value) {
    ppu.obj_name_base = uint16_t((value & 3) << 14);
    ppu.obj_name_select = uint16_t((value << 10) & 0x6000);
    ppu.obj_size_code = (value >> 5) & 7;
    ppu_render.obj_list_stale = 1;
}

void decode_bg_mode(uint8_t value) {
    for (int bg = 0; bg < 4; ++bg) ppu.bg[bg].large_tiles = (value >> (4 + bg)) & 1;
    ppu.bg_mode = value & 7;
    // The low nibble must be exactly 9, that is mode 1 with bit 3 set; bit 3 has no effect here in
    // other modes.
    ppu.bg3_priority = (value & 0x0F) == 9;
}

void decode_mosaic(uint8_t value) {
    // The high nibble 0-15 gives sizes 1-16.
    ppu.mosaic_size = uint8_t((value >> 4) + 1);
    // A size of 1 is no mosaic at all, whatever the enable bits say.
    for (int bg = 0; bg < 4; ++bg)
        ppu.bg_mosaic[bg] = ppu.mosaic_size == 1 ? 0 : (value >> bg) & 1;
}

void decode_bg_map(int bg, uint8_t value) {
    ppu.bg[bg & 3].map_size = value & 3;
    ppu.bg[bg & 3].map_base = uint16_t((value << 8) & 0x7C00);
}

void decode_bg_name_bases(int first_bg, uint8_t value) {
    // The low nibble serves the first background and the high nibble the next: 0x21 gives bases
    // 0x1000 and 0x2000.
    ppu.bg[first_bg & 3].name_base = uint16_t((value << 12) & 0x7000);
    ppu.bg[(first_bg + 1) & 3].name_base = uint16_t((value << 8) & 0x7000);
}

void decode_m7_select(uint8_t value) {
    uint8_t repeat = value >> 6;
    // Code 1 is folded into 0, so m7_repeat holds only 0, 2 or 3.
    ppu.m7_repeat = repeat == 1 ? 0 : repeat;
    ppu.m7_vflip = (value >> 1) & 1;
    ppu.m7_hflip = value & 1;
}

void decode_window_enables(int first_layer, uint8_t value) {
    for (int half = 0; half < 2; ++half) {
        int layer = first_layer + half;
        if (layer >= WINDOW_LAYERS) break;
        uint8_t bits = uint8_t(value >> (4 * half));
        // The register bit means inverted, so a clear bit is stored as inside = 1.
        ppu.window1_inside[layer] = !(bits & 1);
        ppu.window1_enabled[layer] = (bits >> 1) & 1;
        ppu.window2_inside[layer] = !(bits & 4);
        ppu.window2_enabled[layer] = (bits >> 3) & 1;
    }
    ppu.windows_changed = 1;
}

void decode_window_position(int which, uint8_t value) {
    switch (which & 3) {
    case 0: ppu.window1_left = value; break;
    case 1: ppu.window1_right = value; break;
    case 2: ppu.window2_left = value; break;
    default: ppu.window2_right = value; break;
    }
    // The edges alone do not move the clip spans; this flag makes draw_range recompute them.
    ppu.windows_changed = 1;
}

void decode_bg_window_logic(uint8_t value) {
    for (int bg = 0; bg < 4; ++bg) ppu.window_logic[bg] = (value >> (2 * bg)) & 3;
    ppu.windows_changed = 1;
}

void decode_obj_window_logic(uint8_t value) {
    ppu.window_logic[LAYER_OBJ] = value & 3;
    ppu.window_logic[LAYER_COLOUR_WINDOW] = (value >> 2) & 3;
    ppu.windows_changed = 1;
}

void decode_fixed_colour(uint8_t value) {
    // One byte can set several components: 0xE5 puts 5 into all three.
    uint8_t component = value & 0x1F;
    if (value & 0x80) ppu.fixed_blue = component;
    if (value & 0x40) ppu.fixed_green = component;
    if (value & 0x20) ppu.fixed_red = component;
}

int fixed_colour_write_changes(uint8_t value) {
    // Call this before decode_fixed_colour; afterwards the selected components already match and
    // the answer is 0.
    uint8_t component = value & 0x1F;
    return ((value & 0x80) && ppu.fixed_blue != component) ||
           ((value & 0x40) && ppu.fixed_green != component) ||
           ((value & 0x20) && ppu.fixed_red != component);
}
