// The background layers of the tiled modes: the per-mode tables, the map
// layout, the layer set-up and the five walkers (8x8, 16x16, mosaic,
// offset-per-tile, hi-res) that hand tiles to TileDrawerSet.
#pragma once
#include <cstdint>
#include <cstring>
#include "core/memory_map.h"
#include "picture/ppu_state.h"

struct BgModeTables {
    uint8_t bits_per_pixel[32];  // indexed by mode * 4 + background
    uint8_t cache_index[32];
    uint8_t tile_shift[32];
    uint8_t palette_mask[32];
    uint8_t palette_shift[32];
    uint8_t tile_size[2];  // by large_tiles
};

extern const BgModeTables bg_mode_tables;
// Added to a 16x16 map entry for the 8x8 quarter: index = upper half * 8 +
// vertical flip * 4 + horizontal flip * 2 + right half.
extern const uint16_t large_tile_offsets[16];

// VRAM byte addresses of a background's four 32x32 maps.
struct BgMapBases {
    uint32_t map[4];
};

BgMapBases bg_map_bases(const BgRecord& bg);
// Byte address of the entry at tile column tx and tile row ty (both 0-63).
// Inline: the walkers read one entry per tile piece.
inline uint32_t bg_map_entry_address(const BgMapBases& bases, uint32_t tx, uint32_t ty) {
    const uint32_t map = ((tx >> 5) & 1) | ((ty >> 4) & 2);
    return (bases.map[map] + ((ty & 31) * 32 + (tx & 31)) * 2) & 0xFFFF;
}
inline uint16_t bg_map_entry(const BgMapBases& bases, uint32_t tx, uint32_t ty) {
    const uint32_t a = bg_map_entry_address(bases, tx, ty);
    return uint16_t(memory.vram[a] | memory.vram[(a + 1) & 0xFFFF] << 8);
}
// One tile row of a background's map: the 32 entries of its left map then
// the 32 of its right map, copied (wrapping at the end of video RAM) so that
// an entry is one indexed load.
struct BgMapRow {
    uint8_t entries[128];

    // The entry of tile column tx (taken modulo 64).
    uint16_t entry(uint32_t tx) const {
        const uint8_t* p = entries + (tx & 63) * 2;
        return uint16_t(p[0] | p[1] << 8);
    }
};
inline void set_bg_map_row(BgMapRow& row, const BgMapBases& bases, uint32_t ty) {
    const uint32_t lower = (ty >> 4) & 2;
    for (uint32_t h = 0; h < 2; ++h) {
        const uint32_t start = bases.map[lower | h] + (ty & 31) * 64;
        uint8_t* to = row.entries + h * 64;
        if (start + 64 <= 0x10000) {
            std::memcpy(to, memory.vram + start, 64);
            continue;
        }
        for (uint32_t i = 0; i < 64; ++i) to[i] = memory.vram[(start + i) & 0xFFFF];
    }
}
// The 8x8 quarter of a 16x16 map entry: upper = picture line in rows 0-7 of
// the tile, right = column in its pixels 8-15. A 16-bit sum.
inline uint32_t large_tile_quarter(uint32_t entry, bool upper, bool right) {
    const uint32_t index = (upper ? 8u : 0u) | ((entry >> 13) & 4) | ((entry >> 13) & 2) | (right ? 1u : 0u);
    return (entry + large_tile_offsets[index]) & 0xFFFF;
}

// The non-empty spans of one layer's entry of a clip record (none when the
// entry is unclipped, count 0). Returns the span count.
int clip_record_spans(const ClipRecord& clip, int layer, int* left, int* right);
// The clip spans of a layer in render_state.layer_clip: [0, 256) when the
// layer is unclipped; empty spans are left out. Returns the span count.
int layer_spans(int layer, int* left, int* right);

// Set up TileFetchState for a background and run the walker its mode and
// mosaic choose, with the depth pair (priority bit clear, set).
void draw_bg_layer(int mode, int background, int depth_low, int depth_high);

void render_bg_8x8(int mode, int background, int depth_low, int depth_high);
void render_bg_16x16(int mode, int background, int depth_low, int depth_high);
void render_bg_mosaic(int mode, int background, int depth_low, int depth_high);
void render_bg_offset_per_tile(int mode, int background, int depth_low, int depth_high);
void render_bg_hires(int mode, int background, int depth_low, int depth_high);
