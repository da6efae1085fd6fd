// The drawing primitives every front-end screen uses: the clip rectangle,
// 8x8 text from the built-in font and a whole-page fill.
#pragma once
#include <cstdint>

constexpr int FONT_GLYPHS = 127;
// Glyph rows top to bottom; bit c of a row is column c from the left.
extern const uint8_t menu_font[FONT_GLYPHS][8];

void set_clip_rect(int x1, int y1, int x2, int y2);
// Draws count characters with their top-left corner at (x, y) on a
// 320-pixel-wide buffer, clipped pixel by pixel; codes from 127 up draw nothing.
void draw_text(int x, int y, int count, const char* text, uint16_t colour, uint16_t* buffer);
void fill_surface(uint16_t* buffer, uint16_t colour);
