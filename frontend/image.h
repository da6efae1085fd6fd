// RgbaImage and the image operations: PNG load and save, blits onto the
// 320-pixel-wide RGB565 screen, and the whole-page fill.
#pragma once
#include <cstdint>

struct RgbaImage {
    int width;
    int height;
    int bits_per_pixel;  // always 32
    uint8_t* pixels;     // red, green, blue, alpha; rows top to bottom
};

RgbaImage* image_load_png(const char* file_name, int* error);
int image_save_png(const RgbaImage* image, const char* file_name);
RgbaImage* image_create(int width, int height, int bits);
void image_free(RgbaImage* image);
RgbaImage* image_resize(const RgbaImage* image, int width, int height);
void image_blit_alpha(uint16_t* screen, int x, int y, const RgbaImage* image, int source_x, int source_y,
                      int width, int height);
void image_blit(uint16_t* screen, int x, int y, const RgbaImage* image, int source_x, int source_y, int width,
                int height);
void fill_screen(uint16_t* screen, uint16_t colour);
