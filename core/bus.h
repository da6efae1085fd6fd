// The main processor's bus: memory initialisation and the four mapped
// access routines, the fetch pointer and the FastROM refresh.
#pragma once
#include <cstdint>
#include "core/memory_map.h"

int init_memory(MemoryMap& map);
void free_memory(MemoryMap& map);
uint8_t read_byte_mapped(uint32_t address);
uint16_t read_word_mapped(uint32_t address);
void write_byte_mapped(uint8_t value, uint32_t address);
void write_word_mapped(uint16_t value, uint32_t address);
void set_pc_base(uint32_t address);
void refresh_fastrom_speed(MemoryMap& map);
