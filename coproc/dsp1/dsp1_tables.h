// The DSP-1's constant tables (read-only data).
#pragma once
#include <cstdint>

extern const int16_t dsp1_sin256[256];      // 32768 * sin(2 pi i / 256), limited to +-32767
extern const int16_t dsp1_fine_angle[256];  // sine of i / 65536 of a turn, 1.15
extern const uint16_t dsp1_data_rom[1024];  // the chip's data ROM
