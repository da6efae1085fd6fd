// SuperFX instruction bodies. Register numbers and constants are template
// arguments, so no handler decodes a field; fx_opcode_names.h gives each
// instance its handler name and fx_opcode_table.cpp places it.
#pragma once
#include "coproc/superfx/fx_state.h"

namespace fx_ops {

inline uint16_t word_of(uint8_t low, uint8_t high) { return static_cast<uint16_t>(low | high << 8); }
// 0xFE becomes 0xFFFE; 0x7F stays 0x007F.
inline uint16_t sign_extend(uint8_t byte) { return static_cast<uint16_t>(static_cast<int16_t>(static_cast<int8_t>(byte))); }
inline int32_t signed_word(uint16_t value) { return static_cast<int16_t>(value); }
inline uint16_t low_word(uint32_t value) { return static_cast<uint16_t>(value & 0xFFFF); }

// Sum with carry in: S, Z, CY (17-bit sum) and OV (signed sum) follow it.
inline uint16_t add_with_flags(uint16_t a, uint16_t b, uint32_t carry_in) {
    // 0x7FFF + 1 gives 0x8000 with CY clear, while the signed sum 32768 no longer fits 16 bits and
    // so means overflow. 0xFFFF + 1 gives 0 with CY set and a signed sum of 0, no overflow.
    const uint32_t sum = static_cast<uint32_t>(a) + b + carry_in;
    fx.carry_flag = sum >> 16;
    fx.overflow_value = signed_word(a) + signed_word(b) + static_cast<int32_t>(carry_in);
    fx_set_sign_zero(low_word(sum));
    return low_word(sum);
}

// Difference with borrow: CY means no borrow.
inline uint16_t sub_with_flags(uint16_t a, uint16_t b, uint32_t borrow) {
    // 3 - 5 gives -2: CY is 0 and the result is 0xFFFE. 5 - 5 gives 0 and CY 1.
    const int32_t difference = static_cast<int32_t>(a) - static_cast<int32_t>(b) - static_cast<int32_t>(borrow);
    fx.carry_flag = difference >= 0 ? 1 : 0;
    fx.overflow_value = signed_word(a) - signed_word(b) - static_cast<int32_t>(borrow);
    const uint16_t result = low_word(static_cast<uint32_t>(difference));
    fx_set_sign_zero(result);
    return result;
}

// CY and OV keep their earlier values, so logic and multiply instructions can stand between an add
// and the ADC that uses its carry.
inline void finish_logic(uint16_t result) {
    fx_set_sign_zero(result);
    fx_finish_dest(1, result);
}

}  // namespace fx_ops

// ---- prefixes -------------------------------------------------------------

template <uint16_t Bits>
void fx_alt() {
    // The bits are added to those already set, so ALT1 followed by ALT2 selects the ALT3 table.
    // Prefixes step R15 themselves instead of calling an fx_finish function, which leaves the ALT
    // bits and register choice in place for the next instruction.
    fx.sfr = static_cast<uint16_t>((fx.sfr & ~SFR_B) | Bits);
    fx.r[15] += 1;
}

// TO Rn; with B set (after WITH) it is MOVE Rn = s.
template <uint32_t N>
void fx_to() {
    if (fx.sfr & SFR_B) {
        fx_finish_to(N, 1, fx_source());
        return;
    }
    fx.dest_reg = N;
    fx.r[15] += 1;
}

template <uint32_t N>
void fx_with() {
    // Both registers are chosen at once, so the next instruction works on Rn in place; B turns a
    // following TO or FROM into a move.
    fx.src_reg = N;
    fx.dest_reg = N;
    fx.sfr |= SFR_B;
    fx.r[15] += 1;
}

// FROM Rn; with B set it is MOVES d = Rn, with S, Z and OV (bit 7) from it.
template <uint32_t N>
void fx_from() {
    if (fx.sfr & SFR_B) {
        const uint16_t value = fx.r[N];
        fx_set_sign_zero(value);
        fx.overflow_value = (value & 0x80) ? 0x100000 : 0;
        fx_finish_dest(1, value);
        return;
    }
    fx.src_reg = N;
    fx.r[15] += 1;
}

// ---- branches: the byte after the offset always runs next ----------------

inline bool fx_always() { return true; }
inline bool fx_if_ge() { return fx_flag_s() == fx_flag_ov(); }
// Sign differing from overflow means less even when the difference overflows: -32768 - 1 leaves
// 0x7FFF with S clear and OV set, so the branch is taken.
inline bool fx_if_lt() { return fx_flag_s() != fx_flag_ov(); }
inline bool fx_if_ne() { return !fx_flag_z(); }
inline bool fx_if_eq() { return fx_flag_z(); }
inline bool fx_if_pl() { return !fx_flag_s(); }
inline bool fx_if_mi() { return fx_flag_s(); }
inline bool fx_if_cc() { return !fx_flag_cy(); }
inline bool fx_if_cs() { return fx_flag_cy(); }
inline bool fx_if_vc() { return !fx_flag_ov(); }
inline bool fx_if_vs() { return fx_flag_ov(); }

template <bool (*Taken)()>
void fx_branch() {
    // R15 is at the offset byte on entry. For an opcode at 0x8000 that is 0x8001; the byte at
    // 0x8002 goes into the pipe, and R15 becomes 0x8003 if not taken, or 0x8012 if taken with
    // offset 0x10.
    const int8_t offset = static_cast<int8_t>(fx_take_operand(1));
    if (Taken())
        fx.r[15] = static_cast<uint16_t>(fx.r[15] + 1 + offset);
    else
        fx.r[15] = static_cast<uint16_t>(fx.r[15] + 2);
}

// ---- RAM loads and stores ------------------------------------------------

template <uint32_t N>
void fx_stw() {
    // Loads and stores alike record their address, since the chip's SBK instruction writes back to
    // the last RAM address used.
    fx.last_ram_address = fx.r[N];
    fx_store_word(fx.r[N], fx_source());
    fx_finish(1);
}

template <uint32_t N>
void fx_stb() {
    fx.last_ram_address = fx.r[N];
    // Only the low byte of the source is stored; the high byte is dropped.
    fx_store_byte(fx.r[N], static_cast<uint8_t>(fx_source()));
    fx_finish(1);
}

template <uint32_t N>
void fx_ldw() {
    fx.last_ram_address = fx.r[N];
    fx_finish_dest(1, fx_load_word(fx.r[N]));
}

template <uint32_t N>
void fx_ldb() {
    fx.last_ram_address = fx.r[N];
    // The byte is zero-extended, and a 16-bit register cannot index past the 64 KB bank. No flag
    // changes.
    fx_finish_dest(1, fx.ram_bank_ptr[fx.r[N]]);
}

template <uint32_t N>
void fx_lms() {
    // The operand counts words, so one byte reaches the even addresses from 0 to 0x1FE: operand
    // 0x81 means 0x102.
    const uint16_t address = static_cast<uint16_t>(fx_take_operand(1) << 1);
    fx.last_ram_address = address;
    fx_finish_to(N, 2, fx_load_word(address));
}

template <uint32_t N>
void fx_sms() {
    const uint16_t address = static_cast<uint16_t>(fx_take_operand(1) << 1);
    fx.last_ram_address = address;
    // The value comes from Rn itself, not from the source register that FROM or WITH selects.
    fx_store_word(address, fx.r[N]);
    fx_finish(2);
}

template <uint32_t N>
void fx_lm() {
    // The low byte is taken in its own statement because C++ does not fix the order in which
    // arguments are evaluated, and the operands must be fetched in stream order.
    const uint8_t low = fx_take_operand(1);
    const uint16_t address = fx_ops::word_of(low, fx_take_operand(2));
    fx.last_ram_address = address;
    fx_finish_to(N, 3, fx_load_word(address));
}

template <uint32_t N>
void fx_sm() {
    const uint8_t low = fx_take_operand(1);
    const uint16_t address = fx_ops::word_of(low, fx_take_operand(2));
    fx.last_ram_address = address;
    fx_store_word(address, fx.r[N]);
    fx_finish(3);
}

// ---- immediates, jumps, increments ---------------------------------------

template <uint32_t N>
void fx_ibt() {
    // Operand 0x80 loads 0xFF80. The second argument is the instruction's length, opcode and
    // operand together.
    fx_finish_to(N, 2, fx_ops::sign_extend(fx_take_operand(1)));
}

template <uint32_t N>
void fx_iwt() {
    const uint8_t low = fx_take_operand(1);
    fx_finish_to(N, 3, fx_ops::word_of(low, fx_take_operand(2)));
}

template <uint32_t N>
void fx_inc() {
    // The result goes back to Rn whatever TO selected. 0xFFFF wraps to 0 and sets Z, but CY and OV
    // stay as they were.
    const uint16_t value = static_cast<uint16_t>(fx.r[N] + 1);
    fx_set_sign_zero(value);
    fx_finish_to(N, 1, value);
}

template <uint32_t N>
void fx_dec() {
    const uint16_t value = static_cast<uint16_t>(fx.r[N] - 1);
    fx_set_sign_zero(value);
    fx_finish_to(N, 1, value);
}

template <uint32_t N>
void fx_jmp() {
    fx_finish_to(15, 1, fx.r[N]);
}

// The program bank changes at once; the new R15 takes effect after pipe.
template <uint32_t N>
void fx_ljmp() {
    // The target offset comes from the source register and the bank from Rn. The mask keeps the
    // bank inside the 128-entry table.
    const uint16_t target = fx_source();
    fx.pbr = static_cast<uint8_t>(fx.r[N] & 0x7F);
    fx.program_bank_ptr = fx.rom_bank_table[fx.pbr];
    // The cache base is the target rounded down to 16 bytes: 0x8123 gives 0x8120.
    fx.cbr = target & 0xFFF0;
    fx.cache_active = 1;
    fx_finish_to(15, 1, target);
}

template <uint32_t K>
void fx_link() {
    // R15 is already one past the opcode, so with K = 4 at 0x8000 R11 becomes 0x8005, the return
    // address after a three-byte jump and the byte that runs behind it.
    const uint16_t link = static_cast<uint16_t>(fx.r[15] + K);
    fx_finish_to(11, 1, link);
}

// ---- arithmetic ------------------------------------------------------------

template <uint32_t N>
void fx_add_reg() {
    fx_finish_dest(1, fx_ops::add_with_flags(fx_source(), fx.r[N], 0));
}

template <uint32_t N>
void fx_adc_reg() {
    fx_finish_dest(1, fx_ops::add_with_flags(fx_source(), fx.r[N], fx.carry_flag));
}

template <uint32_t K>
void fx_add_imm() {
    fx_finish_dest(1, fx_ops::add_with_flags(fx_source(), K, 0));
}

template <uint32_t K>
void fx_adc_imm() {
    fx_finish_dest(1, fx_ops::add_with_flags(fx_source(), K, fx.carry_flag));
}

template <uint32_t N>
void fx_sub_reg() {
    fx_finish_dest(1, fx_ops::sub_with_flags(fx_source(), fx.r[N], 0));
}

template <uint32_t N>
void fx_sbc_reg() {
    // CY set means no borrow, so the borrow is its complement; this carries a subtraction on from
    // the low words to the high words.
    fx_finish_dest(1, fx_ops::sub_with_flags(fx_source(), fx.r[N], 1 - fx.carry_flag));
}

template <uint32_t K>
void fx_sub_imm() {
    fx_finish_dest(1, fx_ops::sub_with_flags(fx_source(), K, 0));
}

template <uint32_t N>
void fx_cmp_reg() {
    // The difference is dropped and only the flags remain, for a following branch to test.
    fx_ops::sub_with_flags(fx_source(), fx.r[N], 0);
    fx_finish(1);
}

template <uint32_t N>
void fx_and_reg() {
    fx_ops::finish_logic(fx_source() & fx.r[N]);
}

template <uint32_t N>
void fx_bic_reg() {
    fx_ops::finish_logic(fx_source() & static_cast<uint16_t>(~fx.r[N]));
}

template <uint32_t K>
void fx_and_imm() {
    fx_ops::finish_logic(fx_source() & K);
}

template <uint32_t K>
void fx_bic_imm() {
    fx_ops::finish_logic(fx_source() & static_cast<uint16_t>(~K));
}

template <uint32_t N>
void fx_or_reg() {
    fx_ops::finish_logic(fx_source() | fx.r[N]);
}

template <uint32_t N>
void fx_xor_reg() {
    fx_ops::finish_logic(fx_source() ^ fx.r[N]);
}

template <uint32_t K>
void fx_or_imm() {
    fx_ops::finish_logic(static_cast<uint16_t>(fx_source() | K));
}

template <uint32_t K>
void fx_xor_imm() {
    fx_ops::finish_logic(static_cast<uint16_t>(fx_source() ^ K));
}

// Signed products of the low bytes: int8_t, since plain char is unsigned on
// the handheld.
inline void fx_finish_product(int32_t product) { fx_ops::finish_logic(fx_ops::low_word(static_cast<uint32_t>(product))); }

template <uint32_t N>
void fx_mult_reg() {
    // Low bytes 0xFF and 0x02 multiply as -1 * 2 and give 0xFFFE.
    fx_finish_product(static_cast<int8_t>(fx_source() & 0xFF) * static_cast<int8_t>(fx.r[N] & 0xFF));
}

template <uint32_t N>
void fx_umult_reg() {
    // The same bytes taken as unsigned give 255 * 2 = 0x01FE. The largest product, 255 * 255 =
    // 65025, still fits 16 bits.
    fx_finish_product(static_cast<int32_t>((fx_source() & 0xFF) * (fx.r[N] & 0xFF)));
}

template <uint32_t K>
void fx_mult_imm() {
    // Only the source byte is signed, the constant counts as positive: 0x80 times 3 is -384, or
    // 0xFE80.
    fx_finish_product(static_cast<int8_t>(fx_source() & 0xFF) * static_cast<int32_t>(K));
}

template <uint32_t K>
void fx_umult_imm() {
    fx_finish_product(static_cast<int32_t>((fx_source() & 0xFF) * K));
}

// ---- instructions without a register or constant (fx_instructions.cpp) ----

void fx_op_stop();
// The dispatch loop calls its table entries without arguments, so these share the signature of the
// template instances and work on the shared fx state.
void fx_op_nop();
void fx_op_cache();
void fx_op_lsr();
void fx_op_rol();
void fx_op_loop();
void fx_op_swap();
void fx_op_not();
void fx_op_merge();
void fx_op_sbk();
void fx_op_sex();
void fx_op_asr();
void fx_op_div2();
void fx_op_ror();
void fx_op_lob();
void fx_op_hib();
void fx_op_fmult();
void fx_op_lmult();
void fx_op_ramb();
void fx_op_romb();
void fx_op_getb();
void fx_op_getbh();
void fx_op_getbl();
void fx_op_getbs();
