// MenuOptions, the user's 64-byte option record kept byte for byte in the
// option files, with its defaults, its value ranges and the tables it indexes.
#pragma once
#include <cstddef>
#include <cstdint>

struct MenuOptions {
    uint8_t reserved_00;
    uint8_t frame_skip;  // 0 automatic, N = 1..6 draws one frame of N
    uint8_t sound;
    uint8_t cpu_clock;  // index into cpu_clock_table
    uint8_t reserved_04[32];
    uint8_t reserved_24[2];
    uint8_t show_fps;
    uint8_t reserved_27;
    uint8_t reserved_28;
    uint8_t stereo;
    uint8_t sample_rate;  // index into sample_rate_table
    uint8_t sram_saving;
    uint8_t render_mode;
    uint8_t volume;  // 0-100
    uint8_t action_buttons;
    uint8_t transparencies;
    uint8_t reserved_30[2];
    uint8_t region;
    uint8_t audio_performance;
    uint8_t ignore_flags[2];  // little-endian
    uint8_t fast_emulation;
    uint8_t speed_hacks;
    uint8_t reserved_38;
    uint8_t delayed_raster_fx;
    uint8_t reserved_3a[6];
};

constexpr size_t MENU_OPTIONS_SIZE = 64;
static_assert(sizeof(MenuOptions) == MENU_OPTIONS_SIZE, "the option record is a 64-byte file format");
static_assert(offsetof(MenuOptions, show_fps) == 0x26, "option byte 0x26");
static_assert(offsetof(MenuOptions, stereo) == 0x29, "option byte 0x29");
static_assert(offsetof(MenuOptions, region) == 0x32, "option byte 0x32");
static_assert(offsetof(MenuOptions, ignore_flags) == 0x34, "option bytes 0x34-0x35");
static_assert(offsetof(MenuOptions, delayed_raster_fx) == 0x39, "option byte 0x39");

// Values of the enumerated bytes.
constexpr uint8_t FRAME_SKIP_AUTO = 0;
constexpr uint8_t FRAME_SKIP_MAX = 6;
constexpr uint8_t SAVING_MANUAL = 0;
constexpr uint8_t SAVING_AUTOMATIC = 1;
constexpr uint8_t SAVING_INDICATOR = 2;
constexpr uint8_t RENDER_UNSCALED = 0;
constexpr uint8_t RENDER_SCALED = 1;
constexpr uint8_t RENDER_HORIZONTAL_SCALED = 2;
constexpr uint8_t BUTTONS_NORMAL = 0;
constexpr uint8_t BUTTONS_SWAPPED = 1;
constexpr uint8_t REGION_AUTO = 0;
constexpr uint8_t REGION_NTSC = 1;
constexpr uint8_t REGION_PAL = 2;
constexpr uint8_t VOLUME_MAX = 100;

constexpr int CPU_CLOCK_COUNT = 46;
constexpr int SAMPLE_RATE_COUNT = 3;
extern const uint16_t cpu_clock_table[CPU_CLOCK_COUNT];
extern const uint32_t sample_rate_table[SAMPLE_RATE_COUNT];

extern MenuOptions menu_options;

inline uint32_t option_ignore_bits(const MenuOptions& o) {
    return static_cast<uint32_t>(o.ignore_flags[0]) | static_cast<uint32_t>(o.ignore_flags[1]) << 8;
}

// Writes the defaults into the record; the bytes without a default keep their value.
void set_default_settings();
// Brings every enumerated byte into its range (option files are taken from
// outside): switches become 0 or 1, an index or choice out of range its default.
void sanitise_menu_options(MenuOptions& o);

// Option and data files: "<folder>/<name without its last extension>.<extension>".
// show: draw "Loading...", "Saving..." or "Deleting..." first. Loading the
// option record through load_data_file also sanitises it.
int load_data_file(const char* folder, const char* name, const char* extension, void* buffer, size_t length,
                   int show);
int save_data_file(const char* folder, const char* name, const char* extension, const void* buffer,
                   size_t length, int show);
int delete_data_file(const char* folder, const char* name, const char* extension, int show);
// Builds the data file's path; false (and a message) when it would not fit.
bool make_data_file_path(char* out, size_t size, const char* folder, const char* name, const char* extension);
void to_forward_slashes(char* path);
