// ADC and SBC: one body per width, reading the operand at effective_address,
// binary or decimal by the D flag. Decimal mode works digit by digit: a digit
// above 9 carries (or borrows) into the next and is corrected by 10 modulo
// 256; the digits are OR-ed into place, so invalid digits spill upwards.
#pragma once
#include "core/cpu_core.h"

template <int Digits>
inline uint32_t decimal_add(uint32_t a, uint32_t m, uint8_t carry_in, uint8_t& carry_out) {
    uint32_t result = 0;
    uint8_t incoming = carry_in;
    for (int i = 0; i < Digits; ++i) {
        uint8_t digit = static_cast<uint8_t>(((a >> (4 * i)) & 0xF) + ((m >> (4 * i)) & 0xF) + incoming);
        incoming = digit > 9 ? 1 : 0;
        if (incoming) digit = static_cast<uint8_t>(digit - 10);
        result |= uint32_t(digit) << (4 * i);
    }
    carry_out = incoming;
    return result;
}

template <int Digits>
inline uint32_t decimal_subtract(uint32_t a, uint32_t m, uint8_t carry_in, uint8_t& carry_out) {
    uint32_t result = 0;
    uint8_t borrow = carry_in ? 0 : 1;
    for (int i = 0; i < Digits; ++i) {
        uint8_t digit = static_cast<uint8_t>(((a >> (4 * i)) & 0xF) - ((m >> (4 * i)) & 0xF) - borrow);
        borrow = digit > 9 ? 1 : 0;
        if (borrow) digit = static_cast<uint8_t>(digit + 10);
        result |= uint32_t(digit) << (4 * i);
    }
    carry_out = borrow ? 0 : 1;
    return result;
}

// One body for both: the operand at effective_address, binary or decimal by
// D; V from the operands and the result of the width's sign bit.
template <class C, class W, bool Subtract>
inline void add_or_subtract_with_carry() {
    auto& f = C::flags();
    uint16_t& accumulator = C::regs().a;
    constexpr uint32_t mask = is_byte<W> ? 0xFF : 0xFFFF;
    constexpr int digits = is_byte<W> ? 2 : 4;
    const uint32_t a = accumulator & mask;
    const uint32_t m = read_memory<C, W>(effective_address);
    uint32_t result;
    if (C::regs().p & P_DECIMAL) {
        result = (Subtract ? decimal_subtract<digits>(a, m, f.carry, f.carry)
                           : decimal_add<digits>(a, m, f.carry, f.carry)) & mask;
    } else if (Subtract) {
        const int32_t difference = int32_t(a) - int32_t(m) - 1 + f.carry;
        f.carry = difference >= 0;
        result = uint32_t(difference) & mask;
    } else {
        const uint32_t sum = a + m + f.carry;
        f.carry = sum > mask;
        result = sum & mask;
    }
    if (Subtract)
        f.overflow = ((a ^ m) & (a ^ result) & sign_bit<W>) != 0;
    else
        f.overflow = ((~(a ^ m)) & (m ^ result) & sign_bit<W>) != 0;
    assign<W>(accumulator, static_cast<W>(result));
    set_nz<C, W>(static_cast<W>(result));
}

template <class C> void adc8() { add_or_subtract_with_carry<C, Byte, false>(); }
template <class C> void adc16() { add_or_subtract_with_carry<C, Word, false>(); }
template <class C> void sbc8() { add_or_subtract_with_carry<C, Byte, true>(); }
template <class C> void sbc16() { add_or_subtract_with_carry<C, Word, true>(); }
