// The two keys of "config.ini" (section "general"), read and written through minIni.
#include "frontend/config_ini.h"
#include "frontend/frontend_state.h"
#include "frontend/menu_kit.h"
#include "frontend/path_text.h"
#include <minIni.h>

namespace {

constexpr char CONFIG_SECTION[] = "general";

const char* config_key(int what) { return what == CONFIG_THEME ? "theme" : "last_loaded"; }
const char* config_default(int what) { return what == CONFIG_THEME ? "default" : ""; }

}  // namespace

bool config_file_path(char* out, int size) {
    return format_path(out, (size_t)size, "%s/%s", options_dir, "config.ini");
}

void config_get(int what, char* buffer, int size) {
    if (!buffer || size <= 0) return;
    char path[FILE_PATH_SIZE];
    if (!config_file_path(path, sizeof path)) {
        copy_path(buffer, (size_t)size, config_default(what));
        return;
    }
    ini_gets(CONFIG_SECTION, config_key(what), config_default(what), buffer, size, path);
}

void config_set(int what, const char* text) {
    char path[FILE_PATH_SIZE];
    if (!text || !config_file_path(path, sizeof path)) return;
    ini_puts(CONFIG_SECTION, config_key(what), text, path);
}
