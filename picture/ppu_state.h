// PpuState, PpuRenderState and RenderState: the decoded picture-unit state,
// the renderer-side state derived from it and the renderer's output record.
// The CPU-side port fields (timers, IRQ enables, joypad state) live here too.
#pragma once
#include <cstdint>
#include "picture/window_clip.h"

struct BgRecord {
    uint16_t map_base;        // tile-map VRAM word address, multiple of 1024
    uint16_t v_offset;        // scroll values as written, not masked
    uint16_t h_offset;
    uint16_t large_tiles;     // nonzero = 16x16 tiles
    uint16_t name_base;       // character VRAM word address, multiple of 4096
    uint16_t map_size;        // 0-3: 32x32, 64x32, 32x64, 64x64
    uint16_t scroll_changed;  // set by a scroll write, cleared by every flush
};

struct ObjRecord {
    int16_t x;         // -256..255; bit 8 from the high table, stored as 0xFF00
    uint16_t y;        // 0-255
    uint16_t name;     // 9 bits: tile number plus attribute bit 0
    uint8_t vflip;
    uint8_t hflip;
    uint8_t priority;  // 0-3
    uint8_t palette;   // 0-7
    uint8_t large;     // nonzero = the large size of obj_size_code's pair
};

constexpr int OAM_BYTES = 544;  // 512 low-table bytes, then the 32-byte high table
constexpr int OAM_HIGH_TABLE = 512;

struct PpuState {
    uint8_t bg_mode;       // 0-7
    uint8_t bg3_priority;  // 1 when ($2105 & 0x0F) == 9
    uint8_t brightness;    // 0-15

    // VRAM port
    uint8_t vram_increment_high;  // 1 = the address steps after the high byte
    uint8_t vram_increment;       // 1, 32 or 128 words
    uint16_t vram_address;        // word address
    uint16_t vram_remap_mask;     // remap count * 8 - 1
    uint16_t vram_remap_count;    // 0 = no remapping, else 32, 64 or 128
    uint16_t vram_remap_shift;    // 5, 6 or 7

    BgRecord bg[4];

    uint8_t cgram_flip;  // 1 = the next $2122 byte is the high byte
    uint16_t cgram[256];

    uint8_t first_sprite;  // 0-127: where the visible-sprite scan starts
    ObjRecord objs[128];

    uint8_t oam_priority_rotation;
    uint16_t oam_address;  // 0-0x1FF; 0x100 and up is the high table
    uint8_t oam_flip;      // bit 0: next access is the word's second byte; 2 acts as 0

    // CPU-side timer values ($4207-$420A)
    uint16_t h_timer;
    uint16_t v_timer;

    // counter latch ($2137, $213C, $213D, $213F)
    uint16_t v_counter_latch;
    uint16_t h_counter_latch;
    uint8_t h_latch_flip;  // 1 = the next read returns the high byte
    uint8_t v_latch_flip;
    uint8_t counters_latched;

    int16_t m7a, m7b, m7c, m7d, m7x, m7y;

    // CPU-side joypad latch: next bit a serial read of $4016 / $4017 returns
    uint8_t port1_read_position;
    uint8_t port2_read_position;

    uint8_t cgram_address;
    uint8_t fixed_red, fixed_green, fixed_blue;  // 0-31

    uint16_t saved_oam_address;  // reloaded into oam_address at V-blank
    uint16_t screen_height;      // 224, or 239 when $2133 bit 2 is set
    uint32_t wram_address;       // 17 bits: the $2180-$2183 work-RAM port

    uint8_t forced_blank;     // $2100 bit 7
    uint8_t obj_size_code;    // $2101 bits 5-7
    uint16_t obj_name_base;   // ($2101 & 3) * 16384, a VRAM byte address

    uint8_t oam[OAM_BYTES];

    // CPU-side interrupt enables ($4200) and the H-IRQ point in master cycles
    uint8_t h_irq_enabled;
    uint8_t v_irq_enabled;
    int16_t h_irq_position;  // h_max + 1 while the H-timer IRQ is off

    uint8_t mosaic_size;   // 1-16
    uint8_t bg_mosaic[4];  // BG1-BG4

    uint8_t m7_hflip;
    uint8_t m7_vflip;
    uint8_t m7_repeat;  // 0, 2 or 3; a written 1 is stored as 0

    uint8_t window1_left, window1_right, window2_left, window2_right;

    // Window table, indexed by LAYER_BG1 .. LAYER_COLOUR_WINDOW.
    uint8_t window_logic[WINDOW_LAYERS];  // 0 OR, 1 AND, 2 XOR, 3 XNOR
    uint8_t window1_enabled[WINDOW_LAYERS];
    uint8_t window2_enabled[WINDOW_LAYERS];
    uint8_t window1_inside[WINDOW_LAYERS];  // 1 = window 1 not inverted
    uint8_t window2_inside[WINDOW_LAYERS];
    uint8_t windows_changed;  // clip spans must be recomputed before drawing
    uint8_t cgram_read_flip;

    uint16_t obj_name_select;  // byte offset of the second sprite character table

    uint8_t m7_product_stale;  // the $2134-$2136 product must be recomputed

    uint16_t oam_word_latch;  // first byte of a low-table OAM word
    uint8_t scroll_latch;     // last byte written to any of $210D-$2114
};

// Tile caches for 2, 4 and 8 bits per pixel (index 0, 1, 2), allocated by the
// memory initialisation: slots of 64 unpacked bytes, one per possible tile
// position in the 64 KB of VRAM, and one status byte per slot
// (0 stale, 1 converted, 2 converted and fully transparent).
constexpr int TILE_CACHE_DEPTHS = 3;
constexpr uint32_t TILE_CACHE_BYTES[TILE_CACHE_DEPTHS] = {0x80000, 0x40000, 0x20000};
constexpr uint32_t TILE_STATUS_BYTES[TILE_CACHE_DEPTHS] = {0x1000, 0x800, 0x400};

struct TileCacheBuffers {
    uint8_t* slots[TILE_CACHE_DEPTHS];
    uint8_t* status[TILE_CACHE_DEPTHS];
};

constexpr int PAD_COUNT = 5;

struct PpuRenderState {
    uint8_t hdma_mask;            // $420C, owned by HDMA
    uint8_t obj_list_stale;
    uint8_t render_this_frame;    // set by the front-end before each frame
    uint8_t direct_colour_stale;

    TileCacheBuffers tile_cache;

    uint8_t vram_read_fresh;  // 1 after a VRAM address or data write

    int32_t rendered_height;
    int32_t rendered_width;  // always 256

    uint32_t colour_red[256];  // 0-31 each
    uint32_t colour_green[256];
    uint32_t colour_blue[256];

    const uint8_t* brightness_row;  // row of brightness_table for brightness
    uint32_t ScreenPalette[256];

    int32_t last_drawn_line;  // first picture line not yet drawn
    int32_t current_line;     // scan line being emulated, 1 to screen_height

    // CPU-side controller state: joypad words, bit 31 = connected.
    uint32_t pads[PAD_COUNT];

    ClipRecord clip[2];  // CLIP_MAIN, CLIP_SUB
};

// A listed sprite as the sprite walker draws it: its place and size, the
// attribute word of the first tile of its top tile row (palette and flip
// bits included) and the steps to the next tile row and the next tile.
struct ListedSprite {
    int16_t x;
    int16_t top;
    int16_t size;
    int16_t row_tile_step;    // +16, or -16 when flipped vertically
    uint16_t first_row_tile;
    int8_t tile_step;         // +1, or -1 when flipped horizontally
    uint8_t depth_step;       // 4 * (priority + 1), added to the depth base
    uint8_t palette;          // 0-7
};

constexpr int PICTURE_PITCH = 320;  // pixels (and depth bytes) per buffer row
constexpr int OBJ_BAND_LINES = 2;     // picture lines per band of the sprite list
constexpr int OBJ_BAND_COUNT = 120;   // bands of the 240 picture lines

// The four buffers are separate allocations, so the sub-screen pixel (and
// depth byte) of a main-screen pixel is found by indexing the other buffer's
// base with the same pixel index (line * PICTURE_PITCH + column), never by a
// pointer difference between the buffers. line_output and line_depth always
// point at one of the four bases.
constexpr uint8_t DEPTH_ROWS_DRAWN = 0;

struct RenderState {
    uint16_t* output_picture;
    uint16_t* subscreen_picture;
    uint8_t* depth_buffer;
    uint8_t* subscreen_depth_buffer;

    // Colour-maths results, 65536 entries each, indexed by a 5/6/5 value with
    // guard bits; allocated by init_renderer.
    uint16_t* saturate_double_table;
    uint16_t* borrow_double_table;
    uint16_t* borrow_clamp_table;

    uint16_t* line_output;  // where the flush in progress draws
    uint8_t* line_depth;
    const uint32_t* tile_palette;  // palette block of the tile being drawn
    const uint32_t* palette_base;
    int32_t palette_bits_mask;
    int32_t palette_bits_shift;

    uint8_t depth_test;
    uint8_t depth_write;
    uint32_t fixed_colour;  // the fixed colour as a pixel
    int32_t first_line;     // picture lines of the flush in progress, inclusive
    int32_t last_line;
    const ClipRecord* layer_clip;  // clip spans of the layer being drawn
    // Derived, per screen pass: while no layer of the pass has drawn into the
    // flush's rows of line_depth, their highest depth byte + 1, else 0 (the
    // safe value); a background drawn at or above it needs no depth test.
    uint8_t untouched_depth;

    // Layer and colour registers, each with its copy latched per flush.
    uint8_t latched_main_layers;
    uint8_t main_layers;               // $212C
    uint8_t latched_subscreen_layers;
    uint8_t subscreen_layers;          // $212D
    uint8_t main_window_layers;        // $212E
    uint8_t subscreen_window_layers;   // $212F
    uint8_t latched_colour_select;
    uint8_t colour_select;             // $2130
    uint8_t latched_colour_add_sub;
    uint8_t colour_add_sub;            // $2131
    uint8_t pseudo_hires;

    int32_t visible_objs[129];  // sprite indices in scan order, ended by -1
    int32_t obj_height[128];    // by sprite index
    int32_t obj_top[128];       // by sprite index, -256..screen_height - 1
    // Bit n of band k: visible_objs[n] has lines in the band's picture lines;
    // rebuilt with the list.
    uint32_t obj_band_mask[OBJ_BAND_COUNT][4];
    // The sprite walker's values of visible_objs[n], rebuilt with the list.
    ListedSprite listed_objs[128];
};

extern PpuState ppu;
extern PpuRenderState ppu_render;
extern RenderState render_state;
