// The sprite walker: square sprites of consecutive tiles per row (16 tile
// numbers per row of tiles), flipped by the attribute word.
#include "picture/sprite_layer.h"
#include "picture/bg_layers.h"
#include "picture/bg_walk.h"
#include "picture/tile_cache.h"
#include "picture/tile_draw_loops.h"
#include "picture/tile_drawers.h"
#include "picture/window_clip.h"

ListedSprite listed_sprite(const ObjRecord& obj, int size, int top) {
    ListedSprite s;
    s.x = obj.x;
    s.top = int16_t(top);
    s.size = int16_t(size);
    uint32_t attribute = (obj.name & 0x1FF) | uint32_t(obj.palette & 7) << 10;
    s.tile_step = 1;
    if (obj.hflip) {
        attribute = (attribute + uint32_t((size >> 3) - 1)) | 0x4000;
        s.tile_step = -1;
    }
    // Flipped vertically, the top tile row shows the sprite's last one.
    s.row_tile_step = 16;
    if (obj.vflip) {
        attribute = (attribute | 0x8000) + uint32_t(size * 2 - 16);
        s.row_tile_step = -16;
    }
    s.first_row_tile = uint16_t(attribute);
    s.depth_step = uint8_t(4 * ((obj.priority & 3) + 1));
    s.palette = obj.palette & 7;
    return s;
}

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
    void start(const ListedSprite& s, int depth_base) { render_state.depth_write = uint8_t(depth_base + s.depth_step); }
    void set_tile_base(int base) { set_global_tile_base(base); }
};

// The plain drawer pair inlined; its writer and fetch view are set up once
// per layer and follow the sprite's depth and character base.
struct PlainSprite {
    InlinePieces<PlainWriter> pieces;
    void start(const ListedSprite& s, int depth_base) { pieces.w.write = uint8_t(depth_base + s.depth_step); }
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

// The tile pieces of one sprite line group across one span [left, right):
// every tile whole when the span holds the sprite's columns x .. x_end - 1,
// else as a background row.
template <class Pieces, class EntryAt>
TILE_INLINE void draw_sprite_span(Pieces& pieces, EntryAt entry_at, int x, int x_end, int left, int right, int base,
                                  int row, int lines) {
    const int a = x > left ? x : left;
    const int b = x_end < right ? x_end : right;
    if (a == x && b == x_end) {
        const int units = (x_end - x) >> 3;
        for (int unit = 0, offset = base + x; unit < units; ++unit, offset += 8) {
            const uint32_t entry = entry_at(unit);
            if (!pieces.skipped(entry)) pieces.whole(entry, offset, row, lines);
        }
    } else if (a < b) {
        walk_tile_pieces(pieces, entry_at, [](uint32_t) {}, base, a, b, a - x, row, lines);
    }
}

// The lines of one sprite within first..last, a tile row at a time, across
// the OBJ spans; ONE_LINE: the flush is the single line first. The sprite is
// a copy, kept in registers across the buffer stores.
template <bool ONE_LINE, class Sprite>
void draw_sprite(Sprite& sprite, const ListedSprite s, int first, int last, const int* left, const int* right,
                 int spans, int depth_base) {
    sprite.start(s, depth_base);
    const int top = s.top;
    const int x = s.x;
    const int x_end = x + s.size;
    const int end = ONE_LINE ? first : last < top + s.size - 1 ? last : top + s.size - 1;
    const int step = s.tile_step;
    for (int y = ONE_LINE || first > top ? first : top; y <= end;) {
        const int line = y - top;
        const int lines = ONE_LINE ? 1 : 8 - (line & 7) < end - y + 1 ? 8 - (line & 7) : end - y + 1;
        const uint32_t row_tile = s.first_row_tile + uint32_t((line >> 3) * s.row_tile_step);
        sprite.set_tile_base(ppu.obj_name_base + ((row_tile & 0x100) ? ppu.obj_name_select : 0));
        auto entry_at = [=](int unit) { return (row_tile + uint32_t(unit * step)) & 0xFFFF; };
        if (spans == 1)  // the usual case: one span, or none clipped
            draw_sprite_span(sprite.pieces, entry_at, x, x_end, left[0], right[0], y * PICTURE_PITCH, (line & 7) * 8,
                             lines);
        else
            for (int k = 0; k < spans; ++k)
                draw_sprite_span(sprite.pieces, entry_at, x, x_end, left[k], right[k], y * PICTURE_PITCH,
                                 (line & 7) * 8, lines);
        if (ONE_LINE) break;
        y += lines;
    }
}

// The sprites of the candidate masks that meet first..last, in list order.
template <bool ONE_LINE>
void draw_listed_sprites(const uint32_t (&candidates)[4], int blend, int depth_base) {
    const int first = render_state.first_line;
    const int last = render_state.last_line;
    const bool sprite_maths = blend && (render_state.latched_colour_add_sub & 0x10);
    const uint32_t maths_index = blend_index(render_state.latched_colour_add_sub, render_state.latched_colour_select);
    int left[MAX_CLIP_SPANS], right[MAX_CLIP_SPANS];
    const int spans = layer_spans(LAYER_OBJ, left, right);
    SlotSprite slot_sprite;
    PlainSprite plain_sprite;
    bool plain = drawer_slots_hold(BlendDrawerTable[BLEND_PLAIN]);

    // List order is scan order, which decides between overlapping sprites.
    for (int word = 0; word < 4; ++word) {
        for (uint32_t bits = candidates[word]; bits; bits &= bits - 1) {
            const ListedSprite& s = render_state.listed_objs[word * 32 + lowest_bit(bits)];
            if (ONE_LINE ? uint32_t(first - s.top) >= uint32_t(s.size) : s.top > last || s.top + s.size - 1 < first)
                continue;
            if (sprite_maths) {
                blend_mode = (s.palette < 4 && !render_state.pseudo_hires) ? BLEND_PLAIN : maths_index;
                install_blend_triple(blend_mode);
                plain = drawer_slots_hold(BlendDrawerTable[BLEND_PLAIN]);
            }
            if (plain)
                draw_sprite<ONE_LINE>(plain_sprite, s, first, last, left, right, spans, depth_base);
            else
                draw_sprite<ONE_LINE>(slot_sprite, s, first, last, left, right, spans, depth_base);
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
    if (first == last)
        draw_listed_sprites<true>(candidates, blend, depth_base);
    else
        draw_listed_sprites<false>(candidates, blend, depth_base);
}
