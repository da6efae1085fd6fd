// Bodies of the 65c816 transfers of control: jumps, calls, returns,
// branches and the BRK/COP entries. Relative branches move the fetch pointer
// inside the current entry; every other transfer re-resolves the block.
// Every PC that is pushed or stored is a 16-bit value.
#pragma once
#include "core/cpu_addressing.h"

using Condition = bool (*)();

template <class C> bool if_plus() { return !(C::flags().negative_value & 0x80); }
template <class C> bool if_minus() { return (C::flags().negative_value & 0x80) != 0; }
template <class C> bool if_overflow_clear() { return C::flags().overflow == 0; }
template <class C> bool if_overflow_set() { return C::flags().overflow != 0; }
template <class C> bool if_carry_clear() { return C::flags().carry == 0; }
template <class C> bool if_carry_set() { return C::flags().carry != 0; }
template <class C> bool if_not_equal() { return C::flags().zero_value != 0; }
template <class C> bool if_equal() { return C::flags().zero_value == 0; }
template <class C> bool always() { return true; }

// Moves the fetch pointer to target in the current entry after a taken
// branch: 6 internal cycles, then the processor's idle-loop test.
template <class C>
inline void take_relative(uint32_t target) {
    C::fetch().pc_pointer = C::fetch().pc_base + target;
    C::idle(6);
    C::taken_branch();
}

template <class C, Condition Cond, bool Conditional>
void branch() {
    const int8_t displacement = static_cast<int8_t>(operand_byte<C>());
    const uint32_t pc = current_pc<C>();
    const uint32_t target = (pc + displacement) & 0xFFFF;
    effective_address = target;
    if (Conditional && C::branch_skipped(target, pc)) return;
    if (!Cond()) return;
    take_relative<C>(target);
}

template <class C>
inline uint16_t return_address() {
    return static_cast<uint16_t>(current_pc<C>() - 1);
}

template <class C>
void jump_absolute() {
    const uint16_t target = operand_word<C>();
    C::jump(C::flags().pb_shifted + target);
    C::after_jmp_abs();
}

template <class C>
inline void set_program_bank(uint32_t target) {
    C::regs().pb = static_cast<uint8_t>(target >> 16);
    C::flags().pb_shifted = target & 0xFF0000;
}

template <class C>
void jump_long() {
    const uint32_t target = operand_long<C>();
    set_program_bank<C>(target);
    C::jump(target);
}

template <class C>
void jump_indirect() {
    const uint16_t pointer = operand_word<C>();
    C::jump(C::flags().pb_shifted + C::read16(pointer));
}

template <class C>
inline uint16_t indexed_pointer_target() {
    const uint16_t pointer = operand_word<C>();
    return C::read16(C::flags().pb_shifted + ((C::regs().x + pointer) & 0xFFFF));
}

template <class C>
void jump_indexed_indirect() {
    const uint16_t target = indexed_pointer_target<C>();
    C::idle(6);
    C::jump(C::flags().pb_shifted + target);
}

template <class C>
void jump_indirect_long() {
    const uint16_t pointer = operand_word<C>();
    const uint32_t target = long_pointer_at<C>(pointer);
    set_program_bank<C>(target);
    C::idle(12);
    C::jump(target);
}

template <class C>
void call_absolute() {
    const uint16_t target = operand_word<C>();
    push_word<C>(return_address<C>());
    C::idle(6);
    C::jump(C::flags().pb_shifted + target);
}

template <class C>
void call_indexed_indirect() {
    const uint16_t target = indexed_pointer_target<C>();
    push_word<C>(return_address<C>());
    C::idle(6);
    C::jump(C::flags().pb_shifted + target);
}

template <class C>
void call_long() {
    const uint32_t target = operand_long<C>();
    push_byte<C>(C::regs().pb);
    push_word<C>(return_address<C>());
    set_program_bank<C>(target);
    C::jump(target);
}

template <class C>
void branch_long() {
    const uint16_t offset = operand_word<C>();
    const uint32_t target = (current_pc<C>() + static_cast<int16_t>(offset)) & 0xFFFF;
    effective_address = target;
    C::idle(6);
    C::jump(C::flags().pb_shifted + target);
}

template <class C>
void return_from_subroutine() {
    const uint16_t pulled = pull_word<C>();
    C::regs().pc = pulled;
    C::idle(18);
    C::jump(C::flags().pb_shifted + ((pulled + 1) & 0xFFFF));
}

template <class C>
void return_long() {
    uint16_t& s = C::regs().s;
    const uint16_t pulled = C::read16(uint32_t(s) + 1);
    s = static_cast<uint16_t>(s + 3);
    C::regs().pc = pulled;
    set_program_bank<C>(uint32_t(C::read8(s)) << 16);
    C::idle(12);
    C::jump(C::flags().pb_shifted + ((pulled + 1) & 0xFFFF));
}

// In emulation mode RTI keeps PB and forces M and X; in native mode it
// pulls PB after the PC.
template <class C>
void return_from_interrupt() {
    auto& r = C::regs();
    unpack_status<C>(pull_byte<C>());
    const uint16_t pulled = pull_word<C>();
    r.pc = pulled;
    if (emulation_mode(r.p))
        r.p |= P_MEMORY8 | P_INDEX8;
    else
        set_program_bank<C>(uint32_t(pull_byte<C>()) << 16);
    select_opcode_table<C>();
    C::idle(12);
    C::jump(C::flags().pb_shifted + pulled);
}

// The interrupt frame: PB (native mode only), the return PC, then the packed
// status; I is set, D cleared, PB = 0. Returns true in native mode.
template <class C>
inline bool push_interrupt_frame(uint16_t return_pc) {
    auto& r = C::regs();
    const bool native = !emulation_mode(r.p);
    if (native) push_byte<C>(r.pb);
    push_word<C>(return_pc);
    push_byte<C>(pack_status<C>());
    r.p = static_cast<uint16_t>((r.p & ~P_DECIMAL) | P_IRQ_DISABLE);
    set_program_bank<C>(0);
    return native;
}

constexpr uint16_t VECTOR_COP_NATIVE = 0xFFE4;
constexpr uint16_t VECTOR_BRK_NATIVE = 0xFFE6;
constexpr uint16_t VECTOR_NMI_NATIVE = 0xFFEA;
constexpr uint16_t VECTOR_IRQ_NATIVE = 0xFFEE;
constexpr uint16_t VECTOR_COP_EMULATION = 0xFFF4;
constexpr uint16_t VECTOR_NMI_EMULATION = 0xFFFA;
constexpr uint16_t VECTOR_IRQ_EMULATION = 0xFFFE;  // shared with BRK

// BRK and COP return behind the signature byte, which is never read.
template <class C, uint16_t NativeVector, uint16_t EmulationVector>
void software_interrupt() {
    const bool native = push_interrupt_frame<C>(static_cast<uint16_t>(current_pc<C>() + 1));
    C::jump(C::read16(native ? NativeVector : EmulationVector));
    C::idle(native ? 12 : 6);
}

template <class C>
void break_instruction() {
    C::brk_executed();
    software_interrupt<C, VECTOR_BRK_NATIVE, VECTOR_IRQ_EMULATION>();
}
