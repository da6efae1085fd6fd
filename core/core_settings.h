// CoreSettings: the emulation core's settings record, one global read by every
// subsystem; filled by the front-end, the loader and the cartridge set-up.
#pragma once
#include <cstdint>

struct CoreSettings {
    // timing
    uint32_t h_max;
    uint32_t hblank_start;
    uint32_t cycles_percent;
    uint8_t pal_timing;
    uint8_t force_pal;
    uint8_t force_ntsc;
    // sound
    uint8_t sound_mode;
    uint8_t fast_sound_core;
    uint32_t sample_rate;
    uint8_t stereo;
    // cartridge
    uint8_t has_superfx;
    uint8_t has_dsp1;
    uint8_t has_sa1;
    uint8_t has_c4;
    uint8_t has_sdd1;
    uint8_t has_srtc;
    uint8_t idle_loop_skip;
    uint8_t idle_skip_allowed;
    // loader
    uint8_t force_not_interleaved;
    uint8_t sdd1_builtin_decoder;
    // picture and compatibility
    uint8_t transparencies;
    uint32_t ignore_flags;
    uint8_t apply_speed_hacks;
    // per-game quirks
    uint8_t superfx_scroll_quirk;
    uint8_t superfx_slice_limit;
    uint8_t keep_timer_irqs;
};

// Bits of ignore_flags.
constexpr uint32_t IGNORE_FIXED_COLOUR = 0x1;
constexpr uint32_t IGNORE_WINDOWS = 0x2;
constexpr uint32_t IGNORE_COLOUR_MATHS = 0x4;
constexpr uint32_t IGNORE_PALETTE_WRITES = 0x8;
constexpr uint32_t IGNORE_SPRITES = 0x10;
constexpr uint32_t IGNORE_BG1 = 0x20;
constexpr uint32_t IGNORE_BG2 = 0x40;
constexpr uint32_t IGNORE_BG3 = 0x80;
constexpr uint32_t IGNORE_BG4 = 0x100;

constexpr uint32_t DEFAULT_H_MAX = 1368;

extern CoreSettings settings;

// Clear the record and give it its start-up defaults.
void set_core_defaults();

// H-blank start for a line of h_max master cycles.
constexpr uint32_t hblank_start_for(uint32_t h_max) { return h_max * 256 / 342; }
