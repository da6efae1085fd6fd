// The background walkers for mosaic, offset-per-tile (modes 2 and 4) and
// hi-res (modes 5 and 6).
#include "picture/bg_layers.h"
#include "picture/bg_walk.h"
#include "picture/line_tables.h"
#include "picture/tile_cache.h"

namespace {

// The 8x8 tile (or the quarter of a 16x16 tile) at layer pixel (h, v).
uint32_t entry_at_pixel(const BgMapBases& bases, bool large, int h, int v) {
    // The masks wrap the position at 64 tiles each way.
    if (!large) return bg_map_entry(bases, uint32_t(h >> 3) & 63, uint32_t(v >> 3) & 63);
    // Bit 3 of each coordinate picks the quarter: h = 24, v = 5 is map column 1, row 0, and its
    // upper right quarter.
    const uint32_t e = bg_map_entry(bases, uint32_t(h >> 4) & 63, uint32_t(v >> 4) & 63);
    return large_tile_quarter(e, (v & 8) == 0, (h & 8) != 0);
}

// draw_bg_layer branches off to the mosaic walker before it sets a palette start, so without this
// the start of an earlier layer would remain in use.
void set_palette_start(int mode, int background) {
    tile_fetch.palette_start = mode == 0 ? background * 32 : 0;
    select_bg_palette();
}

}  // namespace

// Paints blocks of up to size x size pixels, each in the colour of a single tile pixel, chosen by
// hpos & 7 and row.
void render_bg_mosaic(int mode, int background, int depth_low, int depth_high) {
    set_palette_start(mode, background);
    last_blank_entry = -1;
    const int size = ppu.mosaic_size;
    const bool large = tile_fetch.tile_size == 16;
    const BgMapBases bases = bg_map_bases(ppu.bg[background]);
    int left[MAX_CLIP_SPANS], right[MAX_CLIP_SPANS];
    const int spans = layer_spans(background, left, right);
    const int last = render_state.last_line;

    for (int y = render_state.first_line; y <= last;) {
        const int rem = y % size;
        int lines = size - rem;
        if (lines > last - y + 1) lines = last - y + 1;
        // A scroll change inside a block splits it; the remainder is drawn with the new scroll in
        // the next round.
        lines = lines_with_same_scroll(background, y, lines);
        const LineScroll& s = LineScrollTable[y].bg[background];
        const int vpos = s.v_offset_plus_one + y - rem;
        const int row = (vpos & 7) * 8;
        for (int k = 0; k < spans; ++k) {
            for (int x = left[k]; x < right[k];) {
                // The first piece is shortened to bring x onto the block grid: left = 10 with size
                // 4 gives 2 pixels, and the next piece starts at 12.
                int width = x == left[k] ? size - x % size : size;
                if (width > right[k] - x) width = right[k] - x;
                const int hpos = s.h_offset + x;
                const uint32_t entry = entry_at_pixel(bases, large, hpos, vpos);
                if (int32_t(entry) != last_blank_entry) {
                    set_entry_depth(entry, depth_low, depth_high);
                    tile_drawer_set.large_pixel(entry, y * PICTURE_PITCH + x, hpos & 7, width, row, lines);
                }
                x += width;
            }
        }
        y += lines;
    }
}

// Background 2's map serves as a table of scroll offsets, one entry per tile column, that replace
// the layer's own. It works one line at a time, since the scroll of either background may differ
// on each line.
void render_bg_offset_per_tile(int mode, int background, int depth_low, int depth_high) {
    tile_fetch.palette_start = 0;
    select_bg_palette();
    last_blank_entry = -1;
    const bool large = tile_fetch.tile_size == 16;
    // Width of the layer in pixels less one: 64 tiles of 16 or of 8.
    const int column_mask = large ? 0x3FF : 0x1FF;
    // Each of the two backgrounds has its own bit in a table entry that says whether the entry
    // applies to it.
    const uint32_t enable = background == 0 ? 0x2000 : 0x4000;
    const BgMapBases bases = bg_map_bases(ppu.bg[background]);
    const BgMapBases data = bg_map_bases(ppu.bg[2]);
    int left[MAX_CLIP_SPANS], right[MAX_CLIP_SPANS];
    const int spans = layer_spans(background, left, right);

    for (int y = render_state.first_line; y <= render_state.last_line; ++y) {
        const LineScroll own = LineScrollTable[y].bg[background];
        const LineScroll bg3 = LineScrollTable[y].bg[2];
        // The 1 comes off because the table stores the offset plus one. y is not added, so the
        // data row depends on background 2's scroll alone.
        const uint32_t data_row = uint32_t((bg3.v_offset_plus_one - 1) >> 3) & 63;
        for (int k = 0; k < spans; ++k) {
            for (int x = left[k]; x < right[k];) {
                int v1 = own.v_offset_plus_one;
                int h = own.h_offset;
                if (x != 0) {  // the first tile of a span at column 0 keeps the own offsets
                    // The - 1 makes a tile starting at x = 8 read data column 0 when background 2
                    // is not scrolled, so the table's first entry belongs to the second column.
                    const uint32_t data_column = uint32_t(((x + bg3.h_offset - 1) & column_mask) >> 3) & 63;
                    const uint32_t h_entry = bg_map_entry(data, data_column, data_row);
                    if (mode == 2) {
                        // Mode 2 keeps the vertical offsets in the row below the horizontal ones,
                        // wrapping after row 63.
                        const uint32_t v_entry = bg_map_entry(data, data_column, (data_row + 1) & 63);
                        // The + 1 puts the value in the same form as v_offset_plus_one. The flag
                        // bits left in it do no harm, as entry_at_pixel masks them away.
                        if (v_entry & enable) v1 = int(v_entry) + 1;
                        // The low three bits stay the layer's own, so the replacement moves by
                        // whole tiles: 0x2013 with an own offset of 5 gives 0x2015.
                        if (h_entry & enable) h = int(h_entry & ~7u) | (own.h_offset & 7);
                    } else if (h_entry & enable) {
                        // Mode 4 has one entry per column, and bit 15 says whether it replaces the
                        // vertical or the horizontal offset.
                        if (h_entry & 0x8000)
                            v1 = int(h_entry) + 1;
                        else
                            h = int(h_entry);
                    }
                }
                const int hpos = h + x;
                const int vpos = v1 + y;
                const int fine = hpos & 7;
                int count = 8 - fine;
                if (count > right[k] - x) count = right[k] - x;
                const uint32_t entry = entry_at_pixel(bases, large, hpos, vpos);
                if (int32_t(entry) != last_blank_entry) {
                    set_entry_depth(entry, depth_low, depth_high);
                    // The offset is where the tile's column 0 would fall, which may lie left of
                    // the span; fine then skips the columns before x.
                    tile_drawer_set.clipped(entry, y * PICTURE_PITCH + x - fine, fine, count, (vpos & 7) * 8, 1);
                }
                x += count;
            }
        }
    }
}

// Walks in a doubled horizontal space of 512 positions, where 8 positions cover 4 picture columns.
void render_bg_hires(int, int background, int depth_low, int depth_high) {
    tile_fetch.palette_start = 0;
    select_bg_palette();
    last_blank_entry = -1;
    const bool large = tile_fetch.tile_size == 16;
    const BgMapBases bases = bg_map_bases(ppu.bg[background]);
    int left[MAX_CLIP_SPANS], right[MAX_CLIP_SPANS];
    const int spans = layer_spans(background, left, right);
    const int last = render_state.last_line;

    for (int y = render_state.first_line; y <= last;) {
        const LineScroll s = LineScrollTable[y].bg[background];
        const int vpos = s.v_offset_plus_one + y;
        int lines = 8 - (vpos & 7);
        if (lines > last - y + 1) lines = last - y + 1;
        lines = lines_with_same_scroll(background, y, lines);
        const int row = (vpos & 7) * 8;
        const uint32_t ty = uint32_t(vpos >> (large ? 4 : 3)) & 63;
        const bool upper = (vpos & 8) == 0;
        // A 16-pixel map tile in the doubled space is two 8x8 halves.
        auto half_entry = [&](int unit) -> uint32_t {
            const uint32_t e = bg_map_entry(bases, uint32_t(unit >> 1) & 63, ty);
            const int half = unit & 1;
            if (large) return large_tile_quarter(e, upper, half);
            // The right half is the next tile number, and horizontal flip (0x4000) swaps the two:
            // entry 0x4005 shows 0x4006 first, then 0x4005.
            return (e & 0x4000) ? (e + 1 - half) & 0xFFFF : (e + half) & 0xFFFF;
        };
        auto draw_half = [&](int unit, int offset, int first, int count) {
            const uint32_t entry = half_entry(unit);
            // Tested before the depth is set, so a blank tile costs no further work.
            if (int32_t(entry) == last_blank_entry) return;
            set_entry_depth(entry, depth_low, depth_high);
            if (first == 0 && count == 8)
                tile_drawer_set.hires(entry, offset, row, lines);
            else
                tile_drawer_set.hires_clipped(entry, offset, first, count, row, lines);
        };
        const int base = y * PICTURE_PITCH;
        for (int k = 0; k < spans; ++k) {
            int x = 2 * left[k];
            const int end = 2 * right[k];
            // x and the doubled scroll are both even, so fine is even too and the divisions by 2
            // below are exact.
            const int position = x + 2 * s.h_offset;
            int unit = position >> 3;
            const int fine = position & 7;
            if (fine) {
                // The span may end inside this first tile; the smaller count then brings x to end
                // and the loop below does not run.
                const int count = end - x < 8 - fine ? end - x : 8 - fine;
                draw_half(unit, base + (x - fine) / 2, fine, count);
                x += count;
                ++unit;
            }
            // The last piece may be narrower than 8, and draw_half then takes the clipped drawer.
            for (; x < end; x += 8, ++unit) draw_half(unit, base + x / 2, 0, end - x < 8 ? end - x : 8);
        }
        y += lines;
    }
}
