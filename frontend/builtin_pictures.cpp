// The built-in menu art, drawn by program: a light header with the program's
// name in block letters, an amber highlight bar for black text and a dark lattice
// tile for the scrolling background.
#include "frontend/builtin_pictures.h"

namespace {

// 5x7 block letters of the header's name, one bit per column (bit 4 leftmost).
struct Glyph {
    char letter;
    uint8_t rows[7];
};
constexpr Glyph NAME_GLYPHS[] = {
    {'K', {0x11, 0x12, 0x14, 0x18, 0x14, 0x12, 0x11}},
    {'E', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F}},
    {'S', {0x0F, 0x10, 0x10, 0x0E, 0x01, 0x01, 0x1E}},
    {'T', {0x1F, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04}},
    {'R', {0x1E, 0x11, 0x11, 0x1E, 0x14, 0x12, 0x11}},
    {'L', {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1F}},
};
constexpr const char PROGRAM_NAME[] = "KESTREL";
constexpr int LETTER_SCALE = 3;
constexpr int LETTER_ADVANCE = 6 * LETTER_SCALE;
constexpr int NAME_X = 10;
constexpr int NAME_Y = 6;

const Glyph* find_glyph(char letter) {
    for (const Glyph& g : NAME_GLYPHS)
        if (g.letter == letter) return &g;
    return nullptr;
}

bool name_covers(int x, int y) {
    int gx = x - NAME_X, gy = y - NAME_Y;
    if (gx < 0 || gy < 0 || gy >= 7 * LETTER_SCALE) return false;
    int index = gx / LETTER_ADVANCE;
    if (index >= (int)sizeof PROGRAM_NAME - 1) return false;
    int column = (gx % LETTER_ADVANCE) / LETTER_SCALE;
    if (column > 4) return false;
    const Glyph* g = find_glyph(PROGRAM_NAME[index]);
    return g && (g->rows[gy / LETTER_SCALE] >> (4 - column) & 1);
}

}  // namespace

void draw_builtin_header(uint16_t* out) {
    for (int y = 0; y < MENU_HEADER_HEIGHT; y++) {
        for (int x = 0; x < MENU_HEADER_WIDTH; x++) {
            uint16_t p;
            if (y >= 44) {
                p = stored_pixel(3, 6 + (y - 44), 12 + (y - 44));
            } else if (name_covers(x, y)) {
                p = stored_pixel(4, 7, 13);
            } else if (name_covers(x - 1, y - 1)) {
                p = stored_pixel(17, 20, 25);
            } else {
                // A pale sky that darkens a little downwards and to the right.
                int shade = y / 8 + x / 80;
                p = stored_pixel(29 - shade, 30 - shade, 31 - shade / 2);
            }
            out[y * MENU_HEADER_WIDTH + x] = p;
        }
    }
}

void draw_builtin_bar(uint16_t* out) {
    for (int y = 0; y < MENU_BAR_HEIGHT; y++) {
        int edge = y < 8 ? y : 15 - y;
        for (int x = 0; x < MENU_BAR_WIDTH; x++) {
            // Amber: light enough for black focus text, yet not so pale that
            // the white texts some screens put on it vanish.
            uint16_t p = edge == 0 ? stored_pixel(16, 9, 2) : stored_pixel(29 + (edge < 3), 22 - edge / 2, 5 - edge / 2);
            out[y * MENU_BAR_WIDTH + x] = p;
        }
    }
}

void draw_builtin_tile(uint16_t* out) {
    for (int y = 0; y < MENU_TILE_SIZE; y++) {
        for (int x = 0; x < MENU_TILE_SIZE; x++) {
            int d1 = (x + y) & 31, d2 = (x - y + 64) & 31;
            uint16_t p = stored_pixel(2, 4, 10);
            if (d1 < 2 || d2 < 2) p = stored_pixel(4, 7, 15);
            if ((x & 31) == 16 && (y & 31) == 16) p = stored_pixel(8, 12, 20);
            out[y * MENU_TILE_SIZE + x] = p;
        }
    }
}
