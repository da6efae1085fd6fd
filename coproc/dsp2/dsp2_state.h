// The DSP-2's own state: the transparent colour and, for the two-stage
// commands, the stage flags and header values. Machine reset keeps it.
#pragma once
#include <cstdint>

struct Dsp2State {
    uint8_t transparent;  // low nibble used by the overlay
    uint8_t overlay_stage, overlay_count;
    uint8_t mirror_stage, mirror_count;
    uint8_t scale_stage, scale_pixels, scale_bytes;
};
extern Dsp2State dsp2_state;
