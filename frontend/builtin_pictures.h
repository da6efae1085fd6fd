// The program's own menu pictures (header, highlight bar, background tile) in
// their stored form.
#pragma once
#include <cstdint>

constexpr int MENU_HEADER_WIDTH = 320;
constexpr int MENU_HEADER_HEIGHT = 48;
constexpr int MENU_BAR_WIDTH = 320;
constexpr int MENU_BAR_HEIGHT = 16;
constexpr int MENU_TILE_SIZE = 64;

// Stored pixel words: red in bits 11-15, green in bits 6-10, blue in bits 1-5.
constexpr uint16_t stored_pixel(int red, int green, int blue) {
    return (uint16_t)((red & 31) << 11 | (green & 31) << 6 | (blue & 31) << 1);
}
constexpr uint16_t stored_to_rgb565(uint16_t word) {
    return (uint16_t)((word >> 11) << 11 | ((word >> 6) & 31) << 6 | ((word >> 1) & 31));
}

// Each fills a width x height block of stored words, row by row.
void draw_builtin_header(uint16_t* out);
void draw_builtin_bar(uint16_t* out);
void draw_builtin_tile(uint16_t* out);
