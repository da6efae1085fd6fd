// DSP-1 stand-in: the status port reads ready, commands are ignored.
#include "coproc/dsp1/dsp1.h"

void dsp1_reset() {}
uint8_t dsp1_read(uint16_t) { return 0x80; }
void dsp1_write(uint8_t, uint16_t) {}
