// The C4's bitmap commands: scale-rotate (sub-commands 03 and 07) and scale
// (0B) of the 4 bpp bitmap at $6600 into characters at $6000, and the wave
// of sub-command 0C. Widths, heights and positions are the game's values;
// every byte goes through the C4 RAM accessor, so large ones wrap inside it.
#include "coproc/c4/c4_commands.h"
#include "coproc/c4/c4_state.h"
#include "coproc/c4/c4_tables.h"

namespace {

constexpr uint32_t SOURCE_BITMAP = 0x6600;

// Pixel `index` of the source bitmap, low nibble first.
uint32_t source_pixel(uint32_t index) {
    const uint8_t pair = c4_ram_at(SOURCE_BITMAP + (index >> 1));
    return (index & 1) ? pair >> 4 : pair & 0x0F;
}

// ORs a 4-bit colour into the pixel of a 4 bpp character row: `row` is the
// row's plane-0 byte, planes 1-3 follow at +1, +16 and +17.
void or_pixel(uint32_t row, uint8_t mask, uint32_t colour) {
    if (colour & 1) c4_ram_at(row) |= mask;
    if (colour & 2) c4_ram_at(row + 1) |= mask;
    if (colour & 4) c4_ram_at(row + 16) |= mask;
    if (colour & 8) c4_ram_at(row + 17) |= mask;
}

void clear_characters(uint32_t bytes) {
    for (uint32_t i = 0; i < bytes; ++i) c4_ram_at(0x6000 + i) = 0;
}

uint32_t limited_scale(uint32_t value) { return (value & 0x8000) ? 0x7FFF : value; }

struct Steps {
    int32_t column_x, column_y, row_x, row_y;
};

Steps rotation_steps(uint16_t angle, int32_t a, int32_t b) {
    switch (angle) {
    case 0x000: return {a, 0, 0, b};
    case 0x080: return {0, a, -b, 0};
    case 0x100: return {-a, 0, 0, -b};
    case 0x180: return {0, -a, b, 0};
    default: break;
    }
    const int32_t c = c4_cos512[angle & 0x1FF];
    const int32_t s = c4_sin512[angle & 0x1FF];
    return {static_cast<int16_t>((a * c) >> 15), static_cast<int16_t>((a * s) >> 15),
            static_cast<int16_t>(-((b * s) >> 15)), static_cast<int16_t>((b * c) >> 15)};
}

// Start of a fixed-point walk: centre * one - centre * (column + row step),
// wrapping at 32 bits like the chip's registers.
uint32_t walk_start(int32_t centre, uint32_t one, int32_t column_step, int32_t row_step) {
    const uint32_t c = static_cast<uint32_t>(centre);
    return c * one - c * static_cast<uint32_t>(column_step) - c * static_cast<uint32_t>(row_step);
}

}  // namespace

void c4_scale_rotate(bool spaced_rows) {
    const uint32_t width = c4_ram_at(0x7F89) & 0xF8;
    const uint32_t height = c4_ram_at(0x7F8C) & 0xF8;
    const Steps step = rotation_steps(c4_word(0x7F80), static_cast<int32_t>(limited_scale(c4_word(0x7F8F))),
                                      static_cast<int32_t>(limited_scale(c4_word(0x7F92))));
    // The centre is read before the clear, which may wrap over $7F80 for large sizes.
    const int32_t cx = c4_signed_word(0x7F83);
    const int32_t cy = c4_signed_word(0x7F86);
    const uint32_t row_bytes = width * 4 + (spaced_rows ? 64 : 0);
    clear_characters(height * (width + (spaced_rows ? 16 : 0)) / 2);
    // Both x terms use cx and both y terms cy, as the chip does.
    uint32_t row_x = walk_start(cx, 4096, step.column_x, step.row_x);
    uint32_t row_y = walk_start(cy, 4096, step.column_y, step.row_y);
    for (uint32_t row = 0; row < height; ++row) {
        uint32_t x = row_x, y = row_y;
        const uint32_t dest_row = 0x6000 + (row >> 3) * row_bytes + (row & 7) * 2;
        for (uint32_t column = 0; column < width; ++column) {
            const uint32_t sx = x >> 12, sy = y >> 12;
            if (sx < width && sy < height)
                or_pixel(dest_row + (column >> 3) * 32, static_cast<uint8_t>(0x80 >> (column & 7)),
                         source_pixel(sy * width + sx));
            x += static_cast<uint32_t>(step.column_x);
            y += static_cast<uint32_t>(step.column_y);
        }
        row_x += static_cast<uint32_t>(step.row_x);
        row_y += static_cast<uint32_t>(step.row_y);
    }
}

void c4_sub_scale_rotate() { c4_scale_rotate(false); }
void c4_sub_scale_rotate_spaced() { c4_scale_rotate(true); }

void c4_sub_scale() {
    const uint32_t width = c4_ram_at(0x7F89);
    const uint32_t height = c4_ram_at(0x7F8C);
    const int32_t sx = c4_signed_word(0x7F86);
    const int32_t sy = c4_signed_word(0x7F8F);
    const int32_t cx = c4_signed_word(0x7F80);
    const int32_t cy = c4_signed_word(0x7F83);
    clear_characters(width * height / 2);
    uint32_t y = walk_start(cy, 256, sy, 0);
    uint32_t pixel = 0;
    for (uint32_t row = 0; row < height; ++row, y += static_cast<uint32_t>(sy)) {
        uint32_t x = walk_start(cx, 256, sx, 0);
        for (uint32_t column = 0; column < width; ++column, x += static_cast<uint32_t>(sx)) {
            const uint32_t colour = source_pixel(pixel++);
            // Unsigned: a position left of or above the area is out, not negative.
            const uint32_t dx = x >> 8, dy = y >> 8;
            if (dx >= width || dy >= height || dx + width * dy > 0x1FFF) continue;
            or_pixel(0x6000 + 4 * width * (dy >> 3) + 32 * (dx >> 3) + 2 * (dy & 7),
                     static_cast<uint8_t>(0x80 >> (dx & 7)), colour);
        }
    }
}

void c4_sub_wave() {
    uint32_t i = c4_ram_at(0x7F83);
    for (uint32_t pair = 0; pair < 128; ++pair) {
        const uint32_t half = (pair >> 2) & 1;
        const uint32_t column = 0x6000 + 32 * (pair >> 3) + 16 * half;
        const uint32_t pattern = 0x6A00 + 16 * half;
        const uint32_t mask = 0xC0C0u >> (2 * (pair & 3));
        const int32_t v = static_cast<int8_t>(c4_ram_at(0x6B00 + i));
        for (int32_t j = 0; j < 40; ++j) {
            const uint32_t at = column + c4_pattern_offsets[j];
            uint32_t bits = c4_word(at) & ~mask;
            const int32_t r = j - 16 - v;
            if (r >= 0 && r <= 7)
                bits |= c4_word(pattern + 2 * static_cast<uint32_t>(r)) & mask;
            else if (r > 7)
                bits |= mask & 0xFF00;
            c4_set_word(at, bits);
        }
        i = (i + 1) & 0x7F;
    }
}
