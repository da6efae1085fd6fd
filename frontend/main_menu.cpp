// "Main Menu" and its lists: the save-state list, "SNES Options" with the
// option-file commands, and "SNES Advanced Hacks". Every list glides the
// same way and is drawn the same way.
#include "frontend/main_menu.h"
#include "core/battery_ram.h"
#include "core/memory_map.h"
#include "frontend/draw.h"
#include "frontend/frontend_state.h"
#include "frontend/loaded_game.h"
#include "frontend/path_text.h"
#include "frontend/platform.h"
#include "frontend/rom_browser.h"
#include "frontend/save_state_screen.h"
#include "frontend/screenshot.h"
#include "frontend/sram_file.h"
#include "frontend/theme.h"
#include <cstdio>
#include <cstring>

// Runs nested polling loops, one per list, that read the keys, move a highlight, act on the
// selected line and draw. The lists share the text lines held here, so each one writes its own
// texts on entry and the outer list must restore its texts after an inner one returns. Choices
// travel outwards as return values: a loaded state or an accepted ROM makes select_main_line
// return an action, which ends main_menu and goes to the state loop. Only one list is active at a
// time.
MainMenuState main_menu_state;

namespace {

// The order is tied to the case numbers in select_main_line, and index 4 is also the line that
// SCREENSHOT_DONE replaces.
constexpr const char* MAIN_LINES[MAIN_MENU_LINES] = {"Return To Game", "Select Rom",  "Manage Save States",
                                                      "Save SRAM",      "Save Screenshot", "SNES Options",
                                                      "Reset Game",     "Exit Application"};
constexpr const char* SAVE_STATE_LINES[] = {"Load State", "Save State", "Delete State", "Back"};
constexpr int SAVE_STATE_MODES[] = {1, 0, 2};
constexpr char SCREENSHOT_DONE[] = "[Screenshot already saved]";

// The highlight and glide of the list on screen.
struct ListView {
    int highlight;
    int count;
    MenuGlide glide;
};

void set_line(int i, const char* text) {
    std::snprintf(main_menu_state.menu_lines[i], MENU_LINE_SIZE, "%s", text);
}

// Up and Down with wrapping; a wrap-around jumps instead of gliding.
void move_highlight(ListView& v) {
    if (menu_key_pressed(MENU_KEY_DOWN)) {
        if (++v.highlight >= v.count) {
            v.highlight = 0;
            // The jump sets the glide to its resting values for the new line, here position -1 and
            // offset -1, so the list doesn't scroll through every line in between.
            glide_jump(v.glide, v.highlight);
        }
    }
    if (menu_key_pressed(MENU_KEY_UP)) {
        if (--v.highlight < 0) {
            v.highlight = v.count - 1;
            // With 8 lines the highlight becomes 7, and the glide lands at position 1791 and
            // offset 111, where glide_follow would also come to rest.
            glide_jump(v.glide, v.highlight);
        }
    }
}

// The title sits at row 35, above the rows the background repaints, and the header is drawn only
// while its flag is clear. A list must therefore call clear_header_flags when it opens or regains
// the screen, or the previous title would stay under the new one.
void draw_list_screen(const char* title, ListView& v) {
    uint16_t* work = frontend.work_buffer;
    set_clip_rect(0, 0, 319, 239);
    draw_menu_background(0);
    draw_menu_header(0);
    draw_menu_text(6, 35, title, 39, theme_colours.title, work);
    // From here on, drawing is limited to the list area, so gliding lines and the bar can't paint
    // over the header, which isn't redrawn on the next frame.
    set_clip_rect(8, 50, 312, 227);
    // Advances the glide by one step per drawn frame, an eighth of the remaining way, so it must
    // be called once per frame and before any row is computed.
    glide_follow(v.glide, v.highlight);
    for (int i = 0; i < v.count; i++) {
        if (!glide_line_visible(v.glide, i)) continue;
        const int y = glide_line_y(v.glide, i);
        const bool lit = i == v.highlight;
        // The bar goes down before the text, which it would otherwise cover. It starts 4 rows
        // higher: text at row 113 gets the built-in bar on rows 109 to 124.
        if (lit) draw_menu_bar(work, y - 4);
        draw_menu_text(8, y, main_menu_state.menu_lines[i], MENU_LINE_SIZE - 1,
                       lit ? theme_images.focus_colour : theme_colours.item, work);
    }
    present_menu_screen();
}

void show_main_lines() {
    for (int i = 0; i < MAIN_MENU_LINES; i++) set_line(i, MAIN_LINES[i]);
    if (main_menu_state.screenshot_saved) set_line(4, SCREENSHOT_DONE);
}

void show_hack_lines() {
    for (int i = 0; i < HACKS_LINES; i++)
        hack_text(menu_options, i, main_menu_state.menu_lines[i], MENU_LINE_SIZE);
}

void hacks_list() {
    ListView v = {0, HACKS_LINES, {0, 0}};
    clear_header_flags();
    show_hack_lines();
    for (;;) {
        poll_menu_input(0);
        move_highlight(v);
        // Hacks are plain on/off switches, so both directions do the same thing.
        if (menu_key_pressed(MENU_KEY_LEFT) || menu_key_pressed(MENU_KEY_RIGHT)) {
            change_hack(menu_options, v.highlight);
            show_hack_lines();
        }
        if (menu_key_went_down(MENU_KEY_BACK) || menu_quit_requested()) break;
        if (menu_key_went_down(MENU_KEY_SELECT) && v.highlight == HACKS_LINES - 1) break;
        draw_list_screen("SNES Advanced Hacks", v);
    }
    clear_header_flags();
    // The hacks texts have overwritten the first 13 shared lines, and the options list that called
    // this draws from them next.
    update_option_texts();
}

void run_option_command(int line) {
    switch (line) {
    case OPTION_LOAD_GLOBAL:
        // Loading replaces the values in menu_options, so the texts built from the old values have
        // to be made again.
        load_data_file(options_dir, "menu", "opt", &menu_options, sizeof menu_options, 1);
        update_option_texts();
        break;
    case OPTION_SAVE_GLOBAL: save_data_file(options_dir, "menu", "opt", &menu_options, sizeof menu_options, 1); break;
    case OPTION_DELETE_GLOBAL: delete_data_file(options_dir, "menu", "opt", 1); break;
    case OPTION_LOAD_GAME:
        // The game's file is named after rom_file_name, so the three per-game commands do nothing
        // until a game is loaded.
        if (!game_loaded()) break;
        load_data_file(options_dir, rom_file_name, "opt", &menu_options, sizeof menu_options, 1);
        update_option_texts();
        break;
    case OPTION_SAVE_GAME:
        if (game_loaded()) save_data_file(options_dir, rom_file_name, "opt", &menu_options, sizeof menu_options, 1);
        break;
    case OPTION_DELETE_GAME:
        if (game_loaded()) delete_data_file(options_dir, rom_file_name, "opt", 1);
        break;
    case OPTION_SAVE_ROM_DIR:
        // The length is strlen, so the file holds the path without its terminating zero.
        save_data_file(options_dir, "romdir", "opt", rom_dir, std::strlen(rom_dir), 1);
        // "Select Rom" starts from default_rom_dir, so the saved folder takes effect in this
        // session too.
        copy_path(default_rom_dir, sizeof default_rom_dir, rom_dir);
        break;
    case OPTION_RESET_ROM_DIR:
        delete_data_file(options_dir, "romdir", "opt", 1);
        copy_path(default_rom_dir, sizeof default_rom_dir, home_dir);
        break;
    default: break;
    }
}

void options_list() {
    ListView v = {0, OPTIONS_LINES, {0, 0}};
    clear_header_flags();
    update_option_texts();
    for (;;) {
        poll_menu_input(0);
        move_highlight(v);
        // change_option ignores lines that hold no value, so Left and Right need no check here for
        // the command lines.
        if (menu_key_pressed(MENU_KEY_LEFT)) change_option(menu_options, v.highlight, -1);
        if (menu_key_pressed(MENU_KEY_RIGHT)) change_option(menu_options, v.highlight, 1);
        if (menu_key_pressed(MENU_KEY_LEFT) || menu_key_pressed(MENU_KEY_RIGHT)) update_option_texts();
        if (menu_key_went_down(MENU_KEY_BACK) || menu_quit_requested()) break;
        if (menu_key_went_down(MENU_KEY_SELECT)) {
            if (v.highlight == OPTION_BACK) break;
            if (v.highlight == OPTION_ADVANCED_HACKS) {
                hacks_list();
                v.highlight = OPTION_ADVANCED_HACKS;
            } else {
                run_option_command(v.highlight);
            }
        }
        draw_list_screen("SNES Options", v);
    }
    clear_header_flags();
}

// Returns true when a state was loaded.
bool save_state_list() {
    ListView v = {0, 4, {0, 0}};
    clear_header_flags();
    bool loaded = false;
    for (;;) {
        // Written on every pass, so the list shows its own texts again whatever save_state_menu
        // left in the shared lines.
        for (int i = 0; i < 4; i++) set_line(i, SAVE_STATE_LINES[i]);
        poll_menu_input(0);
        move_highlight(v);
        if (menu_key_went_down(MENU_KEY_BACK) || menu_quit_requested()) break;
        if (menu_key_went_down(MENU_KEY_SELECT)) {
            if (v.highlight == 3) break;
            if (save_state_menu(SAVE_STATE_MODES[v.highlight]) == SAVE_STATE_LOADED) {
                loaded = true;
                break;
            }
            clear_header_flags();
        }
        draw_list_screen("Save States", v);
    }
    clear_header_flags();
    return loaded;
}

void save_screenshot_line() {
    if (main_menu_state.screenshot_saved) return;
    set_clip_rect(0, 0, 310, 239);
    draw_menu_bar(frontend.work_buffer, 224);
    draw_text(40, 228, 20, "Saving screenshot...", theme_images.focus_colour, screen_buffers[0]);
    if (save_screenshot() == 0) {
        // Set only on success, so a failed save can be tried again during the same visit.
        main_menu_state.screenshot_saved = 1;
        set_line(4, SCREENSHOT_DONE);
    }
}

// Saves now, or says on screen that the save failed (the old file stays).
bool save_battery_ram_or_say_so() {
    if (save_sram_file()) return true;
    confirm_dialog("Battery RAM could not be saved.", "The previous file was kept.", "", 1);
    return false;
}

// Before the game goes (exit, another game): battery RAM the game wrote since
// it was last saved is saved on YES and dropped on NO. False keeps the user in
// the menu: the save was asked for and failed.
bool battery_ram_settled() {
    if (!game_loaded() || !battery_ram_changed(memory)) return true;
    int answer = confirm_dialog("Battery RAM not saved.", "Save it now?", "", 0);
    clear_header_flags();
    // Back and a stop request also count as NO in confirm_dialog, and leaving then goes ahead
    // without a save.
    if (answer != CONFIRM_YES) return true;
    bool saved = save_battery_ram_or_say_so();
    clear_header_flags();
    return saved;
}

// Selecting a line: the action to leave with, or -1 to stay.
int select_main_line(int line, int entry_action) {
    switch (line) {
    // The entry action is what main passed in, normally a resume once a game has run; without a
    // game the menu stays open.
    case 0: return game_loaded() ? entry_action : -1;
    case 1:
        clear_header_flags();
        copy_path(rom_dir, sizeof rom_dir, default_rom_dir);
        if (rom_browser(1)) {
            clear_header_flags();
            // Asked only after a ROM has been chosen, and before ACTION_LOAD reaches main, where
            // load_rom_image is called. Cancelling the browser therefore asks nothing, and a
            // failed save keeps the current game.
            if (battery_ram_settled()) return ACTION_LOAD;
        }
        clear_header_flags();
        return -1;
    case 2:
        if (game_loaded() && save_state_list()) return entry_action;
        return -1;
    case 3:
        if (game_loaded()) {
            save_battery_ram_or_say_so();
            clear_header_flags();
        }
        return -1;
    case 4: save_screenshot_line(); return -1;
    case 5:
        options_list();
        show_main_lines();
        return -1;
    case 6: return game_loaded() ? ACTION_RESET : -1;
    case 7: return battery_ram_settled() ? ACTION_EXIT : -1;
    default: return -1;
    }
}

}  // namespace

void update_option_texts() {
    for (int i = 0; i < OPTIONS_LINES; i++)
        option_text(menu_options, i, main_menu_state.menu_lines[i], MENU_LINE_SIZE);
}

int main_menu(int entry_action) {
    main_menu_state.screenshot_saved = 0;
    platform_set_cpu_clock(66);
    video_init();
    fill_surface(frontend.work_buffer, 0);
    present_menu_screen();
    clear_header_flags();
    ListView v = {0, MAIN_MENU_LINES, {0, 0}};
    show_main_lines();
    int action = -1;
    while (action < 0) {
        poll_menu_input(0);
        if (menu_quit_requested()) return ACTION_EXIT;
        move_highlight(v);
        // Without a game there is nothing to go back to, so the key is ignored.
        if (menu_key_went_down(MENU_KEY_BACK) && game_loaded()) {
            action = entry_action;
            break;
        }
        if (menu_key_went_down(MENU_KEY_SELECT)) {
            action = select_main_line(v.highlight, entry_action);
            if (action >= 0) break;
            show_main_lines();
        }
        draw_list_screen("Main Menu", v);
    }
    // Waits for 100 polls with no key held, so the key press that closed the menu doesn't carry
    // over into what follows. Polls with a key down don't count, but they don't restart the count
    // either.
    for (int idle = 0; idle < 100 && !menu_quit_requested();) {
        poll_menu_input(0);
        if (!any_menu_key_held()) idle++;
    }
    fill_surface(frontend.work_buffer, 0);
    return action;
}
