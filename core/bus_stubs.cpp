// Placeholder bus and processor until the memory map and the 65c816 exist.
#include "core/bus.h"
#include "core/cpu.h"
#include "core/cpu_state.h"
#include <cstdlib>
#include <cstring>

// Backs the core with zero-filled buffers and maps every block to MAP_NONE. init_memory must run
// before set_pc_base, which aims the fetch pointer into a buffer allocated there; register_file,
// rom_image and sram_image are second names for the same memory.
MemoryMap memory;
uint8_t* register_file;
uint8_t* rom_image;
uint8_t* sram_image;
CpuState cpu;
CpuDecodeState cpu_decode;
uint32_t effective_address;
OpcodeHandler cpu_opcode_tables[4 * 256];

int init_memory(MemoryMap& map) {
    map.ram = static_cast<uint8_t*>(std::calloc(WORK_RAM_SIZE, 1));
    map.sram = static_cast<uint8_t*>(std::calloc(SRAM_BUFFER_SIZE, 1));
    map.vram = static_cast<uint8_t*>(std::calloc(VRAM_SIZE, 1));
    map.io_registers = static_cast<uint8_t*>(std::calloc(ROM_ALLOCATION_SIZE, 1));
    // The ROM image starts 32 KB into the register buffer, so one allocation holds both and
    // map.rom is not a pointer to free.
    map.rom = map.io_registers + 0x8000;
    register_file = map.io_registers;
    rom_image = map.rom;
    sram_image = map.sram;
    for (uint32_t b = 0; b < NUM_BLOCKS; ++b) map.read_map[b] = map.write_map[b] = map_code(MAP_NONE);
    return 1;
}
void free_memory(MemoryMap&) {}
uint8_t read_byte_mapped(uint32_t address) { return (address >> 8) & 0xFF; }
uint16_t read_word_mapped(uint32_t address) { return (address >> 8) & 0xFF; }
void write_byte_mapped(uint8_t, uint32_t) {}
void write_word_mapped(uint16_t, uint32_t) {}
void set_pc_base(uint32_t address) {
    cpu.pc_base = memory.io_registers;
    // The bank and bit 15 are dropped: $00:FFFC fetches from offset 0x7FFC.
    cpu.pc_pointer = memory.io_registers + (address & 0x7FFF);
    cpu.mem_speed = 8;
    cpu.mem_speed_x2 = 16;
}
void refresh_fastrom_speed(MemoryMap&) {}

void cpu_take_nmi() {}
void cpu_take_irq() {}
void cpu_select_opcode_table() {}
void cpu_pack_status() {}
