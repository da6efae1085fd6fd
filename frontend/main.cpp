// Program entry: the working folders, the options, the screen, the core's
// settings and buffers and every initialisation, then the state loop of menu,
// load, reset and run until the user leaves.
#include "core/core_settings.h"
#include "core/memory_map.h"
#include "frontend/frontend_state.h"
#include "frontend/main_menu.h"
#include "frontend/menu_kit.h"
#include "frontend/options.h"
#include "frontend/path_text.h"
#include "frontend/platform.h"
#include "frontend/rom_load.h"
#include "frontend/run_loop.h"
#include "frontend/screenshot.h"
#include "frontend/start_up.h"
#include "frontend/theme.h"
#include "picture/ppu_state.h"
#include "sound/sound_unit.h"
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

// Sets up the folders, options, video, core and buffers in a fixed order, then drives one loop in
// which a single action value decides whether a game is loaded, reset or resumed before it runs. A
// ROM named on the command line starts that loop with a load; otherwise each pass goes through the
// menu first. When run_game returns, the action becomes a resume, and only an exit or a stop
// request ends the loop.
constexpr size_t SUBSCREEN_BYTES = 307200;
constexpr size_t DEPTH_BYTES = 155648;
constexpr size_t SUBSCREEN_DEPTH_OFFSET = 77824;

static void prepare_folders() {
    derive_working_folders();
    clear_menu_input();
    mkdir(options_dir, 0777);
    mkdir(sram_dir, 0777);
    mkdir(savestate_dir, 0777);
}

static bool allocate_picture_buffers() {
    render_state.output_picture = screen_buffers[0];
    render_state.subscreen_picture = static_cast<uint16_t*>(std::malloc(SUBSCREEN_BYTES));
    render_state.depth_buffer = static_cast<uint8_t*>(std::malloc(DEPTH_BYTES));
    // The subscreen's depth lies in the second half of the one depth block (77824 of 155648
    // bytes), so leave_program frees depth_buffer and merely clears this pointer.
    render_state.subscreen_depth_buffer =
        render_state.depth_buffer ? render_state.depth_buffer + SUBSCREEN_DEPTH_OFFSET : nullptr;
    frontend.work_buffer = static_cast<uint16_t*>(std::calloc(SCREEN_PIXELS, sizeof(uint16_t)));
    return render_state.subscreen_picture && render_state.depth_buffer && frontend.work_buffer;
}

static void leave_program() {
    platform_set_cpu_clock(100);
    reset_theme();
    std::free(render_state.subscreen_picture);
    std::free(render_state.depth_buffer);
    std::free(frontend.work_buffer);
    render_state.subscreen_picture = nullptr;
    render_state.depth_buffer = nullptr;
    render_state.subscreen_depth_buffer = nullptr;
    frontend.work_buffer = nullptr;
    platform_shutdown();
}

static const char USAGE[] =
    "Usage: kestrel [ROM]\n"
    "Runs the Super NES game in ROM (.smc, .sfc, a zip archive or the first piece\n"
    "of a split series) at once; without one, the menu opens.\n"
    "Run it from the folder that is to hold its data: options/, sram/,\n"
    "savestate/, screenshots/ and themes/ are kept there.\n";

int main(int argc, char** argv) {
    if (argc > 1 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::printf("%s", USAGE);
        return 0;
    }
    prepare_folders();
    load_start_options();
    video_init();
    convert_menu_graphics();
    set_core_defaults();
    // In integer arithmetic the multiplication has to come first: an h_max of 1364 gives 349184 /
    // 342 = 1021, while dividing first would give 3 * 256 = 768.
    settings.hblank_start = settings.h_max * 256 / 342;
    if (!allocate_picture_buffers()) {
        std::fprintf(stderr, "%s\n", "Out of memory for the picture buffers");
        return 1;
    }
    initialise_core();
    load_theme_from_config();

    int action = ACTION_NONE;
    if (argc > 1 && access(argv[1], F_OK) == 0 &&
        copy_path(frontend.command_line_path, sizeof frontend.command_line_path, argv[1])) {
        frontend.from_command_line = 1;
        action = ACTION_LOAD;
    } else if (argc > 1 && access(argv[1], F_OK) != 0) {
        std::printf("No such ROM image: %s; opening the menu\n", argv[1]);
        std::fflush(stdout);
    }

    for (;;) {
        sound_settings.mute = 1;
        if (platform_quit_requested()) break;
        if (!frontend.from_command_line) {
            // The menu presents its own pictures into this same buffer, so the picture is captured
            // before main_menu runs.
            capture_screen(screen_buffers[0]);
            load_theme_from_config();
            action = main_menu(action);
            release_screen_capture();
        }
        if (action == ACTION_EXIT) break;
        if (action == ACTION_LOAD) {
            if (!load_rom_image()) {
                // The menu hands its entry action back on "Return To Game", so a failed load must
                // not leave ACTION_LOAD here.
                action = ACTION_NONE;
                continue;
            }
        } else if (action == ACTION_RESET) {
            reset_game();
        } else if (action != ACTION_RESUME) {
            continue;
        }
        run_game();
        // On the next visit "Return To Game" yields this value, which reaches run_game without a
        // load or a reset.
        action = ACTION_RESUME;
    }
    leave_program();
    return 0;
}
