// The in-memory SA-1 cartridge shared by the chip's unit tests.
#include "tests/support/sa1_fixture.h"
#include <cstring>
#include "core/bus.h"
#include "core/cartridge_layouts.h"
#include "core/core_settings.h"
#include "core/cpu_state.h"

// Builds an SA-1 cartridge in the global memory and chip state. SetUp fills the image with a
// repeatable pattern, clears RAM and registers, then maps and initialises the chip; put_code and
// start_sa1 then place and launch a program. The pattern mixes in i >> 9 because i * 13 alone
// repeats every 256 bytes.
uint8_t sa1_rom_byte(uint32_t i) { return static_cast<uint8_t>((i * 13) ^ (i >> 9) ^ 0xA7); }

constexpr uint32_t FIXTURE_IMAGE_SIZE = 0x100000;

void Sa1Fixture::SetUp() {
    // The buffers are global and outlive a test, so later tests only refill them.
    if (!memory.initialised) {
        ASSERT_EQ(init_memory(memory), 1);
    }
    set_core_defaults();
    settings.has_sa1 = 1;
    memory.image_size = FIXTURE_IMAGE_SIZE;
    for (uint32_t i = 0; i < FIXTURE_IMAGE_SIZE; ++i) memory.rom[i] = sa1_rom_byte(i);
    std::memset(memory.sram, 0, SRAM_BUFFER_SIZE);
    std::memset(memory.io_registers, 0, IO_REGISTER_SIZE);
    std::memset(&cpu, 0, sizeof cpu);
    cpu.sram_mask = SRAM_BUFFER_SIZE - 1;
    memory.ram_window = memory.sram;
    std::memset(&sa1, 0, sizeof sa1);
    std::memset(&sa1_registers, 0, sizeof sa1_registers);
    map_sa1(memory);
    // Comes after the memsets, which would wipe what it sets up.
    sa1_init();
}

void Sa1Fixture::put_code(uint32_t offset, std::initializer_list<uint8_t> bytes) {
    for (uint8_t b : bytes) memory.rom[offset++] = b;
}

void Sa1Fixture::start_sa1(uint16_t entry) {
    // The entry must be in the reset vector before the second write to 0x2200 lets the chip go.
    write_word(0x2203, entry);
    write(0x2200, 0x20);
    write(0x2200, 0x00);
}
