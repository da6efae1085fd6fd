// The main menu and its lists: "Main Menu", "Save States", "SNES Options" and
// "SNES Advanced Hacks". Opened by the state loop with its last action.
#pragma once
#include <cstdint>
#include "frontend/menu_kit.h"
#include "frontend/options.h"

constexpr int MENU_LINE_COUNT = 21;
constexpr int MENU_LINE_SIZE = 51;  // 50 characters
constexpr int MAIN_MENU_LINES = 8;
constexpr int OPTIONS_LINES = 21;
constexpr int HACKS_LINES = 13;

struct MainMenuState {
    char menu_lines[MENU_LINE_COUNT][MENU_LINE_SIZE];
    uint8_t screenshot_saved;  // during this visit
};

extern MainMenuState main_menu_state;

// Lines of the options list with something to change.
enum OptionLine : int {
    OPTION_SOUND = 0,
    OPTION_SOUND_RATE = 1,
    OPTION_VOLUME = 2,
    OPTION_FRAME_SKIP = 3,
    OPTION_REGION = 4,
    OPTION_SHOW_FPS = 5,
    OPTION_TRANSPARENCIES = 6,
    OPTION_RENDER_MODE = 7,
    OPTION_ACTION_BUTTONS = 8,
    OPTION_EMULATION = 9,
    OPTION_ADVANCED_HACKS = 10,
    OPTION_SAVING_SRAM = 11,
    OPTION_LOAD_GLOBAL = 12,
    OPTION_SAVE_GLOBAL = 13,
    OPTION_DELETE_GLOBAL = 14,
    OPTION_LOAD_GAME = 15,
    OPTION_SAVE_GAME = 16,
    OPTION_DELETE_GAME = 17,
    OPTION_SAVE_ROM_DIR = 18,
    OPTION_RESET_ROM_DIR = 19,
    OPTION_BACK = 20
};

// Left (direction -1) or Right (+1) on an options line.
void change_option(MenuOptions& o, int line, int direction);
// Left or Right on a hacks line.
void change_hack(MenuOptions& o, int line);
void option_text(const MenuOptions& o, int line, char* out, int size);
void hack_text(const MenuOptions& o, int line, char* out, int size);
void update_option_texts();

int main_menu(int action);
