// Start-up pieces: the working folders, the global options and the default
// ROM folder, and the core's initialisations in their order with "Erk!" for a failure.
#include "frontend/start_up.h"
#include "core/bus.h"
#include "core/memory_map.h"
#include "frontend/frontend_state.h"
#include "frontend/options.h"
#include "frontend/path_text.h"
#include "picture/picture.h"
#include "sound/sound_unit.h"
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <unistd.h>

void derive_working_folders() {
    if (!getcwd(home_dir, sizeof home_dir - 1)) copy_path(home_dir, sizeof home_dir, ".");
    to_forward_slashes(home_dir);
    format_path(options_dir, sizeof options_dir, "%s%s%s", home_dir, "/", "options");
    format_path(sram_dir, sizeof sram_dir, "%s%s%s", home_dir, "/", "sram");
    format_path(savestate_dir, sizeof savestate_dir, "%s%s%s", home_dir, "/", "savestate");
}

static void say(const char* text) {
    std::printf("%s", text);
    std::fflush(stdout);
}

void load_start_options() {
    say("Loading global menu options\r\n");
    if (load_data_file(options_dir, "menu", "opt", &menu_options, MENU_OPTIONS_SIZE, 0) != 0) {
        say("Failed to load global options, so using defaults\r\n");
        set_default_settings();
    }
    say("Loading default rom directory\r\n");
    std::memset(default_rom_dir, 0, sizeof default_rom_dir);
    if (load_data_file(options_dir, "romdir", "opt", default_rom_dir, sizeof default_rom_dir - 1, 0) != 0) {
        say("Failed to default rom dir, so using current dir\r\n");
        copy_path(default_rom_dir, sizeof default_rom_dir, home_dir);
    }
    DIR* dir = opendir(default_rom_dir);
    if (dir)
        closedir(dir);
    else
        copy_path(default_rom_dir, sizeof default_rom_dir, home_dir);
    // Until the browser or a command-line image names another, the current ROM
    // folder is the default one; left empty, "Save Current Rom Directory" would
    // store an empty default that no browser can open.
    copy_path(rom_dir, sizeof rom_dir, default_rom_dir);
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
