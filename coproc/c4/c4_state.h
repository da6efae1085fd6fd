// The C4's working record, the one accessor through which every C4 RAM byte
// is reached, the bounded ROM reads and the operations the commands share.
#pragma once
#include <cstdint>
#include "core/memory_map.h"

constexpr uint32_t C4_RAM_SIZE = 0x2000;

// Working values of the transforms (all 16-bit); a command loads what it
// needs before it runs, nothing carries over to the next one.
struct C4State {
    int16_t point_x, point_y, point_z;
    uint16_t angle_x, angle_y, angle_z;
    int16_t scale;
    int16_t vector_x, vector_y;
    uint16_t angle;
    int16_t length;
};

extern C4State c4_state;

// The C4 RAM byte of console address $6000-$7FFF. Sizes and positions come
// from the game's own writes, so every index wraps inside the 8 KB.
inline uint8_t& c4_ram_at(uint32_t address) { return memory.c4_ram[address & (C4_RAM_SIZE - 1)]; }

inline uint16_t c4_word(uint32_t address) {
    return static_cast<uint16_t>(c4_ram_at(address) | c4_ram_at(address + 1) << 8);
}
inline int16_t c4_signed_word(uint32_t address) { return static_cast<int16_t>(c4_word(address)); }
inline uint32_t c4_u24(uint32_t address) {
    return static_cast<uint32_t>(c4_word(address)) | static_cast<uint32_t>(c4_ram_at(address + 2)) << 16;
}
inline void c4_set_word(uint32_t address, uint32_t value) {
    c4_ram_at(address) = static_cast<uint8_t>(value);
    c4_ram_at(address + 1) = static_cast<uint8_t>(value >> 8);
}
inline void c4_set_u24(uint32_t address, uint32_t value) {
    c4_set_word(address, value);
    c4_ram_at(address + 2) = static_cast<uint8_t>(value >> 16);
}

// Image offset of a 24-bit LoROM address.
constexpr uint32_t c4_lorom_offset(uint32_t address) { return ((address >> 1) & 0x7F8000) | (address & 0x7FFF); }

// An image byte for the C4's own reads; offsets past the loaded image read 0.
inline uint8_t c4_rom_byte(uint32_t offset) { return offset < memory.image_size ? memory.rom[offset] : 0; }

// 32-bit product with two's-complement wrap-around: the chip's products
// are 32 bits wide, and large operands must not overflow a signed int.
inline int32_t c4_mul32(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}

struct C4Line {
    int16_t count;   // pixels to draw; 0 when both points coincide
    int16_t step_x;  // 8.8 fixed point per pixel
    int16_t step_y;
};

// Rotation of point_x/y/z by angle_x/y/z, then scale by `scale` / 256;
// the result goes to vector_x, vector_y.
void c4_transform_scaled();
// The same rotations about a centre 149 units away, projected; the result
// goes to vector_x, vector_y (0 where the projection divides by zero).
void c4_transform_projected();
C4Line c4_line_setup(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
// vector_x, vector_y to angle (512 steps per turn).
void c4_atan();
// vector_x, vector_y scaled to length (the chip's 98 % and 99 % included).
void c4_scale_vector();
// Sub-commands 03 (rows packed) and 07 (64 bytes between character rows).
void c4_scale_rotate(bool spaced_rows);
void c4_draw_wireframe();

void c4_run_command(uint8_t command);
