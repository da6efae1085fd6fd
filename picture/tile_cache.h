// The unpacked-tile caches for 2, 4 and 8 bits per pixel, the description of
// the layer whose tiles are being drawn (TileFetchState) and the tile fetch
// that every drawer starts with.
#pragma once
#include <cstdint>
#include "picture/colour_tables.h"
#include "picture/ppu_state.h"

struct TileFetchState {
    int tile_size;        // 8 or 16; read by the layer walkers only
    int bits_per_pixel;   // 2, 4 or 8
    int tile_shift;       // 4, 5 or 6: VRAM bytes per tile = 1 << tile_shift
    int tile_base;        // VRAM byte address of tile number 0
    int palette_start;    // first ScreenPalette entry of the layer
    int palette_shift;    // 2, 4 or 0
    int palette_mask;     // 7 when the map entry chooses the palette, else 0
    uint8_t* tile_cache_slots;
    uint8_t* tile_status;
    uint8_t direct_colour;  // 1 = colours come from DirectColourTable
};

using TileConverter = uint8_t (*)(uint8_t* slot, uint32_t address);

constexpr uint8_t TILE_STALE = 0;
constexpr uint8_t TILE_OPAQUE = 1;
constexpr uint8_t TILE_BLANK = 2;
constexpr int TILE_SLOT_BYTES = 64;

extern TileFetchState tile_fetch;
extern TileConverter tile_converter;
// The last map entry or attribute word whose tile was found transparent.
extern int32_t last_blank_entry;

// Planar VRAM tile at byte address -> 64 bytes, one colour number per pixel.
// Return TILE_OPAQUE when any pixel is nonzero, else TILE_BLANK.
uint8_t convert_tile_2bpp(uint8_t* slot, uint32_t address);
uint8_t convert_tile_4bpp(uint8_t* slot, uint32_t address);
uint8_t convert_tile_8bpp(uint8_t* slot, uint32_t address);

// The three layer set-up steps below are inline: every layer of every flush
// takes them.
// tile_converter for tile_fetch.bits_per_pixel; other values leave it as is.
inline void select_tile_converter() {
    switch (tile_fetch.bits_per_pixel) {
    case 2: tile_converter = convert_tile_2bpp; break;
    case 4: tile_converter = convert_tile_4bpp; break;
    case 8: tile_converter = convert_tile_8bpp; break;
    default: break;
    }
}

// palette_base, palette_bits_mask and palette_bits_shift for tile_fetch.
inline void select_bg_palette() {
    if (tile_fetch.direct_colour) {
        render_state.palette_base = &DirectColourTable[0][0];
        render_state.palette_bits_mask = 7 << 10;
        render_state.palette_bits_shift = 2;
    } else {
        render_state.palette_base = ppu_render.ScreenPalette + tile_fetch.palette_start;
        render_state.palette_bits_mask = tile_fetch.palette_mask << 10;
        render_state.palette_bits_shift = 10 - tile_fetch.palette_shift;
    }
}

// Point tile_fetch at the cache and status array of cache index 0, 1 or 2.
inline void select_tile_cache(int cache_index) {
    tile_fetch.tile_cache_slots = ppu_render.tile_cache.slots[cache_index];
    tile_fetch.tile_status = ppu_render.tile_cache.status[cache_index];
}

// The fetch parameters of the layer being drawn, copied out of
// TileFetchState and RenderState: a walker that draws many tiles keeps its
// copy in registers across the buffer stores.
struct TileFetchView {
    int shift = tile_fetch.tile_shift;
    uint32_t base = uint32_t(tile_fetch.tile_base);
    // The slot index of entry 0 and the index mask: ((entry << shift) + base)
    // & 0xFFFF, shifted back, is (entry + (base >> shift)) & (0xFFFF >> shift).
    uint32_t index_base = base >> shift;
    uint32_t index_mask = 0xFFFFu >> shift;
    uint8_t* slots = tile_fetch.tile_cache_slots;
    uint8_t* status = tile_fetch.tile_status;
    const uint32_t* palette_base = render_state.palette_base;
    uint32_t palette_mask = uint32_t(render_state.palette_bits_mask);
    int palette_shift = render_state.palette_bits_shift;

    // The fetch every drawer begins with: the unpacked tile of a map entry
    // and its palette block; false when the tile is transparent
    // (last_blank_entry then holds the entry).
    __attribute__((always_inline)) bool fetch(uint32_t entry, const uint8_t*& slot, const uint32_t*& palette) const {
        const uint32_t index = ((entry & 0x3FF) + index_base) & index_mask;
        uint8_t* tile = slots + index * TILE_SLOT_BYTES;
        uint8_t state = status[index];
        if (state != TILE_OPAQUE) {
            if (state == TILE_STALE)
                state = status[index] = tile_converter(tile, (((entry & 0x3FF) << shift) + base) & 0xFFFF);
            if (state == TILE_BLANK) {
                last_blank_entry = int32_t(entry);
                return false;
            }
        }
        slot = tile;
        palette = palette_base + ((entry & palette_mask) >> palette_shift);
        return true;
    }
};

// The fetch through the globals: sets tile_palette for the entry's palette
// bits. Inline: it runs once per tile piece drawn.
inline const uint8_t* fetch_tile(uint32_t entry) {
    const uint8_t* slot = nullptr;
    const uint32_t* palette = nullptr;
    if (!TileFetchView().fetch(entry, slot, palette)) return nullptr;
    render_state.tile_palette = palette;
    return slot;
}
