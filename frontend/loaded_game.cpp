// Whether a game image is in memory.
#include "frontend/loaded_game.h"
#include "core/memory_map.h"
#include "frontend/frontend_state.h"

bool game_loaded() { return memory.loaded_rom_path[0] != 0 && rom_file_name[0] != 0; }
