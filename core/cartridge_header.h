// Cartridge header decoding and ROM initialisation: chips, layout choice,
// checksum, CRC-32, timing, per-game defaults and the information line.
#pragma once
#include <cstddef>
#include "core/memory_map.h"

// interleave_kind: 1 for an image recognised by map mode 0x25 in the LoROM position.
void init_rom(MemoryMap& map, int interleave_kind);

// The 16-bit sum of the image as the header's checksum counts it.
uint32_t compute_image_checksum(const MemoryMap& map);
// The information line printed after every load; image_checksum is the sum
// taken when the image was set up.
void format_cartridge_info(const MemoryMap& map, uint32_t image_checksum, char* out, size_t size);
// Battery-RAM size in bytes for the header's code, limited to the 128 KB buffer.
uint32_t battery_ram_size(uint8_t sram_size_code);
