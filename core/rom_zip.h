// Zipped images: the member chosen from the archive, and the later members
// of a split series inside the same archive.
#pragma once
#include <cstdint>
#include "core/memory_map.h"

// Reads into map.rom; total and header_count are outputs. *oversized is set
// when a member had to be cut at the image buffer's end. 1 on success.
int load_rom_zip(MemoryMap& map, const char* path, int32_t* total, uint32_t* header_count, bool* oversized);
