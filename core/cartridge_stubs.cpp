// Placeholder cartridge loading until the loader exists.
#include "core/rom_loader.h"
#include "core/battery_ram.h"

int load_rom_file(MemoryMap&, const char*) { return 0; }
void deinterleave_rom() {}
int load_battery_ram(MemoryMap&, const char*) { return 1; }
int save_battery_ram(MemoryMap&, const char*) { return 0; }
#include "core/game_quirks.h"
GameQuirks game_quirks;
