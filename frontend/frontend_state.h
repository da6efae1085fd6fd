// FrontendState, the run loops' state kept across runs, the working folders
// and the menu actions of the state loop.
#pragma once
#include <cstddef>
#include <cstdint>

struct FrontendState {
    uint16_t* work_buffer;  // 320x240 RGB565
    char fps_text[16];
    uint32_t quit_to_menu;
    char command_line_path[2048];
    uint8_t from_command_line;
    uint32_t samples_per_frame;
    uint16_t* loading_page;
    int loading_text_y;
    // Pause after "Loading speed hacks..." (2 seconds; tests shorten it).
    uint32_t speed_hack_pause_ms;
};

// The clock-paced loop's pacing, started afresh in every run: frame numbers
// are the process clock divided by the frame time.
struct ClockPacer {
    uint32_t fps;
    uint32_t frame_us;
    uint32_t now;
    uint32_t last;       // frame number up to which frames were run
    uint32_t reference;  // frame number of the last "Fps" update
    uint32_t drawn;
};

// Kept by the run loops from one run to the next; zero at start-up.
struct RunLoopState {
    uint32_t ring_write_index;
    uint32_t skip_counter;
    uint32_t sound_drawn_count;
    int32_t sound_reference_time;
    ClockPacer clock;
    // The battery-RAM file of the game being run, named at loading.
    char sram_path[1024];
    // One frame of sound when no device takes it.
    int16_t mix_slot[2 * 44100 / 50];
};

extern FrontendState frontend;
extern RunLoopState run_loop;

// Folder and file-name texts of at most 255 characters.
constexpr size_t NAME_TEXT_SIZE = 256;
// Folders built from home_dir.
constexpr size_t FOLDER_TEXT_SIZE = 512;
// Whole file paths.
constexpr size_t FILE_PATH_SIZE = 1024;

extern char home_dir[NAME_TEXT_SIZE];
extern char options_dir[FOLDER_TEXT_SIZE];
extern char sram_dir[FOLDER_TEXT_SIZE];
extern char savestate_dir[FOLDER_TEXT_SIZE];
extern char default_rom_dir[NAME_TEXT_SIZE];
extern char rom_dir[NAME_TEXT_SIZE];
extern char rom_file_name[NAME_TEXT_SIZE];

// What main_menu returns and is opened with.
enum MenuAction : int {
    ACTION_NONE = 0,
    ACTION_EXIT = 1,
    ACTION_LOAD = 2,
    ACTION_RESUME = 3,
    ACTION_RESET = 4
};
