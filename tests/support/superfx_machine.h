// A SuperFX on buffers of its own, driven through the main processor's
// register window: load a program, set registers, start it, read results.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

struct SuperFxMachine {
    std::vector<uint8_t> io;   // the I/O register file; the chip sees + 0x3000
    std::vector<uint8_t> ram;  // 128 KB battery-RAM buffer
    std::vector<uint8_t> rom;  // image area with the LoROM view behind 2 MB

    // Sets the chip up with the given page count; RON and RAN set, program
    // bank $40 (the linear view of image offset 0).
    explicit SuperFxMachine(uint32_t rom_banks = 2);
    void reset(uint32_t rom_banks);

    void poke(uint32_t rom_offset, std::initializer_list<uint8_t> bytes);
    void write(uint16_t address, uint8_t value);
    uint8_t read(uint16_t address);
    void set_reg(uint32_t n, uint16_t value);  // R0-R14 (R15 starts the program)
    uint16_t reg(uint32_t n);
    uint16_t sfr();
    // Writes R15 = pc, which starts the program and runs it to STOP (or its budget).
    void start(uint16_t pc);
};
