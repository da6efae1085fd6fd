// Start-up pieces: the working folders, and the core's initialisations in
// their order with "Erk!" for a failure.
#include "frontend/start_up.h"
#include "core/bus.h"
#include "core/memory_map.h"
#include "frontend/frontend_state.h"
#include "frontend/options.h"
#include "frontend/path_text.h"
#include "picture/picture.h"
#include "sound/sound_unit.h"
#include <cstdio>
#include <unistd.h>

void derive_working_folders() {
    if (!getcwd(home_dir, sizeof home_dir - 1)) copy_path(home_dir, sizeof home_dir, ".");
    to_forward_slashes(home_dir);
    format_path(options_dir, sizeof options_dir, "%s%s%s", home_dir, "/", "options");
    format_path(sram_dir, sizeof sram_dir, "%s%s%s", home_dir, "/", "sram");
    format_path(savestate_dir, sizeof savestate_dir, "%s%s%s", home_dir, "/", "savestate");
}

void initialise_core() {
    if (!init_memory(memory))
        std::printf("%s\n", "Erk!");
    else if (!apu_init())
        std::printf("%s\n", "Erk!");
    sound_init();
    sound_settings.mute = 1;
    if (!init_renderer()) std::printf("%s\n", "Erk!");
}
