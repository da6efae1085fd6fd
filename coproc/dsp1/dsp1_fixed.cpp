// The DSP-1's fixed-point building blocks: the sine and cosine from the
// 256-step table with the fine-angle correction, normalisation of 32-bit
// values and the reciprocal by two Newton steps from a data-ROM seed.
#include "coproc/dsp1/dsp1_fixed.h"
#include "coproc/dsp1/dsp1_tables.h"

namespace {

constexpr int bit(int32_t value, int n) { return (value >> n) & 1; }

// 1 + the run of bits from bit 13 downward equal to `sign` (15 for 0 and -1).
int run_length(int32_t value, int sign) {
    int count = 1;
    for (int n = 13; n >= 0 && bit(value, n) == sign; --n) ++count;
    return count;
}

}  // namespace

int16_t dsp1_sin(int16_t angle) {
    if (angle == -32768) return 0;
    const int n = angle < 0 ? -angle : angle;
    const int hi = n >> 8, lo = n & 0xFF;
    int s = dsp1_sin256[hi] + ((dsp1_fine_angle[lo] * dsp1_sin256[hi + 64]) >> 15);
    if (s > 32767) s = 32767;
    return static_cast<int16_t>(angle < 0 ? -s : s);
}

int16_t dsp1_cos(int16_t angle) {
    if (angle == -32768) return -32768;
    const int n = angle < 0 ? -angle : angle;
    const int hi = n >> 8, lo = n & 0xFF;
    int c = dsp1_sin256[hi + 64] - ((dsp1_fine_angle[lo] * dsp1_sin256[hi]) >> 15);
    if (c < -32768) c = -32767;
    return static_cast<int16_t>(c);
}

Dsp1Normal dsp1_normalize(int32_t value) {
    const int32_t m0 = dsp1_word(value >> 15);
    if (bit(m0, 15) != bit(m0, 14)) return {static_cast<int16_t>(m0), 0};
    const int sign = bit(m0, 15);
    int e = run_length(m0, sign);
    const int32_t low = value & 0x7FFF;
    if (e < 15) {
        // With the data ROM's words this shifts left by e, except that for
        // e = 4 the low part adds nothing (word 0x3C holds 1).
        const int32_t m = m0 * dsp1_data_rom[0x21 + e] * 2 + ((low * dsp1_data_rom[0x40 - e]) >> 15);
        return {dsp1_word(m), static_cast<int16_t>(e)};
    }
    if (bit(low, 14) == sign) e += run_length(low, sign);
    const int32_t m = e == 15 ? m0 * 32768 + low : low * dsp1_data_rom[e + 0x12] * 2;
    return {dsp1_word(m), static_cast<int16_t>(e)};
}

Dsp1Normal dsp1_renormalize(int16_t value) {
    if (bit(value, 15) != bit(value, 14)) return {value, 0};
    const int count = run_length(value, bit(value, 15));
    return {dsp1_word(value * dsp1_data_rom[0x21 + count] * 2), static_cast<int16_t>(count)};
}

Dsp1Inverse dsp1_inverse(int16_t coefficient, int16_t exponent) {
    if (coefficient == 0) return {0x7FFF, 0x002F};
    const int sign = coefficient < 0 ? -1 : 1;
    int32_t a = coefficient == -32768 ? 0x7FFF : (coefficient < 0 ? -coefficient : coefficient);
    int32_t e = exponent;
    while (a < 0x4000) {
        a *= 2;
        --e;
    }
    int32_t c;
    if (a == 0x4000) {
        c = 0x7FFF;
        if (sign < 0) {
            c = -0x4000;
            --e;
        }
    } else {
        const int32_t r0 = dsp1_data_rom[0x65 + ((a - 0x4000) >> 7)];
        const int32_t r1 = dsp1_word(2 * (r0 + dsp1_mul15(-r0, dsp1_mul15(a, r0))));
        const int32_t step = dsp1_word(dsp1_mul15(-r1, dsp1_mul15(r1, a)));
        c = 2 * sign * (r1 + step);
    }
    return {dsp1_word(c), dsp1_word(1 - e)};
}
