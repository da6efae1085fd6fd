// Sub-command 00: build the console's 128-entry sprite table at $6000-$621F
// from the object records at $6220 and the shapes they point to in ROM.
#include "coproc/c4/c4_commands.h"
#include "coproc/c4/c4_state.h"

namespace {

// Parks the entries from the start index up, then expands the object records in order into
// sprites. One SpriteWriter passes through the draw_object calls, so its cursor, high-table
// position and remaining count carry over between objects. write does not test the count: callers
// stop once free is 0.
struct SpriteWriter {
    uint32_t entry;       // next sprite entry to fill
    uint32_t high_byte;   // high-table byte of that entry
    uint32_t high_shift;  // its bit pair within the byte
    uint32_t free;        // entries still allowed

    void write(uint32_t x, uint32_t y, uint8_t character, uint8_t attribute, bool large) {
        const uint32_t at = 0x6000 + 4 * entry;
        c4_ram_at(at + 0) = static_cast<uint8_t>(x);
        c4_ram_at(at + 1) = static_cast<uint8_t>(y);
        c4_ram_at(at + 2) = character;
        c4_ram_at(at + 3) = attribute;
        // Bit 0 is x bit 8 and bit 1 the size: a large sprite at x = 0x1F8 gives 3. The mask below
        // spares the other entries sharing the byte.
        const uint32_t pair = ((x >> 8) & 1) | (large ? 2 : 0);
        uint8_t& high = c4_ram_at(high_byte);
        high = static_cast<uint8_t>((high & ~(3u << high_shift)) | pair << high_shift);
        ++entry;
        high_shift += 2;
        if (high_shift == 8) {
            high_shift = 0;
            ++high_byte;
        }
        --free;
    }
};

// A tile offset, mirrored about the tile's own size when flipped.
uint32_t tile_offset(uint8_t offset, bool flip, int32_t size) {
    const int32_t v = static_cast<int8_t>(offset);
    // Offset 0 with size 8 becomes -8 when flipped, returned as a wrapped unsigned value.
    return static_cast<uint32_t>(flip ? -(v + size) : v);
}

void draw_object(SpriteWriter& out, uint32_t record) {
    const uint32_t dx = (c4_word(record + 0) - c4_word(0x6621)) & 0xFFFF;
    const uint32_t dy = (c4_word(record + 2) - c4_word(0x6623)) & 0xFFFF;
    const uint8_t attribute = c4_ram_at(record + 4) | c4_ram_at(record + 6);
    const uint8_t character = c4_ram_at(record + 5);
    const uint32_t shape = c4_lorom_offset(c4_u24(record + 7));
    const uint8_t tiles = c4_rom_byte(shape);
    // Without a tile list the object itself becomes one large sprite, with no range check.
    if (tiles == 0) {
        out.write(dx, dy, character, attribute, true);
        return;
    }
    for (uint32_t t = 0; t < tiles && out.free != 0; ++t) {
        const uint32_t tile = shape + 1 + 4 * t;
        const uint8_t flags = c4_rom_byte(tile);
        const int32_t size = (flags & 0x20) ? 16 : 8;
        const uint32_t px = (dx + tile_offset(c4_rom_byte(tile + 1), attribute & 0x40, size)) & 0xFFFF;
        // Adding 16 lets one unsigned compare keep -16 to 272: 0xFFF0 becomes 0 and passes, 0x111
        // becomes 0x121 and is skipped without using an entry.
        if (((px + 16) & 0xFFFF) > 0x120) continue;
        const uint32_t py = (dy + tile_offset(c4_rom_byte(tile + 2), attribute & 0x80, size)) & 0xFFFF;
        if (((py + 16) & 0xFFFF) > 0xF0) continue;
        out.write(px, py, static_cast<uint8_t>(character + c4_rom_byte(tile + 3)),
                  static_cast<uint8_t>((flags & 0xC0) ^ attribute), flags & 0x20);
    }
}

}  // namespace

void c4_sub_sprites() {
    const uint32_t first = c4_ram_at(0x6626);
    // Must run before drawing, which overwrites y in the entries it fills.
    for (uint32_t e = first; e < 128; ++e) c4_ram_at(0x6000 + 4 * e + 1) = 0xE0;
    const uint32_t objects = c4_ram_at(0x6620);
    // A first of 5 gives high byte 0x6201, shift 2 and 123 free entries.
    SpriteWriter out{first, 0x6200 + (first >> 2), (first & 3) * 2, (128 - first) & 0xFF};
    for (uint32_t k = 0; k < objects && out.free != 0; ++k) draw_object(out, 0x6220 + 16 * k);
}
