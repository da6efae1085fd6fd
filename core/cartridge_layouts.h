// Cartridge memory layouts: one builder per kind of cartridge fills the read
// and write maps, speed words and RAM/ROM flags of every 4 KB block.
#pragma once
#include "core/memory_map.h"

constexpr uint32_t EXPANSION_RAM_SIZE = 0x2000;
// The 8 KB RAM of the standard LoROM layout at $6000-$7FFF (in .bytes);
// cleared at every load. Host-mapped, so it carries the bus's guards.
extern GuardedBuffer<EXPANSION_RAM_SIZE> expansion_ram;

// Speed words: cycles << 2, plus 1 for RAM blocks.
constexpr uint32_t SPEED_SLOW = 0x20;
constexpr uint32_t SPEED_SLOW_RAM = 0x21;
constexpr uint32_t SPEED_PPU_PAGE = 0x18;

void map_lorom(MemoryMap& map);
void map_hirom(MemoryMap& map);
void map_extended_hirom(MemoryMap& map, int interleave_kind);
void map_mode_22(MemoryMap& map);
void map_superfx(MemoryMap& map);
void map_sa1(MemoryMap& map);
void map_sram_pack_a(MemoryMap& map);
void map_sram_pack_b(MemoryMap& map);
void map_sram_pack_c(MemoryMap& map);
void map_addon(MemoryMap& map);

// Helpers shared with the per-game settings. A range covers the blocks of
// [start, end] in one bank; a host range reads image or buffer offset
// `offset` at `start`.
inline uint32_t bank_block(uint32_t bank, uint32_t address) { return ((bank & 0xFF) << 4) | ((address >> 12) & 0xF); }
// Host entry whose byte [start + i] is buffer[offset + i].
BlockEntry host_block_entry(uint8_t* buffer, uint32_t offset, uint32_t start);
void map_host_range(MemoryMap& map, uint32_t bank, uint32_t start, uint32_t end, uint8_t* buffer,
                    uint32_t offset, uint32_t speed, uint8_t is_ram, uint8_t is_rom);
void map_code_range(MemoryMap& map, uint32_t bank, uint32_t start, uint32_t end, uintptr_t code,
                    uint32_t speed, uint8_t is_ram);
// Copy the read map into the write map; ROM blocks ignore writes (code 5).
void rebuild_write_map(MemoryMap& map);
