// The sprite walker: square sprites of consecutive tiles per row (16 tile
// numbers per row of tiles), flipped by the attribute word.
#include "picture/sprite_layer.h"
#include "picture/bg_layers.h"
#include "picture/bg_walk.h"
#include "picture/tile_cache.h"
#include "picture/tile_drawers.h"
#include "picture/window_clip.h"

namespace {

// The list positions of the sprites that can meet lines first..last: the
// union of the bands those lines lie in.
void sprites_in_lines(int first, int last, uint32_t (&mask)[4]) {
    mask[0] = mask[1] = mask[2] = mask[3] = 0;
    for (int band = first / OBJ_BAND_LINES; band <= last / OBJ_BAND_LINES; ++band) {
        const uint32_t* m = render_state.obj_band_mask[band];
        mask[0] |= m[0];
        mask[1] |= m[1];
        mask[2] |= m[2];
        mask[3] |= m[3];
    }
}

int lowest_bit(uint32_t bits) { return __builtin_ctz(bits); }

}  // namespace

void render_obj_layer(int blend, int depth_base) {
    tile_fetch.bits_per_pixel = 4;
    tile_fetch.tile_shift = 5;
    select_tile_cache(1);
    tile_fetch.palette_start = 128;
    tile_fetch.palette_mask = 7;
    tile_fetch.palette_shift = 4;
    tile_fetch.direct_colour = 0;
    select_tile_converter();
    select_bg_palette();
    last_blank_entry = -1;
    render_state.depth_test = uint8_t(depth_base + 2);

    const int first = render_state.first_line;
    const int last = render_state.last_line;
    uint32_t candidates[4];
    sprites_in_lines(first, last, candidates);
    if (!(candidates[0] | candidates[1] | candidates[2] | candidates[3])) return;

    const bool sprite_maths = blend && (render_state.latched_colour_add_sub & 0x10);
    const uint32_t maths_index = blend_index(render_state.latched_colour_add_sub, render_state.latched_colour_select);
    int left[MAX_CLIP_SPANS], right[MAX_CLIP_SPANS];
    const int spans = layer_spans(LAYER_OBJ, left, right);

    // List order is scan order, which decides between overlapping sprites.
    for (int word = 0; word < 4; ++word) {
        for (uint32_t bits = candidates[word]; bits; bits &= bits - 1) {
            const int i = render_state.visible_objs[word * 32 + lowest_bit(bits)] & 0x7F;
            const int top = render_state.obj_top[i];
            const int size = render_state.obj_height[i];
            if (top > last || top + size - 1 < first) continue;
            const ObjRecord& obj = ppu.objs[i];

            if (sprite_maths) {
                blend_mode = (obj.palette < 4 && !render_state.pseudo_hires) ? BLEND_PLAIN : maths_index;
                install_blend_triple(blend_mode);
            }

            const int tiles_per_row = size >> 3;
            uint32_t attribute = (obj.name & 0x1FF) | uint32_t(obj.palette & 7) << 10;
            int step = 1;
            if (obj.hflip) {
                attribute = (attribute + uint32_t(tiles_per_row - 1)) | 0x4000;
                step = -1;
            }
            if (obj.vflip) attribute |= 0x8000;
            render_state.depth_write = uint8_t(depth_base + 4 * ((obj.priority & 3) + 1));

            // Tile rows r (multiples of 8) whose lines top + r .. top + r + 7
            // meet first..last.
            const int row_begin = first > top ? (first - top) & ~7 : 0;
            const int row_end = last - top + 1 < size ? last - top + 1 : size;
            const int x = obj.x;
            for (int k = 0; k < spans; ++k) {
                const int a = x > left[k] ? x : left[k];
                const int b = x + size < right[k] ? x + size : right[k];
                if (a >= b) continue;
                for (int r = row_begin; r < row_end; r += 8) {
                    const int y0 = top + r > first ? top + r : first;
                    const int y1 = top + r + 7 < last ? top + r + 7 : last;
                    const uint32_t row_tile =
                        obj.vflip ? attribute + uint32_t(size * 2 - 16 - r * 2) : attribute + uint32_t(r * 2);
                    const int base = ppu.obj_name_base + ((row_tile & 0x100) ? ppu.obj_name_select : 0);
                    // A blank entry is only known blank under the same character base.
                    if (base != tile_fetch.tile_base) last_blank_entry = -1;
                    tile_fetch.tile_base = base;
                    const int position = a - x;
                    auto entry_at = [=](int unit) { return (row_tile + uint32_t(unit * step)) & 0xFFFF; };
                    walk_tile_row(entry_at, [](uint32_t) {}, y0 * PICTURE_PITCH, a, b, position,
                                  (y0 - top - r) * 8, y1 - y0 + 1);
                }
            }
        }
    }
}
