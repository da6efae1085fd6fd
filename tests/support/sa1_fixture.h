// An SA-1 cartridge in memory for the chip's unit tests: a patterned 1 MB
// image mapped by the SA-1 layout, 128 KB of BW-RAM, the register file
// cleared and the chip at power-on.
#pragma once
#include <gtest/gtest.h>
#include <cstdint>
#include <initializer_list>
#include "coproc/coproc.h"

// Byte i of the image pattern.
uint8_t sa1_rom_byte(uint32_t i);

class Sa1Fixture : public ::testing::Test {
protected:
    void SetUp() override;
    static void write(uint16_t address, uint8_t value) { sa1_write_register(value, address); }
    static uint8_t read(uint16_t address) { return sa1_read_register(address); }
    static void write_word(uint16_t address, uint16_t value) {
        write(address, static_cast<uint8_t>(value));
        write(static_cast<uint16_t>(address + 1), static_cast<uint8_t>(value >> 8));
    }
    // I-RAM byte as the SA-1 sees it at $00:offset.
    static uint8_t& iram(uint32_t offset) { return memory.io_registers[0x3000 + offset]; }
    // Puts code into the image at `offset` and points the SA-1's reset vector at `entry`.
    static void put_code(uint32_t offset, std::initializer_list<uint8_t> bytes);
    // Releases the SA-1 from reset at the 16-bit address in bank 0.
    static void start_sa1(uint16_t entry);
    static void run_slices(int count) {
        for (int i = 0; i < count; ++i) sa1_run_slice();
    }
    static uint16_t sa1_pc() { return static_cast<uint16_t>(sa1.pc_pointer - sa1.pc_base); }
};
