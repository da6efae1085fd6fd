// The SuperFX instructions that name no register or constant: STOP, the
// shifts and rotations, LOOP, MERGE, FMULT and LMULT,
// the bank selects and the ROM-buffer reads.
#include "coproc/superfx/fx_handlers.h"

using fx_ops::finish_logic;
using fx_ops::low_word;

// The slice ends: GO clears, the interrupt is requested unless CFGR masks it.
void fx_op_stop() {
    fx.sfr &= static_cast<uint16_t>(~SFR_GO);
    if (!cfgr_irq_masked(fx.register_space[FX_REG_CFGR])) fx.sfr |= SFR_IRQ;
    fx.por = 0;
    fx.pipe = 0x01;
    fx_finish(1);
}

void fx_op_nop() { fx_finish(1); }

void fx_op_cache() {
    fx.cbr = fx.r[15] & 0xFFF0;
    fx.cache_active = 1;
    fx_finish(1);
}

void fx_op_lsr() {
    const uint16_t s = fx_source();
    fx.carry_flag = s & 1;
    finish_logic(static_cast<uint16_t>(s >> 1));
}

void fx_op_rol() {
    const uint16_t s = fx_source();
    const uint16_t result = static_cast<uint16_t>((s << 1) | fx.carry_flag);
    fx.carry_flag = s >> 15;
    finish_logic(result);
}

void fx_op_ror() {
    const uint16_t s = fx_source();
    const uint16_t result = static_cast<uint16_t>((s >> 1) | (fx.carry_flag << 15));
    fx.carry_flag = s & 1;
    finish_logic(result);
}

void fx_op_asr() {
    const uint16_t s = fx_source();
    fx.carry_flag = s & 1;
    finish_logic(static_cast<uint16_t>((s >> 1) | (s & 0x8000)));
}

void fx_op_div2() {
    const uint16_t s = fx_source();
    fx.carry_flag = s & 1;
    finish_logic(s == 0xFFFF ? 0 : static_cast<uint16_t>((s >> 1) | (s & 0x8000)));
}

// R12 counts down; while it is not 0 the program jumps to R13.
void fx_op_loop() {
    const uint16_t count = static_cast<uint16_t>(fx.r[12] - 1);
    fx.r[12] = count;
    fx_set_sign_zero(count);
    if (count != 0)
        fx_finish_to(15, 1, fx.r[13]);
    else
        fx_finish(1);
}

void fx_op_swap() {
    const uint16_t s = fx_source();
    finish_logic(static_cast<uint16_t>((s << 8) | (s >> 8)));
}

void fx_op_not() { finish_logic(static_cast<uint16_t>(~fx_source())); }

// The flags test the merged byte pairs, not the result as a word.
void fx_op_merge() {
    const uint16_t result = static_cast<uint16_t>((fx.r[7] & 0xFF00) | (fx.r[8] >> 8));
    fx.sign_value = (result & 0x8080) ? 0x8000 : 0;
    fx.zero_value = (result & 0xF0F0) ? 0 : 1;
    fx.carry_flag = (result & 0xE0E0) ? 1 : 0;
    fx.overflow_value = (result & 0xC0C0) ? 0x100000 : 0;
    fx_finish_dest(1, result);
}

void fx_op_sbk() {
    fx_store_word(fx.last_ram_address, fx_source());
    fx_finish(1);
}

void fx_op_sex() { finish_logic(fx_ops::sign_extend(static_cast<uint8_t>(fx_source()))); }

// LOB and HIB take S from bit 7 of the byte they leave.
void fx_op_lob() {
    const uint16_t result = fx_source() & 0xFF;
    fx.sign_value = result << 8;
    fx.zero_value = result;
    fx_finish_dest(1, result);
}

void fx_op_hib() {
    const uint16_t result = fx_source() >> 8;
    fx.sign_value = result << 8;
    fx.zero_value = result;
    fx_finish_dest(1, result);
}

namespace {

uint32_t signed_product() {
    const int32_t product = fx_ops::signed_word(fx_source()) * fx_ops::signed_word(fx.r[6]);
    return static_cast<uint32_t>(product);
}

}  // namespace

void fx_op_fmult() {
    const uint32_t product = signed_product();
    const uint16_t high = low_word(product >> 16);
    fx.carry_flag = (product >> 15) & 1;
    fx_set_sign_zero(high);
    fx_finish_dest(1, high);
}

// R4 takes the low word first, so with d = R4 the high word wins and CY is
// bit 15 of what R4 holds in the end.
void fx_op_lmult() {
    const uint32_t product = signed_product();
    const uint16_t high = low_word(product >> 16);
    fx_set_sign_zero(high);
    fx.r[15] += 1;
    fx.r[4] = low_word(product);
    fx_write_register_number(fx.dest_reg, high);
    fx.carry_flag = (fx.r[4] >> 15) & 1;
    fx_clear_prefix();
}

void fx_op_ramb() {
    fx.rambr = fx_source() & 3;
    fx.ram_bank_ptr = fx.ram_bank_table[fx.rambr];
    fx_finish(1);
}

// The ROM buffer keeps the byte it holds until R14 is written again.
void fx_op_romb() {
    fx.rombr = fx_source() & 0x7F;
    fx.rom_bank_ptr = fx.rom_bank_table[fx.rombr];
    fx_finish(1);
}

void fx_op_getb() { fx_finish_dest(1, fx.rom_buffer); }
void fx_op_getbh() { fx_finish_dest(1, static_cast<uint16_t>((fx_source() & 0xFF) | fx.rom_buffer << 8)); }
void fx_op_getbl() { fx_finish_dest(1, static_cast<uint16_t>((fx_source() & 0xFF00) | fx.rom_buffer)); }
void fx_op_getbs() { fx_finish_dest(1, fx_ops::sign_extend(fx.rom_buffer)); }
