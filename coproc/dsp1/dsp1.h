// DSP-1 entry points the core calls.
#pragma once
#include <cstdint>

void dsp1_reset();
uint8_t dsp1_read(uint16_t address);
void dsp1_write(uint8_t value, uint16_t address);
