// The brightness table, the output palette and the direct-colour table
// through the current brightness, and the three colour-maths tables.
#include "picture/colour_tables.h"
#include "picture/ppu_state.h"

namespace {

// Guard-bit component rules of the colour-maths tables; t is the guard bit.
uint32_t double_saturated(uint32_t c, uint32_t t) {
    // Doubling is capped at 2t - 1, the largest value the field can hold. With t = 0x10, 12
    // becomes 24, while 20 doubles to 40 and is cut to 31.
    uint32_t doubled = 2 * c;
    return doubled > 2 * t - 1 ? 2 * t - 1 : doubled;
}
uint32_t double_borrowed(uint32_t c, uint32_t t) {
    uint32_t doubled = (2 * c) & (2 * t - 1);
    // A component without its guard bit gives 1, and so does one whose doubled value wraps to 0,
    // so the result is never 0. With t = 0x10, 0x13 doubles to 38 and wraps to 6, while 0x10 wraps
    // to 0 and yields 1.
    return (c & t) && doubled ? doubled : 1;
}
// With t = 0x10, 0x13 loses its guard bit and becomes 3, while 0x0F has none and becomes 0.
uint32_t clamp_borrowed(uint32_t c, uint32_t t) { return (c & t) ? c - t : 0; }

template <uint32_t (*Rule)(uint32_t, uint32_t)>
void fill_by_component(uint16_t* table) {
    // The index is itself a pixel with 5, 6 and 5 bits, so the table needs an entry for every
    // 16-bit value. Green is one bit wider, hence its guard bit of 0x20 against 0x10 for red and
    // blue.
    for (uint32_t x = 0; x < COLOUR_MATHS_ENTRIES; ++x) {
        uint32_t red = Rule(x >> 11, 0x10), green = Rule((x >> 5) & 0x3F, 0x20), blue = Rule(x & 0x1F, 0x10);
        // No masking is needed because each rule returns at most 2t - 1, which fits its field.
        // Under double_saturated, 0x0841 splits into 1, 2, 1 and is stored as 0x1082.
        table[x] = uint16_t(red << 11 | green << 5 | blue);
    }
}

}  // namespace

// Row b, entry c: the nearest integer to c * b / 15, that is (2 * c * b + 15) / 30.
const uint8_t brightness_table[16][32] = {
    { 0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0},  // 0
    { 0,  0,  0,  0,  0,  0,  0,  0,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  2,  2,  2,  2,  2,  2,  2,  2,  2},  // 1
    { 0,  0,  0,  0,  1,  1,  1,  1,  1,  1,  1,  1,  2,  2,  2,  2,  2,  2,  2,  3,  3,  3,  3,  3,  3,  3,  3,  4,  4,  4,  4,  4},  // 2
    { 0,  0,  0,  1,  1,  1,  1,  1,  2,  2,  2,  2,  2,  3,  3,  3,  3,  3,  4,  4,  4,  4,  4,  5,  5,  5,  5,  5,  6,  6,  6,  6},  // 3
    { 0,  0,  1,  1,  1,  1,  2,  2,  2,  2,  3,  3,  3,  3,  4,  4,  4,  5,  5,  5,  5,  6,  6,  6,  6,  7,  7,  7,  7,  8,  8,  8},  // 4
    { 0,  0,  1,  1,  1,  2,  2,  2,  3,  3,  3,  4,  4,  4,  5,  5,  5,  6,  6,  6,  7,  7,  7,  8,  8,  8,  9,  9,  9, 10, 10, 10},  // 5
    { 0,  0,  1,  1,  2,  2,  2,  3,  3,  4,  4,  4,  5,  5,  6,  6,  6,  7,  7,  8,  8,  8,  9,  9, 10, 10, 10, 11, 11, 12, 12, 12},  // 6
    { 0,  0,  1,  1,  2,  2,  3,  3,  4,  4,  5,  5,  6,  6,  7,  7,  7,  8,  8,  9,  9, 10, 10, 11, 11, 12, 12, 13, 13, 14, 14, 14},  // 7
    { 0,  1,  1,  2,  2,  3,  3,  4,  4,  5,  5,  6,  6,  7,  7,  8,  9,  9, 10, 10, 11, 11, 12, 12, 13, 13, 14, 14, 15, 15, 16, 17},  // 8
    { 0,  1,  1,  2,  2,  3,  4,  4,  5,  5,  6,  7,  7,  8,  8,  9, 10, 10, 11, 11, 12, 13, 13, 14, 14, 15, 16, 16, 17, 17, 18, 19},  // 9
    { 0,  1,  1,  2,  3,  3,  4,  5,  5,  6,  7,  7,  8,  9,  9, 10, 11, 11, 12, 13, 13, 14, 15, 15, 16, 17, 17, 18, 19, 19, 20, 21},  // 10
    { 0,  1,  1,  2,  3,  4,  4,  5,  6,  7,  7,  8,  9, 10, 10, 11, 12, 12, 13, 14, 15, 15, 16, 17, 18, 18, 19, 20, 21, 21, 22, 23},  // 11
    { 0,  1,  2,  2,  3,  4,  5,  6,  6,  7,  8,  9, 10, 10, 11, 12, 13, 14, 14, 15, 16, 17, 18, 18, 19, 20, 21, 22, 22, 23, 24, 25},  // 12
    { 0,  1,  2,  3,  3,  4,  5,  6,  7,  8,  9, 10, 10, 11, 12, 13, 14, 15, 16, 16, 17, 18, 19, 20, 21, 22, 23, 23, 24, 25, 26, 27},  // 13
    { 0,  1,  2,  3,  4,  5,  6,  7,  7,  8,  9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 21, 22, 23, 24, 25, 26, 27, 28, 29},  // 14
    { 0,  1,  2,  3,  4,  5,  6,  7,  8,  9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31},  // 15
};

uint32_t DirectColourTable[8][256];

void rebuild_output_palette() {
    // The row must be chosen before the loop, because rebuild_palette_entry reads it through
    // ppu_render. The mask keeps the index inside the 16 rows.
    ppu_render.brightness_row = brightness_table[ppu.brightness & 15];
    for (int i = 0; i < 256; ++i) rebuild_palette_entry(i);
}

// The palette group's three bits fill the low bits that an 8-bit pixel lacks.
void build_direct_colour_table() {
    // The row must already have been set by rebuild_output_palette; this function only reads it.
    const uint8_t* row = ppu_render.brightness_row;
    for (uint32_t g = 0; g < 8; ++g) {
        for (uint32_t j = 0; j < 256; ++j) {
            // Pixel bits 0-2 become the top three bits of red and group bit 0 lands in bit 1.
            // Pixel 7 in group 1 gives 28 | 2 = 30, and bit 0 stays 0.
            uint32_t red = (j & 7) << 2 | (g & 1) << 1;
            uint32_t green = ((j >> 3) & 7) << 2 | (g & 2);
            // Blue has just two pixel bits, so group bit 2 fills bit 2: pixel 0xC0 in group 4
            // gives 24 | 4 = 28.
            uint32_t blue = ((j >> 6) & 3) << 3 | (g & 4);
            DirectColourTable[g][j] = palette_pixel(row, red, green, blue);
        }
    }
    ppu_render.direct_colour_stale = 0;
}

// The order of the arguments fixes which rule fills which table, so swapping two of them would
// compile but give wrong colours. Each pointer needs room for COLOUR_MATHS_ENTRIES 16-bit values.
void fill_colour_maths_tables(uint16_t* saturate_double, uint16_t* borrow_double, uint16_t* borrow_clamp) {
    fill_by_component<double_saturated>(saturate_double);
    fill_by_component<double_borrowed>(borrow_double);
    fill_by_component<clamp_borrowed>(borrow_clamp);
}

// This tests pointers, not contents. A null brightness_row also counts as not ready, and
// begin_frame_render then drops the frame.
int colour_tables_ready() {
    return render_state.saturate_double_table && render_state.borrow_double_table &&
           render_state.borrow_clamp_table && ppu_render.brightness_row;
}
