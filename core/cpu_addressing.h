// The 65c816 addressing forms: each reads its operand bytes at the PC,
// charges the form's internal cycles, leaves the operand address in
// effective_address and returns it. Sums are formed in 32 bits; the bus
// takes them modulo 2^24, and direct-page and stack forms wrap in bank 0
// only (never inside a page, in emulation mode too).
#pragma once
#include "core/cpu_core.h"

using AddressForm = uint32_t (*)();

inline uint32_t set_effective(uint32_t address) {
    effective_address = address;
    return address;
}

template <class C>
uint32_t address_dp() {
    return set_effective((C::regs().d + operand_byte<C>()) & 0xFFFF);
}

template <class C>
uint32_t address_dp_x() {
    const uint32_t dp = operand_byte<C>();
    C::idle(6);
    return set_effective((C::regs().d + C::regs().x + dp) & 0xFFFF);
}

template <class C>
uint32_t address_dp_y() {
    const uint32_t dp = operand_byte<C>();
    C::idle(6);
    return set_effective((C::regs().d + C::regs().y + dp) & 0xFFFF);
}

template <class C>
uint32_t address_abs() {
    return set_effective(C::flags().db_shifted + operand_word<C>());
}

// Indexed absolute forms may run into the next bank.
template <class C>
uint32_t address_abs_x() {
    return set_effective(C::flags().db_shifted + operand_word<C>() + C::regs().x);
}

template <class C>
uint32_t address_abs_y() {
    return set_effective(C::flags().db_shifted + operand_word<C>() + C::regs().y);
}

template <class C>
uint32_t address_long() {
    return set_effective(operand_long<C>());
}

template <class C>
uint32_t address_long_x() {
    return set_effective((operand_long<C>() + C::regs().x) & 0xFFFFFF);
}

template <class C>
uint32_t address_sr() {
    const uint32_t sr = operand_byte<C>();
    C::idle(6);
    return set_effective((C::regs().s + sr) & 0xFFFF);
}

template <class C>
uint32_t address_sr_indirect_y() {
    const uint32_t sr = operand_byte<C>();
    C::idle(12);
    const uint32_t pointer = C::read16((C::regs().s + sr) & 0xFFFF);
    return set_effective((C::flags().db_shifted + pointer + C::regs().y) & 0xFFFFFF);
}

template <class C>
uint32_t address_dp_indirect() {
    const uint32_t pointer = C::read16((C::regs().d + operand_byte<C>()) & 0xFFFF);
    return set_effective(C::flags().db_shifted + pointer);
}

template <class C>
uint32_t address_dp_indirect_y() {
    const uint32_t pointer = C::read16((C::regs().d + operand_byte<C>()) & 0xFFFF);
    return set_effective(C::flags().db_shifted + pointer + C::regs().y);
}

// The bank byte follows the pointer word without wrapping: a pointer at
// $00FFFE takes its bank from $010000.
template <class C>
inline uint32_t long_pointer_at(uint32_t address) {
    const uint32_t low = C::read16(address);
    return low | uint32_t(C::read8(address + 2)) << 16;
}

template <class C>
uint32_t address_dp_indirect_long() {
    return set_effective(long_pointer_at<C>((C::regs().d + operand_byte<C>()) & 0xFFFF));
}

template <class C>
uint32_t address_dp_indirect_long_y() {
    return set_effective(long_pointer_at<C>((C::regs().d + operand_byte<C>()) & 0xFFFF) + C::regs().y);
}

template <class C>
uint32_t address_dp_x_indirect() {
    const uint32_t dp = operand_byte<C>();
    C::idle(6);
    const uint32_t pointer = C::read16((C::regs().d + C::regs().x + dp) & 0xFFFF);
    return set_effective(C::flags().db_shifted + pointer);
}

// Operand sources for the read instructions: memory through a form, or the
// immediate bytes at the PC.
template <class C, class W, AddressForm Form>
W from_memory() {
    return read_memory<C, W>(Form());
}

template <class C, class W>
W immediate() {
    if constexpr (is_byte<W>)
        return operand_byte<C>();
    else
        return operand_word<C>();
}
