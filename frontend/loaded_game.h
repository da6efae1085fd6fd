// Whether a game image is in memory: set by a successful load only.
#pragma once

bool game_loaded();
