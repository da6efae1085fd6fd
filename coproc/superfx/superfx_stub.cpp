// SuperFX stand-in: the chip stays idle.
#include "coproc/superfx/superfx.h"

FxSetup fx_setup;

void fx_setup_core(const FxSetup&) {}
void run_superfx_step() {}
uint8_t fx_read_register(uint16_t) { return 0; }
void fx_write_register(uint16_t, uint8_t) {}
