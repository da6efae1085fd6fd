// The core's start-up initialisations in their order, with "Erk!" for a failure.
#include "frontend/start_up.h"
#include "core/bus.h"
#include "core/memory_map.h"
#include "picture/picture.h"
#include "sound/sound_unit.h"
#include <cstdio>

void initialise_core() {
    if (!init_memory(memory))
        std::printf("%s\n", "Erk!");
    else if (!apu_init())
        std::printf("%s\n", "Erk!");
    sound_init();
    sound_settings.mute = 1;
    if (!init_renderer()) std::printf("%s\n", "Erk!");
}
