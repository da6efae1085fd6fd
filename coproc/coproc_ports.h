// The DSP-1 / DSP-2 data port as bus handler code 2 reaches it: two hooks the
// cartridge set-up installs.
#pragma once
#include <cstdint>

using CoprocReadHook = uint8_t (*)(uint16_t address);
using CoprocWriteHook = void (*)(uint8_t value, uint16_t address);
extern CoprocReadHook coproc_read_hook;
extern CoprocWriteHook coproc_write_hook;
uint8_t coproc_read(uint16_t address);
void coproc_write(uint8_t value, uint16_t address);
