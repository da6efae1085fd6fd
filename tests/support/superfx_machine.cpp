// The stand-alone SuperFX test machine.
#include "tests/support/superfx_machine.h"
#include "coproc/superfx/superfx.h"
#include "core/core_settings.h"
#include "core/cpu_state.h"

// Runs SuperFX programs on buffers owned by the struct. The constructor sizes them and resets the
// chip; a test then pokes a program, sets registers, calls start and reads the results with reg
// and sfr. The chip is set up with raw pointers into the vectors, so they must not be resized
// without another reset.
SuperFxMachine::SuperFxMachine(uint32_t rom_banks) : io(0x8000), ram(0x20000), rom(0x600000) { reset(rom_banks); }

void SuperFxMachine::reset(uint32_t rom_banks) {
    settings.has_superfx = 1;
    settings.superfx_slice_limit = 0;
    settings.superfx_scroll_quirk = 0;
    cpu.irq_sources = 0;
    cpu.cpu_flags = 0;
    FxSetup setup{io.data() + 0x3000, 1, ram.data(), rom_banks, rom.data()};
    fx_setup_core(setup);
    // Gives the chip the ROM and RAM buses, which a program needs to fetch and store.
    write(0x303A, 0x18);
    write(0x3034, 0x40);
}

void SuperFxMachine::poke(uint32_t rom_offset, std::initializer_list<uint8_t> bytes) {
    for (uint8_t b : bytes) rom[rom_offset++] = b;
}

void SuperFxMachine::write(uint16_t address, uint8_t value) { fx_write_register(address, value); }
uint8_t SuperFxMachine::read(uint16_t address) { return fx_read_register(address); }

void SuperFxMachine::set_reg(uint32_t n, uint16_t value) {
    // Registers are two bytes each, low byte first: R5 is at 0x300A and 0x300B.
    write(static_cast<uint16_t>(0x3000 + 2 * n), static_cast<uint8_t>(value));
    write(static_cast<uint16_t>(0x3001 + 2 * n), static_cast<uint8_t>(value >> 8));
}

uint16_t SuperFxMachine::reg(uint32_t n) {
    return static_cast<uint16_t>(read(static_cast<uint16_t>(0x3000 + 2 * n)) |
                                 read(static_cast<uint16_t>(0x3001 + 2 * n)) << 8);
}

// Read straight from the buffer, because on the chip a read of 0x3031 clears the interrupt flag.
uint16_t SuperFxMachine::sfr() { return static_cast<uint16_t>(io[0x3030] | io[0x3031] << 8); }

void SuperFxMachine::start(uint16_t pc) {
    write(0x301E, static_cast<uint8_t>(pc));
    // The high byte of R15 starts the program, so the low byte has to be there already.
    write(0x301F, static_cast<uint8_t>(pc >> 8));
}
