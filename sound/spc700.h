// The sound processor's tables and cores inside the sound unit: the opcode
// tables of the interpreter, the threaded core's per-unit tables, the boot
// program and the out-of-line steps of the register access rules.
#pragma once
#include <cstdint>
#include "sound/sound_unit.h"

using SpcHandler = void (*)();

// One threaded handler set: its 256 handler addresses and the entry that runs
// it (a handler address is only meaningful inside its own run entry).
struct SpcThreadedTable {
    int32_t cycle_unit;
    const void* const* handlers;
    int32_t (*run)(int32_t budget);
};

constexpr int SPC700_THREADED_UNITS = 4;  // cycle units 13, 14, 15 and 21
extern SpcThreadedTable spc700_threaded_tables[SPC700_THREADED_UNITS];
// The table for a cycle unit: 13, 14 or 15, anything else 21.
const SpcThreadedTable* spc700_threaded_table_for(int32_t cycle_unit);
// Runs whole instructions until budget master cycles are spent; returns the
// (negative) overshoot of the last one.
int32_t spc700_run_threaded(int32_t budget);

extern const SpcHandler (&spc700_opcode_table)[256];  // entered with pc past the opcode
extern const int32_t (&spc700_cycle_lengths)[256];
extern const uint8_t (&spc700_instruction_bytes)[256];
extern int32_t spc700_cycles[256];
extern const uint8_t spc700_boot_rom[64];

// Fills spc700_cycles and branch_cycles for a cycle unit (0 counts as 21).
void spc700_set_cycle_unit(int32_t cycle_unit);
// One interpreter instruction at pc, with its cost added to sound_cycles.
void spc700_step();

// Register paths of the access rules, taken only for $F0-$FF on page 0 and
// for writes to $FFC0-$FFFF.
uint8_t spc700_io_read(uint8_t address);
void spc700_io_write(uint8_t value, uint8_t address);
void spc700_threaded_io_write(uint8_t value, uint16_t address);
void spc700_threaded_boot_write(uint8_t value, uint16_t address);

// Test switch: $F0-$FF and the boot area behave as plain RAM, so that single
// instructions can be checked on a flat 64 KB memory.
extern bool spc700_flat_memory;
