// Mode 7: the 1024x1024 plane drawn through the per-line affine transform,
// in the three screen-over modes, without depth, with one depth, as EXTBG
// and with colour maths.
#pragma once
#include <cstdint>

// Depth of EXTBG pixels with bit 7 clear and with bit 7 set.
extern uint8_t extbg_depth_pair[2];

// How the scroll minus centre difference is formed.
enum Mode7Difference { MODE7_NINE_BIT, MODE7_REMAINDER, MODE7_PLAIN };

constexpr int32_t sign_extend13(int32_t v) { return int32_t(uint32_t(v) << 19) >> 19; }
// The start offset from a scroll value and a 13-bit centre by a rule.
int32_t mode7_difference(Mode7Difference rule, int32_t scroll, int32_t centre);

void render_mode7_plain(uint16_t* buffer);
void render_mode7_plain_wrap(uint16_t* buffer);
void render_mode7_plain_transparent(uint16_t* buffer);
void render_mode7_plain_tile0(uint16_t* buffer);

void render_mode7_depth(uint16_t* buffer, uint8_t depth);
void render_mode7_depth_wrap(uint16_t* buffer, uint8_t depth);
void render_mode7_depth_transparent(uint16_t* buffer, uint8_t depth);
void render_mode7_depth_tile0(uint16_t* buffer, uint8_t depth);

void render_mode7_extbg(uint16_t* buffer);
void render_mode7_extbg_wrap(uint16_t* buffer);
void render_mode7_extbg_transparent(uint16_t* buffer);
void render_mode7_extbg_tile0(uint16_t* buffer);

void render_mode7_add(uint16_t* buffer, uint8_t depth);
void render_mode7_add_half(uint16_t* buffer, uint8_t depth);
void render_mode7_sub(uint16_t* buffer, uint8_t depth);
void render_mode7_sub_half(uint16_t* buffer, uint8_t depth);

void render_mode7_extbg_add(uint16_t* buffer);
void render_mode7_extbg_add_half(uint16_t* buffer);
void render_mode7_extbg_sub(uint16_t* buffer);
void render_mode7_extbg_sub_half(uint16_t* buffer);
