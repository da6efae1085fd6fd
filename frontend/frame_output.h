// Frame output: the scalers onto the screen page, the 16x16 icon and block
// painters, and the unsaved-battery-RAM indicator.
#pragma once
#include <cstdint>

constexpr int INDICATOR_X = 304;
constexpr int INDICATOR_Y = 224;
// 16x16 RGB565 pixels, row by row: a floppy disk.
extern const uint16_t* const sram_indicator_icon;

// Copy work_buffer onto screen page 0; the width is always 256.
void blit_scaled(int width, int height);
void blit_horizontal_scaled(int width, int height);
// From a 320-wide picture (its columns 32-287) onto a 320-wide page.
void scale_picture(const uint16_t* source, uint16_t* target, int height);
void scale_picture_horizontally(const uint16_t* source, uint16_t* target, int height);
void draw_icon16(uint16_t* buffer, int x, int y, const uint16_t* icon);
void fill_block16(uint16_t* buffer, int x, int y, int red, int green, int blue);
