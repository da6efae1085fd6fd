// DSP-2 stand-in: reads open, commands are ignored.
#include "coproc/dsp2/dsp2.h"

uint8_t dsp2_read(uint16_t) { return 0xFF; }
void dsp2_write(uint8_t, uint16_t) {}
