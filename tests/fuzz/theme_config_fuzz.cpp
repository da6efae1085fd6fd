// libFuzzer entry over config.ini and themes: the input holds config.ini, a
// zero byte, the theme's .ini, a zero byte and a PNG picture that every
// bitmap name of the theme finds. The theme named by config.ini is loaded
// through minIni and LodePNG, config.ini is rewritten, and the theme reset.
#include <cstdint>
#include <string>
#include "frontend/config_ini.h"
#include "frontend/frontend_state.h"
#include "frontend/menu_kit.h"
#include "frontend/theme.h"
#include "tests/fuzz/fuzz_scratch.h"

namespace {

// The picture under every name a theme of this input may give.
void write_pictures(const std::string& theme, const FuzzSplit& ini, const uint8_t* png, size_t png_size) {
    const std::string folder = std::string(THEMES_FOLDER) + "/" + theme;
    mkdir(folder.c_str(), 0755);
    for (const char* name : {"background.png", "bar.png", "loading.png", "ingame.png"})
        write_fuzz_file((folder + "/" + name).c_str(), png, png_size);
    (void)ini;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    enter_fuzz_scratch("theme_config");
    mkdir("options", 0755);
    mkdir(THEMES_FOLDER, 0755);
    std::snprintf(options_dir, sizeof options_dir, "options");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const FuzzSplit config = split_at_zero(data, size);
    const FuzzSplit theme = split_at_zero(config.rest, config.rest_size);
    write_fuzz_file("options/config.ini", config.first, config.first_size);

    char name[256];
    config_get(CONFIG_THEME, name, sizeof name);
    // Files are written only under a plain name; the loader is given any name.
    if (theme_name_is_safe(name) && std::strlen(name) < 64) {
        write_fuzz_file((std::string(THEMES_FOLDER) + "/" + name + ".ini").c_str(), theme.first, theme.first_size);
        write_pictures(name, theme, theme.rest, theme.rest_size);
    }
    load_theme(name);
    char last[256];
    config_get(CONFIG_LAST_LOADED, last, sizeof last);
    config_set_checked(CONFIG_LAST_LOADED, "roms/game.sfc");
    reset_theme();
    return 0;
}
