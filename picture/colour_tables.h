// The colour model: the brightness table, the direct-colour table, the
// output palette rebuild and the three colour-maths lookup tables.
#pragma once
#include <cstdint>
#include "picture/ppu_state.h"

// brightness_table[b][c] = the integer nearest to c * b / 15.
extern const uint8_t brightness_table[16][32];
// [palette group][8-bit pixel] -> pixel, through brightness_row.
extern uint32_t DirectColourTable[8][256];

constexpr uint32_t COLOUR_MATHS_ENTRIES = 65536;

// A console pixel from three 5-bit components through a brightness row;
// green's lowest bit (bit 5) stays 0 as the drawers' guard bit.
inline uint32_t palette_pixel(const uint8_t* row, uint32_t red, uint32_t green, uint32_t blue) {
    return uint32_t(row[red & 31]) << 11 | uint32_t(row[green & 31]) << 6 | row[blue & 31];
}

// Point brightness_row at the row of brightness and recompute ScreenPalette.
void rebuild_output_palette();
// Recompute one ScreenPalette entry from the colour arrays.
inline void rebuild_palette_entry(int index) {
    index &= 0xFF;
    ppu_render.ScreenPalette[index] = palette_pixel(ppu_render.brightness_row, ppu_render.colour_red[index],
                                                    ppu_render.colour_green[index], ppu_render.colour_blue[index]);
}
// Recompute DirectColourTable through brightness_row; clears direct_colour_stale.
void build_direct_colour_table();
// Fill the three colour-maths tables (COLOUR_MATHS_ENTRIES entries each).
void fill_colour_maths_tables(uint16_t* saturate_double, uint16_t* borrow_double,
                              uint16_t* borrow_clamp);
// Nonzero when init_renderer has all three colour-maths tables in place; a
// frame must not be drawn otherwise.
int colour_tables_ready();
