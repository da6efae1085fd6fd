// The menu kit: key polling with auto-repeat, the menu pictures and their
// presentation, the confirmation screen, key waits and "config.ini".
#pragma once
#include <cstdint>

constexpr int CONFIG_LAST_LOADED = 0;
constexpr int CONFIG_THEME = 1;

void poll_menu_input(int argument);
void clear_menu_input();
void wait_for_key_press();
void draw_menu_background(int page);
void draw_menu_header(int page);
// Flips the screen, then copies the work picture into the new back page.
void present_menu_screen();
int confirm_dialog(const char* line1, const char* line2, const char* line3, int no_choices);
void config_get(int what, char* buffer, int size);
void config_set(int what, const char* text);
void convert_menu_graphics();
// The highlight bar at row y of a 320-wide buffer: the theme's bar blended by
// its alpha, or the built-in 320x16 bar.
void draw_menu_bar(uint16_t* buffer, int y);
