// Screen composition: the plain and the blended line renderers, which clear
// the flushed lines, draw the layers of the current mode in depth order and,
// with colour maths, combine the main screen with the sub-screen.
#pragma once
#include <cstdint>

// Depth pair (tile priority bit clear, set) of a background per mode.
struct BgDepthPair {
    uint8_t low;
    uint8_t high;
};
// Depths of BG1-BG4 in mode m (bg3_priority chooses BG3's high depth).
BgDepthPair bg_depth_pair(int mode, int background, bool bg3_priority);

void render_lines_plain();
void render_lines_blended();
// Draw the layers of the main screen (screen 0) or the sub-screen (1) into
// buffer against line_depth; plain_only forces the plain drawers.
void render_one_screen(uint16_t* buffer, int screen, int plain_only, int depth_base);
