// The menu kit: key polling with auto-repeat, the menu pictures and their
// presentation, the confirmation screen, key waits and "config.ini".
#pragma once
#include <cstdint>
#include "frontend/builtin_pictures.h"

// Menu keys (bits of the key mask); only the bits of MENU_COUNTED_KEYS count.
constexpr uint32_t MENU_KEY_UP = 0x4000;
constexpr uint32_t MENU_KEY_DOWN = 0x8000;
constexpr uint32_t MENU_KEY_LEFT = 0x1000;
constexpr uint32_t MENU_KEY_RIGHT = 0x2000;
constexpr uint32_t MENU_KEY_SELECT = 0x200000;  // left Ctrl
constexpr uint32_t MENU_KEY_BACK = 0x400000;    // right Shift
constexpr uint32_t MENU_KEY_DELETE = 0x10000;   // Escape
constexpr uint32_t MENU_COUNTED_KEYS = 0xFFF830;

// A held key fires on its first poll, then from poll 32 on every 16th advance
// of the divider that all held keys share.
constexpr uint32_t MENU_REPEAT_DELAY = 32;
constexpr uint32_t MENU_REPEAT_DIVIDER = 16;

struct MenuInput {
    uint32_t held[32];
    uint8_t pressed[32];
    uint32_t repeat_divider;
};

constexpr int MENU_PAGES = 16;

// The converted built-in pictures (RGB565) and the menu screens' drawing state.
struct MenuScreenState {
    uint16_t header[MENU_HEADER_WIDTH * MENU_HEADER_HEIGHT];
    uint16_t bar[MENU_BAR_WIDTH * MENU_BAR_HEIGHT];
    uint16_t tile[MENU_TILE_SIZE * MENU_TILE_SIZE];
    uint8_t header_drawn[MENU_PAGES];
    int phase_x;
    int phase_y;
    int phase_divider;
};

extern MenuInput menu_input;
extern MenuScreenState menu_screen;

constexpr int CONFIG_LAST_LOADED = 0;
constexpr int CONFIG_THEME = 1;

// One poll's update of the counters from a key mask.
void update_menu_input(MenuInput& input, uint32_t key_mask);
bool menu_key_pressed(uint32_t key);
bool menu_key_went_down(uint32_t key);
bool any_menu_key_held();
// The window was closed or the process asked to stop: every menu screen leaves
// as with back (the confirmation with NO), and the main menu with exit.
bool menu_quit_requested();

void poll_menu_input(int argument);
void clear_menu_input();
void wait_for_key_press();
void clear_header_flags();
void draw_menu_background(int page);
void draw_menu_header(int page);
// Flips the screen, then copies the work picture into the new back page.
void present_menu_screen();
// Puts the finished work picture on the screen at once, for a message that
// stays while nothing flips (a key wait).
void show_menu_screen_now();
// The yes/no screen: CONFIRM_YES or CONFIRM_NO. It opens on NO; select takes
// the highlighted choice, back (and a stop request) always means NO.
constexpr int CONFIRM_YES = 0;
constexpr int CONFIRM_NO = 1;
int confirm_dialog(const char* line1, const char* line2, const char* line3, int no_choices);
void config_get(int what, char* buffer, int size);
void config_set(int what, const char* text);
void convert_menu_graphics();
// The highlight bar at row y of a 320-wide buffer: the theme's bar blended by
// its alpha, or the built-in 320x16 bar; only the rows within the picture and
// the clip rectangle's rows are drawn.
void draw_menu_bar(uint16_t* buffer, int y);
// Draws text of at most max_chars characters.
void draw_menu_text(int x, int y, const char* text, int max_chars, uint16_t colour, uint16_t* buffer);

// The glide of a list: the drawing offset follows the highlighted line until
// it sits at row 112; a wrap-around jumps at once.
struct MenuGlide {
    int position;  // p
    int offset;    // s
};

void glide_follow(MenuGlide& glide, int highlight);
void glide_jump(MenuGlide& glide, int highlight);
// Row of line i's text under the glide, and whether it is on screen.
inline int glide_line_y(const MenuGlide& glide, int line) { return 112 + 16 * line - glide.offset; }
inline bool glide_line_visible(const MenuGlide& glide, int line) {
    int v = 69 - glide.offset + 16 * line;
    return v >= 0 && v <= 188;
}
