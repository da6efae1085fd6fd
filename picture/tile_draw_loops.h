// The pixel loops shared by every tile drawer, written once over a pixel
// writer (plain, or one colour-maths operation) and instantiated per flip case.
#pragma once
#include <cstdint>
#include <cstring>
#include "picture/colour_maths.h"
#include "picture/ppu_state.h"
#include "picture/tile_cache.h"

// Plain write: depth test strictly below depth_test against line_depth.
struct PlainWriter {
    uint16_t* out = render_state.line_output;
    uint8_t* depth = render_state.line_depth;
    const uint32_t* palette = render_state.tile_palette;
    uint8_t test = render_state.depth_test;
    uint8_t write = render_state.depth_write;

    void put(int pos, uint8_t pixel) { put_colour(pos, palette[pixel]); }
    void put_colour(int pos, uint32_t colour) {
        if (depth[pos] < test) {
            out[pos] = uint16_t(colour);
            depth[pos] = write;
        }
    }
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

    void put(int pos, uint8_t pixel) { put_colour(pos, palette[pixel]); }
    void put_colour(int pos, uint32_t m) {
        if (depth[pos] < test) {
            const uint32_t d = sub_depth[pos];
            out[pos] = uint16_t(d ? Op::apply(m, d, fixed, sub[pos]) : m);
            depth[pos] = write;
        }
    }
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

template <class W>
inline void draw_columns(uint32_t entry, int offset, int first, int count, int row, int lines) {
    const uint8_t* slot = fetch_tile(entry);
    if (!slot) return;
    W w;
    switch ((entry >> 14) & 3) {
    case 0: tile_columns<W, false, false>(w, slot, offset, first, count, row, lines); break;
    case 1: tile_columns<W, true, false>(w, slot, offset, first, count, row, lines); break;
    case 2: tile_columns<W, false, true>(w, slot, offset, first, count, row, lines); break;
    default: tile_columns<W, true, true>(w, slot, offset, first, count, row, lines); break;
    }
}

// Whole 8-pixel rows: a row whose eight pixels are all 0 is skipped by one
// 64-bit test (memcpy: the slot may not be 8-byte aligned on every host).
template <class W, bool HFLIP, bool VFLIP>
inline void tile_rows(W& w, const uint8_t* slot, int offset, int row, int lines) {
    const int ty = row >> 3;
    for (int l = 0; l < lines; ++l, offset += PICTURE_PITCH) {
        const uint8_t* src = slot + ((VFLIP ? 7 - ty - l : ty + l) & 7) * 8;
        uint64_t any;
        std::memcpy(&any, src, sizeof any);
        if (!any) continue;
        // A byte is 0 where (x - 0x01..) & ~x has its top bit set.
        if (!((any - 0x0101010101010101ull) & ~any & 0x8080808080808080ull)) {
            for (int c = 0; c < 8; ++c) w.put(offset + c, src[HFLIP ? 7 - c : c]);
            continue;
        }
        for (int c = 0; c < 8; ++c) {
            const uint8_t p = src[HFLIP ? 7 - c : c];
            if (p) w.put(offset + c, p);
        }
    }
}

template <class W>
inline void draw_whole(uint32_t entry, int offset, int row, int lines) {
    const uint8_t* slot = fetch_tile(entry);
    if (!slot) return;
    W w;
    switch ((entry >> 14) & 3) {
    case 0: tile_rows<W, false, false>(w, slot, offset, row, lines); break;
    case 1: tile_rows<W, true, false>(w, slot, offset, row, lines); break;
    case 2: tile_rows<W, false, true>(w, slot, offset, row, lines); break;
    default: tile_rows<W, true, true>(w, slot, offset, row, lines); break;
    }
}

// Clipped: the column range is kept inside the tile, a count of 0 draws nothing.
template <class W>
inline void draw_clipped(uint32_t entry, int offset, int first, int count, int row, int lines) {
    if (first < 0 || first > 7) return;
    if (count > 8 - first) count = 8 - first;
    if (count <= 0) return;
    draw_columns<W>(entry, offset, first, count, row, lines);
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
