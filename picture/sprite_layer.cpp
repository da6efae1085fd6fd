// The sprite walker: square sprites of consecutive tiles per row (16 tile
// numbers per row of tiles), flipped by the attribute word.
#include "picture/sprite_layer.h"
#include "picture/bg_layers.h"
#include "picture/bg_walk.h"
#include "picture/tile_cache.h"
#include "picture/tile_draw_loops.h"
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

// The character base of the sprite's tile row, in the globals the slot
// drawers read; a blank entry is only known blank under the same base.
void set_global_tile_base(int base) {
    if (base != tile_fetch.tile_base) last_blank_entry = -1;
    tile_fetch.tile_base = base;
}

// Through the slots of TileDrawerSet: the depth pair and the character base
// go through the globals that the drawers read.
struct SlotSprite {
    SlotPieces pieces;
    void set_depth_write(uint8_t d) { render_state.depth_write = d; }
    void set_tile_base(int base) { set_global_tile_base(base); }
};

// The plain drawer pair inlined; its writer and fetch view are set up once
// per layer and follow the sprite's depth and character base.
struct PlainSprite {
    InlinePieces<PlainWriter> pieces;
    void set_depth_write(uint8_t d) { pieces.w.write = d; }
    // The globals stay in step for the slot path of the next sprite; each
    // blank entry is forgotten when its own base changes.
    void set_tile_base(int base) {
        set_global_tile_base(base);
        if (uint32_t(base) != pieces.view.base) {
            pieces.blank = -1;
            pieces.view = TileFetchView();
        }
    }
};

// The tile rows of one sprite that meet first..last, across the OBJ spans.
template <class Sprite>
void draw_sprite(Sprite& sprite, const ObjRecord& obj, int top, int size, int first, int last, const int* left,
                 const int* right, int spans, int depth_base) {
    const int tiles_per_row = size >> 3;
    uint32_t attribute = (obj.name & 0x1FF) | uint32_t(obj.palette & 7) << 10;
    int step = 1;
    if (obj.hflip) {
        attribute = (attribute + uint32_t(tiles_per_row - 1)) | 0x4000;
        step = -1;
    }
    if (obj.vflip) attribute |= 0x8000;
    sprite.set_depth_write(uint8_t(depth_base + 4 * ((obj.priority & 3) + 1)));

    // Tile rows r (multiples of 8) whose lines top + r .. top + r + 7 meet
    // first..last.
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
            sprite.set_tile_base(ppu.obj_name_base + ((row_tile & 0x100) ? ppu.obj_name_select : 0));
            auto entry_at = [=](int unit) { return (row_tile + uint32_t(unit * step)) & 0xFFFF; };
            walk_tile_pieces(sprite.pieces, entry_at, [](uint32_t) {}, y0 * PICTURE_PITCH, a, b, a - x,
                             (y0 - top - r) * 8, y1 - y0 + 1);
        }
    }
}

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
    SlotSprite slot_sprite;
    PlainSprite plain_sprite;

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
            if (drawer_slots_hold(BlendDrawerTable[BLEND_PLAIN]))
                draw_sprite(plain_sprite, obj, top, size, first, last, left, right, spans, depth_base);
            else
                draw_sprite(slot_sprite, obj, top, size, first, last, left, right, spans, depth_base);
        }
    }
}
