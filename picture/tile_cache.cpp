// Tile conversion from the console's planar VRAM layout into one byte per
// pixel, the per-layer cache and palette choice, and the tile fetch.
#include "picture/tile_cache.h"
#include "core/memory_map.h"
#include "picture/colour_tables.h"
#include "picture/ppu_state.h"

TileFetchState tile_fetch;
TileConverter tile_converter = convert_tile_4bpp;
int32_t last_blank_entry = -1;

namespace {

// Unpack one tile of `planes` bit planes (2, 4 or 8). Plane pairs sit 16
// bytes apart; every read wraps within the 64 KB of video RAM.
uint8_t convert_planes(uint8_t* slot, uint32_t address, int plane_pairs) {
    const uint8_t* vram = memory.vram;
    uint8_t any = 0;
    for (int r = 0; r < 8; ++r) {
        uint8_t* out = slot + r * 8;
        for (int x = 0; x < 8; ++x) out[x] = 0;
        for (int pair = 0; pair < plane_pairs; ++pair) {
            uint32_t a = address + pair * 16 + r * 2;
            uint8_t low = vram[a & 0xFFFF];
            uint8_t high = vram[(a + 1) & 0xFFFF];
            int bit = pair * 2;
            for (int x = 0; x < 8; ++x) {
                int s = 7 - x;
                out[x] |= uint8_t(((low >> s) & 1) << bit | ((high >> s) & 1) << (bit + 1));
            }
        }
        for (int x = 0; x < 8; ++x) any |= out[x];
    }
    return any ? TILE_OPAQUE : TILE_BLANK;
}

}  // namespace

uint8_t convert_tile_2bpp(uint8_t* slot, uint32_t address) { return convert_planes(slot, address, 1); }
uint8_t convert_tile_4bpp(uint8_t* slot, uint32_t address) { return convert_planes(slot, address, 2); }
uint8_t convert_tile_8bpp(uint8_t* slot, uint32_t address) { return convert_planes(slot, address, 4); }
