// RGBA images: PNG load and save through LodePNG, creation, resizing and the
// two blits (plain and alpha-blended) onto 320-pixel-wide RGB565 pictures.
#pragma once
#include <cstdint>

struct RgbaImage {
    int width;
    int height;
    int bits_per_pixel;  // always 32
    uint8_t* pixels;     // width * height * 4 bytes: red, green, blue, alpha
};

// Larger pictures are refused before decoding: they would only exhaust memory.
constexpr int PNG_MAX_SIDE = 4096;

RgbaImage* image_load_png(const char* file_name, int* error);
int image_save_png(const RgbaImage* image, const char* file_name);
RgbaImage* image_create(int width, int height, int bits);
void image_free(RgbaImage* image);
RgbaImage* image_resize(const RgbaImage* image, int width, int height);
void image_blit_alpha(uint16_t* screen, int x, int y, const RgbaImage* image,
                      int source_x, int source_y, int width, int height);
void image_blit(uint16_t* screen, int x, int y, const RgbaImage* image,
                int source_x, int source_y, int width, int height);
void fill_screen(uint16_t* screen, uint16_t colour);

// Reads width and height from a PNG file's IHDR; false when it is no PNG.
bool png_file_size(const char* file_name, int* width, int* height);
