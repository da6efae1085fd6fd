// The main processor's bus: memory initialisation, the four mapped access
// routines (host-pointer case inline, handler codes out of line), the fetch
// pointer and the FastROM refresh.
#pragma once
#include <cstdint>
#include "core/cpu_state.h"
#include "core/memory_map.h"
#include "coproc/coproc.h"

int init_memory(MemoryMap& map);
void free_memory(MemoryMap& map);
void set_pc_base(uint32_t address);
void refresh_fastrom_speed(MemoryMap& map);

// The handler-code halves of the access routines.
uint8_t read_byte_handler(uintptr_t code, uint32_t address);
uint16_t read_word_handler(uintptr_t code, uint32_t address);
void write_byte_handler(uintptr_t code, uint8_t value, uint32_t address);
void write_word_handler(uintptr_t code, uint16_t value, uint32_t address);

// A main-processor store to one of the SA-1's wake bytes restarts the SA-1.
inline void wake_sa1_on_write(const uint8_t* target) {
    if (target == sa1.wait_byte_1 || target == sa1.wait_byte_2) {
        sa1.executing = sa1.opcode_table ? 1 : 0;
        sa1.wait_counter = 0;
    }
}

constexpr uint32_t block_of(uint32_t address) { return (address >> 12) & 0xFFF; }
constexpr uint32_t offset_of(uint32_t address) { return address & 0xFFFF; }

inline uint8_t read_byte_mapped(uint32_t address) {
    const uint32_t block = block_of(address);
    BlockEntry entry = memory.read_map[block];
    if (is_handler_code(entry)) return read_byte_handler(handler_code_of(entry), address);
    cpu.cpu_cycles += memory.block_speed[block] >> 2;
    if (memory.block_is_ram[block]) cpu.wait_address = cpu.opcode_start;
    return entry[offset_of(address)];
}

inline uint16_t read_word_mapped(uint32_t address) {
    // The last byte of an 8 KB unit: each byte through its own entry.
    if ((address & 0x1FFF) == 0x1FFF)
        return static_cast<uint16_t>(read_byte_mapped(address) | read_byte_mapped(address + 1) << 8);
    const uint32_t block = block_of(address);
    BlockEntry entry = memory.read_map[block];
    if (is_handler_code(entry)) return read_word_handler(handler_code_of(entry), address);
    cpu.cpu_cycles += memory.block_speed[block] >> 1;
    if (memory.block_is_ram[block]) cpu.wait_address = cpu.opcode_start;
    const uint32_t offset = offset_of(address);
    return static_cast<uint16_t>(entry[offset] | entry[offset + 1] << 8);
}

inline void write_byte_mapped(uint8_t value, uint32_t address) {
    cpu.wait_address = nullptr;
    const uint32_t block = block_of(address);
    BlockEntry entry = memory.write_map[block];
    if (is_handler_code(entry)) {
        write_byte_handler(handler_code_of(entry), value, address);
        return;
    }
    cpu.cpu_cycles += memory.block_speed[block] >> 2;
    uint8_t* target = entry + offset_of(address);
    wake_sa1_on_write(target);
    *target = value;
}

inline void write_word_mapped(uint16_t value, uint32_t address) {
    cpu.wait_address = nullptr;
    const uint32_t block = block_of(address);
    BlockEntry entry = memory.write_map[block];
    if (is_handler_code(entry)) {
        write_word_handler(handler_code_of(entry), value, address);
        return;
    }
    // No split at 8 KB units: both bytes through the first byte's entry.
    cpu.cpu_cycles += memory.block_speed[block] >> 1;
    const uint32_t offset = offset_of(address);
    wake_sa1_on_write(entry + offset);
    entry[offset] = static_cast<uint8_t>(value);
    entry[(offset + 1) & 0xFFFF] = static_cast<uint8_t>(value >> 8);
}
