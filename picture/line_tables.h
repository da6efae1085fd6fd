// Per-line copies of the scroll offsets and the mode 7 matrix, captured at the
// end of every visible line and read by the layer renderers.
#pragma once
#include <cstdint>

constexpr int PICTURE_LINES = 240;

struct LineScroll {
    int16_t v_offset_plus_one;  // vertical offset + 1
    int16_t h_offset;
};

struct LineScrollRow {
    LineScroll bg[4];  // BG1-BG4
};

struct LineMatrixRow {
    int16_t m7a, m7b, m7c, m7d, m7x, m7y;
};

extern LineScrollRow LineScrollTable[PICTURE_LINES];
extern LineMatrixRow LineMatrixTable[PICTURE_LINES];
