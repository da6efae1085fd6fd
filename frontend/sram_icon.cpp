// The unsaved-battery-RAM indicator: a 16x16 floppy disk, drawn as character art
// (k black, b blue, w white, s silver, g grey, . dark).
#include "frontend/frame_output.h"

namespace {

struct Icon16 {
    uint16_t pixels[16 * 16];
};

constexpr uint16_t art_colour(char c) {
    switch (c) {
    case 'b': return 0x2A7C;
    case 'w': return 0xFFFF;
    case 's': return 0xC618;
    case 'g': return 0x6B4D;
    case '.': return 0x1082;
    default: return 0x0000;
    }
}

constexpr Icon16 make_icon(const char (&art)[16][17]) {
    Icon16 icon{};
    for (int r = 0; r < 16; ++r)
        for (int c = 0; c < 16; ++c) icon.pixels[r * 16 + c] = art_colour(art[r][c]);
    return icon;
}

constexpr char floppy_art[16][17] = {
    "kkkkkkkkkkkkkkk.",
    "kbbbwwwwwwwwbbkk",
    "kbbbwwwwwwwwbbbk",
    "kbbbwwwwwwwwbbbk",
    "kbbbwwwwwwwwbbbk",
    "kbbbbbbbbbbbbbbk",
    "kbbbbbbbbbbbbbbk",
    "kbbssssssssssbbk",
    "kbbsggggggggsbbk",
    "kbbsssssssssbbbk",
    "kbbsggggggggsbbk",
    "kbbsssssssssbbbk",
    "kbbsggggggggsbbk",
    "kbbssssssssssbbk",
    "kbbssssssssssbbk",
    "kkkkkkkkkkkkkkkk",
};

constexpr Icon16 floppy_icon = make_icon(floppy_art);

}  // namespace

const uint16_t* const sram_indicator_icon = floppy_icon.pixels;
