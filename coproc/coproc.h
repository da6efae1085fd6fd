// The cartridge coprocessors as the core sees them: the records the bus and
// the cartridge set-up touch, and every entry point the core calls.
#pragma once
#include <cstdint>
#include "core/cpu_state.h"
#include "core/memory_map.h"

// How the cartridge set-up hands the SuperFX its memories.
struct FxSetup {
    uint8_t* register_space;
    uint32_t ram_banks;
    uint8_t* ram;
    uint32_t rom_banks;
    uint8_t* rom;
};

struct Sa1State {
    const OpcodeHandler* opcode_table;
    uint8_t executing;
    uint8_t stopped;
    uint32_t wait_counter;
    uint8_t* wait_address;
    uint8_t* wait_byte_1;
    uint8_t* wait_byte_2;
    uint8_t conversion_counter;  // non-zero while character conversion 1 is armed
};

extern FxSetup fx_setup;
extern Sa1State sa1;
// The SA-1's own block maps, by the main processor's entry rule.
extern BlockEntry sa1_read_map[NUM_BLOCKS];
extern BlockEntry sa1_write_map[NUM_BLOCKS];

// SuperFX
void fx_setup_core(const FxSetup& setup);
void run_superfx_step();
uint8_t fx_read_register(uint16_t address);
void fx_write_register(uint16_t address, uint8_t value);
// SA-1
void sa1_init();
void sa1_run_slice();
uint8_t sa1_read_register(uint16_t address);
void sa1_write_register(uint8_t value, uint16_t address);
uint32_t sa1_idle_skip_hook(uint32_t value);
// C4
void c4_reset();
uint8_t c4_read(uint16_t address);
void c4_write(uint8_t value, uint16_t address);
// DSP-1 / DSP-2 data port, reached through handler code 2.
using CoprocReadHook = uint8_t (*)(uint16_t address);
using CoprocWriteHook = void (*)(uint8_t value, uint16_t address);
extern CoprocReadHook coproc_read_hook;
extern CoprocWriteHook coproc_write_hook;
uint8_t coproc_read(uint16_t address);
void coproc_write(uint8_t value, uint16_t address);
void dsp1_reset();
uint8_t dsp1_read(uint16_t address);
void dsp1_write(uint8_t value, uint16_t address);
uint8_t dsp2_read(uint16_t address);
void dsp2_write(uint8_t value, uint16_t address);
// S-DD1
void sdd1_reset();
void sdd1_set_bank_map(int index, int megabyte);
void sdd1_decompress(uint8_t* out, const uint8_t* in, uint32_t length);
// S-RTC
void srtc_reset();
void srtc_reset_port();
uint8_t srtc_read();
void srtc_write(uint8_t value);
void srtc_save_to_sram();
void srtc_load_from_sram();
