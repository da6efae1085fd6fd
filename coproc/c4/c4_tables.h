// The C4's read-only tables: sines and cosines in 1.15, the arctangent of
// small-over-large ratios, the test bytes of command 0x5C and the row
// offsets of the wave area.
#pragma once
#include <cstdint>

extern const int16_t c4_sin256[256];
extern const int16_t c4_cos512[512];
extern const int16_t c4_sin512[512];
extern const int16_t c4_atan_table[256];
extern const uint8_t c4_test_bytes[48];
extern const uint16_t c4_pattern_offsets[40];
