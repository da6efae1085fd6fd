// The C4's arithmetic commands: products, squares, reciprocal, polar to
// rectangular, distance, arctangent, vector scaling, checksum and the fixed
// answers. Command 0x15 takes a single-precision square root; this file is
// built without floating-point contraction.
#include <cmath>
#include "coproc/c4/c4_commands.h"
#include "coproc/c4/c4_state.h"
#include "coproc/c4/c4_tables.h"

namespace {

// Square root rounded down, found one binary digit at a time from the top. For 10, bit 4 leaves
// value 6 and root 4, then bit 1 takes 5 more and gives root 3.
uint32_t integer_sqrt(uint32_t value) {
    uint32_t root = 0;
    for (uint32_t bit = 1u << 30; bit != 0; bit >>= 2) {
        if (value >= root + bit) {
            value -= root + bit;
            root = (root >> 1) + bit;
        } else {
            root >>= 1;
        }
    }
    return root;
}

// Widened before the sign change, so -32768 gives 32768 instead of overflowing 16 bits.
int32_t magnitude(int16_t v) { return v < 0 ? -static_cast<int32_t>(v) : v; }

uint32_t squared_length(int16_t x, int16_t y) {
    // At most 2 * 32768^2 = 2^31: it fits unsigned 32 bits, not a signed int.
    return static_cast<uint32_t>(magnitude(x) * magnitude(x)) + static_cast<uint32_t>(magnitude(y) * magnitude(y));
}

void polar_products(int32_t& p, int32_t& q) {
    const uint32_t a = c4_word(0x7F80) & 0x1FF;
    // The sines carry 15 fraction bits, so doubling the radius puts the whole part of each product
    // at bit 16, where the polar commands cut it.
    const int32_t twice_r = 2 * static_cast<int32_t>(c4_word(0x7F83));
    p = c4_mul32(twice_r, c4_cos512[a]);
    q = c4_mul32(twice_r, c4_sin512[a]);
}

}  // namespace

void c4_atan() {
    const int16_t x = c4_state.vector_x;
    const int16_t y = c4_state.vector_y;
    if (x == 0) {
        // A zero vector also lands here and gets 0x180, since y > 0 fails.
        c4_state.angle = y > 0 ? 0x80 : 0x180;
        return;
    }
    int32_t t = 0;
    if (y != 0) {
        // Always the smaller magnitude over the larger; equal ones give a
        // ratio of 256, which the table index folds to 0.
        const int32_t ax = magnitude(x);
        const int32_t ay = magnitude(y);
        const int32_t ratio = ax < ay ? (ax << 8) / ay : (ay << 8) / ax;
        t = c4_atan_table[ratio & 0xFF] / 2;
        // The table only sees magnitudes, so the signs place the angle: for (-100, 50) the ratio
        // is 128, t turns negative, and the half turn added below puts it in the second quarter.
        if ((x < 0) != (y < 0)) t = -t;
    }
    if (x < 0) t += 0x100;
    c4_state.angle = static_cast<uint16_t>(t & 0x1FF);
}

void c4_scale_vector() {
    const int32_t x = c4_state.vector_x;
    const int32_t y = c4_state.vector_y;
    const int32_t n = static_cast<int32_t>(integer_sqrt(squared_length(c4_state.vector_x, c4_state.vector_y)));
    if (n == 0) {
        c4_state.vector_x = c4_state.vector_y = 0;
        return;
    }
    // Whole-number factor: (3, 4) to length 100 has n = 5 and f = 20, giving 58 and 79 after the
    // 98 and 99 percent factors. A length smaller than n gives f = 0 and a zero vector.
    const int32_t f = c4_state.length / n;
    c4_state.vector_x = static_cast<int16_t>(c4_mul32(c4_mul32(x, f), 98) / 100);
    c4_state.vector_y = static_cast<int16_t>(c4_mul32(c4_mul32(y, f), 99) / 100);
}

void c4_command_reciprocal() {
    const uint32_t d = c4_word(0x7F83);
    if (d == 0) {
        c4_set_word(0x7F80, 0);
        return;
    }
    // The product is complete before the result is stored, because $7F81 is both the factor's low
    // byte and the result's high byte. Even d = 1 fits 32 bits.
    const uint32_t p = (0x10000u / d) * c4_word(0x7F81);
    c4_ram_at(0x7F80) = static_cast<uint8_t>(p >> 8);
    c4_ram_at(0x7F81) = static_cast<uint8_t>(p >> 16);
}

void c4_command_scale_vector() {
    c4_state.vector_x = c4_signed_word(0x7F80);
    c4_state.vector_y = c4_signed_word(0x7F83);
    c4_state.length = c4_signed_word(0x7F86);
    c4_scale_vector();
    c4_set_word(0x7F89, static_cast<uint16_t>(c4_state.vector_x));
    c4_set_word(0x7F8C, static_cast<uint16_t>(c4_state.vector_y));
}

void c4_command_polar_1() {
    int32_t p, q;
    polar_products(p, q);
    c4_ram_at(0x7F86) = static_cast<uint8_t>(p >> 16);
    c4_ram_at(0x7F87) = static_cast<uint8_t>(p >> 24);
    c4_ram_at(0x7F88) = p < 0 ? 0xFF : 0x00;
    // Takes a 64th off the sine product only: a whole part of 640 becomes 630.
    const int32_t r = (q >> 16) - (q >> 22);
    c4_set_u24(0x7F89, static_cast<uint32_t>(r));
}

void c4_command_polar_2() {
    int32_t p, q;
    polar_products(p, q);
    c4_set_u24(0x7F86, static_cast<uint32_t>(p) >> 8);
    c4_set_u24(0x7F89, static_cast<uint32_t>(q) >> 8);
}

void c4_command_distance() {
    const float sum = static_cast<float>(squared_length(c4_signed_word(0x7F80), c4_signed_word(0x7F83)));
    // Single precision can round up to the next whole number for large sums, so integer_sqrt would
    // not always give the same answer.
    const uint32_t d = static_cast<uint32_t>(std::sqrt(sum));
    c4_set_word(0x7F80, d);
}

void c4_command_atan() {
    c4_state.vector_x = c4_signed_word(0x7F80);
    c4_state.vector_y = c4_signed_word(0x7F83);
    c4_atan();
    c4_set_word(0x7F86, c4_state.angle);
}

void c4_command_multiply() {
    // The low 24 bits are the same for signed and unsigned factors: 0xFFFFFF times 2 leaves
    // 0xFFFFFE, or -2.
    c4_set_u24(0x7F80, c4_u24(0x7F80) * c4_u24(0x7F83));
}

void c4_command_checksum() {
    uint32_t sum = 0;
    for (uint32_t a = 0x6000; a <= 0x67FF; ++a) sum += c4_ram_at(a);
    c4_set_word(0x7F80, sum);
}

void c4_command_square() {
    // Flipping bit 23 and subtracting it extends the sign: 0xFFFFFF becomes 0x7FFFFF, then -1. The
    // square needs up to 47 bits, hence the 64-bit type and two stores.
    const int64_t x = static_cast<int32_t>(c4_u24(0x7F80) ^ 0x800000) - 0x800000;
    const uint64_t square = static_cast<uint64_t>(x * x);
    c4_set_u24(0x7F83, static_cast<uint32_t>(square & 0xFFFFFF));
    c4_set_u24(0x7F86, static_cast<uint32_t>(square >> 24));
}

void c4_command_test_bytes() {
    for (uint32_t i = 0; i < sizeof c4_test_bytes; ++i) c4_ram_at(0x6000 + i) = c4_test_bytes[i];
}

void c4_command_identify() {
    c4_set_u24(0x7F80, 0x054336);
}
