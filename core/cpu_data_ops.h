// Bodies of the 65c816 data instructions (loads, stores, logic, compares,
// shifts, increments, bit tests, transfers, stack, flags, block moves),
// parameterised by processor, width, register and addressing form. Costs:
// operand bytes and bus accesses as they happen, 6 per internal operation.
#pragma once
#include "core/cpu_addressing.h"
#include "core/cpu_arithmetic.h"

template <class W>
using OperandSource = W (*)();
// Maps the old value to the new one and sets the flags itself; the caller only stores the result.
template <class W>
using Modifier = W (*)(W);

template <class C, class W, RegisterSelector Reg, OperandSource<W> Operand>
void load() {
    const W value = Operand();
    assign<W>(Reg(), value);
    set_nz<C, W>(value);
}

template <class C, class W, RegisterSelector Reg, AddressForm Form>
void store() {
    const uint32_t address = Form();
    write_memory<C, W>(static_cast<W>(Reg()), address);
}

template <class C, class W, AddressForm Form>
void store_zero() {
    const uint32_t address = Form();
    write_memory<C, W>(0, address);
}

// STA (dp,X) charges 6 more after its write while the index registers are
// 8-bit: a cost quirk, not a width, so it is tested here.
template <class C, class W>
void store_a_dp_x_indirect() {
    const uint32_t address = address_dp_x_indirect<C>();
    write_memory<C, W>(static_cast<W>(C::regs().a), address);
    if (index_8bit(C::regs().p)) C::idle(6);
}

template <class C, class W, OperandSource<W> Operand>
void logic_or() {
    // The cast drops A's high byte at 8 bits and assign puts it back: A = 0x1234 OR 0x01 gives
    // 0x35, then A = 0x1235.
    const W value = static_cast<W>(C::regs().a | Operand());
    assign<W>(C::regs().a, value);
    set_nz<C, W>(value);
}

template <class C, class W, OperandSource<W> Operand>
void logic_and() {
    const W value = static_cast<W>(C::regs().a & Operand());
    assign<W>(C::regs().a, value);
    set_nz<C, W>(value);
}

template <class C, class W, OperandSource<W> Operand>
void logic_eor() {
    const W value = static_cast<W>(C::regs().a ^ Operand());
    assign<W>(C::regs().a, value);
    set_nz<C, W>(value);
}

template <class C, class W, RegisterSelector Reg, OperandSource<W> Operand>
void compare() {
    const W m = Operand();
    const W r = static_cast<W>(Reg());
    // Carry means no borrow. At 8 bits, 0x10 against 0x20 clears carry and leaves 0xF0, so
    // negative is set; the register itself is not written.
    C::flags().carry = r >= m;
    set_nz<C, W>(static_cast<W>(r - m));
}

template <class C, class W>
inline void add_at_effective_address() {
    if constexpr (is_byte<W>)
        adc8<C>();
    else
        adc16<C>();
}

template <class C, class W>
inline void subtract_at_effective_address() {
    if constexpr (is_byte<W>)
        sbc8<C>();
    else
        sbc16<C>();
}

template <class C, class W, AddressForm Form>
void add_memory() {
    // The returned address is dropped on purpose: the form also stores it in effective_address,
    // where the arithmetic body reads it.
    Form();
    add_at_effective_address<C, W>();
}

template <class C, class W, AddressForm Form>
void subtract_memory() {
    Form();
    subtract_at_effective_address<C, W>();
}

// The immediate operand of ADC and SBC is read through the bus at PB:PC, so
// it costs what the program block's speed word says. The PC is not cut to 16
// bits here: code that has run past the bank end reads on in the next bank.
template <class C, class W>
inline void immediate_through_bus() {
    // Computed before the pointer moves, so it names the operand's first byte; the later bus read
    // pays for the operand, hence no fetch_cost here.
    effective_address = C::flags().pb_shifted + static_cast<uint32_t>(C::fetch().pc_pointer - C::fetch().pc_base);
    C::fetch().pc_pointer += sizeof(W);
}

template <class C, class W>
void add_immediate() {
    immediate_through_bus<C, W>();
    add_at_effective_address<C, W>();
}

template <class C, class W>
void subtract_immediate() {
    immediate_through_bus<C, W>();
    subtract_at_effective_address<C, W>();
}

template <class C, class W>
inline void set_zero_from_and(W a, W m) {
    // The 8-bit flag holds the AND itself, the 16-bit one 0 or 1. A word result of 0x0100 has a
    // zero low byte and would look like zero if it were merely truncated.
    if constexpr (is_byte<W>)
        C::flags().zero_value = static_cast<uint8_t>(a & m);
    else
        C::flags().zero_value = (a & m) != 0;
}

template <class C, class W, OperandSource<W> Operand>
void bit_test() {
    const W m = Operand();
    set_zero_from_and<C, W>(static_cast<W>(C::regs().a), m);
    // Negative and overflow come from the operand's top two bits, not from the AND: a word of
    // 0xC000 sets both whatever A holds.
    C::flags().negative_value = static_cast<uint8_t>(m >> (8 * sizeof(W) - 8));
    C::flags().overflow = (m >> (8 * sizeof(W) - 2)) & 1;
}

template <class C, class W>
void bit_immediate() {
    // The immediate form changes the zero flag alone; negative and overflow keep their values.
    set_zero_from_and<C, W>(static_cast<W>(C::regs().a), immediate<C, W>());
}

template <class C, class W>
W shift_left(W value) {
    C::flags().carry = (value >> (8 * sizeof(W) - 1)) & 1;
    const W result = static_cast<W>(value << 1);
    set_nz<C, W>(result);
    return result;
}

template <class C, class W>
W shift_right(W value) {
    C::flags().carry = value & 1;
    const W result = static_cast<W>(value >> 1);
    set_nz<C, W>(result);
    return result;
}

template <class C, class W>
W rotate_left(W value) {
    // Saved first because the next line overwrites carry. With carry set, byte 0x80 becomes 0x01
    // and carry stays set.
    const uint8_t carry_in = C::flags().carry;
    C::flags().carry = (value >> (8 * sizeof(W) - 1)) & 1;
    const W result = static_cast<W>(value << 1 | carry_in);
    set_nz<C, W>(result);
    return result;
}

template <class C, class W>
W rotate_right(W value) {
    const uint32_t carry_in = C::flags().carry;
    C::flags().carry = value & 1;
    // The old carry enters at the width's top bit: with carry set, byte 0x01 becomes 0x80 and
    // carry is set again.
    const W result = static_cast<W>(value >> 1 | carry_in << (8 * sizeof(W) - 1));
    set_nz<C, W>(result);
    return result;
}

// Counting a register or memory cell is never an idle loop.
template <class C, class W>
W increment(W value) {
    C::clear_wait_address();
    const W result = static_cast<W>(value + 1);
    set_nz<C, W>(result);
    return result;
}

template <class C, class W>
W decrement(W value) {
    C::clear_wait_address();
    const W result = static_cast<W>(value - 1);
    set_nz<C, W>(result);
    return result;
}

// The zero flag reports A AND the old value, not the value stored: A = 0x0F on 0xF0 sets zero and
// stores 0xFF.
template <class C, class W>
W test_and_set(W value) {
    const W a = static_cast<W>(C::regs().a);
    set_zero_from_and<C, W>(a, value);
    return static_cast<W>(value | a);
}

template <class C, class W>
W test_and_reset(W value) {
    const W a = static_cast<W>(C::regs().a);
    set_zero_from_and<C, W>(a, value);
    return static_cast<W>(value & ~a);
}

// Read-modify-write: address, internal cycles, read, then the write back to
// the same address through the first byte's entry.
template <class C, class W, AddressForm Form, Modifier<W> Op>
void modify_memory() {
    const uint32_t address = Form();
    C::idle(6);
    const W value = read_memory<C, W>(address);
    write_memory<C, W>(Op(value), address);
}

template <class C, class W, RegisterSelector Reg, Modifier<W> Op>
void modify_register() {
    C::idle(6);
    // At 8 bits the carry out of the low byte is lost: incrementing A = 0x12FF gives 0x1200.
    assign<W>(Reg(), Op(static_cast<W>(Reg())));
}

template <class C, class W, RegisterSelector From, RegisterSelector To>
void transfer() {
    C::idle(6);
    const W value = static_cast<W>(From());
    assign<W>(To(), value);
    set_nz<C, W>(value);
}

template <class C, RegisterSelector From>
void transfer_to_stack() {
    C::idle(6);
    uint16_t& s = C::regs().s;
    // Copies all 16 bits and sets no flags, unlike the other transfers.
    s = From();
    // Emulation mode holds S in page 1, so 0x1234 becomes 0x0134.
    if (emulation_mode(C::regs().p)) s = static_cast<uint16_t>(0x100 | (s & 0xFF));
}

template <class C, class W, RegisterSelector Reg>
void push_register() {
    C::idle(6);
    push_value<C, W>(static_cast<W>(Reg()));
}

template <class C>
void push_data_bank() {
    C::idle(6);
    push_byte<C>(C::regs().db);
}

template <class C>
void push_program_bank() {
    C::idle(6);
    push_byte<C>(C::regs().pb);
}

template <class C>
void push_status() {
    C::idle(6);
    push_byte<C>(pack_status<C>());
}

template <class C, class W, RegisterSelector Reg>
void pull_register() {
    C::idle(12);
    const W value = pull_value<C, W>();
    assign<W>(Reg(), value);
    set_nz<C, W>(value);
}

template <class C>
void pull_data_bank() {
    C::idle(12);
    const uint8_t value = pull_byte<C>();
    C::regs().db = value;
    // db_shifted is the bank already in address position, as the absolute forms add it; it must
    // change together with db.
    C::flags().db_shifted = uint32_t(value) << 16;
    set_nz<C, Byte>(value);
}

// In emulation mode the pulled byte is kept as it is (M and X may read 0)
// while table 0 stays current.
template <class C>
void pull_status() {
    C::idle(12);
    unpack_status<C>(pull_byte<C>());
    // Must follow the unpacking, since it picks the table from the new M and X, and clears the
    // high bytes of X and Y if X is now set.
    select_opcode_table<C>();
}

template <class C>
void push_effective_absolute() {
    const uint16_t value = operand_word<C>();
    effective_address = C::flags().db_shifted + value;
    // Pushes the operand word itself; memory at that address is not read, and the bank goes only
    // into effective_address.
    push_word<C>(value);
}

template <class C>
void push_effective_indirect() {
    const uint32_t address = (C::regs().d + operand_byte<C>()) & 0xFFFF;
    effective_address = address;
    push_word<C>(C::read16(address));
}

template <class C>
void push_effective_relative() {
    const uint16_t offset = operand_word<C>();
    // The offset counts from the PC after the operand: with the PC then at 0x8003, offset 0xFFFD
    // pushes 0x8000.
    const uint16_t value = static_cast<uint16_t>(current_pc<C>() + static_cast<int16_t>(offset));
    effective_address = value;
    push_word<C>(value);
    C::idle(6);
}

template <class C, uint8_t Value>
void set_carry() {
    C::idle(6);
    C::flags().carry = Value;
}

template <class C>
void clear_overflow() {
    C::idle(6);
    C::flags().overflow = 0;
}

// Suits only bits that live in P itself. pack_status rebuilds carry, zero, overflow and negative
// from the unpacked flags, and a change of M or X would need a new table.
template <class C, uint16_t Bit>
void set_status_bit() {
    C::idle(6);
    C::regs().p |= Bit;
}

template <class C, uint16_t Bit>
void clear_status_bit() {
    C::idle(6);
    C::regs().p &= static_cast<uint16_t>(~Bit);
}

template <class C>
void no_operation() {
    C::idle(6);
}

template <class C>
void exchange_accumulator_bytes() {
    C::idle(12);
    uint16_t& a = C::regs().a;
    a = static_cast<uint16_t>(a >> 8 | a << 8);
    // The flags follow the new low byte at either accumulator width: 0x12FE becomes 0xFE12 and is
    // judged by 0x12.
    set_nz<C, Byte>(static_cast<uint8_t>(a));
}

// Entering emulation mode sets M and X and puts S in page 1.
template <class C>
void exchange_carry_emulation() {
    C::idle(6);
    auto& r = C::regs();
    // Read before P changes, because carry and the emulation bit swap values.
    const uint8_t old_e = emulation_mode(r.p) ? 1 : 0;
    r.p = static_cast<uint16_t>((r.p & ~P_EMULATION) | (C::flags().carry ? P_EMULATION : 0));
    C::flags().carry = old_e;
    if (emulation_mode(r.p)) {
        r.p |= P_MEMORY8 | P_INDEX8;
        r.s = static_cast<uint16_t>(0x100 | (r.s & 0xFF));
    }
    select_opcode_table<C>();
}

template <class C>
void reset_status_bits() {
    const uint8_t bits = operand_byte<C>();
    C::idle(6);
    auto& r = C::regs();
    auto& f = C::flags();
    // The complement is taken at 16 bits, so P's high byte survives: bits 0x30 gives the mask
    // 0xFFCF.
    r.p &= static_cast<uint16_t>(~bits);
    if (bits & P_CARRY) f.carry = 0;
    // Stored inverted: a non-zero zero_value means the zero flag is clear.
    if (bits & P_ZERO) f.zero_value = 1;
    if (bits & P_OVERFLOW) f.overflow = 0;
    if (bits & P_NEGATIVE) f.negative_value &= 0x7F;
    // Undoes any clearing of M and X, which stay set in emulation mode.
    if (emulation_mode(r.p)) r.p |= P_MEMORY8 | P_INDEX8;
    select_opcode_table<C>();
}

template <class C>
void set_status_bits() {
    const uint8_t bits = operand_byte<C>();
    C::idle(6);
    auto& r = C::regs();
    auto& f = C::flags();
    r.p |= bits;
    if (bits & P_CARRY) f.carry = 1;
    if (bits & P_ZERO) f.zero_value = 0;
    if (bits & P_OVERFLOW) f.overflow = 1;
    // ORing in the whole byte is enough, as only bit 7 of negative_value is tested.
    f.negative_value |= bits;
    if (emulation_mode(r.p)) r.p |= P_MEMORY8 | P_INDEX8;
    select_opcode_table<C>();
}

// One byte per pass: the instruction steps back onto itself until A runs
// out, so interrupts and scan-line events are served between bytes.
template <class C, class W, int Step>
void block_move() {
    C::fetch_cost(2);
    C::idle(12);
    auto& r = C::regs();
    uint8_t*& pc = C::fetch().pc_pointer;
    // The destination bank comes first in the operand bytes, and DB is left holding it afterwards.
    const uint8_t destination = pc[0];
    const uint8_t source = pc[1];
    pc += 2;
    r.db = destination;
    C::flags().db_shifted = uint32_t(destination) << 16;
    const uint8_t value = C::read8((uint32_t(source) << 16) + r.x);
    C::write8(value, C::flags().db_shifted + r.y);
    // All 16 bits of A count at either width, and the test uses the value before the decrement: A
    // = 2 moves three bytes, A = 0 moves one, and A ends at 0xFFFF.
    const uint16_t count = r.a;
    r.a = static_cast<uint16_t>(count - 1);
    // W is the index width here: with 8-bit registers, X = 0xFF stepped by 1 returns to 0x00.
    assign<W>(r.x, static_cast<W>(r.x + Step));
    assign<W>(r.y, static_cast<W>(r.y + Step));
    // Three bytes are the opcode and its two bank operands, so the same instruction is fetched
    // again.
    if (count != 0) pc -= 3;
}
