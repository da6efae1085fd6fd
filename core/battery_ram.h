// The battery-RAM file.
#pragma once
#include "core/memory_map.h"

int load_battery_ram(MemoryMap& map, const char* path);
int save_battery_ram(MemoryMap& map, const char* path);
