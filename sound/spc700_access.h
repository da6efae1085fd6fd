// The four access rules of the sound processor (direct page and absolute,
// read and write), the stack and the operand fetch, shared by both cores.
// An ordinary access costs one comparison before the RAM access; the
// registers at $F0-$FF and the boot area are reached out of line.
#pragma once
#include <cstdint>
#include "sound/spc700.h"

// The threaded core's handlers share one large function, in which the
// compiler would stop inlining these small steps; they are forced inline.
#define SPC700_INLINE __attribute__((always_inline)) inline

SPC700_INLINE uint8_t spc700_dp_read(uint8_t* ram, uint8_t offset) {
    uint8_t* dp = spc.direct_page;
    if (offset < 0xF0 || dp != ram) return dp[offset];
    return spc700_io_read(offset);
}

SPC700_INLINE void spc700_dp_write(uint8_t* ram, uint8_t offset, uint8_t value) {
    uint8_t* dp = spc.direct_page;
    if (offset < 0xF0 || dp != ram)
        dp[offset] = value;
    else
        spc700_io_write(value, offset);
}

SPC700_INLINE uint8_t spc700_abs_read(uint8_t* ram, uint16_t address) {
    if (static_cast<uint16_t>(address - 0xF0) >= 0x10) return ram[address];
    return spc700_io_read(static_cast<uint8_t>(address));
}

SPC700_INLINE void spc700_abs_write(uint8_t* ram, uint16_t address, uint8_t value) {
    if (static_cast<uint16_t>(address - 0xF0) < 0x10)
        spc700_io_write(value, static_cast<uint8_t>(address));
    else if (address >= 0xFFC0)
        spc700_threaded_boot_write(value, address);
    else
        ram[address] = value;
}

// A plain direct-page byte (pointer halves of [d+X] and [d]+Y); the offset
// may reach 0x100, the byte after the page.
SPC700_INLINE uint8_t spc700_dp_plain(unsigned offset) { return spc.direct_page[offset]; }

SPC700_INLINE uint8_t spc700_shadow_byte(unsigned index) { return spc.boot_shadow_ptr[index & 63]; }
