// Background layer tables, the map layout, the layer set-up and the 8x8 and
// 16x16 walkers.
#include "picture/bg_layers.h"
#include "core/memory_map.h"
#include "picture/bg_walk.h"
#include "picture/colour_tables.h"
#include "picture/line_tables.h"
#include "picture/tile_cache.h"
#include "picture/tile_draw_loops.h"
#include "picture/tile_drawers.h"

// Rows: mode 0-7; columns: BG1-BG4.
const BgModeTables bg_mode_tables = {
    {2, 2, 2, 2, 4, 4, 2, 0, 4, 4, 0, 0, 8, 4, 0, 0, 8, 2, 0, 0, 4, 2, 0, 0, 4, 0, 0, 0, 8, 0, 0, 0},
    {0, 0, 0, 0, 1, 1, 0, 0, 1, 1, 0, 0, 2, 1, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0},
    {4, 4, 4, 4, 5, 5, 4, 0, 5, 5, 0, 0, 6, 5, 0, 0, 6, 4, 0, 0, 5, 4, 0, 0, 5, 0, 0, 0, 6, 0, 0, 0},
    {7, 7, 7, 7, 7, 7, 7, 0, 7, 7, 0, 0, 0, 7, 0, 0, 0, 7, 0, 0, 7, 7, 0, 0, 7, 0, 0, 0, 0, 0, 0, 0},
    {2, 2, 2, 2, 4, 4, 2, 0, 4, 4, 0, 0, 0, 4, 0, 0, 0, 2, 0, 0, 4, 2, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0},
    {8, 16},
};

// Adding 1 moves to the tile on the right and 0x10 to the one below. The upper left quarter of a
// vertically flipped tile has index 8 + 4 = 12 and gets 0x10, so the lower tile appears on top.
const uint16_t large_tile_offsets[16] = {0x10, 0x11, 0x11, 0x10, 0, 1, 1, 0, 0, 1, 1, 0, 0x10, 0x11, 0x11, 0x10};

// map_base counts 16-bit words, hence the doubling; one map takes 32 * 32 * 2 = 0x800 bytes. Bit 0
// of map_size adds maps to the right and bit 1 maps below; without them the existing maps repeat.
// With map_base 0x1000, size 3 gives 0x2000, 0x2800, 0x3000, 0x3800, while size 2 gives 0x2000,
// 0x2000, 0x2800, 0x2800.
BgMapBases bg_map_bases(const BgRecord& bg) {
    BgMapBases b;
    b.map[0] = (uint32_t(bg.map_base) * 2) & 0xFFFF;
    b.map[1] = (bg.map_size & 1) ? (b.map[0] + 0x800) & 0xFFFF : b.map[0];
    b.map[2] = (bg.map_size & 2) ? (b.map[1] + 0x800) & 0xFFFF : b.map[0];
    b.map[3] = (bg.map_size & 1) ? (b.map[2] + 0x800) & 0xFFFF : b.map[2];
    return b;
}

int clip_record_spans(const ClipRecord& clip, int layer, int* left, int* right) {
    int n = 0;
    // The cap keeps the writes inside the callers' arrays, which hold MAX_CLIP_SPANS elements.
    const uint32_t count = clip.count[layer] < MAX_CLIP_SPANS ? clip.count[layer] : MAX_CLIP_SPANS;
    for (uint32_t k = 0; k < count; ++k) {
        const int l = int(clip.left[k][layer]);
        const int r = int(clip.right[k][layer] < 256 ? clip.right[k][layer] : 256);
        if (l >= r) continue;
        left[n] = l;
        right[n] = r;
        ++n;
    }
    return n;
}

int layer_spans(int layer, int* left, int* right) {
    const ClipRecord* clip = render_state.layer_clip;
    // A count of 0 means unclipped and gives the full width. A layer with a count but only empty
    // spans is different: it gets 0 spans and draws nothing.
    if (!clip || clip->count[layer] == 0) {
        left[0] = 0;
        right[0] = 256;
        return 1;
    }
    return clip_record_spans(*clip, layer, left, right);
}

namespace {

// One walk of an 8x8 or 16x16 background: line groups that share a tile row
// (and, when the scroll changed during the frame, the same scroll pair).
template <bool LARGE, class Pieces>
void render_bg_tiles(int background, int depth_low, int depth_high) {
    // Map entries are at most 0xFFFF, so -1 matches none of them. Without this reset, an entry
    // found blank in one layer could be skipped in another where it has visible pixels.
    last_blank_entry = -1;
    Pieces pieces;
    const BgRecord& bg = ppu.bg[background];
    const BgMapBases bases = bg_map_bases(bg);
    const bool changed = bg.scroll_changed != 0;
    int left[MAX_CLIP_SPANS], right[MAX_CLIP_SPANS];
    const int spans = layer_spans(background, left, right);
    const int last = render_state.last_line;
    // When the scroll did not change during the frame, this one pair serves all lines and the
    // table is not read again.
    const LineScroll start = LineScrollTable[render_state.first_line].bg[background];
    pieces.set_depth_pair(uint8_t(depth_low), uint8_t(depth_high));
    const int untouched = render_state.untouched_depth;
    pieces.set_depths_pass(untouched && depth_low >= untouched && depth_high >= untouched);
    auto prepare = [&](uint32_t entry) { pieces.use_entry_depth(entry); };

    for (int y = render_state.first_line; y <= last;) {
        const LineScroll s = changed ? LineScrollTable[y].bg[background] : start;
        const int vpos = s.v_offset_plus_one + y;
        // A group ends with the tile's pixel row: vpos & 7 = 3 leaves 5 lines. The cut at the last
        // line must come before lines_with_same_scroll, which reads the scroll table up to line y
        // + lines - 1.
        int lines = 8 - (vpos & 7);
        if (lines > last - y + 1) lines = last - y + 1;
        if (changed) lines = lines_with_same_scroll(background, y, lines);
        // Index of the line's first pixel within an 8x8 tile of 64 pixels.
        const int row = (vpos & 7) * 8;
        const uint32_t ty = uint32_t(vpos >> (LARGE ? 4 : 3)) & 63;
        const bool upper = (vpos & 8) == 0;
        BgMapRow map_row;
        set_bg_map_row(map_row, bases, ty);
        // A unit is 8 pixels wide, so a 16x16 tile covers two: unit 5 is the right half of map
        // column 2. Columns past the map's edge wrap inside map_row.entry.
        auto entry_at = [&](int unit) -> uint32_t {
            if (!LARGE) return map_row.entry(uint32_t(unit));
            return large_tile_quarter(map_row.entry(uint32_t(unit >> 1)), upper, unit & 1);
        };
        for (int k = 0; k < spans; ++k)
            walk_tile_pieces(pieces, entry_at, prepare, y * PICTURE_PITCH, left[k], right[k], left[k] + s.h_offset,
                             row, lines);
        y += lines;
    }
}

using BgWalker = void (*)(int background, int depth_low, int depth_high);

// By triple index: the walkers with that triple's whole-tile and clipped
// drawers inlined.
template <bool LARGE>
constexpr BgWalker INLINE_WALKERS[BLEND_TRIPLES] = {
    render_bg_tiles<LARGE, InlinePieces<BlendWriter<BlendAdd>>>,
    render_bg_tiles<LARGE, InlinePieces<BlendWriter<BlendAdd>>>,
    render_bg_tiles<LARGE, InlinePieces<BlendWriter<BlendAddHalfFixed>>>,
    render_bg_tiles<LARGE, InlinePieces<BlendWriter<BlendAddHalf>>>,
    render_bg_tiles<LARGE, InlinePieces<BlendWriter<BlendSub>>>,
    render_bg_tiles<LARGE, InlinePieces<BlendWriter<BlendSub>>>,
    render_bg_tiles<LARGE, InlinePieces<BlendWriter<BlendSubHalfFixed>>>,
    render_bg_tiles<LARGE, InlinePieces<BlendWriter<BlendSubHalf>>>,
    render_bg_tiles<LARGE, InlinePieces<PlainWriter>>,
};

// The inlined walker when the slots hold the drawers of the triple in use,
// else the walker that calls through the slots.
template <bool LARGE>
void render_bg_walk(int background, int depth_low, int depth_high) {
    // The same m picks the drawers to compare and the inlined walker, so INLINE_WALKERS must keep
    // the order of BlendDrawerTable. A mode outside the table counts as plain.
    const uint32_t m = blend_mode < uint32_t(BLEND_TRIPLES) ? blend_mode : BLEND_PLAIN;
    if (drawer_slots_hold(BlendDrawerTable[m]))
        INLINE_WALKERS<LARGE>[m](background, depth_low, depth_high);
    else
        render_bg_tiles<LARGE, SlotPieces>(background, depth_low, depth_high);
}

}  // namespace

void render_bg_8x8(int, int background, int depth_low, int depth_high) {
    render_bg_walk<false>(background, depth_low, depth_high);
}

void render_bg_16x16(int, int background, int depth_low, int depth_high) {
    render_bg_walk<true>(background, depth_low, depth_high);
}

// Fills the shared tile_fetch state first, because the walkers and what they call take the tile
// format from there and not from parameters.
void draw_bg_layer(int mode, int background, int depth_low, int depth_high) {
    // Four backgrounds to a mode: mode 3 with background 1 gives 13, where bits_per_pixel holds 4.
    const int i = (mode & 7) * 4 + (background & 3);
    const BgRecord& bg = ppu.bg[background];
    tile_fetch.tile_size = bg_mode_tables.tile_size[bg.large_tiles ? 1 : 0];
    tile_fetch.bits_per_pixel = bg_mode_tables.bits_per_pixel[i];
    select_tile_converter();
    tile_fetch.tile_shift = bg_mode_tables.tile_shift[i];
    tile_fetch.palette_shift = bg_mode_tables.palette_shift[i];
    tile_fetch.palette_mask = bg_mode_tables.palette_mask[i];
    select_tile_cache(bg_mode_tables.cache_index[i]);
    tile_fetch.tile_base = bg.name_base * 2;
    // Cleared for each layer so that direct colour set for background 0 does not carry over to the
    // next one.
    tile_fetch.direct_colour = 0;
    if (background == 0 && (mode == 3 || mode == 4) && (render_state.latched_colour_select & 1)) {
        if (ppu_render.direct_colour_stale) build_direct_colour_table();
        tile_fetch.direct_colour = 1;
    }
    // A mosaic of size 1 would change nothing and takes the normal path. A larger one goes before
    // the mode's own walker, offset-per-tile and hi-res included.
    if (ppu.bg_mosaic[background] && ppu.mosaic_size >= 2) {
        render_bg_mosaic(mode, background, depth_low, depth_high);
        return;
    }
    switch (mode) {
    case 0:
    case 1:
    case 3:
        // In mode 0 each background has its own 32 colours, so background 2 starts at 64. The
        // walkers for the other modes set their palette start themselves.
        tile_fetch.palette_start = mode == 0 ? background * 32 : 0;
        select_bg_palette();
        if (tile_fetch.tile_size == 8)
            render_bg_8x8(mode, background, depth_low, depth_high);
        else
            render_bg_16x16(mode, background, depth_low, depth_high);
        break;
    case 2:
    case 4: render_bg_offset_per_tile(mode, background, depth_low, depth_high); break;
    case 5:
    case 6: render_bg_hires(mode, background, depth_low, depth_high); break;
    // Mode 7 has no tile walker here and draws nothing.
    default: break;
    }
}
