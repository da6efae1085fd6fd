// The renderer test fixture: memory, guarded buffers, tables and palette.
#include "tests/support/render_fixture.h"
#include <cstring>
#include "core/bus.h"
#include "core/core_settings.h"
#include "core/game_quirks.h"
#include "frontend/options.h"
#include "picture/tile_cache.h"
#include "picture/tile_drawers.h"

namespace {
// Brightness 15: every component unchanged.
uint8_t identity_row[32];
}

// Brings the renderer to a known state in dependent steps: memory and picture unit first, then
// buffers, then tables and palette. The memory is allocated once and reused by later tests, which
// is why VRAM is cleared here.
void RenderFixture::SetUp() {
    if (!memory.ram) {
        ASSERT_EQ(init_memory(memory), 1);
    }
    set_core_defaults();
    std::memset(&game_quirks, 0, sizeof game_quirks);
    menu_options.delayed_raster_fx = 0;
    reset_ppu();
    std::memset(memory.vram, 0, VRAM_SIZE);
    // VRAM was cleared directly, behind the tile cache's back, so tiles converted for an earlier
    // test have to be dropped.
    invalidate_tiles();

    // Room for a 320x240 picture with GUARD elements before and after it.
    const size_t pixels = 320 * 240 + 2 * GUARD;
    main_buffer.assign(pixels, GUARD_PIXEL);
    sub_buffer.assign(pixels, GUARD_PIXEL);
    depth_buffer.assign(pixels, GUARD_DEPTH);
    sub_depth_buffer.assign(pixels, GUARD_DEPTH);
    // The pointers are taken only after assign, which may move the storage, and start past the
    // front guard so that pixel 0 is the first one inside.
    render_state.output_picture = main_buffer.data() + GUARD;
    render_state.subscreen_picture = sub_buffer.data() + GUARD;
    render_state.depth_buffer = depth_buffer.data() + GUARD;
    render_state.subscreen_depth_buffer = sub_depth_buffer.data() + GUARD;
    render_state.line_output = render_state.output_picture;
    render_state.line_depth = render_state.depth_buffer;
    // Writes through the pointers just set, so the picture area loses the guard value while the
    // guards keep it.
    clear_buffers();

    saturate_double.assign(COLOUR_MATHS_ENTRIES, 0);
    borrow_double.assign(COLOUR_MATHS_ENTRIES, 0);
    borrow_clamp.assign(COLOUR_MATHS_ENTRIES, 0);
    fill_colour_maths_tables(saturate_double.data(), borrow_double.data(), borrow_clamp.data());
    render_state.saturate_double_table = saturate_double.data();
    render_state.borrow_double_table = borrow_double.data();
    render_state.borrow_clamp_table = borrow_clamp.data();

    for (int c = 0; c < 32; ++c) identity_row[c] = uint8_t(c);
    ppu_render.brightness_row = identity_row;
    // Palette entry i is the pixel i << 6 (bit 5 stays clear): pixel >> 6 reads back the entry.
    for (int i = 0; i < 256; ++i) ppu_render.ScreenPalette[i] = uint32_t(i) << 6;
    install_plain_tile_drawers();
    render_state.layer_clip = nullptr;
    render_state.fixed_colour = 0;
    set_range(0, 0);
}

// The renderer's state is global and outlives the fixture's buffers and tables, so each pointer
// into them is dropped here. The brightness row may stay, as it is static.
void RenderFixture::TearDown() {
    render_state.output_picture = nullptr;
    render_state.subscreen_picture = nullptr;
    render_state.depth_buffer = nullptr;
    render_state.subscreen_depth_buffer = nullptr;
    render_state.line_output = nullptr;
    render_state.line_depth = nullptr;
    render_state.saturate_double_table = nullptr;
    render_state.borrow_double_table = nullptr;
    render_state.borrow_clamp_table = nullptr;
}

// Tells whether drawing stayed inside the buffers by looking for any changed element in the
// guards. A stray write that happens to store the guard value itself goes unnoticed.
bool RenderFixture::guards_intact() const {
    const size_t inner = 320 * 240;
    for (size_t i = 0; i < size_t(GUARD); ++i) {
        // The rear guard starts at GUARD + inner, right after the last pixel.
        if (main_buffer[i] != GUARD_PIXEL || main_buffer[GUARD + inner + i] != GUARD_PIXEL) return false;
        if (sub_buffer[i] != GUARD_PIXEL || sub_buffer[GUARD + inner + i] != GUARD_PIXEL) return false;
        if (depth_buffer[i] != GUARD_DEPTH || depth_buffer[GUARD + inner + i] != GUARD_DEPTH) return false;
        if (sub_depth_buffer[i] != GUARD_DEPTH || sub_depth_buffer[GUARD + inner + i] != GUARD_DEPTH) return false;
    }
    return true;
}

// Fills both pictures and both depth buffers through render_state, so it needs the pointers that
// are valid between SetUp and TearDown.
void RenderFixture::clear_buffers(uint16_t colour, uint8_t depth_value) {
    for (int i = 0; i < 320 * 240; ++i) {
        render_state.output_picture[i] = colour;
        render_state.subscreen_picture[i] = colour;
        render_state.depth_buffer[i] = depth_value;
        render_state.subscreen_depth_buffer[i] = depth_value;
    }
}

void RenderFixture::set_range(int first, int last) {
    render_state.first_line = first;
    render_state.last_line = last;
}

void RenderFixture::set_scroll(int background, int v_offset, int h_offset) {
    // Gives every line the same scroll. The vertical offset is stored one higher than passed, so a
    // v_offset of 0 is kept as 1.
    for (LineScrollRow& row : LineScrollTable)
        row.bg[background] = {int16_t(v_offset + 1), int16_t(h_offset)};
}

void RenderFixture::put_word(uint32_t address, uint16_t word) {
    // The address counts bytes and wraps at 64 KB for each byte separately: a word at 0xFFFF has
    // its high byte at 0. The tile cache is not told, so call invalidate_tiles after changing a
    // tile that was already drawn.
    memory.vram[address & 0xFFFF] = uint8_t(word);
    memory.vram[(address + 1) & 0xFFFF] = uint8_t(word >> 8);
}

void RenderFixture::invalidate_tiles() {
    // Depths whose status table is not allocated are skipped.
    for (int k = 0; k < TILE_CACHE_DEPTHS; ++k)
        if (ppu_render.tile_cache.status[k]) std::memset(ppu_render.tile_cache.status[k], 0, TILE_STATUS_BYTES[k]);
}

void RenderFixture::use_tile_layer(int bpp) {
    tile_fetch.bits_per_pixel = bpp;
    // The shift is the tile's size in bytes as a power of two: 8x8 pixels take 16 bytes at 2 bits,
    // 32 at 4 and 64 at 8.
    tile_fetch.tile_shift = bpp == 2 ? 4 : bpp == 4 ? 5 : 6;
    tile_fetch.tile_base = 0;
    tile_fetch.palette_start = 0;
    // At 8 bits a tile uses the whole palette, so the palette number is masked away. Otherwise its
    // three bits are shifted by the palette's size: palette 3 at 4 bits starts at entry 3 << 4 =
    // 48, at 2 bits at entry 12.
    tile_fetch.palette_mask = bpp == 8 ? 0 : 7;
    tile_fetch.palette_shift = bpp == 2 ? 2 : bpp == 4 ? 4 : 0;
    tile_fetch.direct_colour = 0;
    select_tile_cache(bpp == 2 ? 0 : bpp == 4 ? 1 : 2);
    select_tile_converter();
    select_bg_palette();
}
