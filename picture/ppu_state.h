// PpuState, PpuRenderState and RenderState: the decoded picture-unit state,
// the renderer-side state and the renderer's output record.
#pragma once
#include <cstdint>

struct PpuState {
    uint8_t forced_blank;
    uint16_t screen_height;
    uint16_t oam_address;
    uint16_t saved_oam_address;
    uint8_t oam_flip;
    uint8_t oam_priority_rotation;
    uint8_t first_sprite;
    uint8_t counters_latched;
    // CPU-side timer fields
    uint16_t h_timer;
    uint16_t v_timer;
    uint8_t h_irq_enabled;
    uint8_t v_irq_enabled;
    int16_t h_irq_position;
};

struct PpuRenderState {
    uint8_t hdma_mask;
    uint8_t render_this_frame;
};

struct RenderState {
    uint16_t* output_picture;
    uint16_t* subscreen_picture;
    uint8_t* depth_buffer;
    uint8_t* subscreen_depth_buffer;
};

extern PpuState ppu;
extern PpuRenderState ppu_render;
extern RenderState render_state;
