// Loading ROM images: plain, split and zipped files, copier headers,
// interleaving, and the late de-interleave retry.
#pragma once
#include "core/memory_map.h"

int load_rom_file(MemoryMap& map, const char* path);
void deinterleave_rom();
