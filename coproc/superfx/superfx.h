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

// The SuperFX layout builds the chip's LoROM view at this image offset: 64
// banks of 64 KB, bank n holding 32 KB page n twice. The chip's linear view
// reads the 2 MB below it.
constexpr uint32_t FX_LOROM_VIEW_OFFSET = 0x200000;

extern FxSetup fx_setup;

// Machine reset: the chip's state from the record (first step of the reset).
void fx_setup_core(const FxSetup& setup);
// Line end: a slice when the chip is started and RON and RAN are set.
void run_superfx_step();
// Main-processor accesses to $3000-$32FF.
uint8_t fx_read_register(uint16_t address);
void fx_write_register(uint16_t address, uint8_t value);
