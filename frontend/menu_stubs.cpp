// Placeholder menu kit, images, theme and screenshots until the menus exist:
// default colours, no theme, and a menu presentation that flips and copies.
#include "frontend/menu_kit.h"
#include "frontend/frontend_state.h"
#include "frontend/image.h"
#include "frontend/platform.h"
#include "frontend/screenshot.h"
#include "frontend/theme.h"
#include <cstring>

// Stands in for the menu kit, images, theme and screenshots with functions that mostly do nothing
// or report failure, so callers take their fallback paths. The exceptions are the key wait, the
// flip and copy of the work picture, and the screen fill. No function here sets a theme picture,
// so theme_active stays false unless other code assigns the background.
ThemeImages theme_images = {nullptr, nullptr, nullptr, nullptr, 0x0000, 0x0000};
ThemeColours theme_colours = {0xF800, 0xFFFF, 0x001F, 0xFBE5, 0xFFFF};

void poll_menu_input(int) {}
void clear_menu_input() {}

void wait_for_key_press() {
    // Needs 100 key-free reads in a row, as any counted key sets the count back to 0. The second
    // loop then needs 100 reads with a key down, which need not be consecutive.
    int seen = 0;
    while (seen < 100) seen = (read_key_mask() & 0xFFF830) ? 0 : seen + 1;
    seen = 0;
    while (seen < 100)
        if (read_key_mask() & 0xFFF830) ++seen;
}

void draw_menu_background(int) {}
void draw_menu_header(int) {}

void present_menu_screen() {
    flip_screen();
    if (frontend.work_buffer && screen_buffers[0]) std::memcpy(screen_buffers[0], frontend.work_buffer, SCREEN_BYTES);
}

// The value 1 is CONFIRM_NO, so nothing is agreed to without a question being shown.
int confirm_dialog(const char*, const char*, const char*, int) { return 1; }
void config_get(int, char* buffer, int size) {
    // Callers get an empty string instead of uninitialised bytes.
    if (buffer && size > 0) buffer[0] = 0;
}
void config_set(int, const char*) {}
void convert_menu_graphics() {}
void draw_menu_bar(uint16_t*, int) {}

RgbaImage* image_load_png(const char*, int* error) {
    if (error) *error = 1;
    return nullptr;
}
int image_save_png(const RgbaImage*, const char*) { return 7; }
RgbaImage* image_create(int, int, int) { return nullptr; }
void image_free(RgbaImage*) {}
RgbaImage* image_resize(const RgbaImage*, int, int) { return nullptr; }
void image_blit_alpha(uint16_t*, int, int, const RgbaImage*, int, int, int, int) {}
void image_blit(uint16_t*, int, int, const RgbaImage*, int, int, int, int) {}

void fill_screen(uint16_t* screen, uint16_t colour) {
    if (!screen) return;
    for (int i = 0; i < SCREEN_PIXELS; ++i) screen[i] = colour;
}

int read_theme_colour(const char*, const char*) { return -1; }
int load_theme(const char*) { return -1; }
void load_theme_from_config() {}
void reset_theme() {
    theme_colours = {0xF800, 0xFFFF, 0x001F, 0xFBE5, 0xFFFF};
    theme_images.focus_colour = 0x0000;
    theme_images.background_colour = 0x0000;
}
bool theme_active() { return theme_images.background != nullptr; }

RgbaImage* capture_screen(const uint16_t*) { return nullptr; }
// Nonzero means not saved to the main menu, which then leaves its screenshot line unchanged.
int save_screenshot() { return -1; }
const char* screenshot_dir() { return ""; }
void release_screen_capture() {}
