// The DSP register file as the sound processor reaches it: the data register
// $F3, addressed by sound RAM $F2.
#pragma once
#include <cstdint>

void apu_write_dsp(uint8_t value);
uint8_t apu_read_dsp();
