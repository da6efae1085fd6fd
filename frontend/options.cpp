// The option record's defaults, the ranges of its enumerated bytes, and the
// processor-clock and sample-rate tables that two of its bytes index.
#include "frontend/options.h"
#include <cstring>

// Holds the live option record and keeps its bytes within range. The defaults are written straight
// into that record, while sanitising works on whichever record it is given, so load_data_file can
// check a local copy before it replaces the live one. A clock or rate byte is a table position and
// must be below the table's count before it is used.
MenuOptions menu_options;

// Option files store the position, not the MHz value, so inserting or reordering entries changes
// what saved files select.
const uint16_t cpu_clock_table[CPU_CLOCK_COUNT] = {
    200, 250, 300, 350, 400, 450, 500, 520, 540, 560, 580, 590, 600, 610, 620, 630,
    640, 650, 660, 670, 680, 690, 700, 710, 720, 730, 740, 750, 760, 770, 780, 790,
    800, 810, 820, 830, 840, 850, 860, 870, 875, 880, 885, 890, 895, 900};

const uint32_t sample_rate_table[SAMPLE_RATE_COUNT] = {22050, 32000, 44100};

constexpr uint8_t DEFAULT_CPU_CLOCK = 8;  // 540 MHz

void set_default_settings() {
    MenuOptions& o = menu_options;
    o.reserved_00 = 1;
    o.frame_skip = 1;
    o.sound = 1;
    o.cpu_clock = DEFAULT_CPU_CLOCK;
    std::memset(o.reserved_04, 0xFF, sizeof o.reserved_04);
    o.show_fps = 1;
    o.reserved_27 = 0;
    o.stereo = 1;
    o.sample_rate = 0;
    o.volume = VOLUME_MAX;
    o.transparencies = 1;
    o.fast_emulation = 0;
    o.speed_hacks = 1;
    o.reserved_38 = 0;
    o.delayed_raster_fx = 1;
}

static void to_switch(uint8_t& v) { v = v ? 1 : 0; }
// Resets rather than clamps: a frame_skip of 7 becomes 1, not 6.
static void to_range(uint8_t& v, uint8_t last, uint8_t fallback) {
    if (v > last) v = fallback;
}

void sanitise_menu_options(MenuOptions& o) {
    to_range(o.frame_skip, FRAME_SKIP_MAX, 1);
    to_range(o.cpu_clock, CPU_CLOCK_COUNT - 1, DEFAULT_CPU_CLOCK);
    to_range(o.sample_rate, SAMPLE_RATE_COUNT - 1, 0);
    to_range(o.sram_saving, SAVING_INDICATOR, SAVING_MANUAL);
    to_range(o.render_mode, RENDER_HORIZONTAL_SCALED, RENDER_UNSCALED);
    to_range(o.volume, VOLUME_MAX, VOLUME_MAX);
    to_range(o.action_buttons, BUTTONS_SWAPPED, BUTTONS_NORMAL);
    to_range(o.region, REGION_PAL, REGION_AUTO);
    // Unlike to_switch, this turns 2 or more into 0 instead of 1.
    to_range(o.fast_emulation, 1, 0);
    to_switch(o.sound);
    to_switch(o.show_fps);
    to_switch(o.stereo);
    to_switch(o.transparencies);
    to_switch(o.audio_performance);
    to_switch(o.speed_hacks);
    to_switch(o.delayed_raster_fx);
    // Nine ignore switches: bits 0-8.
    o.ignore_flags[1] &= 0x01;
}
