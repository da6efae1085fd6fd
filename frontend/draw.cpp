// The clip rectangle, text from the 8x8 font and the whole-page fill.
#include "frontend/draw.h"
#include "frontend/platform.h"

// Draws straight into 320-pixel-wide RGB565 buffers. The clip rectangle lives in port_state with
// inclusive edges, and the text routine tests every pixel against it, so it must be set before
// text is drawn and stays in force until changed. The page fill ignores it.
static int clamp_to(int v, int low, int high) { return v < low ? low : (v > high ? high : v); }

void set_clip_rect(int x1, int y1, int x2, int y2) {
    // Clamping keeps later pixel writes inside the page. A rectangle wholly outside collapses onto
    // the edge: 400 to 500 becomes column 319 alone.
    x1 = clamp_to(x1, 0, SCREEN_WIDTH - 1);
    x2 = clamp_to(x2, 0, SCREEN_WIDTH - 1);
    y1 = clamp_to(y1, 0, SCREEN_HEIGHT - 1);
    y2 = clamp_to(y2, 0, SCREEN_HEIGHT - 1);
    port_state.clip_left = x1 < x2 ? x1 : x2;
    port_state.clip_right = x1 < x2 ? x2 : x1;
    port_state.clip_top = y1 < y2 ? y1 : y2;
    port_state.clip_bottom = y1 < y2 ? y2 : y1;
}

void draw_text(int x, int y, int count, const char* text, uint16_t colour, uint16_t* buffer) {
    if (!text || !buffer) return;
    for (int i = 0; i < count; ++i) {
        unsigned code = static_cast<unsigned char>(text[i]);
        // The font ends at code 126; UTF-8 file names bring higher bytes.
        if (code >= FONT_GLYPHS) continue;
        const uint8_t* glyph = menu_font[code];
        // The position comes from the index, so a skipped character still leaves an 8-pixel gap.
        int left = x + 8 * i;
        for (int r = 0; r < 8; ++r) {
            int py = y + r;
            if (py < port_state.clip_top || py > port_state.clip_bottom) continue;
            uint8_t bits = glyph[r];
            for (int c = 0; bits; ++c, bits >>= 1) {
                int px = left + c;
                if ((bits & 1) && px >= port_state.clip_left && px <= port_state.clip_right)
                    buffer[py * SCREEN_WIDTH + px] = colour;
            }
        }
    }
}

void fill_surface(uint16_t* buffer, uint16_t colour) {
    if (!buffer) return;
    for (int i = 0; i < SCREEN_PIXELS; ++i) buffer[i] = colour;
}
