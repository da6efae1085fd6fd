// The plain tile drawers (whole tile, clipped, large pixel, the two hi-res
// members), the drawer table by colour-maths mode and the drawer slots in use.
#include "picture/tile_drawers.h"
#include "picture/picture.h"
#include "picture/tile_draw_loops.h"

// Draws background and sprite tile pieces without colour maths and holds the table from which
// drawers are chosen per layer. Callers go through the slots in tile_drawer_set, which start out
// plain and are later reloaded from a table row or by the reset function. Whole, clipped and
// large-pixel drawers hand over to the shared templates with PlainWriter. The hi-res pair has its
// own row loop, which reduces a clip range to a four-bit column mask first.
TileDrawerSet tile_drawer_set = {draw_large_pixel, draw_tile_hires_clipped, draw_tile_hires, draw_tile_clipped,
                                 draw_tile};
uint32_t blend_mode = BLEND_PLAIN;

// The row order must match blend_index: with colour_add_sub 0xC0 and colour_select 2 it gives 6 |
// 1 = 7, the halved subtraction. The last row is also the fallback for an index out of range.
const BlendDrawerTriple BlendDrawerTable[BLEND_TRIPLES] = {
    {draw_tile_add, draw_tile_add_clipped, draw_large_pixel_add},
    {draw_tile_add, draw_tile_add_clipped, draw_large_pixel_add},
    {draw_tile_add_half_fixed, draw_tile_add_half_fixed_clipped, draw_large_pixel_add_half},
    {draw_tile_add_half, draw_tile_add_half_clipped, draw_large_pixel_add_half},
    {draw_tile_sub, draw_tile_sub_clipped, draw_large_pixel_sub},
    {draw_tile_sub, draw_tile_sub_clipped, draw_large_pixel_sub},
    {draw_tile_sub_half_fixed, draw_tile_sub_half_fixed_clipped, draw_large_pixel_sub_half},
    {draw_tile_sub_half, draw_tile_sub_half_clipped, draw_large_pixel_sub_half},
    {draw_tile, draw_tile_clipped, draw_large_pixel},
};

// Resets the hi-res slots too, which install_blend_triple leaves alone.
void install_plain_tile_drawers() {
    tile_drawer_set = {draw_large_pixel, draw_tile_hires_clipped, draw_tile_hires, draw_tile_clipped, draw_tile};
    blend_mode = BLEND_PLAIN;
}

void draw_tile(uint32_t entry, int offset, int row, int lines) { draw_whole<PlainWriter>(entry, offset, row, lines); }

void draw_tile_clipped(uint32_t entry, int offset, int first, int count, int row, int lines) {
    draw_clipped<PlainWriter>(entry, offset, first, count, row, lines);
}

void draw_large_pixel(uint32_t entry, int offset, int column, int width, int row, int lines) {
    draw_block<PlainWriter>(entry, offset, column, width, row, lines);
}

namespace {

// Hi-res: output column k shows tile pixel 2k (6 - 2k when flipped), only
// for the columns whose bit is set in `columns`.
template <bool HFLIP, bool VFLIP>
void hires_rows(const uint8_t* slot, int offset, unsigned columns, int row, int lines) {
    // Built only after fetch_tile has succeeded, because the writer copies tile_palette when it is
    // constructed.
    PlainWriter w;
    const int ty = row >> 3;
    for (int l = 0; l < lines; ++l, offset += PICTURE_PITCH) {
        const uint8_t* src = slot + ((VFLIP ? 7 - ty - l : ty + l) & 7) * 8;
        uint8_t p[4];
        for (int k = 0; k < 4; ++k) p[k] = src[HFLIP ? 6 - 2 * k : 2 * k];
        // Tests only the four sampled pixels, so a row whose other pixels alone are opaque is
        // skipped.
        if (!(p[0] | p[1] | p[2] | p[3])) continue;
        for (int k = 0; k < 4; ++k)
            if ((columns >> k & 1) && p[k]) w.put(offset + k, p[k]);
    }
}

void draw_hires_columns(uint32_t entry, int offset, unsigned columns, int row, int lines) {
    // Leaving before the fetch avoids unpacking a tile and keeps last_blank_entry unchanged.
    if (!columns) return;
    const uint8_t* slot = fetch_tile(entry);
    if (!slot) return;
    switch ((entry >> 14) & 3) {
    case 0: hires_rows<false, false>(slot, offset, columns, row, lines); break;
    case 1: hires_rows<true, false>(slot, offset, columns, row, lines); break;
    case 2: hires_rows<false, true>(slot, offset, columns, row, lines); break;
    default: hires_rows<true, true>(slot, offset, columns, row, lines); break;
    }
}

}  // namespace

void draw_tile_hires(uint32_t entry, int offset, int row, int lines) {
    draw_hires_columns(entry, offset, 0xF, row, lines);
}

void draw_tile_hires_clipped(uint32_t entry, int offset, int first, int count, int row, int lines) {
    // The range counts tile pixels, two per output column: first 3 and count 4 cover 3 to 6, so k
    // = 2 and 3 give mask 0xC.
    unsigned columns = 0;
    for (int k = 0; k < 4; ++k)
        if (2 * k >= first && 2 * k < first + count) columns |= 1u << k;
    draw_hires_columns(entry, offset, columns, row, lines);
}
