// Three-dimensional transforms of the C4: the 128-step angle lookup, the
// scaled and the projected rotation, the line stepper, command 0x2D and
// sub-command 05 (project points, then set up the lines between them).
#include "coproc/c4/c4_commands.h"
#include "coproc/c4/c4_state.h"
#include "coproc/c4/c4_tables.h"

namespace {

struct SinCos {
    int32_t sin, cos;
};

// The rotation is by minus the angle, in 128 steps per turn.
SinCos angle_lookup(uint16_t angle) {
    const uint32_t n = (0u - angle) & 0x7F;
    const int32_t k = static_cast<int32_t>(n ^ 0x40) - 0x40;
    if (k == -64) return {0, -32768};
    if (k >= 0) return {c4_sin256[2 * k], c4_sin256[2 * k + 64]};
    return {-c4_sin256[-2 * k], c4_sin256[-2 * k + 64]};
}

int32_t fixed(int32_t a, int32_t b) { return c4_mul32(a, b); }

// a * b + c * d, wrapping at 32 bits, then the 1.15 shift.
int32_t rotate_term(int32_t a, int32_t b, int32_t c, int32_t d) {
    return static_cast<int32_t>(static_cast<uint32_t>(fixed(a, b)) + static_cast<uint32_t>(fixed(c, d))) >> 15;
}

int32_t truncating_divide(int32_t numerator, int32_t denominator) {
    if (denominator == 0) return 0;
    if (denominator == -1) return static_cast<int32_t>(0u - static_cast<uint32_t>(numerator));
    return numerator / denominator;
}

int32_t magnitude(int32_t v) { return v < 0 ? -v : v; }

// The point of c4_state rotated about X, then Y, then Z, with z in place of
// its Z; also the depth after the first two rotations.
struct Rotated {
    int32_t x, y, depth;
};

Rotated rotate_point(int32_t z) {
    const int32_t x = c4_state.point_x, y = c4_state.point_y;
    const SinCos rx = angle_lookup(c4_state.angle_x);
    const SinCos ry = angle_lookup(c4_state.angle_y);
    const SinCos rz = angle_lookup(c4_state.angle_z);
    const int32_t y1 = rotate_term(y, rx.cos, -z, rx.sin);
    const int32_t z1 = rotate_term(y, rx.sin, z, rx.cos);
    const int32_t x1 = rotate_term(x, ry.cos, z1, ry.sin);
    const int32_t z2 = rotate_term(-x, ry.sin, z1, ry.cos);
    return {rotate_term(x1, rz.cos, -y1, rz.sin), rotate_term(x1, rz.sin, y1, rz.cos), z2};
}

}  // namespace

void c4_transform_scaled() {
    const Rotated r = rotate_point(c4_state.point_z);
    c4_state.vector_x = static_cast<int16_t>(fixed(r.x, c4_state.scale) / 256);
    c4_state.vector_y = static_cast<int16_t>(fixed(r.y, c4_state.scale) / 256);
}

void c4_transform_projected() {
    const Rotated r = rotate_point(c4_state.point_z - 149);
    const int32_t w = fixed(r.depth + 149, 144);
    // A point on the eye plane (w = 0) projects to 0 instead of dividing by zero.
    c4_state.vector_x = static_cast<int16_t>(truncating_divide(fixed(fixed(r.x, c4_state.scale), 149), w));
    c4_state.vector_y = static_cast<int16_t>(truncating_divide(fixed(fixed(r.y, c4_state.scale), 149), w));
}

C4Line c4_line_setup(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    const int32_t dx = static_cast<int16_t>(x2 - x1);
    const int32_t dy = static_cast<int16_t>(y2 - y1);
    const int32_t ax = magnitude(dx), ay = magnitude(dy);
    if (ay < ax)
        return {static_cast<int16_t>(ax + 1), static_cast<int16_t>(dx < 0 ? -0x100 : 0x100),
                static_cast<int16_t>(dy * 256 / ax)};
    if (dy == 0) return {0, 0, 0};
    return {static_cast<int16_t>(ay + 1), static_cast<int16_t>(dx * 256 / ay),
            static_cast<int16_t>(dy < 0 ? -0x100 : 0x100)};
}

void c4_command_transform() {
    c4_state.point_x = c4_signed_word(0x7F81);
    c4_state.point_y = c4_signed_word(0x7F84);
    c4_state.point_z = c4_signed_word(0x7F87);
    c4_state.scale = c4_signed_word(0x7F90);
    c4_state.angle_x = c4_ram_at(0x7F89);
    c4_state.angle_y = c4_ram_at(0x7F8A);
    c4_state.angle_z = c4_ram_at(0x7F8B);
    c4_transform_scaled();
    c4_set_word(0x7F80, static_cast<uint16_t>(c4_state.vector_x));
    c4_set_word(0x7F83, static_cast<uint16_t>(c4_state.vector_y));
}

void c4_sub_transform_lines() {
    // Counts and angles are read first: records written past $7F80 wrap onto them.
    const uint32_t points = c4_word(0x7F80);
    const uint32_t lines = c4_word(0x6B00);
    const uint8_t ax = c4_ram_at(0x7F83), ay = c4_ram_at(0x7F86), az = c4_ram_at(0x7F89), s = c4_ram_at(0x7F8C);
    for (uint32_t i = 0; i < points; ++i) {
        const uint32_t record = 0x6000 + 16 * i;
        c4_state.point_x = c4_signed_word(record + 1);
        c4_state.point_y = c4_signed_word(record + 5);
        c4_state.point_z = c4_signed_word(record + 9);
        c4_state.angle_x = ax;
        c4_state.angle_y = ay;
        c4_state.angle_z = az;
        c4_state.scale = s;
        c4_transform_projected();
        c4_set_word(record + 1, static_cast<uint32_t>(c4_state.vector_x + 0x80));
        c4_set_word(record + 5, static_cast<uint32_t>(c4_state.vector_y + 0x50));
    }
    for (uint32_t record = 0x6600; record <= 0x6608; record += 8) {
        c4_set_word(record + 0, 0x17);
        c4_set_word(record + 2, 0x60);
        c4_set_word(record + 5, 0x40);
    }
    for (uint32_t k = 0; k < lines; ++k) {
        const uint32_t p = 0x6000 + 16 * c4_ram_at(0x6B02 + 2 * k);
        const uint32_t q = 0x6000 + 16 * c4_ram_at(0x6B03 + 2 * k);
        const C4Line line = c4_line_setup(c4_signed_word(p + 1), c4_signed_word(p + 5), c4_signed_word(q + 1),
                                          c4_signed_word(q + 5));
        const uint32_t record = 0x6600 + 8 * k;
        if (line.count == 0)
            c4_set_word(record, 1);
        else
            c4_set_word(record, static_cast<uint16_t>(line.count));
        c4_set_word(record + 2, static_cast<uint16_t>(line.step_x));
        c4_set_word(record + 5, static_cast<uint16_t>(line.step_y));
    }
}
