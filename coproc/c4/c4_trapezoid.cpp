// Command 0x22: left and right bounds of a trapezoid for 225 lines, from two
// edge angles, into $6800-$68E0 and $6900-$69E0.
#include "coproc/c4/c4_commands.h"
#include "coproc/c4/c4_state.h"
#include "coproc/c4/c4_tables.h"

namespace {

constexpr int32_t VERTICAL_SLOPE = -0x7FFFFFFF - 1;

// sin / cos in 16.16, the most negative value for a vertical edge.
int32_t edge_slope(uint32_t angle) {
    const int32_t c = c4_cos512[angle];
    if (c == 0) return VERTICAL_SLOPE;
    return c4_mul32(c4_sin512[angle], 0x10000) / c;
}

// Low 16 bits, signed, of base + (slope * y) >> 16 - origin.
int32_t edge_column(uint32_t base, int32_t slope, int32_t y, uint32_t origin) {
    const int32_t offset = c4_mul32(slope, y) >> 16;
    return static_cast<int16_t>(base + static_cast<uint32_t>(offset) - origin);
}

}  // namespace

void c4_command_trapezoid() {
    const int32_t k1 = edge_slope(c4_word(0x7F8C) & 0x1FF);
    const int32_t k2 = edge_slope(c4_word(0x7F8F) & 0x1FF);
    const uint32_t origin = c4_word(0x7F80);
    const uint32_t left_base = c4_word(0x7F86);
    const uint32_t right_base = left_base + c4_word(0x7F93);
    int32_t y = static_cast<int16_t>(c4_word(0x7F83) - c4_word(0x7F89));
    for (uint32_t i = 0; i < 225; ++i, ++y) {
        int32_t left = 1, right = 0;
        if (y >= 0) {
            const int32_t l = edge_column(left_base, k1, y, origin);
            int32_t r = edge_column(right_base, k2, y, origin);
            if (l < 0 && r < 0) {
                left = 1, right = 0;
            } else if (l < 0) {
                left = 0, right = r < 255 ? r : 255;
            } else {
                if (r < 0) r = 0;
                if (l <= 255)
                    left = l, right = r < 255 ? r : 255;
                else if (r <= 255)
                    left = 0xFF, right = r;
                else
                    left = 0xFF, right = 0xFE;
            }
        }
        c4_ram_at(0x6800 + i) = static_cast<uint8_t>(left);
        c4_ram_at(0x6900 + i) = static_cast<uint8_t>(right);
    }
}
