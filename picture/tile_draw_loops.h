// The pixel loops shared by every tile drawer, written once over a pixel
// writer (plain, or one colour-maths operation) and instantiated per flip case.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include "picture/colour_maths.h"
#include "picture/ppu_state.h"
#include "picture/tile_cache.h"

// Forced inlining for the per-tile steps of the walkers' inlined drawers, so
// that the writer and the fetch parameters stay in registers for a whole line.
#define TILE_INLINE __attribute__((always_inline)) inline

// Four bytes of a tile row or of a depth row in one word (memcpy: the rows
// need not be aligned). The byte-parallel tests below keep every byte's
// result in that byte, so byte order does not matter.
inline uint32_t load_four(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// Bit 7 of each byte set where the byte of v is nonzero.
inline uint32_t nonzero_bytes(uint32_t v) { return (((v & 0x7F7F7F7Fu) + 0x7F7F7F7Fu) | v) & 0x80808080u; }

// Bit 7 of each byte set where the byte of d is below the byte of the
// pattern; each pattern byte at most 0x80, so the subtraction never borrows
// across bytes.
inline uint32_t below_bytes(uint32_t d, uint32_t pattern) {
    return ~(((d | 0x80808080u) - pattern) | d) & 0x80808080u;
}

// The four bytes of v in the opposite order.
inline uint32_t reverse_bytes(uint32_t v) {
    return v << 24 | (v & 0xFF00u) << 8 | (v >> 8 & 0xFF00u) | v >> 24;
}

// Plain write: depth test strictly below depth_test against line_depth.
struct PlainWriter {
    uint16_t* out = render_state.line_output;
    uint8_t* depth = render_state.line_depth;
    const uint32_t* palette = render_state.tile_palette;
    uint8_t test = render_state.depth_test;
    uint8_t write = render_state.depth_write;
    uint32_t below = test * 0x01010101u;  // the test in every byte, for tile_rows

    void put(ptrdiff_t pos, uint8_t pixel) { put_colour(pos, palette[pixel]); }
    void put_colour(ptrdiff_t pos, uint32_t colour) {
        if (depth[pos] < test) {
            out[pos] = uint16_t(colour);
            depth[pos] = write;
        }
    }
    // The colours of pixels whose depths are known to pass (no depth stamp),
    // from column pos on: copied pointers, held in registers for one row.
    struct Row {
        uint16_t* out;
        const uint32_t* palette;
        TILE_INLINE void colour(int c, uint8_t pixel) const { out[c] = uint16_t(palette[pixel]); }
    };
    Row row_at(ptrdiff_t pos) const { return {out + pos, palette}; }
};

// Colour-maths write: tests and stamps the main screen's depth, combines with
// the fixed colour or the sub-screen pixel by the sub-screen depth.
template <class Op>
struct BlendWriter {
    uint16_t* out = render_state.line_output;
    uint8_t* depth = render_state.depth_buffer;
    const uint16_t* sub = render_state.subscreen_picture;
    const uint8_t* sub_depth = render_state.subscreen_depth_buffer;
    const uint32_t* palette = render_state.tile_palette;
    uint32_t fixed = render_state.fixed_colour;
    uint8_t test = render_state.depth_test;
    uint8_t write = render_state.depth_write;
    uint32_t below = test * 0x01010101u;

    void put(ptrdiff_t pos, uint8_t pixel) { put_colour(pos, palette[pixel]); }
    void put_colour(ptrdiff_t pos, uint32_t m) {
        if (depth[pos] < test) {
            const uint32_t d = sub_depth[pos];
            out[pos] = uint16_t(d ? Op::apply(m, d, fixed, sub[pos]) : m);
            depth[pos] = write;
        }
    }
    struct Row {
        uint16_t* out;
        const uint16_t* sub;
        const uint8_t* sub_depth;
        const uint32_t* palette;
        uint32_t fixed;
        TILE_INLINE void colour(int c, uint8_t pixel) const {
            const uint32_t m = palette[pixel];
            const uint32_t d = sub_depth[c];
            out[c] = uint16_t(d ? Op::apply(m, d, fixed, sub[c]) : m);
        }
    };
    Row row_at(ptrdiff_t pos) const { return {out + pos, sub + pos, sub_depth + pos, palette, fixed}; }
};

// Columns first .. first + count - 1 of `lines` tile rows from `row`.
template <class W, bool HFLIP, bool VFLIP>
inline void tile_columns(W& w, const uint8_t* slot, int offset, int first, int count, int row, int lines) {
    const int ty = row >> 3;
    const int end = first + count;
    for (int l = 0; l < lines; ++l, offset += PICTURE_PITCH) {
        const uint8_t* src = slot + ((VFLIP ? 7 - ty - l : ty + l) & 7) * 8;
        for (int c = first; c < end; ++c) {
            const uint8_t p = src[HFLIP ? 7 - c : c];
            if (p) w.put(offset + c, p);
        }
    }
}

// Clipped: the column range is kept inside the tile, a count of 0 draws
// nothing; the writer's palette is that of the fetched tile.
template <class W>
inline void draw_columns_of(W& w, const uint8_t* slot, uint32_t entry, int offset, int first, int count, int row,
                            int lines) {
    switch ((entry >> 14) & 3) {
    case 0: tile_columns<W, false, false>(w, slot, offset, first, count, row, lines); break;
    case 1: tile_columns<W, true, false>(w, slot, offset, first, count, row, lines); break;
    case 2: tile_columns<W, false, true>(w, slot, offset, first, count, row, lines); break;
    default: tile_columns<W, true, true>(w, slot, offset, first, count, row, lines); break;
    }
}

inline bool clip_columns(int first, int& count) {
    if (first < 0 || first > 7) return false;
    if (count > 8 - first) count = 8 - first;
    return count > 0;
}

template <class W>
inline void draw_clipped(uint32_t entry, int offset, int first, int count, int row, int lines) {
    if (!clip_columns(first, count)) return;
    const uint8_t* slot = fetch_tile(entry);
    if (!slot) return;
    W w;
    draw_columns_of(w, slot, entry, offset, first, count, row, lines);
}

// Bit 7 of each byte set where the depth byte passes, columns 0-3 and 4-7
// of the row at pos; the writer's test at most 0x80.
template <class W>
TILE_INLINE void row_passes(const W& w, ptrdiff_t pos, uint32_t& pass_left, uint32_t& pass_right) {
    pass_left = below_bytes(load_four(w.depth + pos), w.below);
    pass_right = below_bytes(load_four(w.depth + pos + 4), w.below);
}

// The pixels of one whole 8-pixel row (tile bytes left and right, as
// loaded) whose depth bytes pass: a row drawn whole is written without
// per-pixel tests, the others test one mask byte per pixel.
template <class W, bool HFLIP>
TILE_INLINE void draw_passing(W& w, const uint8_t* src, ptrdiff_t pos, uint32_t left, uint32_t right,
                              uint32_t pass_left, uint32_t pass_right) {
    const uint32_t opaque_left = HFLIP ? reverse_bytes(nonzero_bytes(right)) : nonzero_bytes(left);
    const uint32_t opaque_right = HFLIP ? reverse_bytes(nonzero_bytes(left)) : nonzero_bytes(right);
    const uint32_t draw_left = opaque_left & pass_left, draw_right = opaque_right & pass_right;
    const typename W::Row r = w.row_at(pos);
    uint8_t* const depth = w.depth + pos;
    const uint8_t write = w.write;
    if ((draw_left & draw_right) == 0x80808080u) {
#pragma GCC unroll 8
        for (int c = 0; c < 8; ++c) r.colour(c, src[HFLIP ? 7 - c : c]);
        std::memset(depth, write, 8);
        return;
    }
    uint8_t draw[8];
    std::memcpy(draw, &draw_left, 4);
    std::memcpy(draw + 4, &draw_right, 4);
#pragma GCC unroll 8
    for (int c = 0; c < 8; ++c) {
        if (!draw[c]) continue;
        r.colour(c, src[HFLIP ? 7 - c : c]);
        depth[c] = write;
    }
}

// One whole 8-pixel row, eight pixels and eight depth bytes tested at once;
// a row with nothing to draw is skipped.
template <class W, bool HFLIP>
TILE_INLINE void tile_row(W& w, const uint8_t* src, ptrdiff_t pos) {
    const uint32_t left = load_four(src), right = load_four(src + 4);
    if (!(left | right)) return;
    if (w.test > 0x80) {
        for (int c = 0; c < 8; ++c) {
            const uint8_t p = src[HFLIP ? 7 - c : c];
            if (p) w.put(pos + c, p);
        }
        return;
    }
    uint32_t pass_left, pass_right;
    row_passes(w, pos, pass_left, pass_right);
    if (!(pass_left | pass_right)) return;
    draw_passing<W, HFLIP>(w, src, pos, left, right, pass_left, pass_right);
}

// `lines` whole rows from tile row row / 8 (vertically flipped: upwards).
template <class W, bool HFLIP>
TILE_INLINE void tile_rows(W& w, const uint8_t* slot, bool vflip, int offset, int row, int lines) {
    const int ty = row >> 3;
    for (int l = 0; l < lines; ++l, offset += PICTURE_PITCH)
        tile_row<W, HFLIP>(w, slot + ((vflip ? 7 - ty - l : ty + l) & 7) * 8, offset);
}

template <class W>
TILE_INLINE void draw_rows_of(W& w, const uint8_t* slot, uint32_t entry, int offset, int row, int lines) {
    if (entry & 0x4000)
        tile_rows<W, true>(w, slot, (entry & 0x8000) != 0, offset, row, lines);
    else
        tile_rows<W, false>(w, slot, (entry & 0x8000) != 0, offset, row, lines);
}

template <class W>
inline void draw_whole(uint32_t entry, int offset, int row, int lines) {
    const uint8_t* slot = fetch_tile(entry);
    if (!slot) return;
    W w;
    if (lines == 1) {  // a flush of one line: no row loop
        const uint8_t* src = slot + (((entry & 0x8000) ? 7 - (row >> 3) : row >> 3) & 7) * 8;
        if (entry & 0x4000)
            tile_row<W, true>(w, src, offset);
        else
            tile_row<W, false>(w, src, offset);
        return;
    }
    draw_rows_of(w, slot, entry, offset, row, lines);
}

// One tile pixel painted into a block of width x lines pixels.
template <class W>
inline void draw_block(uint32_t entry, int offset, int column, int width, int row, int lines) {
    const uint8_t* slot = fetch_tile(entry);
    if (!slot) return;
    const int ty = (row >> 3) & 7;
    const int y = (entry & 0x8000) ? 7 - ty : ty;
    const int x = (entry & 0x4000) ? 7 - (column & 7) : (column & 7);
    const uint8_t p = slot[y * 8 + x];
    if (!p) return;
    W w;
    const uint32_t colour = w.palette[p];
    for (int l = 0; l < lines; ++l, offset += PICTURE_PITCH)
        for (int c = 0; c < width; ++c) w.put_colour(offset + c, colour);
}

// The whole-tile and clipped pieces of one writer drawn in place: the
// walkers' inlined form of a drawer pair, with the writer (buffers, fixed
// colour) and the fetch parameters set up once per layer, the depth set per
// entry. A layer walk uses one at a time (it keeps last_blank_entry).
template <class W>
struct InlinePieces {
    W w;
    TileFetchView view;
    int32_t blank = last_blank_entry;

    bool skipped(uint32_t entry) const { return int32_t(entry) == blank; }
    // Depth and depth pattern of entries with the priority bit clear and set.
    uint8_t depth[2] = {0, 0};
    uint32_t below[2] = {0, 0};
    void set_depth_pair(uint8_t low, uint8_t high) {
        depth[0] = low;
        depth[1] = high;
        below[0] = low * 0x01010101u;
        below[1] = high * 0x01010101u;
    }
    // Set when every depth byte the walk meets is known to pass (rows that
    // no layer has drawn into yet, all below both depths).
    bool depths_pass = false;
    void set_depths_pass(bool pass) { depths_pass = pass; }
    TILE_INLINE void use_entry_depth(uint32_t entry) {
        const uint32_t priority = (entry >> 13) & 1;
        w.test = w.write = depth[priority];
        w.below = below[priority];
    }
    TILE_INLINE bool fetch(uint32_t entry, const uint8_t*& slot) {
        if (view.fetch(entry, slot, w.palette)) return true;
        blank = int32_t(entry);
        return false;
    }
    TILE_INLINE void whole(uint32_t entry, int offset, int row, int lines) {
        const uint8_t* slot;
        if (lines == 1 && w.test <= 0x80) {
            // One row: the depth test comes first, so a piece hidden under
            // nearer pixels costs no fetch.
            uint32_t pass_left = 0x80808080u, pass_right = 0x80808080u;
            if (!depths_pass) {
                row_passes(w, offset, pass_left, pass_right);
                if (!(pass_left | pass_right)) return;
            }
            if (!fetch(entry, slot)) return;
            const uint8_t* src = slot + (((entry & 0x8000) ? 7 - (row >> 3) : row >> 3) & 7) * 8;
            const uint32_t left = load_four(src), right = load_four(src + 4);
            if (!(left | right)) return;
            if (entry & 0x4000)
                draw_passing<W, true>(w, src, offset, left, right, pass_left, pass_right);
            else
                draw_passing<W, false>(w, src, offset, left, right, pass_left, pass_right);
            return;
        }
        if (fetch(entry, slot)) draw_rows_of(w, slot, entry, offset, row, lines);
    }
    void clipped(uint32_t entry, int offset, int first, int count, int row, int lines) {
        const uint8_t* slot;
        if (clip_columns(first, count) && fetch(entry, slot))
            draw_columns_of(w, slot, entry, offset, first, count, row, lines);
    }
};
