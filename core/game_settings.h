// Per-game settings: values and patches chosen by the cartridge's title,
// game code and maker code after its layout is built.
#pragma once
#include "core/memory_map.h"

void apply_game_settings(MemoryMap& map);
