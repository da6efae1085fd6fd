// S-RTC stand-in: the clock reads 0 and keeps nothing.
#include "coproc/srtc/srtc.h"

void srtc_reset() {}
void srtc_reset_port() {}
uint8_t srtc_read() { return 0; }
void srtc_write(uint8_t) {}
void srtc_save_to_sram() {}
void srtc_load_from_sram() {}
