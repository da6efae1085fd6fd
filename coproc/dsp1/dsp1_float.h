// Single-precision helpers of the DSP-1's projection commands. The sine,
// cosine and tangent are the double-precision results rounded to single
// precision, so that every host gives the same bits.
#pragma once
#include <cmath>
#include <cstdint>

inline float dsp1_sinf(float x) { return static_cast<float>(std::sin(static_cast<double>(x))); }
inline float dsp1_cosf(float x) { return static_cast<float>(std::cos(static_cast<double>(x))); }
inline float dsp1_tanf(float x) { return static_cast<float>(std::tan(static_cast<double>(x))); }

// Truncates toward zero, saturates at the 32-bit limits, 0 for a NaN.
inline int32_t dsp1_float_to_int(float value) {
    if (value != value) return 0;
    if (value >= 2147483648.0f) return INT32_MAX;
    if (value < -2147483648.0f) return INT32_MIN;
    return static_cast<int32_t>(value);
}

// The low 16 bits of dsp1_float_to_int.
inline int16_t dsp1_float_to_word(float value) {
    return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint32_t>(dsp1_float_to_int(value))));
}

// Limits to -32768..32767 (a NaN gives -32768) and converts.
inline int16_t dsp1_lim(float value) {
    if (value != value || value <= -32768.0f) return -32768;
    if (value >= 32767.0f) return 32767;
    return static_cast<int16_t>(value);
}

// Limits to -32768..32767, staying a float.
inline float dsp1_clamp(float value) {
    if (value < -32768.0f) return -32768.0f;
    if (value > 32767.0f) return 32767.0f;
    return value;
}
