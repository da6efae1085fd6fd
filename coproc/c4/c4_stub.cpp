// C4 stand-in: reads 0, writes ignored.
#include "coproc/c4/c4.h"

void c4_reset() {}
uint8_t c4_read(uint16_t) { return 0; }
void c4_write(uint8_t, uint16_t) {}
