// A flat 16 MB machine for single-instruction tests of the 65c816: every
// block is a host pointer into one buffer with a chosen speed word, so an
// instruction's registers, flags, memory and master-cycle cost can be
// compared without a cartridge.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <vector>
#include "core/cpu_state.h"

constexpr uint32_t FLAT_SIZE = 0x1000000;
constexpr uint32_t FLAT_SPEED = (8 << 2) | 1;  // 8 master cycles per byte, RAM

class CpuHarness {
public:
    // Clears the 16 MB, maps every block at FLAT_SPEED, clears the processor
    // and the idle-loop and SA-1 switches, and selects native mode with
    // 8-bit registers, PC at $00:8000.
    void reset();
    void set_block_speed(uint32_t first_block, uint32_t last_block, uint32_t speed_word);
    void set_ram_flag(uint32_t first_block, uint32_t last_block, uint8_t is_ram);
    uint8_t& at(uint32_t address);
    uint16_t word_at(uint32_t address);
    void poke(uint32_t address, std::initializer_list<uint8_t> bytes);
    void poke_word(uint32_t address, uint16_t value);
    // Points PB:PC at address (re-resolving the fetch).
    void jump_to(uint32_t address);
    // Sets P (E in bit 8) and the matching opcode table.
    void set_p(uint16_t p);
    // Sets P and the registers in one go (DB with its shifted copy).
    void set_registers(uint16_t p, uint16_t a, uint16_t x, uint16_t y, uint16_t s, uint16_t d, uint8_t db);
    // Copies a program into memory at address.
    void load_program(uint32_t address, const std::vector<uint8_t>& bytes);
    // Runs one instruction the way the frame loop does; returns its cost.
    int32_t step();
    // Runs instructions until `count` have run; returns the total cost.
    int32_t run(int count);
    uint32_t pc() const;
    // P with the unpacked flags folded in.
    uint16_t packed_p() const;
    // Index of the current table (0-3) in cpu_opcode_tables.
    int table_index() const;
    uint8_t* flat() const;
};
