// The DSP-1's scalar fixed-point commands: products, the reciprocal, polar
// point and 2-D rotation, vector size, range and distance, the memory
// queries and the data-ROM dump.
#include "coproc/dsp1/dsp1_commands.h"
#include "coproc/dsp1/dsp1_fixed.h"
#include "coproc/dsp1/dsp1_tables.h"

namespace {

// x^2 + y^2 + z^2 in 32 bits; it wraps past 2^31 - 1.
uint32_t sum_of_squares(int32_t x, int32_t y, int32_t z) {
    return static_cast<uint32_t>(x * x) + static_cast<uint32_t>(y * y) + static_cast<uint32_t>(z * z);
}

void range_plus(int32_t extra) {
    const int32_t r = dsp1_param(3);
    const uint32_t sum = sum_of_squares(dsp1_param(0), dsp1_param(1), dsp1_param(2)) - static_cast<uint32_t>(r * r);
    dsp1_result(0, (dsp1_wrap(sum) >> 15) + extra);
}

}  // namespace

void dsp1_op_multiply() { dsp1_result(0, dsp1_mul15(dsp1_param(0), dsp1_param(1))); }
void dsp1_op_multiply_plus_one() { dsp1_result(0, dsp1_mul15(dsp1_param(0), dsp1_param(1)) + 1); }

void dsp1_op_inverse() {
    const Dsp1Inverse inverse = dsp1_inverse(dsp1_param(0), dsp1_param(1));
    dsp1_result(0, inverse.coefficient);
    dsp1_result(1, inverse.exponent);
}

void dsp1_polar_point() {
    const int16_t angle = dsp1_param(0), radius = dsp1_param(1);
    dsp1_result(0, dsp1_mul15(radius, dsp1_sin(angle)));
    dsp1_result(1, dsp1_mul15(radius, dsp1_cos(angle)));
}

void dsp1_rotate_2d() {
    const int16_t angle = dsp1_param(0), x = dsp1_param(1), y = dsp1_param(2);
    const int32_t s = dsp1_sin(angle), c = dsp1_cos(angle);
    dsp1_result(0, dsp1_mul15(y, s) + dsp1_mul15(x, c));
    dsp1_result(1, dsp1_mul15(y, c) - dsp1_mul15(x, s));
}

void dsp1_op_vector_size() {
    const uint32_t size = 2 * sum_of_squares(dsp1_param(0), dsp1_param(1), dsp1_param(2));
    dsp1_result(0, static_cast<int32_t>(size & 0xFFFF));
    dsp1_result(1, static_cast<int32_t>(size >> 16));
}

void dsp1_op_range() { range_plus(0); }
void dsp1_op_range_plus_one() { range_plus(1); }

void dsp1_distance() {
    const int32_t sum = dsp1_wrap(sum_of_squares(dsp1_param(0), dsp1_param(1), dsp1_param(2)));
    if (sum == 0) {
        dsp1_result(0, 0);
        return;
    }
    Dsp1Normal n = dsp1_normalize(sum);
    if (n.count & 1) n.mantissa = static_cast<int16_t>(n.mantissa >> 1);
    // A negative mantissa (the sum wrapped) still indexes inside the table.
    const int idx = n.mantissa >> 9, f = n.mantissa & 0x1FF;
    const int32_t lo = static_cast<int16_t>(dsp1_data_rom[0xD5 + idx]);
    const int32_t hi = static_cast<int16_t>(dsp1_data_rom[0xD6 + idx]);
    const int16_t root = dsp1_word(lo + (((hi - lo) * f) >> 9));
    dsp1_result(0, root >> (n.count >> 1));
}

void dsp1_op_memory_test() { dsp1_result(0, 0x0000); }
void dsp1_op_memory_size() { dsp1_result(0, 0x0100); }
// The dump's 2048 bytes are the data ROM's words, low byte first: the first
// 512 go into the output buffer, the read port serves the rest from the ROM.
uint8_t dsp1_data_rom_byte(uint32_t n) {
    const uint16_t word = dsp1_data_rom[(n >> 1) & 0x3FF];
    return static_cast<uint8_t>((n & 1) ? word >> 8 : word & 0xFF);
}

void dsp1_op_data_rom_dump() {
    for (uint32_t n = 0; n < COPROC_BUFFER_SIZE; ++n) coproc_io.out[n] = dsp1_data_rom_byte(n);
}
