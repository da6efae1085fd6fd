// The IPS patch named after the loaded image, applied right after reading.
#pragma once
#include <cstdint>
#include <cstdio>
#include "core/memory_map.h"

// total: the loader's running byte count, raised or lowered by the patch.
void apply_ips_patch(MemoryMap& map, int header_dropped, int32_t* total);
// The same on an open patch file (the loader's entry opens the named file).
void apply_ips_stream(MemoryMap& map, int header_dropped, int32_t* total, std::FILE* patch);
