// The flat console shared by the port, DMA and HDMA tests.
#include "tests/support/port_fixture.h"
#include <climits>
#include <cstring>
#include "core/bus.h"
#include "core/core_settings.h"
#include "core/cpu_ports.h"
#include "core/cpu_state.h"
#include "core/dma.h"
#include "core/memory_map.h"
#include "picture/picture.h"
#include "picture/ppu_state.h"

// Builds a console by hand in the global memory, processor and picture state, without loading a
// cartridge. The set-up walks the banks and maps each range to RAM, ROM or a handler code, then
// resets the units. ROM bytes are computed from their offset, so a test can work out the byte a
// transfer should deliver; mixing in the higher offset bits makes neighbouring pages differ.
// Channels are programmed through the processor ports, which has to follow the set-up because that
// resets them.
uint8_t rom_pattern_byte(uint32_t i) { return static_cast<uint8_t>((i * 7) ^ (i >> 8) ^ 0x5A); }

void map_blocks(uint32_t first_block, uint32_t last_block, uint8_t* entry, uint32_t speed, bool ram) {
    for (uint32_t b = first_block; b <= last_block; ++b) {
        memory.read_map[b] = memory.write_map[b] = entry;
        // The speed sits above bit 1 and bit 0 marks RAM: speed 8 with RAM gives 33, speed 6
        // without gives 24.
        memory.block_speed[b] = speed << 2 | (ram ? 1 : 0);
        memory.block_is_ram[b] = ram ? 1 : 0;
        memory.block_is_rom[b] = 0;
    }
}

void set_up_flat_console() {
    if (!memory.initialised) init_memory(memory);
    set_core_defaults();
    for (uint32_t i = 0; i < MAX_ROM_SIZE; ++i) memory.rom[i] = rom_pattern_byte(i);
    std::memset(memory.ram, 0, WORK_RAM_SIZE);
    std::memset(memory.sram, 0, SRAM_BUFFER_SIZE);
    memory.ram_window = nullptr;
    for (uint32_t bank = 0; bank < 0x100; ++bank) {
        const uint32_t b = bank << 4;
        // Ignoring bit 7 makes banks $80-$BF repeat the layout of $00-$3F.
        if ((bank & 0x7F) < 0x40) {
            map_blocks(b, b + 1, memory.ram, 8, true);
            map_blocks(b + 2, b + 3, map_code(MAP_PPU), 6);
            map_blocks(b + 4, b + 5, map_code(MAP_CPU), 6);
            map_blocks(b + 6, b + 7, map_code(MAP_NONE), 8);
            // Each bank shows 32 KB of ROM at offsets from 0x8000 up, and the subtraction cancels
            // that start. Bank 1 gets memory.rom + 0, so $01:8000 reads ROM byte 0x8000.
            map_blocks(b + 8, b + 15, memory.rom + (bank & 0x3F) * 0x8000 - 0x8000, 8);
        } else if (bank == 0x7E || bank == 0x7F) {
            map_blocks(b, b + 15, memory.ram + (bank - 0x7E) * 0x10000, 8, true);
        } else {
            map_blocks(b, b + 15, memory.rom + (bank & 0x3F) * 0x10000, 8);
        }
    }
    reset_ppu();
    std::memset(memory.io_registers, 0, IO_REGISTER_SIZE);
    std::memset(&cpu, 0, sizeof cpu);
    cpu.next_event_cycle = INT_MAX;
    cpu.fastrom_speed = 8;
    cpu.nmi_delay = 4;
    reset_dma_channels();
    ppu_render.hdma_mask = 0;
}

void program_channel(int n, const ChannelSetup& s) {
    // Channels are 0x10 ports apart, so channel 3 starts at $4330.
    const uint16_t base = static_cast<uint16_t>(0x4300 + n * 0x10);
    write_cpu_port(s.control, base + 0);
    write_cpu_port(s.b_address, base + 1);
    write_cpu_port(s.a_address & 0xFF, base + 2);
    write_cpu_port((s.a_address >> 8) & 0xFF, base + 3);
    write_cpu_port((s.a_address >> 16) & 0xFF, base + 4);
    write_cpu_port(s.count & 0xFF, base + 5);
    write_cpu_port(s.count >> 8, base + 6);
    write_cpu_port(s.indirect_bank, base + 7);
}
