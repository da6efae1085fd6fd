// DSP-2 entry points the core calls.
#pragma once
#include <cstdint>

uint8_t dsp2_read(uint16_t address);
void dsp2_write(uint8_t value, uint16_t address);
