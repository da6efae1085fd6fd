// Themes: "themes/<name>.ini" names the colours (section "colors") and the
// pictures (section "bitmaps") of the menus; a theme without its background
// or bar is refused whole and the one in use stays.
#include "core/data_file.h"
#include "frontend/theme.h"
#include "frontend/frontend_state.h"
#include "frontend/menu_kit.h"
#include "frontend/path_text.h"
#include <minIni.h>
#include <cstdio>
#include <cstring>

namespace {

// Turns a theme's ini file into the two globals theme_images and theme_colours, which the rest of
// the program reads. Loading gathers colours and pictures in locals and touches the globals only
// after the last check that can refuse the theme. Theme names and picture names both pass
// theme_name_is_safe before they become part of a path. The globals own their pictures, so
// replacing or resetting a theme frees the old ones.
constexpr ThemeColours DEFAULT_COLOURS = {0xF800, 0xFFFF, 0x001F, 0xFBE5, 0xFFFF};
constexpr uint16_t DEFAULT_FOCUS = 0x0000;
constexpr uint16_t DEFAULT_BACKGROUND = 0x0000;
constexpr int THEME_VALUE_SIZE = 1024;

// Loads one picture named in "bitmaps"; false when it is not named or fails.
bool load_theme_bitmap(const char* file, const char* name, const char* key, RgbaImage** out) {
    *out = nullptr;
    char value[THEME_VALUE_SIZE];
    ini_gets("bitmaps", key, "none", value, sizeof value, file);
    // The text "none" is also the default for a missing key, so writing it in the file has the
    // same effect as leaving the key out.
    if (std::strcmp(value, "none") == 0) {
        std::printf("- No \"%s\" image specified\n", key);
        return false;
    }
    char path[FILE_PATH_SIZE];
    // An unsafe name or a path that does not fit skips the load; *out is then still null and the
    // error branch below reports it.
    bool named = theme_name_is_safe(value) &&
                 format_path(path, sizeof path, "%s/%s/%s", THEMES_FOLDER, name, value);
    std::printf("- Loading bitmap: %s", named ? path : value);
    if (named) *out = image_load_png(path, nullptr);
    if (!*out) {
        std::printf(" - ERROR loading file !!\n");
        return false;
    }
    std::printf(" - OK\n");
    return true;
}

}  // namespace

ThemeImages theme_images = {nullptr, nullptr, nullptr, nullptr, DEFAULT_FOCUS, DEFAULT_BACKGROUND};
ThemeColours theme_colours = DEFAULT_COLOURS;

// Presetting the components to -1 makes a scan that stops early fail the range check: "RGB(12, 40"
// leaves b at -1.
static bool parse_theme_components(const char* text, int* r, int* g, int* b) {
    *r = *g = *b = -1;
    std::sscanf(text, "RGB(%d, %d, %d)", r, g, b);
    return *r >= 0 && *r <= 255 && *g >= 0 && *g <= 255 && *b >= 0 && *b <= 255;
}

int parse_theme_colour(const char* text) {
    int r, g, b;
    if (!parse_theme_components(text, &r, &g, &b)) return -1;
    // Keeps the top 5, 6 and 5 bits: RGB(255, 128, 0) gives 31 << 11 | 32 << 5 | 0 = 0xFC00.
    return (r >> 3) << 11 | (g >> 2) << 5 | (b >> 3);
}

bool theme_name_is_safe(const char* name) {
    // The null and empty tests must come first, since the searches after them need a string. A
    // backslash is refused as well because Windows takes it as a folder separator.
    return name && name[0] && !std::strchr(name, '/') && !std::strchr(name, '\\') && !std::strstr(name, "..");
}

// Returns -1 for a missing key and for a malformed colour alike; load_theme takes either as "keep
// the present colour".
int read_theme_colour(const char* file, const char* key) {
    char value[THEME_VALUE_SIZE];
    ini_gets("colors", key, "none", value, sizeof value, file);
    if (std::strcmp(value, "none") == 0) {
        std::printf("- No \"%s\" color specified\n", key);
        return -1;
    }
    std::printf("- Parsing color : %s", value);
    int r, g, b;
    if (!parse_theme_components(value, &r, &g, &b)) {
        std::printf(" - ERROR parsing color !!\n");
        return -1;
    }
    std::printf(" - OK: RGB(%d,%d,%d)\n", r, g, b);
    return parse_theme_colour(value);
}

// Returns 0 when the theme is in use and -1 when it is refused. A colour the file does not give
// keeps its current value, possibly from the theme before; reset_theme brings the defaults back.
int load_theme(const char* name) {
    char file[FILE_PATH_SIZE];
    if (!theme_name_is_safe(name)) {
        std::printf("Refusing theme name: %s\n", name ? name : "");
        return -1;
    }
    if (!format_path(file, sizeof file, "%s/%s.ini", THEMES_FOLDER, name)) return -1;
    std::printf("Loading theme file from: %s\n", file);
    // minIni opens the file by name: a pipe in its place would never answer.
    if (check_data_file(file) == DATA_FILE_NOT_REGULAR) return -1;
    const int title = read_theme_colour(file, "text_title");
    const int focus = read_theme_colour(file, "text_focus");
    const int item = read_theme_colour(file, "text_item");
    const int version = read_theme_colour(file, "text_version");
    const int info = read_theme_colour(file, "text_info");
    const int loading = read_theme_colour(file, "text_loading");
    const int background = read_theme_colour(file, "background");

    RgbaImage *bg = nullptr, *bar = nullptr, *loading_image = nullptr, *ingame = nullptr;
    if (!load_theme_bitmap(file, name, "background", &bg)) return -1;
    if (!load_theme_bitmap(file, name, "bar", &bar)) {
        // The globals do not own bg yet, so it has to be freed here or it would leak.
        image_free(bg);
        return -1;
    }
    // These two are optional: a failure leaves a null pointer, which still replaces the previous
    // theme's picture below.
    load_theme_bitmap(file, name, "loading", &loading_image);
    load_theme_bitmap(file, name, "ingame", &ingame);

    // No return with an error follows, so the old pictures can go now.
    image_free(theme_images.background);
    image_free(theme_images.bar);
    image_free(theme_images.loading);
    image_free(theme_images.ingame);
    theme_images.background = bg;
    theme_images.bar = bar;
    theme_images.loading = loading_image;
    theme_images.ingame = ingame;
    if (title >= 0) theme_colours.title = (uint16_t)title;
    if (focus >= 0) theme_images.focus_colour = (uint16_t)focus;
    if (item >= 0) theme_colours.item = (uint16_t)item;
    if (version >= 0) theme_colours.version = (uint16_t)version;
    if (info >= 0) theme_colours.info = (uint16_t)info;
    if (loading >= 0) theme_colours.loading = (uint16_t)loading;
    if (background >= 0) theme_images.background_colour = (uint16_t)background;
    return 0;
}

void load_theme_from_config() {
    char name[256];
    config_get(CONFIG_THEME, name, sizeof name);
    load_theme(name);
}

void reset_theme() {
    image_free(theme_images.background);
    image_free(theme_images.bar);
    image_free(theme_images.loading);
    image_free(theme_images.ingame);
    theme_images = {nullptr, nullptr, nullptr, nullptr, DEFAULT_FOCUS, DEFAULT_BACKGROUND};
    theme_colours = DEFAULT_COLOURS;
}

// load_theme never installs a theme without a background, so this one pointer tells whether a
// theme is loaded.
bool theme_active() { return theme_images.background != nullptr; }
