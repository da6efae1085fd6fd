// RGBA image operations: PNG decoding and encoding through LodePNG, creation,
// the smoothing resize of the game previews, and the clipped blits.
#include "frontend/image.h"
#include "core/data_file.h"
#include "frontend/platform.h"
#include <lodepng.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// Turns PNG files into 32-bit RGBA pictures held on the heap and paints them onto the RGB565
// screen page. Loading reads the size from the file header first, so a picture that is too large
// is refused before LodePNG allocates for it. Loaded, created and resized pictures belong to the
// caller and are released with image_free. Both blits share one clipping step and one loop, and
// differ only in the function that makes each pixel.
bool png_file_size(const char* file_name, int* width, int* height) {
    static const uint8_t signature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    // Checked first, so LodePNG only ever opens a regular file.
    FILE* file = open_data_file(file_name);
    if (!file) return false;
    uint8_t head[24];
    size_t got = std::fread(head, 1, sizeof head, file);
    std::fclose(file);
    // The 24 bytes cover the signature, the first chunk's length and type, then width and height.
    // A shorter file is refused before its bytes are compared.
    if (got != sizeof head || std::memcmp(head, signature, 8) != 0 ||
        std::memcmp(head + 12, "IHDR", 4) != 0)
        return false;
    // PNG stores numbers with the high byte first: 00 00 01 40 is 320.
    uint32_t w = (uint32_t)head[16] << 24 | (uint32_t)head[17] << 16 | (uint32_t)head[18] << 8 | head[19];
    uint32_t h = (uint32_t)head[20] << 24 | (uint32_t)head[21] << 16 | (uint32_t)head[22] << 8 | head[23];
    if (w > 0x7FFFFFFF || h > 0x7FFFFFFF) return false;
    *width = (int)w;
    *height = (int)h;
    return true;
}

RgbaImage* image_load_png(const char* file_name, int* error) {
    // The error stays 1 on every early return and becomes 0 only once the image is complete.
    if (error) *error = 1;
    int width = 0, height = 0;
    if (!file_name || !png_file_size(file_name, &width, &height)) return nullptr;
    if (width <= 0 || height <= 0 || width > PNG_MAX_SIDE || height > PNG_MAX_SIDE) return nullptr;
    unsigned char* out = nullptr;
    unsigned w = 0, h = 0;
    if (lodepng_decode32_file(&out, &w, &h, file_name) != 0 || !out) {
        std::free(out);
        return nullptr;
    }
    // The file is opened twice, so both readings must agree: the blits index the pixels by the
    // stored width and height.
    if (w != (unsigned)width || h != (unsigned)height) {
        std::free(out);
        return nullptr;
    }
    RgbaImage* image = (RgbaImage*)std::malloc(sizeof(RgbaImage));
    if (!image) {
        std::free(out);
        return nullptr;
    }
    image->width = width;
    image->height = height;
    image->bits_per_pixel = 32;
    // The image takes over LodePNG's buffer without a copy; image_free releases it later.
    image->pixels = out;
    if (error) *error = 0;
    return image;
}

// Returns 0 on success, 7 for an unusable image, otherwise LodePNG's own error code.
int image_save_png(const RgbaImage* image, const char* file_name) {
    if (!image || !image->pixels || image->bits_per_pixel != 32) return 7;
    return (int)lodepng_encode32_file(file_name, image->pixels, (unsigned)image->width,
                                      (unsigned)image->height);
}

RgbaImage* image_create(int width, int height, int bits) {
    if (bits != 32 || width <= 0 || height <= 0 || width > PNG_MAX_SIDE || height > PNG_MAX_SIDE)
        return nullptr;
    RgbaImage* image = (RgbaImage*)std::malloc(sizeof(RgbaImage));
    if (!image) return nullptr;
    // The pixels are left uninitialised, so the caller must write them all before reading.
    image->pixels = (uint8_t*)std::malloc((size_t)width * (size_t)height * 4);
    if (!image->pixels) {
        std::free(image);
        return nullptr;
    }
    image->width = width;
    image->height = height;
    image->bits_per_pixel = 32;
    return image;
}

void image_free(RgbaImage* image) {
    if (!image) return;
    std::free(image->pixels);
    std::free(image);
}

RgbaImage* image_resize(const RgbaImage* source, int width, int height) {
    if (!source || !source->pixels || source->bits_per_pixel != 32) return nullptr;
    if (width <= 0 || height <= 0) return nullptr;
    RgbaImage* target = image_create(width, height, 32);
    if (!target) return nullptr;
    const int w = source->width, h = source->height;
    // Steps are in 1/1024 of a source pixel, rounded down so the last sample stays inside. From
    // 100 columns to 30 the step is 3413, and column 29 reads source column 96.
    const int step_x = w * 1024 / width;
    const int step_y = h * 1024 / height;
    for (int j = 0; j < height; j++) {
        const int c = j * step_y;
        const int centre = c >> 10;
        // These rows lie 1/1024 of a row above and below the sample point, so they often equal the
        // centre row: c = 2048 gives centre 2, upper 1, lower 2. A row of -1 is skipped.
        const int upper = j > 0 ? (c - 1) >> 10 : -1;
        const int lower = ((c + 1) >> 10) < h ? (c + 1) >> 10 : -1;
        uint8_t* out = target->pixels + (size_t)j * width * 4;
        for (int i = 0; i < width; i++) {
            const int m = i * step_x;
            const int k = m >> 10;
            const bool has_left = m >= 1024;
            const bool has_right = k + 1 < w;
            for (int ch = 0; ch < 4; ch++) {
                auto at = [&](int row, int col) {
                    return (int)source->pixels[((size_t)row * w + col) * 4 + ch];
                };
                // The centre counts four times and each neighbour once. Dividing by 4 + used keeps
                // flat areas unchanged at the borders: a top-left corner with three neighbours of
                // value 200 gives 1400 / 7 = 200.
                int sum = 4 * at(centre, k);
                int used = 0;
                if (has_left) { sum += at(centre, k - 1); used++; }
                if (has_right) { sum += at(centre, k + 1); used++; }
                for (int row : {upper, lower}) {
                    if (row < 0) continue;
                    sum += at(row, k);
                    used++;
                    if (has_left) { sum += at(row, k - 1); used++; }
                    if (has_right) { sum += at(row, k + 1); used++; }
                }
                out[i * 4 + ch] = (uint8_t)(sum / (4 + used));
            }
        }
    }
    return target;
}

namespace {

struct BlitSpan {
    int x, y, source_x, source_y, width, height;
};

// Cuts the request to the image, then to the 320x240 screen; false when empty.
bool clip_blit(const RgbaImage* image, int x, int y, int source_x, int source_y, int width,
               int height, BlitSpan* span) {
    if (!image || !image->pixels || image->bits_per_pixel != 32) return false;
    if (source_x < 0 || source_y < 0) return false;
    if (width > image->width - source_x) width = image->width - source_x;
    if (height > image->height - source_y) height = image->height - source_y;
    if (x < 0) {
        // The source start moves with the cut, or the picture would slide: x = -5 with width 20
        // becomes x = 0, source_x 5 higher and width 15.
        source_x -= x;
        width += x;
        x = 0;
    }
    if (y < 0) {
        source_y -= y;
        height += y;
        y = 0;
    }
    if (width > SCREEN_WIDTH - x) width = SCREEN_WIDTH - x;
    if (height > SCREEN_HEIGHT - y) height = SCREEN_HEIGHT - y;
    // The cuts above may leave a negative size for a request wholly outside; it ends here with the
    // span unwritten.
    if (width <= 0 || height <= 0) return false;
    *span = {x, y, source_x, source_y, width, height};
    return true;
}

// Alpha is ignored. The unused second parameter gives it the signature blit_with expects.
uint16_t plain_pixel(const uint8_t* in, uint16_t) {
    return (uint16_t)((in[0] >> 3) << 11 | (in[1] >> 2) << 5 | (in[2] >> 3));
}

uint16_t blended_pixel(const uint8_t* in, uint16_t old) {
    const int a = in[3];
    // The old pixel is widened to 8-bit scale by shifts, leaving the low bits zero, so alpha 0
    // returns it exactly.
    const int dr = (old >> 11) << 3;
    const int dg = ((old >> 5) & 0x3F) << 2;
    const int db = (old & 0x1F) << 3;
    // With old red 0, new red 200 and alpha 128 this gives 200 * 128 / 256 = 100, stored as 12 in
    // five bits.
    const int r = (dr * 256 + (in[0] - dr) * a) / 256;
    const int g = (dg * 256 + (in[1] - dg) * a) / 256;
    const int b = (db * 256 + (in[2] - db) * a) / 256;
    return (uint16_t)((r >> 3) << 11 | (g >> 2) << 5 | (b >> 3));
}

template <uint16_t (*Pixel)(const uint8_t*, uint16_t)>
void blit_with(uint16_t* screen, int x, int y, const RgbaImage* image, int source_x, int source_y, int width,
               int height) {
    BlitSpan s;
    if (!screen || !clip_blit(image, x, y, source_x, source_y, width, height, &s)) return;
    for (int row = 0; row < s.height; row++) {
        // Source rows are image->width pixels apart, screen rows SCREEN_WIDTH, so each row start
        // is worked out separately.
        const uint8_t* in = image->pixels + ((size_t)(s.source_y + row) * image->width + s.source_x) * 4;
        uint16_t* out = screen + (s.y + row) * SCREEN_WIDTH + s.x;
        for (int i = 0; i < s.width; i++, in += 4) out[i] = Pixel(in, out[i]);
    }
}

}  // namespace

void image_blit(uint16_t* screen, int x, int y, const RgbaImage* image, int source_x,
                int source_y, int width, int height) {
    blit_with<plain_pixel>(screen, x, y, image, source_x, source_y, width, height);
}

// Reads the pixels already on the screen, so the background must be drawn first.
void image_blit_alpha(uint16_t* screen, int x, int y, const RgbaImage* image, int source_x,
                      int source_y, int width, int height) {
    blit_with<blended_pixel>(screen, x, y, image, source_x, source_y, width, height);
}

void fill_screen(uint16_t* screen, uint16_t colour) {
    if (!screen) return;
    for (int i = 0; i < SCREEN_PIXELS; i++) screen[i] = colour;
}
