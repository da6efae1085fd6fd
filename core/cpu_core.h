// The 65c816 instruction set's shared pieces, written once over a processor
// description C so that a second processor (the SA-1) can instantiate the
// same handlers over its own record and bus. C provides, as static members:
//   regs()            registers: pb, db, p, a, d, x, s, y, pc
//   flags()           carry, zero_value, negative_value, overflow,
//                     pb_shifted, db_shifted, opcode_table
//   fetch()           pc_pointer and pc_base (a record holding both)
//   tables()          its four 256-entry handler tables back to back
//   read8/read16/write8/write16   its bus
//   fetch_cost(n)     charge n operand bytes read at the PC
//   idle(n)           charge n master cycles of internal operations
//   jump(t)           point the fetch at the 24-bit target t
//   clear_wait_address()  an increment or decrement ran
//   taken_branch()    after a taken branch or BRA
//   branch_skipped(target, pc)  the branch-skip rule; true: not taken
//   after_jmp_abs()   after JMP absolute
//   brk_executed()    BRK ran
//   wai(), stp(), wdm()   the three processor-specific instructions
#pragma once
#include <cstdint>
#include "core/cpu_state.h"

using Byte = uint8_t;
using Word = uint16_t;

template <class W>
constexpr bool is_byte = sizeof(W) == 1;

template <class W>
constexpr uint32_t sign_bit = is_byte<W> ? 0x80 : 0x8000;

// Register selectors: one function per register so that the bodies name the
// register they work on without a run-time choice.
template <class C> uint16_t& reg_a() { return C::regs().a; }
template <class C> uint16_t& reg_x() { return C::regs().x; }
template <class C> uint16_t& reg_y() { return C::regs().y; }
template <class C> uint16_t& reg_s() { return C::regs().s; }
template <class C> uint16_t& reg_d() { return C::regs().d; }

using RegisterSelector = uint16_t& (*)();

// An 8-bit write keeps the register's high byte.
template <class W>
inline void assign(uint16_t& reg, W value) {
    if constexpr (is_byte<W>)
        reg = static_cast<uint16_t>((reg & 0xFF00) | value);
    else
        reg = value;
}

template <class C, class W>
inline void set_nz(W value) {
    if constexpr (is_byte<W>) {
        C::flags().zero_value = value;
        C::flags().negative_value = value;
    } else {
        // The 16-bit zero flag lives inverted: 1 while the result is non-zero.
        C::flags().zero_value = value != 0;
        C::flags().negative_value = static_cast<uint8_t>(value >> 8);
    }
}

// The 16-bit program counter; the fetch pointer may have run past the bank.
template <class C>
inline uint32_t current_pc() {
    return static_cast<uint32_t>(C::fetch().pc_pointer - C::fetch().pc_base) & 0xFFFF;
}

template <class C>
inline uint8_t operand_byte() {
    C::fetch_cost(1);
    return *C::fetch().pc_pointer++;
}

template <class C>
inline uint16_t operand_word() {
    C::fetch_cost(2);
    uint8_t*& pc = C::fetch().pc_pointer;
    const uint16_t value = static_cast<uint16_t>(pc[0] | pc[1] << 8);
    pc += 2;
    return value;
}

template <class C>
inline uint32_t operand_long() {
    C::fetch_cost(3);
    uint8_t*& pc = C::fetch().pc_pointer;
    const uint32_t value = pc[0] | pc[1] << 8 | uint32_t(pc[2]) << 16;
    pc += 3;
    return value;
}

template <class C, class W>
inline W read_memory(uint32_t address) {
    if constexpr (is_byte<W>)
        return C::read8(address);
    else
        return C::read16(address);
}

template <class C, class W>
inline void write_memory(W value, uint32_t address) {
    if constexpr (is_byte<W>)
        C::write8(value, address);
    else
        C::write16(value, address);
}

// Stack in bank 0 with S as a 16-bit value: no page-1 wrap in emulation
// mode, and a word at S = 0 goes through the last block of bank $FF.
template <class C>
inline void push_byte(uint8_t value) {
    uint16_t& s = C::regs().s;
    C::write8(value, s);
    s = static_cast<uint16_t>(s - 1);
}

template <class C>
inline void push_word(uint16_t value) {
    uint16_t& s = C::regs().s;
    C::write16(value, uint32_t(s) - 1);
    s = static_cast<uint16_t>(s - 2);
}

template <class C>
inline uint8_t pull_byte() {
    uint16_t& s = C::regs().s;
    s = static_cast<uint16_t>(s + 1);
    return C::read8(s);
}

template <class C>
inline uint16_t pull_word() {
    uint16_t& s = C::regs().s;
    const uint16_t value = C::read16(uint32_t(s) + 1);
    s = static_cast<uint16_t>(s + 2);
    return value;
}

template <class C, class W>
inline void push_value(W value) {
    if constexpr (is_byte<W>)
        push_byte<C>(value);
    else
        push_word<C>(value);
}

template <class C, class W>
inline W pull_value() {
    if constexpr (is_byte<W>)
        return pull_byte<C>();
    else
        return pull_word<C>();
}

constexpr bool emulation_mode(uint16_t p) { return (p & P_EMULATION) != 0; }
constexpr bool index_8bit(uint16_t p) { return (p & P_INDEX8) != 0; }
constexpr bool memory_8bit(uint16_t p) { return (p & P_MEMORY8) != 0; }

// Table 0: emulation or M1X1; 1: M1X0; 2: M0X1; 3: M0X0. With 8-bit index
// registers their high bytes are cleared in the same step.
constexpr int opcode_table_index(uint16_t p) {
    if (emulation_mode(p)) return 0;
    return (memory_8bit(p) ? 0 : 2) + (index_8bit(p) ? 0 : 1);
}

template <class C>
inline void select_opcode_table() {
    auto& r = C::regs();
    C::flags().opcode_table = C::tables() + 256 * opcode_table_index(r.p);
    if (emulation_mode(r.p) || index_8bit(r.p)) {
        r.x &= 0xFF;
        r.y &= 0xFF;
    }
}

template <class C>
inline uint8_t pack_status() {
    auto& f = C::flags();
    uint16_t& p = C::regs().p;
    p = static_cast<uint16_t>((p & 0xFF3C) | (f.negative_value & 0x80) | f.carry | (f.overflow << 6) |
                              (f.zero_value == 0 ? P_ZERO : 0));
    return static_cast<uint8_t>(p);
}

template <class C>
inline void unpack_status(uint8_t value) {
    auto& f = C::flags();
    f.carry = value & P_CARRY;
    f.zero_value = (value & P_ZERO) ? 0 : 1;
    f.negative_value = value & P_NEGATIVE;
    f.overflow = (value >> 6) & 1;
    uint16_t& p = C::regs().p;
    p = static_cast<uint16_t>((p & 0xFF00) | value);
}
