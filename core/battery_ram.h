// The battery-RAM file: read after a load, written on request through a
// temporary file that replaces the old one only when it is complete.
#pragma once
#include "core/memory_map.h"

constexpr uint32_t SRTC_STATE_SIZE = 25;

// The battery RAM as last read from or written to its file, so that RAM
// written through host pointers (SuperFX RAM, SA-1 BW-RAM) counts as changed.
struct BatteryRamFile {
    uint8_t last_stored[SRAM_BUFFER_SIZE];
    uint32_t stored_size;
    uint8_t stored_valid;
};

extern BatteryRamFile battery_ram_file;

int load_battery_ram(MemoryMap& map, const char* path);
// 1 when the file was written completely and put in place; 0 when there was
// nothing to write or the write failed (the old file is then left as it was).
int save_battery_ram(MemoryMap& map, const char* path);
// True when a loaded game's battery RAM differs from its file: the bus's
// sram_modified, or bytes that differ from what was last loaded or saved (a
// failed save leaves them differing, so it is tried again later).
bool battery_ram_changed(const MemoryMap& map);
// Bytes of battery RAM for the current cartridge (0 without battery RAM).
uint32_t battery_ram_bytes(const MemoryMap& map);
