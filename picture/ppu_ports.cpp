// The picture unit's memory ports: OAM with its low and high tables, VRAM
// with its increments and address remapping, and CGRAM.
#include "core/core_settings.h"
#include "core/game_quirks.h"
#include "core/memory_map.h"
#include "frontend/options.h"
#include "picture/picture.h"
#include "picture/ppu_registers.h"

namespace {

// Moves bytes between the processor and OAM, VRAM and CGRAM through address registers that step by
// themselves. OAM and CGRAM entries take two accesses, with a flip bit telling which byte is next,
// so the order of calls matters. Sprite changes first draw the pending lines, which keeps the old
// look on lines already passed, then update the decoded sprite records and mark the sprite list
// stale. Colour changes either do the same with the palette or go to the write queue. With
// priority rotation on, setting the OAM address also selects the first sprite.
void rotate_first_sprite(uint16_t oam_address) {
    if (ppu.oam_priority_rotation && ppu.first_sprite != (oam_address >> 1)) {
        ppu.first_sprite = (oam_address >> 1) & 0x7F;
        ppu_render.obj_list_stale = 1;
    }
}

// Index into the 32-byte high table, confined there by the 0x0F mask.
int oam_high_index() { return OAM_HIGH_TABLE + (ppu.oam_address & 0x0F) * 2 + (ppu.oam_flip & 1); }

// Each byte holds two bits for each of four sprites: bit 8 of x, then the size. An unchanged byte
// skips the flush and decoding but still advances the flip and address.
void write_oam_high_table(uint8_t value) {
    int index = oam_high_index();
    if (ppu.oam[index] != value) {
        flush_pending_lines();
        // Byte 3 of the high table covers sprites 12 to 15.
        int first = (index & 0x1F) * 4;
        for (int k = 0; k < 4; ++k) {
            ObjRecord& obj = ppu.objs[first + k];
            uint16_t low = uint16_t(obj.x) & 0xFF;
            // Bit 8 acts as the sign of x: a low byte of 0xF0 with the bit set becomes 0xFFF0, or
            // -16.
            obj.x = int16_t((value >> (2 * k)) & 1 ? low | 0xFF00 : low);
            obj.large = (value >> (2 * k + 1)) & 1;
        }
        ppu.oam[index] = value;
        ppu_render.obj_list_stale = 1;
    }
    bool second = ppu.oam_flip & 1;
    ppu.oam_flip ^= 1;
    // The address moves only after the second byte, and wraps from 0x1FF to 0.
    if (second) ppu.oam_address = (ppu.oam_address + 1) & 0x1FF;
}

// Commits the byte latched earlier by write_oam_data together with this one. The caller ensures
// that the address is below 0x100, so the index stays within the 512-byte low table.
void write_oam_low_word(uint8_t value) {
    uint8_t latch = uint8_t(ppu.oam_word_latch);
    int index = 2 * ppu.oam_address;
    if (ppu.oam[index] != latch || ppu.oam[index + 1] != value) {
        flush_pending_lines();
        ppu.oam[index] = latch;
        ppu.oam[index + 1] = value;
        ppu_render.obj_list_stale = 1;
        // A sprite owns two words: word 6 is the position of sprite 3 and word 7 its name and
        // attributes.
        ObjRecord& obj = ppu.objs[ppu.oam_address >> 1];
        if (!(ppu.oam_address & 1)) {
            // The upper half of x comes from the high table, so it is preserved here.
            obj.x = int16_t((uint16_t(obj.x) & 0xFF00) | latch);
            obj.y = value;
        } else {
            // A value of 0x35 gives name bit 8 set, palette 2, priority 3 and no flips.
            obj.name = uint16_t(latch | (value & 1) << 8);
            obj.palette = (value >> 1) & 7;
            obj.priority = (value >> 4) & 3;
            obj.hflip = (value >> 6) & 1;
            obj.vflip = value >> 7;
        }
    }
    ppu.oam_flip &= uint8_t(~1);
    // No mask: the step from word 0xFF leads into the high table.
    ppu.oam_address = uint16_t(ppu.oam_address + 1);
}

// The address steps after an access to just one of the two data ports, so a program can move whole
// words or only one half of each.
bool vram_steps_on(bool high_byte) { return high_byte == (ppu.vram_increment_high != 0); }

void write_vram_byte(uint8_t value, uint16_t address, bool high_byte) {
    ppu_render.vram_read_fresh = 1;
    // The remapped address is used only for this access; the register itself steps in unmapped
    // form. The mask keeps the byte within 64 KB.
    uint32_t byte_address = (uint32_t(remap_vram_address(ppu.vram_address)) * 2 + high_byte) & 0xFFFF;
    memory.vram[byte_address] = value;
    mark_vram_tiles_stale(byte_address);
    if (vram_steps_on(high_byte)) ppu.vram_address = uint16_t(ppu.vram_address + ppu.vram_increment);
    store_register(value, address);
}

// Reads run one word behind once the address has stepped. Without remapping, with an increment of
// 1 and stepping on the high byte, reading pairs from 0x1000 returns word 0x1000 twice, then
// 0x1001.
uint8_t read_vram_byte(bool high_byte) {
    uint32_t word;
    if (ppu_render.vram_read_fresh) word = ppu.vram_address;
    else if (ppu.vram_remap_count) word = uint16_t(remap_vram_address(uint16_t(ppu.vram_address - 1)) - 1);
    else word = uint16_t(ppu.vram_address - 1);
    // Kept to the 64 KB of VRAM like the write path.
    uint8_t result = memory.vram[(word * 2 + high_byte) & 0xFFFF];
    if (vram_steps_on(high_byte)) {
        // Cleared only when the address steps, so both halves of the first word come from the same
        // place.
        ppu_render.vram_read_fresh = 0;
        ppu.vram_address = uint16_t(ppu.vram_address + ppu.vram_increment);
    }
    return result;
}

// One byte into the CGRAM data port, without the register-file store; kept
// inline in the block loop of the DMA path.
__attribute__((always_inline)) inline void write_cgram_byte(uint8_t value) {
    const uint32_t index = ppu.cgram_address;
    const uint16_t old = ppu.cgram[index];
    const bool high_byte = ppu.cgram_flip;
    // Each byte takes effect at once, merged with the half already stored. Bit 15 is dropped, as a
    // colour has only 15 bits.
    const uint16_t colour =
        high_byte ? uint16_t((value & 0x7F) << 8 | (old & 0xFF)) : uint16_t((old & 0x7F00) | value);
    if (colour != old) {
        const bool palette_ignored = settings.ignore_flags & IGNORE_PALETTE_WRITES;
        if (!menu_options.delayed_raster_fx) {
            // Must come before the store, or the pending lines would be drawn with the new colour.
            // Ignored palette writes skip the flush but are still stored.
            if (!palette_ignored) flush_pending_lines();
            ppu.cgram[index] = colour;
            if (high_byte) {
                ppu_render.colour_blue[index] = (value >> 2) & 0x1F;
            } else {
                ppu_render.colour_red[index] = value & 0x1F;
            }
            // Green spans both bytes, so it is recomputed whichever half was written.
            ppu_render.colour_green[index] = (colour >> 5) & 0x1F;
            rebuild_palette_entry(int(index));
        } else {
            ppu.cgram[index] = colour;
            // CGRAM itself is updated at once, and the queue carries the change for drawing. The
            // index goes in the low half and the colour in the high: entry 5 with 0x7FFF is queued
            // as 0x7FFF0005.
            if (!palette_ignored) append_ppu_write(QUEUED_CGRAM_COLOUR, index | uint32_t(colour) << 16);
        }
    }
    // The narrowing wraps entry 255 to 0.
    if (high_byte) ppu.cgram_address = uint8_t(index + 1);
    ppu.cgram_flip ^= 1;
}

constexpr uint16_t VRAM_REMAP_COUNTS[4] = {0, 32, 64, 128};
constexpr uint16_t VRAM_REMAP_SHIFTS[4] = {0, 5, 6, 7};
constexpr uint8_t VRAM_INCREMENTS[4] = {1, 32, 128, 128};

}  // namespace

void write_oam_address_low(uint8_t value, uint16_t address) {
    // Bit 8 comes from the byte last stored for $2103, not from the running address, which may
    // have stepped across it.
    uint16_t oam_address = uint16_t(value | (register_file[0x2103] & 1) << 8);
    ppu.oam_address = ppu.saved_oam_address = oam_address;
    // Bit 0 is clear, so the next data access is the first of its pair.
    ppu.oam_flip = 2;
    rotate_first_sprite(oam_address);
    store_register(value, address);
}

void write_oam_address_high(uint8_t value, uint16_t address) {
    uint16_t oam_address = uint16_t((ppu.oam_address & 0xFF) | (value & 1) << 8);
    ppu.oam_address = oam_address;
    // Set before rotate_first_sprite, which tests it. The quirk inverts the meaning of bit 7.
    ppu.oam_priority_rotation = uint8_t((value >> 7) ^ (game_quirks.invert_obj_rotation ? 1 : 0));
    rotate_first_sprite(oam_address);
    ppu.saved_oam_address = oam_address;
    ppu.oam_flip = 0;
    store_register(value, address);
}

// High table bytes are applied one at a time, while a low table byte waits in the latch until its
// partner arrives. An unpaired first byte therefore never reaches OAM.
void write_oam_data(uint8_t value, uint16_t address) {
    if (ppu.oam_address & 0x100) {
        write_oam_high_table(value);
    } else if (!(ppu.oam_flip & 1)) {
        ppu.oam_word_latch = uint16_t((ppu.oam_word_latch & 0xFF00) | value);
        ppu.oam_flip |= 1;
    } else {
        write_oam_low_word(value);
    }
    store_register(value, address);
}

// Shares the flip and the address with the write port, so mixing reads and writes shifts which
// byte of a pair comes next.
uint8_t read_oam_data(uint16_t) {
    uint8_t result;
    bool second = ppu.oam_flip & 1;
    if (ppu.oam_address & 0x100) {
        result = ppu.oam[oam_high_index()];
        if (second) ppu.oam_address = (ppu.oam_address + 1) & 0x1FF;
    } else {
        result = ppu.oam[2 * ppu.oam_address + second];
        if (second) ppu.oam_address = uint16_t(ppu.oam_address + 1);
    }
    ppu.oam_flip ^= 1;
    return result;
}

uint8_t read_oam_address_low(uint16_t) { return ppu.oam_address & 0xFF; }
uint8_t read_oam_address_high(uint16_t) {
    return uint8_t(ppu.oam_priority_rotation << 7 | ((ppu.oam_address >> 8) & 1));
}

// Rotates the low bits left by three within the mask, turning a row-by-row bitmap order into tile
// order. With a count of 32 and a shift of 5, address 33 becomes 1 + 8 = 9. Bits above the mask
// pass through.
uint16_t remap_vram_address(uint16_t address) {
    if (!ppu.vram_remap_count) return address;
    uint32_t mask = ppu.vram_remap_mask;
    uint32_t low = address & mask;
    return uint16_t((address & ~mask) + (low >> ppu.vram_remap_shift) +
                    (((ppu.vram_remap_count - 1u) & low) << 3));
}

void write_vram_mode(uint8_t value, uint16_t address) {
    ppu.vram_increment_high = value >> 7;
    ppu.vram_increment = VRAM_INCREMENTS[value & 3];
    if (value & 0x0C) {
        int i = (value >> 2) & 3;
        ppu.vram_remap_count = VRAM_REMAP_COUNTS[i];
        ppu.vram_remap_shift = VRAM_REMAP_SHIFTS[i];
        // The mask covers the addresses of one row of tiles, eight words each: 32 tiles give 255.
        ppu.vram_remap_mask = uint16_t(ppu.vram_remap_count * 8 - 1);
        ppu.vram_increment = 1;
    } else {
        ppu.vram_remap_count = 0;
    }
    store_register(value, address);
}

void write_vram_address_low(uint8_t value, uint16_t address) {
    ppu.vram_address = uint16_t((ppu.vram_address & 0xFF00) | value);
    // Makes the next read return the newly addressed word, not the one before it.
    ppu_render.vram_read_fresh = 1;
    store_register(value, address);
}

void write_vram_address_high(uint8_t value, uint16_t address) {
    ppu.vram_address = uint16_t((ppu.vram_address & 0x00FF) | value << 8);
    ppu_render.vram_read_fresh = 1;
    store_register(value, address);
}

void write_vram_data_low(uint8_t value, uint16_t address) { write_vram_byte(value, address, false); }
void write_vram_data_high(uint8_t value, uint16_t address) { write_vram_byte(value, address, true); }
uint8_t read_vram_data_low(uint16_t) { return read_vram_byte(false); }
uint8_t read_vram_data_high(uint16_t) { return read_vram_byte(true); }
uint8_t read_vram_address_low(uint16_t) { return ppu.vram_address & 0xFF; }
uint8_t read_vram_address_high(uint16_t) { return ppu.vram_address >> 8; }

void write_cgram_address(uint8_t value, uint16_t address) {
    ppu.cgram_address = value;
    // Both flips restart, so the next read or write begins with the low byte of the chosen entry.
    ppu.cgram_flip = 0;
    ppu.cgram_read_flip = 0;
    store_register(value, address);
}

void write_cgram_data(uint8_t value, uint16_t address) {
    write_cgram_byte(value);
    store_register(value, address);
}

// Gives the same result as writing the bytes singly to the port, except that the register file is
// stored once, with the last byte. The early return keeps count - 1 from wrapping.
void write_cgram_bytes(const uint8_t* bytes, uint32_t count) {
    if (!count) return;
    for (uint32_t i = 0; i < count; ++i) write_cgram_byte(bytes[i]);
    store_register(bytes[count - 1], 0x2122);
}

// Has a flip of its own but shares the address with writes. The address steps after the high byte,
// so a full read also moves the next write.
uint8_t read_cgram_data(uint16_t) {
    uint8_t result;
    if (ppu.cgram_read_flip) {
        result = uint8_t(ppu.cgram[ppu.cgram_address] >> 8);
        ppu.cgram_address = uint8_t(ppu.cgram_address + 1);
    } else {
        result = uint8_t(ppu.cgram[ppu.cgram_address]);
    }
    ppu.cgram_read_flip ^= 1;
    return result;
}

uint8_t read_cgram_address(uint16_t) { return ppu.cgram_address; }
