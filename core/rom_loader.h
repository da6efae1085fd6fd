// Loading ROM images: plain, split and zipped files, copier headers,
// interleaving, and the late de-interleave retry.
#pragma once
#include "core/memory_map.h"

int load_rom_file(MemoryMap& map, const char* path);
void deinterleave_rom();

// How much the header area at 0x7FB0 / 0xFFB0 looks like a real header;
// the _offset forms read 512 bytes further on when shifted is 1.
int lorom_header_score(const MemoryMap& map);
int hirom_header_score(const MemoryMap& map);
int lorom_header_score_offset(const MemoryMap& map, int shifted);
int hirom_header_score_offset(const MemoryMap& map, int shifted);

// Leaves no cartridge behind: open bus everywhere, no battery RAM, no path.
void unload_cartridge(MemoryMap& map);
