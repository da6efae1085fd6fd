// SA-1 entry points the core calls: the record the bus and the cartridge
// set-up touch, and the SA-1's own block maps.
#pragma once
#include <cstdint>
#include "core/cpu_state.h"
#include "core/memory_map.h"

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

extern Sa1State sa1;
// The SA-1's own block maps, by the main processor's entry rule.
extern BlockEntry sa1_read_map[NUM_BLOCKS];
extern BlockEntry sa1_write_map[NUM_BLOCKS];

void sa1_init();
void sa1_run_slice();
uint8_t sa1_read_register(uint16_t address);
void sa1_write_register(uint8_t value, uint16_t address);
uint32_t sa1_idle_skip_hook(uint32_t value);
