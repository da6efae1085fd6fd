// SA-1 entry points the core calls: the second processor's record and
// registers, its own block maps, the register file it serves from both
// processors and the slice the frame loop runs after each instruction.
#pragma once
#include <cstdint>
#include "core/cpu_state.h"
#include "core/memory_map.h"

// Bit of sa1_flags: an SA-1 IRQ is pending.
constexpr uint32_t SA1_FLAG_IRQ = 0x800;

// Bits of Sa1State::irq_sources.
constexpr uint8_t SA1_IRQ_FROM_MAIN = 0x80;
constexpr uint8_t SA1_IRQ_TIMER = 0x40;
constexpr uint8_t SA1_IRQ_DMA = 0x20;

constexpr uint32_t SA1_STAGING_SIZE = 128;

struct Sa1State {
    const OpcodeHandler* opcode_table;  // null until the first sa1_reset_cpu
    uint8_t carry;
    uint8_t zero_value;
    uint8_t negative_value;
    uint8_t overflow;
    uint32_t pb_shifted;
    uint32_t db_shifted;
    uint32_t sa1_flags;
    uint8_t executing;
    uint8_t irq_sources;
    uint8_t in_wai;
    uint8_t stopped;  // the last $2200 write had bit 5 or 6 set
    uint8_t* pc_pointer;
    uint8_t* pc_base;
    uint8_t* bwram_window;  // BW-RAM byte seen at $6000 of the system banks
    uint8_t* wait_address;
    uint32_t wait_counter;
    uint8_t* wait_byte_1;
    uint8_t* wait_byte_2;
    int16_t arith_a;
    uint16_t arith_b;
    uint32_t arith_mode;
    uint64_t arith_result;
    uint8_t bitmap_bpp;
    uint8_t conversion_counter;  // armed conversion 1; row pair of conversion 2
    uint8_t bit_position;
    uint8_t conversion_staging[SA1_STAGING_SIZE];  // conversion 2's two halves
};

// S comes before X here, unlike CpuRegisters.
struct Sa1Registers {
    uint8_t pb;
    uint8_t db;
    uint16_t p;  // status in bits 0-7, E in bit 8
    uint16_t a;
    uint16_t d;
    uint16_t s;
    uint16_t x;
    uint16_t y;
    uint16_t pc;
};

extern Sa1State sa1;
extern Sa1Registers sa1_registers;
// The SA-1's own block maps, by the main processor's entry rule.
extern BlockEntry sa1_read_map[NUM_BLOCKS];
extern BlockEntry sa1_write_map[NUM_BLOCKS];
// Four tables of 256 handlers back to back, paired with cpu_opcode_tables.
extern const OpcodeHandler (&sa1_opcode_tables)[4 * 256];

void sa1_init();
void sa1_reset_cpu();
void sa1_run_slice();
uint8_t sa1_read_register(uint16_t address);
void sa1_write_register(uint8_t value, uint16_t address);
uint8_t sa1_read_byte(uint32_t address);
void sa1_write_byte(uint8_t value, uint32_t address);
void sa1_set_pc_base(uint32_t address);
uint32_t sa1_idle_skip_hook(uint32_t value);
