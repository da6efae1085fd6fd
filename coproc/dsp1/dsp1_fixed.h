// The DSP-1's fixed-point building blocks: 1.15 products, the table sine
// and cosine, normalisation and the reciprocal.
#pragma once
#include <cstdint>

// Keeps the low 16 bits of a value.
constexpr int16_t dsp1_word(int32_t value) { return static_cast<int16_t>(static_cast<uint16_t>(value)); }
// A 32-bit result of wrapping arithmetic done in uint32_t.
constexpr int32_t dsp1_wrap(uint32_t value) { return static_cast<int32_t>(value); }
// x * y taken in 32 bits (wrapping) and shifted right by 15, sign kept.
constexpr int32_t dsp1_mul15(int32_t x, int32_t y) {
    return dsp1_wrap(static_cast<uint32_t>(x) * static_cast<uint32_t>(y)) >> 15;
}

int16_t dsp1_sin(int16_t angle);
int16_t dsp1_cos(int16_t angle);

struct Dsp1Normal {
    int16_t mantissa;
    int16_t count;
};
// A 32-bit value as a 16-bit mantissa shifted left by `count`.
Dsp1Normal dsp1_normalize(int32_t value);
// A 16-bit value shifted left until its top two bits differ.
Dsp1Normal dsp1_renormalize(int16_t value);

struct Dsp1Inverse {
    int16_t coefficient;
    int16_t exponent;
};
// 1 / (a * 2^e) as coefficient * 2^exponent.
Dsp1Inverse dsp1_inverse(int16_t a, int16_t e);
