// The picture unit's other ports: counter latch and read-back, the mode 7
// product, the sound ports on the main processor's side and the work-RAM port.
#include "core/core_settings.h"
#include "core/cpu_state.h"
#include "core/game_quirks.h"
#include "core/memory_map.h"
#include "picture/picture.h"
#include "picture/ppu_registers.h"
#include "picture/sound_port_random.h"
#include "sound/sound_unit.h"

namespace {

// Answers port accesses in which a read often changes state. A latched counter is handed out low
// byte first, then high byte, and each read toggles the flip that selects the half. The matrix
// product is worked out only when read after being marked stale, and the work-RAM port steps one
// address shared by reads and writes.
uint8_t read_latch_byte(uint16_t latch, uint8_t& flip) {
    uint8_t result = flip ? uint8_t(latch >> 8) : uint8_t(latch);
    flip ^= 1;
    return result;
}

// Made-up answers while the sound processor does not run, so that games
// waiting on it go on.
uint8_t made_up_sound_port(uint16_t address) {
    cpu.branch_skip = 1;
    uint32_t r = next_sound_port_random();
    if ((address & 3) < 2) {
        // Random bits pick the answer: with bit 1 clear the stored byte comes back, and with r =
        // 0x2A, bit 1 set and bit 2 clear, the result is 0x2A >> 3 = 5.
        if (!(r & 2)) return register_file[address];
        if (!(r & 4)) return uint8_t(r >> 3);
        return (address & 3) == 1 ? 0xAA : 0xBB;
    }
    return (r & 2) ? uint8_t(r >> 3) : register_file[address];
}

}  // namespace

uint8_t read_register_file(uint16_t address) { return register_file[address]; }
uint8_t read_zero(uint16_t) { return 0; }
uint8_t read_one(uint16_t) { return 1; }
void write_ignored(uint8_t, uint16_t) {}

// The read matters for its side effect, and the value returned is always 0.
uint8_t read_latch_counters(uint16_t) {
    // A zero setting selects the default, since this is the divisor below.
    uint32_t h_max = settings.h_max ? settings.h_max : DEFAULT_H_MAX;
    int32_t cycles = cpu.cpu_cycles > 0 ? cpu.cpu_cycles : 0;
    // Scales the cycle count to 342 steps a line, so half of h_max gives 171. The product is
    // 64-bit to avoid overflow.
    ppu.h_counter_latch = uint16_t(int64_t(cycles) * 342 / h_max);
    ppu.v_counter_latch = uint16_t(cpu.v_counter);
    ppu.counters_latched = 1;
    if (game_quirks.latch_quirk) ppu.v_latch_flip = 0;
    return 0;
}

uint8_t read_h_counter(uint16_t) { return read_latch_byte(ppu.h_counter_latch, ppu.h_latch_flip); }
uint8_t read_v_counter(uint16_t) { return read_latch_byte(ppu.v_counter_latch, ppu.v_latch_flip); }
uint8_t read_stat77(uint16_t) { return game_quirks.stat77_value; }

// Clears both flips, so the next read of either counter starts with its low byte.
uint8_t read_stat78(uint16_t) {
    ppu.h_latch_flip = 0;
    ppu.v_latch_flip = 0;
    return uint8_t((register_file[0x213F] & 0xC0) | (settings.pal_timing ? 0x10 : 0));
}

uint8_t read_m7_product(uint16_t address) {
    if (ppu.m7_product_stale) {
        // Multiplies m7a by the signed high byte of m7b. With 0x0100 and 0xFE00 this is 256 * -2 =
        // -512, stored as 00, FE, FF.
        int32_t product = int32_t(ppu.m7a) * int8_t(uint16_t(ppu.m7b) >> 8);
        register_file[0x2134] = uint8_t(product);
        register_file[0x2135] = uint8_t(product >> 8);
        register_file[0x2136] = uint8_t(product >> 16);
        ppu.m7_product_stale = 0;
    }
    return register_file[address];
}

void write_sound_port(uint8_t value, uint16_t address) {
    store_register(value, address);
    // The four ports repeat through the range, so 0x2147 lands at 0xF7. Without sound RAM only the
    // register file gets the byte.
    if (spc.sound_ram) spc.sound_ram[0xF4 + (address & 3)] = value;
}

uint8_t read_sound_port(uint16_t address) {
    if (!settings.sound_mode) return made_up_sound_port(address);
    if (game_quirks.sound_port_quirk && cpu.v_counter == 0 && address <= 0x2143) {
        uint32_t r = next_sound_port_random();
        return (address & 1) ? uint8_t(r >> 8) : uint8_t(r);
    }
    return apu.output_ports[address & 3];
}

void write_wram_data(uint8_t value, uint16_t address) {
    memory.ram[ppu.wram_address & 0x1FFFF] = value;
    // The address has 17 bits and wraps from 0x1FFFF to 0.
    ppu.wram_address = (ppu.wram_address + 1) & 0x1FFFF;
    store_register(value, address);
}

uint8_t read_wram_data(uint16_t) {
    uint8_t result = memory.ram[ppu.wram_address & 0x1FFFF];
    ppu.wram_address = (ppu.wram_address + 1) & 0x1FFFF;
    return result;
}

// Each write replaces one part of the address: 0x34, 0x12 and 0x01 in turn give 0x11234.
void write_wram_address(uint8_t value, uint16_t address) {
    if (address == 0x2181) ppu.wram_address = (ppu.wram_address & 0x1FF00) | value;
    else if (address == 0x2182) ppu.wram_address = (ppu.wram_address & 0x100FF) | uint32_t(value) << 8;
    else ppu.wram_address = (ppu.wram_address & 0x0FFFF) | uint32_t(value & 1) << 16;
    store_register(value, address);
}
