// The tile drawers: the five plain members of TileDrawerSet and the nine
// colour-maths triples of BlendDrawerTable. Positions are pixel indices into
// the 320-wide line buffers (line * 320 + column); a drawer forms a buffer
// index only for the columns it writes, so the tile origin may lie left of
// column 0.
#pragma once
#include <cstdint>

using WholeTileDrawer = void (*)(uint32_t entry, int offset, int row, int lines);
using ClippedTileDrawer = void (*)(uint32_t entry, int offset, int first, int count, int row, int lines);
using LargePixelDrawer = void (*)(uint32_t entry, int offset, int column, int width, int row, int lines);

struct TileDrawerSet {
    LargePixelDrawer large_pixel;
    ClippedTileDrawer hires_clipped;
    WholeTileDrawer hires;
    ClippedTileDrawer clipped;
    WholeTileDrawer whole;
};

struct BlendDrawerTriple {
    WholeTileDrawer whole;
    ClippedTileDrawer clipped;
    LargePixelDrawer large_pixel;
};

// Triple index: bit 2 subtract, bit 1 half, bit 0 sub-screen operand; 8 plain.
constexpr uint32_t BLEND_PLAIN = 8;
constexpr int BLEND_TRIPLES = 9;
extern const BlendDrawerTriple BlendDrawerTable[BLEND_TRIPLES];

extern TileDrawerSet tile_drawer_set;
// The triple index in use for the layer being drawn (BLEND_PLAIN when plain).
extern uint32_t blend_mode;

// Triple index from CGADSUB and CGWSEL.
constexpr uint32_t blend_index(uint8_t colour_add_sub, uint8_t colour_select) {
    return uint32_t(((colour_add_sub >> 5) & 6) | ((colour_select & 2) >> 1));
}

// Load the whole-tile, clipped and large-pixel slots from a triple. Inline:
// every layer of every flush installs one.
inline void install_blend_triple(uint32_t index) {
    const BlendDrawerTriple& t = BlendDrawerTable[index < BLEND_TRIPLES ? index : BLEND_PLAIN];
    tile_drawer_set.whole = t.whole;
    tile_drawer_set.clipped = t.clipped;
    tile_drawer_set.large_pixel = t.large_pixel;
}

// Whether the whole-tile and clipped slots hold the drawers of a triple, so a
// walker may draw with that pair inlined.
inline bool drawer_slots_hold(const BlendDrawerTriple& t) {
    return tile_drawer_set.whole == t.whole && tile_drawer_set.clipped == t.clipped;
}

void draw_tile(uint32_t entry, int offset, int row, int lines);
void draw_tile_clipped(uint32_t entry, int offset, int first, int count, int row, int lines);
void draw_large_pixel(uint32_t entry, int offset, int column, int width, int row, int lines);
void draw_tile_hires(uint32_t entry, int offset, int row, int lines);
void draw_tile_hires_clipped(uint32_t entry, int offset, int first, int count, int row, int lines);

void draw_tile_add(uint32_t entry, int offset, int row, int lines);
void draw_tile_add_clipped(uint32_t entry, int offset, int first, int count, int row, int lines);
void draw_tile_add_half(uint32_t entry, int offset, int row, int lines);
void draw_tile_add_half_clipped(uint32_t entry, int offset, int first, int count, int row, int lines);
void draw_tile_add_half_fixed(uint32_t entry, int offset, int row, int lines);
void draw_tile_add_half_fixed_clipped(uint32_t entry, int offset, int first, int count, int row, int lines);
void draw_tile_sub(uint32_t entry, int offset, int row, int lines);
void draw_tile_sub_clipped(uint32_t entry, int offset, int first, int count, int row, int lines);
void draw_tile_sub_half(uint32_t entry, int offset, int row, int lines);
void draw_tile_sub_half_clipped(uint32_t entry, int offset, int first, int count, int row, int lines);
void draw_tile_sub_half_fixed(uint32_t entry, int offset, int row, int lines);
void draw_tile_sub_half_fixed_clipped(uint32_t entry, int offset, int first, int count, int row, int lines);

void draw_large_pixel_add(uint32_t entry, int offset, int column, int width, int row, int lines);
void draw_large_pixel_add_half(uint32_t entry, int offset, int column, int width, int row, int lines);
void draw_large_pixel_sub(uint32_t entry, int offset, int column, int width, int row, int lines);
void draw_large_pixel_sub_half(uint32_t entry, int offset, int column, int width, int row, int lines);
