// Whether a game image is in memory: the loader sets the flag on success only
// and clears it at the start of every load, so a failed load leaves no game.
#include "frontend/loaded_game.h"
#include "core/memory_map.h"
#include "frontend/frontend_state.h"

bool game_loaded() { return memory.rom_loaded != 0 && memory.loaded_rom_path[0] != 0 && rom_file_name[0] != 0; }
