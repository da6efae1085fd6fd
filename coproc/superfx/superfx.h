// SuperFX entry points the core calls, and the record through which the
// cartridge set-up hands the chip its memories.
#pragma once
#include <cstdint>

struct FxSetup {
    uint8_t* register_space;
    uint32_t ram_banks;
    uint8_t* ram;
    uint32_t rom_banks;
    uint8_t* rom;
};

extern FxSetup fx_setup;

void fx_setup_core(const FxSetup& setup);
void run_superfx_step();
uint8_t fx_read_register(uint16_t address);
void fx_write_register(uint16_t address, uint8_t value);
