// A renderer over freshly allocated memory with guarded line buffers of its
// own (320-wide main and sub-screen pictures and depth buffers), a known
// palette and helpers that place tiles and map entries in video RAM.
#pragma once
#include <gtest/gtest.h>
#include <cstdint>
#include <vector>
#include "core/memory_map.h"
#include "picture/picture.h"

class RenderFixture : public ::testing::Test {
protected:
    // Pixels kept before and after each buffer to catch writes outside it.
    static constexpr int GUARD = 4096;
    static constexpr uint16_t GUARD_PIXEL = 0xBEEF;
    static constexpr uint8_t GUARD_DEPTH = 0xA5;

    void SetUp() override;
    void TearDown() override;

    uint16_t pixel(int x, int y) const { return render_state.output_picture[y * PICTURE_PITCH + x]; }
    uint16_t sub_pixel(int x, int y) const { return render_state.subscreen_picture[y * PICTURE_PITCH + x]; }
    uint8_t depth(int x, int y) const { return render_state.depth_buffer[y * PICTURE_PITCH + x]; }
    // True when no buffer was written outside its 320x240 area.
    bool guards_intact() const;
    // Fill the main picture, the sub-screen and both depth buffers.
    void clear_buffers(uint16_t colour = 0, uint8_t depth_value = 0);
    void set_range(int first, int last);
    // Every line's scroll pair of one background.
    void set_scroll(int background, int v_offset, int h_offset);

    // A 2, 4 or 8 bpp tile whose pixel (x, y) is colour(x, y), at a VRAM byte address.
    template <class F>
    void put_tile(int bpp, uint32_t address, F colour);
    void put_word(uint32_t address, uint16_t word);
    // TileFetchState for a plain background of 2, 4 or 8 bits per pixel:
    // characters at 0, palette from entry 0, the cache of that depth.
    static void use_tile_layer(int bpp);
    // The tile-cache status arrays back to stale, as a VRAM write would leave them.
    static void invalidate_tiles();

    std::vector<uint16_t> main_buffer, sub_buffer;
    std::vector<uint8_t> depth_buffer, sub_depth_buffer;
    std::vector<uint16_t> saturate_double, borrow_double, borrow_clamp;
};

template <class F>
void RenderFixture::put_tile(int bpp, uint32_t address, F colour) {
    for (int y = 0; y < 8; ++y)
        for (int pair = 0; pair < bpp / 2; ++pair) {
            uint8_t low = 0, high = 0;
            for (int x = 0; x < 8; ++x) {
                const int c = colour(x, y);
                low |= uint8_t(((c >> (pair * 2)) & 1) << (7 - x));
                high |= uint8_t(((c >> (pair * 2 + 1)) & 1) << (7 - x));
            }
            memory.vram[(address + pair * 16 + y * 2) & 0xFFFF] = low;
            memory.vram[(address + pair * 16 + y * 2 + 1) & 0xFFFF] = high;
        }
    invalidate_tiles();
}
