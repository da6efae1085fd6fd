// The controller ports: the serial reads of $4016/$4017 with their strobe,
// and the once-a-frame controller update with the automatic read into
// $4218-$421F.
#include "core/cpu_ports.h"
#include "core/frontend_hooks.h"
#include "core/memory_map.h"
#include "picture/ppu_state.h"

namespace {

constexpr uint32_t PAD_LEFT = 0x200;
constexpr uint32_t PAD_RIGHT = 0x100;
constexpr uint32_t PAD_UP = 0x800;
constexpr uint32_t PAD_DOWN = 0x400;

void put_pad(uint16_t address, uint32_t word) {
    register_file[address] = word & 0xFF;
    register_file[address + 1] = (word >> 8) & 0xFF;
}

}  // namespace

void write_joypad_strobe(uint8_t value) {
    if ((value & 1) && !(register_file[0x4016] & 1)) {
        ppu.port1_read_position = 0;
        ppu.port2_read_position = 0;
    }
}

// Both ports shift out controller 1's word, bit 15 first. Past the 16
// buttons the positions reach the high half (all ones when connected),
// then beyond bit 31, which reads 0 until the 8-bit position wraps.
uint8_t read_joypad_serial(uint8_t& position) {
    if (register_file[0x4016] & 1) return 0;
    const uint32_t bit = position ^ 15u;
    position = static_cast<uint8_t>(position + 1);
    if (bit > 31) return 0;
    return (ppu_render.pads[0] >> bit) & 1;
}

uint32_t clean_joypad_word(uint32_t word) {
    if (word & PAD_LEFT) word &= ~PAD_RIGHT;
    if (word & PAD_UP) word &= ~PAD_DOWN;
    return word;
}

void latch_controller_ports() {
    for (uint32_t& pad : ppu_render.pads)
        if (pad) pad |= 0xFFFF0000u;
    if (!(register_file[0x4200] & 1)) return;
    const bool wrio_bit7 = register_file[0x4201] & 0x80;
    ppu.port1_read_position = 16;
    ppu.port2_read_position = wrio_bit7 ? 16 : 0;
    put_pad(0x4218, ppu_render.pads[0]);
    put_pad(0x421A, ppu_render.pads[1]);
    if (wrio_bit7) {
        put_pad(0x421C, ppu_render.pads[0]);
        put_pad(0x421E, ppu_render.pads[2]);
    } else {
        put_pad(0x421C, ppu_render.pads[3]);
        put_pad(0x421E, ppu_render.pads[4]);
    }
}

void update_controllers() {
    for (int i = 0; i < PAD_COUNT; ++i) ppu_render.pads[i] = clean_joypad_word(read_joypad(i));
    latch_controller_ports();
}
