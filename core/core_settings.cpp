// The core settings record and its start-up defaults.
#include "core/core_settings.h"
#include <cstring>

// Holds the one settings record and zeroes it before writing defaults, so a new default belongs
// after the memset.
CoreSettings settings;

void set_core_defaults() {
    std::memset(&settings, 0, sizeof settings);
    settings.h_max = DEFAULT_H_MAX;
    // 1368 * 256 / 342 gives 1024.
    settings.hblank_start = hblank_start_for(DEFAULT_H_MAX);
    settings.cycles_percent = 100;
    settings.fast_sound_core = 1;
    settings.sample_rate = 22050;
    settings.idle_loop_skip = 1;
    settings.idle_skip_allowed = 1;
    settings.apply_speed_hacks = 1;
}
