// Loading a ROM image: the loading screen and its texts, the image, its
// battery RAM, its option record and the speed-hack list.
#include "frontend/rom_load.h"
#include "core/battery_ram.h"
#include "core/core_settings.h"
#include "core/frame_loop.h"
#include "core/rom_loader.h"
#include "frontend/core_hooks.h"
#include "frontend/draw.h"
#include "frontend/frontend_state.h"
#include "frontend/image.h"
#include "frontend/loading_screen.h"
#include "frontend/menu_kit.h"
#include "frontend/options.h"
#include "frontend/path_text.h"
#include "frontend/platform.h"
#include "frontend/speed_hacks.h"
#include "frontend/theme.h"
#include "sound/sound_unit.h"
#include <cstdio>
#include <cstring>

// Takes an image from a path to a machine ready to run, reporting each step on screen.
// load_rom_image settles the path, draws the loading page, resets the machine and loads the image,
// then adds battery RAM, options and speed hacks, which depend on the file name or checksum known
// by then. Failures go through fail_loading, which waits for a key and returns false. The
// command-line flag in frontend decides where the path comes from and is cleared on either
// outcome.
const char* command_line_file_name(const char* path) {
    const char* slash = std::strrchr(path, '/');
    return slash && slash != path ? slash + 1 : path;
}

bool image_folder(char* out, unsigned size, const char* path) {
    const char* slash = std::strrchr(path, '/');
    if (!slash) return copy_path(out, size, ".");
    if (slash == path) return copy_path(out, size, "/");
    // The precision copies just the characters before the slash: for "/roms/a.smc" the slash is at
    // 5, giving "/roms".
    return format_path(out, size, "%.*s", static_cast<int>(slash - path), path);
}

static void begin_loading_screen() {
    frontend.loading_page = screen_buffers[0];
    frontend.loading_text_y = 45;
    // The clip rectangle covers the whole screen while the page is cleared and the picture drawn,
    // then shrinks so that later texts stay inside the frame.
    set_clip_rect(0, 0, SCREEN_WIDTH - 1, SCREEN_HEIGHT - 1);
    fill_screen(frontend.loading_page, theme_images.background_colour);
    const RgbaImage* picture = theme_images.loading;
    if (picture) image_blit(frontend.loading_page, 0, 0, picture, 0, 0, picture->width, picture->height);
    set_clip_rect(20, 40, 300, 200);
    present_menu_screen();
}

// Falls back in order: the game's own record, the global "menu" record, then built-in defaults.
// load_data_file returns 0 on success.
static void load_game_options() {
    show_loading_text("Loading ROM options...");
    if (load_data_file(options_dir, rom_file_name, "opt", &menu_options, MENU_OPTIONS_SIZE, 0) == 0) return;
    show_loading_text("Not found. Loading global options...");
    if (load_data_file(options_dir, "menu", "opt", &menu_options, MENU_OPTIONS_SIZE, 0) != 0) set_default_settings();
}

// Loading texts start at column 20 and are clipped at column 300.
constexpr int LOADING_LINE_CHARS = 35;

// Draws a text cut at spaces into lines that fit the loading screen.
static void draw_wrapped_loading_text(const char* text) {
    while (*text) {
        int length = (int)std::strlen(text);
        int cut = length;
        // text[35] is tested first, so a word ending exactly at the limit keeps a full line. With
        // no space to cut at, the line is split at 35, which also ensures the loop advances.
        if (length > LOADING_LINE_CHARS) {
            cut = LOADING_LINE_CHARS;
            while (cut > 0 && text[cut] != ' ') cut--;
            if (cut == 0) cut = LOADING_LINE_CHARS;
        }
        char line[LOADING_LINE_CHARS + 1];
        std::snprintf(line, sizeof line, "%.*s", cut, text);
        draw_loading_text(line);
        text += cut;
        while (*text == ' ') text++;
    }
}

static bool fail_loading() {
    show_loading_text("Loading ROM...Failed");
    // Why, on the screen too: the user may never see standard output.
    if (load_failure.reason[0]) draw_wrapped_loading_text(load_failure.reason);
    show_loading_text("[Press a button to continue]");
    wait_for_key_press();
    reset_theme();
    platform_set_cpu_clock(66);
    // Cleared so that the next attempt builds its path from rom_dir and rom_file_name instead of
    // repeating the command-line path.
    frontend.from_command_line = 0;
    return false;
}

bool load_rom_image() {
    settings.apply_speed_hacks = menu_options.speed_hacks;
    platform_set_cpu_clock(200);
    char path[FILE_PATH_SIZE];
    bool named;
    if (frontend.from_command_line) {
        // A part that does not fit makes named false; the failure is reported only after the
        // loading page is up, since fail_loading draws on it.
        named = copy_path(rom_file_name, sizeof rom_file_name, command_line_file_name(frontend.command_line_path)) &&
                copy_path(path, sizeof path, frontend.command_line_path) &&
                // Files beside the image (the S-DD1 packs) are looked for in its folder.
                image_folder(rom_dir, sizeof rom_dir, frontend.command_line_path);
    } else {
        named = format_path(path, sizeof path, "%s/%s", rom_dir, rom_file_name);
    }
    // Emptied so a failure that sets no reason does not show the one from an earlier load.
    load_failure.reason[0] = 0;
    begin_loading_screen();
    show_loading_text("Loading Rom...");
    show_loading_text(rom_file_name);
    // Without sound RAM (a failed start-up) no image can run.
    if (!named || !apu_ready()) return fail_loading();
    reset_machine();
    if (!load_rom_file(memory, path)) return fail_loading();

    // An image given on the command line is not recorded as the last loaded one; only an image
    // from rom_dir is.
    if (frontend.from_command_line)
        frontend.from_command_line = 0;
    else
        config_set(CONFIG_LAST_LOADED, path);
    show_loading_text("Loading ROM...OK!");
    show_loading_text("Loading SRAM...");
    // The path stays in run_loop because leave_run saves the battery RAM to it.
    if (make_sram_path(run_loop.sram_path, sizeof run_loop.sram_path)) load_battery_ram(memory, run_loop.sram_path);
    load_game_options();
    if (settings.apply_speed_hacks) load_speed_hacks(memory.image_crc32);
    // Undoes the narrowed clip of the loading page, which would otherwise still limit later
    // drawing.
    set_clip_rect(0, 0, SCREEN_WIDTH - 1, SCREEN_HEIGHT - 1);
    reset_theme();
    platform_set_cpu_clock(66);
    return true;
}

// Copies these two options into the core before the reset, so a change made in the menu since
// loading applies to the restarted game.
void reset_game() {
    settings.fast_sound_core = menu_options.fast_emulation;
    settings.apply_speed_hacks = menu_options.speed_hacks;
    reset_machine();
}
