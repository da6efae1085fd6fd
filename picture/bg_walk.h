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

inline void set_entry_depth(uint32_t entry, int depth_low, int depth_high) {
    const uint8_t d = uint8_t((entry & 0x2000) ? depth_high : depth_low);
    render_state.depth_test = d;
    render_state.depth_write = d;
}

// Pieces of tile from column left up to right (exclusive) of the picture row
// at `base` (line * 320): position is the layer pixel shown at column left,
// entry_at(unit) the entry of 8-pixel unit position >> 3 and onwards,
// prepare(entry) is called before each drawn piece (depth, tile base). A
// first partial tile that already reaches `right` ends the walk there.
template <class EntryAt, class Prepare>
inline void walk_tile_row(EntryAt entry_at, Prepare prepare, int base, int left, int right, int position, int row,
                          int lines) {
    int x = left;
    int unit = position >> 3;
    const int fine = position & 7;
    if (fine) {
        const int count = right - left < 8 - fine ? right - left : 8 - fine;
        const uint32_t entry = entry_at(unit);
        if (int32_t(entry) != last_blank_entry) {
            prepare(entry);
            tile_drawer_set.clipped(entry, base + left - fine, fine, count, row, lines);
        }
        x += count;
        ++unit;
    }
    for (; right - x >= 8; x += 8, ++unit) {
        const uint32_t entry = entry_at(unit);
        if (int32_t(entry) == last_blank_entry) continue;
        prepare(entry);
        tile_drawer_set.whole(entry, base + x, row, lines);
    }
    if (x < right) {
        const uint32_t entry = entry_at(unit);
        if (int32_t(entry) != last_blank_entry) {
            prepare(entry);
            tile_drawer_set.clipped(entry, base + x, 0, right - x, row, lines);
        }
    }
}
