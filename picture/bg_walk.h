// Helpers shared by the layer walkers: the depth of a map entry and the
// walk of one tile row across one column span.
#pragma once
#include <cstdint>
#include "picture/line_tables.h"
#include "picture/ppu_state.h"
#include "picture/tile_cache.h"
#include "picture/tile_drawers.h"

inline bool same_scroll(const LineScroll& a, const LineScroll& b) {
    return a.v_offset_plus_one == b.v_offset_plus_one && a.h_offset == b.h_offset;
}

// Lines from y (at most `limit`) whose scroll pair equals that of y.
inline int lines_with_same_scroll(int background, int y, int limit) {
    const LineScroll& s = LineScrollTable[y].bg[background];
    for (int n = 1; n < limit; ++n)
        if (!same_scroll(LineScrollTable[y + n].bg[background], s)) return n;
    return limit;
}

// The depth of a map entry: by its priority bit.
inline uint8_t entry_depth(uint32_t entry, int depth_low, int depth_high) {
    return uint8_t((entry & 0x2000) ? depth_high : depth_low);
}

inline void set_entry_depth(uint32_t entry, int depth_low, int depth_high) {
    const uint8_t d = entry_depth(entry, depth_low, depth_high);
    render_state.depth_test = d;
    render_state.depth_write = d;
}

// Tile pieces drawn through the slots of TileDrawerSet.
struct SlotPieces {
    bool skipped(uint32_t entry) const { return int32_t(entry) == last_blank_entry; }
    uint8_t depth[2] = {0, 0};
    // The depths of entries with the priority bit clear and set.
    void set_depth_pair(uint8_t low, uint8_t high) {
        depth[0] = low;
        depth[1] = high;
    }
    void set_depths_pass(bool) {}  // the drawers test every pixel
    void use_entry_depth(uint32_t entry) {
        const uint8_t d = depth[(entry >> 13) & 1];
        render_state.depth_test = d;
        render_state.depth_write = d;
    }
    void whole(uint32_t entry, int offset, int row, int lines) { tile_drawer_set.whole(entry, offset, row, lines); }
    void clipped(uint32_t entry, int offset, int first, int count, int row, int lines) {
        tile_drawer_set.clipped(entry, offset, first, count, row, lines);
    }
};

// Pieces of tile from column left up to right (exclusive) of the picture row
// at `base` (line * 320): position is the layer pixel shown at column left,
// entry_at(unit) the entry of 8-pixel unit position >> 3 and onwards,
// prepare(entry) is called before each drawn piece (depth, tile base), and
// pieces draws them (whole and clipped). A first partial tile that already
// reaches `right` ends the walk there.
template <class Pieces, class EntryAt, class Prepare>
inline void walk_tile_pieces(Pieces& pieces, EntryAt entry_at, Prepare prepare, int base, int left, int right,
                             int position, int row, int lines) {
    int x = left;
    int unit = position >> 3;
    const int fine = position & 7;
    if (fine) {
        const int count = right - left < 8 - fine ? right - left : 8 - fine;
        const uint32_t entry = entry_at(unit);
        if (!pieces.skipped(entry)) {
            prepare(entry);
            pieces.clipped(entry, base + left - fine, fine, count, row, lines);
        }
        x += count;
        ++unit;
    }
    for (; right - x >= 8; x += 8, ++unit) {
        const uint32_t entry = entry_at(unit);
        if (pieces.skipped(entry)) continue;
        prepare(entry);
        pieces.whole(entry, base + x, row, lines);
    }
    if (x < right) {
        const uint32_t entry = entry_at(unit);
        if (!pieces.skipped(entry)) {
            prepare(entry);
            pieces.clipped(entry, base + x, 0, right - x, row, lines);
        }
    }
}

// The same through the slots of TileDrawerSet.
template <class EntryAt, class Prepare>
inline void walk_tile_row(EntryAt entry_at, Prepare prepare, int base, int left, int right, int position, int row,
                          int lines) {
    SlotPieces pieces;
    walk_tile_pieces(pieces, entry_at, prepare, base, left, right, position, row, lines);
}
