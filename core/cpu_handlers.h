// The 459 instruction handlers of the 65c816, one per opcode and width,
// each naming the shared body it runs; instantiated once per processor
// through the opcode grid.
#pragma once
#include "core/cpu_control_ops.h"
#include "core/cpu_data_ops.h"

// Binds opcodes to operation templates, with operand width, register and addressing mode filled in
// as template arguments, so handlers take no run-time parameter and return nothing. They share
// state through C, the processor whose registers and memory the bodies work on. An ordinary read
// nests an address template in from_memory inside the operation, while stores, read-modify-writes,
// additions and subtractions take the address template directly. The suffixes m8 and x8 go with
// Byte, m16 and x16 with Word, so the handler run must match the processor's current width flags.
// Names without a suffix serve both widths. Definitions follow ascending opcode order, 0x00 to
// 0xFF.
template <class C> void cpu_op_brk() { break_instruction<C>(); }
// The direct page forms with X inside the indirection index first and fetch the pointer second.
// With D = 0, operand 0x10 and X = 4, the pointer is read from 0x14 and the data from where it
// points. Byte is given twice, to the operation and to from_memory, and both must agree or the
// value fetched would not fit the accumulator width.
template <class C> void cpu_op_ora_dpxi_m8() { logic_or<C, Byte, from_memory<C, Byte, address_dp_x_indirect<C>>>(); }
template <class C> void cpu_op_ora_dpxi_m16() { logic_or<C, Word, from_memory<C, Word, address_dp_x_indirect<C>>>(); }
// The 65c816 has separate COP vectors for native and emulation mode, so both are passed and the
// choice is left to run time. BRK has a body of its own because in emulation mode it shares its
// vector with IRQ and is told apart by the break bit in the pushed status.
template <class C> void cpu_op_cop() { software_interrupt<C, VECTOR_COP_NATIVE, VECTOR_COP_EMULATION>(); }
// Stack-relative operands are an offset from S in bank 0. S points at the next free byte, so
// offset 1 reaches the byte pushed last and offset 0 reaches no pushed data.
template <class C> void cpu_op_ora_sr_m8() { logic_or<C, Byte, from_memory<C, Byte, address_sr<C>>>(); }
template <class C> void cpu_op_ora_sr_m16() { logic_or<C, Word, from_memory<C, Word, address_sr<C>>>(); }
// modify_memory resolves the address once for a read, a transformation and a write back to the
// same place. For TSB, Z comes from A AND the old memory value, and the value written is A OR
// memory. With A = 0x0F and memory 0xF0, Z is set and 0xFF is written. N and V are not affected on
// this processor.
template <class C> void cpu_op_tsb_dp_m8() { modify_memory<C, Byte, address_dp<C>, test_and_set<C, Byte>>(); }
template <class C> void cpu_op_tsb_dp_m16() { modify_memory<C, Word, address_dp<C>, test_and_set<C, Word>>(); }
// Direct page addresses are the operand byte added to D and lie in bank 0, whatever the data bank
// holds.
template <class C> void cpu_op_ora_dp_m8() { logic_or<C, Byte, from_memory<C, Byte, address_dp<C>>>(); }
template <class C> void cpu_op_ora_dp_m16() { logic_or<C, Word, from_memory<C, Word, address_dp<C>>>(); }
// The width decides which bit falls into carry. As a Byte, 0x81 shifts to 0x02 with carry set; as
// a Word, 0x0081 shifts to 0x0102 with carry clear.
template <class C> void cpu_op_asl_dp_m8() { modify_memory<C, Byte, address_dp<C>, shift_left<C, Byte>>(); }
template <class C> void cpu_op_asl_dp_m16() { modify_memory<C, Word, address_dp<C>, shift_left<C, Word>>(); }
// The long indirect forms fetch a three-byte pointer that carries its own bank, where the plain
// indirect forms fetch two bytes and take the bank from the data bank register.
template <class C> void cpu_op_ora_dpil_m8() { logic_or<C, Byte, from_memory<C, Byte, address_dp_indirect_long<C>>>(); }
template <class C> void cpu_op_ora_dpil_m16() { logic_or<C, Word, from_memory<C, Word, address_dp_indirect_long<C>>>(); }
// The status register is one byte in both width modes, so one handler is enough.
template <class C> void cpu_op_php() { push_status<C>(); }
// Here immediate stands where other forms put from_memory, since the value comes from the
// instruction stream. The width therefore also sets the instruction length: two bytes for Byte and
// three for Word. Running the wrong variant would leave the program counter inside an operand or
// past the next opcode, and everything decoded after it would be wrong.
template <class C> void cpu_op_ora_imm_m8() { logic_or<C, Byte, immediate<C, Byte>>(); }
template <class C> void cpu_op_ora_imm_m16() { logic_or<C, Word, immediate<C, Word>>(); }
// The accumulator form reuses the transformation of the memory form, so a change to shift_left
// reaches both. With an 8-bit accumulator the 65c816 leaves the upper byte of A as it was, which
// is why Byte has to be passed and not just a masked Word.
template <class C> void cpu_op_asl_acc_m8() { modify_register<C, Byte, reg_a<C>, shift_left<C, Byte>>(); }
template <class C> void cpu_op_asl_acc_m16() { modify_register<C, Word, reg_a<C>, shift_left<C, Word>>(); }
// D is 16 bits wide whatever the M and X flags say, so the width is fixed at Word and there is no
// 8-bit variant.
template <class C> void cpu_op_phd() { push_register<C, Word, reg_d<C>>(); }
// Absolute data addresses are 16 bits and take their bank from the data bank register, so the same
// instruction reaches different memory after a PLB.
template <class C> void cpu_op_tsb_abs_m8() { modify_memory<C, Byte, address_abs<C>, test_and_set<C, Byte>>(); }
template <class C> void cpu_op_tsb_abs_m16() { modify_memory<C, Word, address_abs<C>, test_and_set<C, Word>>(); }
template <class C> void cpu_op_ora_abs_m8() { logic_or<C, Byte, from_memory<C, Byte, address_abs<C>>>(); }
template <class C> void cpu_op_ora_abs_m16() { logic_or<C, Word, from_memory<C, Word, address_abs<C>>>(); }
template <class C> void cpu_op_asl_abs_m8() { modify_memory<C, Byte, address_abs<C>, shift_left<C, Byte>>(); }
template <class C> void cpu_op_asl_abs_m16() { modify_memory<C, Word, address_abs<C>, shift_left<C, Word>>(); }
// The long forms hold a full 24-bit address in the instruction and do not depend on the data bank.
// That makes the instruction four bytes, one more than the absolute form.
template <class C> void cpu_op_ora_long_m8() { logic_or<C, Byte, from_memory<C, Byte, address_long<C>>>(); }
template <class C> void cpu_op_ora_long_m16() { logic_or<C, Word, from_memory<C, Word, address_long<C>>>(); }
// Conditional branches share one body and differ in the predicate passed as a template argument;
// BPL is taken when N is clear. The eight conditional branches pass true as the last argument, and
// BRA is the one that passes false, so the flag must stay in step with the predicate.
template <class C> void cpu_op_bpl() { branch<C, if_plus<C>, true>(); }
// With Y outside the indirection the pointer is fetched first and indexed afterwards, the reverse
// of the X form. If the pointer at the operand holds 0x1000 and Y is 0x20, the data is at 0x1020
// in the data bank. Swapping the two address templates would still compile but read other memory.
template <class C> void cpu_op_ora_dpiy_m8() { logic_or<C, Byte, from_memory<C, Byte, address_dp_indirect_y<C>>>(); }
template <class C> void cpu_op_ora_dpiy_m16() { logic_or<C, Word, from_memory<C, Word, address_dp_indirect_y<C>>>(); }
template <class C> void cpu_op_ora_dpi_m8() { logic_or<C, Byte, from_memory<C, Byte, address_dp_indirect<C>>>(); }
template <class C> void cpu_op_ora_dpi_m16() { logic_or<C, Word, from_memory<C, Word, address_dp_indirect<C>>>(); }
// Two steps are combined here: a 16-bit pointer is fetched from the stack at S plus the operand,
// then Y is added to it within the data bank. This is how a routine reaches data through a pointer
// its caller pushed.
template <class C> void cpu_op_ora_sriy_m8() { logic_or<C, Byte, from_memory<C, Byte, address_sr_indirect_y<C>>>(); }
template <class C> void cpu_op_ora_sriy_m16() { logic_or<C, Word, from_memory<C, Word, address_sr_indirect_y<C>>>(); }
// TRB tests like TSB but clears the bits that are set in A. With A = 0x0F and memory 0x3C, the AND
// gives 0x0C, so Z is clear, and 0x30 is written back. Z describes the bits before the change, so
// the test must come before the memory value is replaced.
template <class C> void cpu_op_trb_dp_m8() { modify_memory<C, Byte, address_dp<C>, test_and_reset<C, Byte>>(); }
template <class C> void cpu_op_trb_dp_m16() { modify_memory<C, Word, address_dp<C>, test_and_reset<C, Word>>(); }
// Plain indexing has no pointer step: the data itself is at D plus the operand plus X.
template <class C> void cpu_op_ora_dpx_m8() { logic_or<C, Byte, from_memory<C, Byte, address_dp_x<C>>>(); }
template <class C> void cpu_op_ora_dpx_m16() { logic_or<C, Word, from_memory<C, Word, address_dp_x<C>>>(); }
template <class C> void cpu_op_asl_dpx_m8() { modify_memory<C, Byte, address_dp_x<C>, shift_left<C, Byte>>(); }
template <class C> void cpu_op_asl_dpx_m16() { modify_memory<C, Word, address_dp_x<C>, shift_left<C, Word>>(); }
// Y is added to a 24-bit pointer, so the sum can carry into the next bank. A pointer of 0x12FFFF
// with Y = 1 reaches 0x130000.
template <class C> void cpu_op_ora_dpily_m8() { logic_or<C, Byte, from_memory<C, Byte, address_dp_indirect_long_y<C>>>(); }
template <class C> void cpu_op_ora_dpily_m16() { logic_or<C, Word, from_memory<C, Word, address_dp_indirect_long_y<C>>>(); }
// CLC and SEC share one body and differ in the constant, 0 or 1. Carry and overflow have bodies of
// their own, while the interrupt-disable and decimal flags go through clear_status_bit and
// set_status_bit with a bit constant; keep to that split when touching flag handlers. ADC adds the
// carry in, so programs normally run CLC before the first addition of a chain.
template <class C> void cpu_op_clc() { set_carry<C, 0>(); }
template <class C> void cpu_op_ora_absy_m8() { logic_or<C, Byte, from_memory<C, Byte, address_abs_y<C>>>(); }
template <class C> void cpu_op_ora_absy_m16() { logic_or<C, Word, from_memory<C, Word, address_abs_y<C>>>(); }
// Increment sets N and Z but leaves carry alone, so it cannot be replaced by an addition of one.
// As a Byte, 0xFF wraps to 0x00 and sets Z; as a Word, 0x00FF becomes 0x0100 and Z stays clear.
template <class C> void cpu_op_inc_acc_m8() { modify_register<C, Byte, reg_a<C>, increment<C, Byte>>(); }
template <class C> void cpu_op_inc_acc_m16() { modify_register<C, Word, reg_a<C>, increment<C, Word>>(); }
// Transfers into S have a separate body from the other transfers because they set no flags on the
// 65c816, and in emulation mode the high byte of S stays 0x01. No width is passed: TCS uses all 16
// bits of A whatever M says.
template <class C> void cpu_op_tcs() { transfer_to_stack<C, reg_a<C>>(); }
template <class C> void cpu_op_trb_abs_m8() { modify_memory<C, Byte, address_abs<C>, test_and_reset<C, Byte>>(); }
template <class C> void cpu_op_trb_abs_m16() { modify_memory<C, Word, address_abs<C>, test_and_reset<C, Word>>(); }
// X is added to the absolute address together with the data bank, and the sum may cross into the
// following bank.
template <class C> void cpu_op_ora_absx_m8() { logic_or<C, Byte, from_memory<C, Byte, address_abs_x<C>>>(); }
template <class C> void cpu_op_ora_absx_m16() { logic_or<C, Word, from_memory<C, Word, address_abs_x<C>>>(); }
template <class C> void cpu_op_asl_absx_m8() { modify_memory<C, Byte, address_abs_x<C>, shift_left<C, Byte>>(); }
template <class C> void cpu_op_asl_absx_m16() { modify_memory<C, Word, address_abs_x<C>, shift_left<C, Word>>(); }
template <class C> void cpu_op_ora_longx_m8() { logic_or<C, Byte, from_memory<C, Byte, address_long_x<C>>>(); }
template <class C> void cpu_op_ora_longx_m16() { logic_or<C, Word, from_memory<C, Word, address_long_x<C>>>(); }
// JSR pushes the address of its own last byte, not that of the next instruction, and RTS makes up
// the difference by adding one. A JSR at 0x8000 occupies 0x8000 to 0x8002, pushes 0x8002, and RTS
// resumes at 0x8003. The two bodies must keep to the same convention.
template <class C> void cpu_op_jsr_abs() { call_absolute<C>(); }
template <class C> void cpu_op_and_dpxi_m8() { logic_and<C, Byte, from_memory<C, Byte, address_dp_x_indirect<C>>>(); }
template <class C> void cpu_op_and_dpxi_m16() { logic_and<C, Word, from_memory<C, Word, address_dp_x_indirect<C>>>(); }
// The long call pushes the program bank ahead of the 16-bit return address, three bytes in all. It
// has to be matched by RTL; an RTS would leave the bank byte on the stack and return within the
// wrong bank.
template <class C> void cpu_op_jsl_long() { call_long<C>(); }
template <class C> void cpu_op_and_sr_m8() { logic_and<C, Byte, from_memory<C, Byte, address_sr<C>>>(); }
template <class C> void cpu_op_and_sr_m16() { logic_and<C, Word, from_memory<C, Word, address_sr<C>>>(); }
// BIT changes flags and leaves A intact. Z comes from A AND the operand, but N and V are copied
// from the operand's top two bits, 7 and 6 as a Byte or 15 and 14 as a Word. With A = 0x3F and
// memory 0xC0, all three of Z, N and V are set.
template <class C> void cpu_op_bit_dp_m8() { bit_test<C, Byte, from_memory<C, Byte, address_dp<C>>>(); }
template <class C> void cpu_op_bit_dp_m16() { bit_test<C, Word, from_memory<C, Word, address_dp<C>>>(); }
template <class C> void cpu_op_and_dp_m8() { logic_and<C, Byte, from_memory<C, Byte, address_dp<C>>>(); }
template <class C> void cpu_op_and_dp_m16() { logic_and<C, Word, from_memory<C, Word, address_dp<C>>>(); }
// Rotation passes through carry, so it spans 9 bits as a Byte and 17 as a Word. Byte 0x80 with
// carry set becomes 0x01 with carry set again. The old carry has to be taken in before the new one
// is stored.
template <class C> void cpu_op_rol_dp_m8() { modify_memory<C, Byte, address_dp<C>, rotate_left<C, Byte>>(); }
template <class C> void cpu_op_rol_dp_m16() { modify_memory<C, Word, address_dp<C>, rotate_left<C, Word>>(); }
template <class C> void cpu_op_and_dpil_m8() { logic_and<C, Byte, from_memory<C, Byte, address_dp_indirect_long<C>>>(); }
template <class C> void cpu_op_and_dpil_m16() { logic_and<C, Word, from_memory<C, Word, address_dp_indirect_long<C>>>(); }
// In native mode the pulled byte can change M and X, so the next instruction may need a handler of
// the other width. Setting X also clears the high bytes of both index registers on this processor.
// Any code that caches the widths must be brought up to date before the next opcode is dispatched.
template <class C> void cpu_op_plp() { pull_status<C>(); }
template <class C> void cpu_op_and_imm_m8() { logic_and<C, Byte, immediate<C, Byte>>(); }
template <class C> void cpu_op_and_imm_m16() { logic_and<C, Word, immediate<C, Word>>(); }
template <class C> void cpu_op_rol_acc_m8() { modify_register<C, Byte, reg_a<C>, rotate_left<C, Byte>>(); }
template <class C> void cpu_op_rol_acc_m16() { modify_register<C, Word, reg_a<C>, rotate_left<C, Word>>(); }
// Unlike PHD, which leaves the flags alone, PLD sets N and Z from the 16-bit value pulled.
template <class C> void cpu_op_pld() { pull_register<C, Word, reg_d<C>>(); }
template <class C> void cpu_op_bit_abs_m8() { bit_test<C, Byte, from_memory<C, Byte, address_abs<C>>>(); }
template <class C> void cpu_op_bit_abs_m16() { bit_test<C, Word, from_memory<C, Word, address_abs<C>>>(); }
template <class C> void cpu_op_and_abs_m8() { logic_and<C, Byte, from_memory<C, Byte, address_abs<C>>>(); }
template <class C> void cpu_op_and_abs_m16() { logic_and<C, Word, from_memory<C, Word, address_abs<C>>>(); }
template <class C> void cpu_op_rol_abs_m8() { modify_memory<C, Byte, address_abs<C>, rotate_left<C, Byte>>(); }
template <class C> void cpu_op_rol_abs_m16() { modify_memory<C, Word, address_abs<C>, rotate_left<C, Word>>(); }
template <class C> void cpu_op_and_long_m8() { logic_and<C, Byte, from_memory<C, Byte, address_long<C>>>(); }
template <class C> void cpu_op_and_long_m16() { logic_and<C, Word, from_memory<C, Word, address_long<C>>>(); }
// The predicate is the opposite of the one BPL passes, so for a given N exactly one of the two is
// taken.
template <class C> void cpu_op_bmi() { branch<C, if_minus<C>, true>(); }
template <class C> void cpu_op_and_dpiy_m8() { logic_and<C, Byte, from_memory<C, Byte, address_dp_indirect_y<C>>>(); }
template <class C> void cpu_op_and_dpiy_m16() { logic_and<C, Word, from_memory<C, Word, address_dp_indirect_y<C>>>(); }
template <class C> void cpu_op_and_dpi_m8() { logic_and<C, Byte, from_memory<C, Byte, address_dp_indirect<C>>>(); }
template <class C> void cpu_op_and_dpi_m16() { logic_and<C, Word, from_memory<C, Word, address_dp_indirect<C>>>(); }
template <class C> void cpu_op_and_sriy_m8() { logic_and<C, Byte, from_memory<C, Byte, address_sr_indirect_y<C>>>(); }
template <class C> void cpu_op_and_sriy_m16() { logic_and<C, Word, from_memory<C, Word, address_sr_indirect_y<C>>>(); }
template <class C> void cpu_op_bit_dpx_m8() { bit_test<C, Byte, from_memory<C, Byte, address_dp_x<C>>>(); }
template <class C> void cpu_op_bit_dpx_m16() { bit_test<C, Word, from_memory<C, Word, address_dp_x<C>>>(); }
template <class C> void cpu_op_and_dpx_m8() { logic_and<C, Byte, from_memory<C, Byte, address_dp_x<C>>>(); }
template <class C> void cpu_op_and_dpx_m16() { logic_and<C, Word, from_memory<C, Word, address_dp_x<C>>>(); }
template <class C> void cpu_op_rol_dpx_m8() { modify_memory<C, Byte, address_dp_x<C>, rotate_left<C, Byte>>(); }
template <class C> void cpu_op_rol_dpx_m16() { modify_memory<C, Word, address_dp_x<C>, rotate_left<C, Word>>(); }
template <class C> void cpu_op_and_dpily_m8() { logic_and<C, Byte, from_memory<C, Byte, address_dp_indirect_long_y<C>>>(); }
template <class C> void cpu_op_and_dpily_m16() { logic_and<C, Word, from_memory<C, Word, address_dp_indirect_long_y<C>>>(); }
// Subtraction treats carry as "no borrow", so programs set it with SEC before the first SBC of a
// chain.
template <class C> void cpu_op_sec() { set_carry<C, 1>(); }
template <class C> void cpu_op_and_absy_m8() { logic_and<C, Byte, from_memory<C, Byte, address_abs_y<C>>>(); }
template <class C> void cpu_op_and_absy_m16() { logic_and<C, Word, from_memory<C, Word, address_abs_y<C>>>(); }
// Decrement wraps below zero without touching carry: Byte 0x00 becomes 0xFF, and Word 0x0000
// becomes 0xFFFF, both with N set.
template <class C> void cpu_op_dec_acc_m8() { modify_register<C, Byte, reg_a<C>, decrement<C, Byte>>(); }
template <class C> void cpu_op_dec_acc_m16() { modify_register<C, Word, reg_a<C>, decrement<C, Word>>(); }
// The argument order of transfer is source, then destination. TSC copies all 16 bits whatever M
// says and sets N and Z, which is why it can use the general transfer body when its reverse, TCS,
// cannot.
template <class C> void cpu_op_tsc() { transfer<C, Word, reg_s<C>, reg_a<C>>(); }
template <class C> void cpu_op_bit_absx_m8() { bit_test<C, Byte, from_memory<C, Byte, address_abs_x<C>>>(); }
template <class C> void cpu_op_bit_absx_m16() { bit_test<C, Word, from_memory<C, Word, address_abs_x<C>>>(); }
template <class C> void cpu_op_and_absx_m8() { logic_and<C, Byte, from_memory<C, Byte, address_abs_x<C>>>(); }
template <class C> void cpu_op_and_absx_m16() { logic_and<C, Word, from_memory<C, Word, address_abs_x<C>>>(); }
template <class C> void cpu_op_rol_absx_m8() { modify_memory<C, Byte, address_abs_x<C>, rotate_left<C, Byte>>(); }
template <class C> void cpu_op_rol_absx_m16() { modify_memory<C, Word, address_abs_x<C>, rotate_left<C, Word>>(); }
template <class C> void cpu_op_and_longx_m8() { logic_and<C, Byte, from_memory<C, Byte, address_long_x<C>>>(); }
template <class C> void cpu_op_and_longx_m16() { logic_and<C, Word, from_memory<C, Word, address_long_x<C>>>(); }
// RTI pulls the status byte first, then the program counter, and in native mode the program bank
// as well. The address is used as pulled, without the one that RTS adds. As with PLP, the restored
// status can change the register widths for the next instruction.
template <class C> void cpu_op_rti() { return_from_interrupt<C>(); }
// The exclusive-or family has the same addressing modes as the OR and AND families and likewise
// affects N and Z but not carry or overflow. With A = 0xFF and an operand of 0x0F the result is
// 0xF0.
template <class C> void cpu_op_eor_dpxi_m8() { logic_eor<C, Byte, from_memory<C, Byte, address_dp_x_indirect<C>>>(); }
template <class C> void cpu_op_eor_dpxi_m16() { logic_eor<C, Word, from_memory<C, Word, address_dp_x_indirect<C>>>(); }
// This calls a static member of C and not a shared body, as do WAI and STP. A type used for C must
// therefore provide wdm, wai and stp, or instantiating these handlers fails to compile. On the
// processor, WDM is a reserved two-byte opcode, so its second byte has to be skipped.
template <class C> void cpu_op_wdm() { C::wdm(); }
template <class C> void cpu_op_eor_sr_m8() { logic_eor<C, Byte, from_memory<C, Byte, address_sr<C>>>(); }
template <class C> void cpu_op_eor_sr_m16() { logic_eor<C, Word, from_memory<C, Word, address_sr<C>>>(); }
// The step of -1 makes X and Y count down, so they start at the last byte of each block; this
// suits overlapping moves to a higher address. The width follows the index registers, not the
// accumulator. The count is the full 16-bit A and holds the number of bytes less one, whatever M
// says: A = 0x0003 moves four bytes and ends at 0xFFFF.
template <class C> void cpu_op_mvp_x8() { block_move<C, Byte, -1>(); }
template <class C> void cpu_op_mvp_x16() { block_move<C, Word, -1>(); }
template <class C> void cpu_op_eor_dp_m8() { logic_eor<C, Byte, from_memory<C, Byte, address_dp<C>>>(); }
template <class C> void cpu_op_eor_dp_m16() { logic_eor<C, Word, from_memory<C, Word, address_dp<C>>>(); }
// Bit 0 goes to carry and a zero enters at the top, so N ends up clear. Word 0x0101 becomes 0x0080
// with carry set, while Byte 0x01 becomes 0x00 with carry and Z set.
template <class C> void cpu_op_lsr_dp_m8() { modify_memory<C, Byte, address_dp<C>, shift_right<C, Byte>>(); }
template <class C> void cpu_op_lsr_dp_m16() { modify_memory<C, Word, address_dp<C>, shift_right<C, Word>>(); }
template <class C> void cpu_op_eor_dpil_m8() { logic_eor<C, Byte, from_memory<C, Byte, address_dp_indirect_long<C>>>(); }
template <class C> void cpu_op_eor_dpil_m16() { logic_eor<C, Word, from_memory<C, Word, address_dp_indirect_long<C>>>(); }
// The width decides how far S moves, one byte or two, so a push and its matching pull must run
// under the same M setting or the stack goes out of step. A Word is pushed high byte first, which
// leaves it low byte first in memory.
template <class C> void cpu_op_pha_m8() { push_register<C, Byte, reg_a<C>>(); }
template <class C> void cpu_op_pha_m16() { push_register<C, Word, reg_a<C>>(); }
template <class C> void cpu_op_eor_imm_m8() { logic_eor<C, Byte, immediate<C, Byte>>(); }
template <class C> void cpu_op_eor_imm_m16() { logic_eor<C, Word, immediate<C, Word>>(); }
template <class C> void cpu_op_lsr_acc_m8() { modify_register<C, Byte, reg_a<C>, shift_right<C, Byte>>(); }
template <class C> void cpu_op_lsr_acc_m16() { modify_register<C, Word, reg_a<C>, shift_right<C, Word>>(); }
// The program bank is a single byte and has no pull instruction of its own; it changes through
// long jumps, long calls, interrupts and their returns. Programs use PHK followed by PLB to make
// the data bank equal to the code bank.
template <class C> void cpu_op_phk() { push_program_bank<C>(); }
// The 16-bit target replaces the program counter and leaves the program bank unchanged, so this
// jump cannot leave the current bank.
template <class C> void cpu_op_jmp_abs() { jump_absolute<C>(); }
template <class C> void cpu_op_eor_abs_m8() { logic_eor<C, Byte, from_memory<C, Byte, address_abs<C>>>(); }
template <class C> void cpu_op_eor_abs_m16() { logic_eor<C, Word, from_memory<C, Word, address_abs<C>>>(); }
template <class C> void cpu_op_lsr_abs_m8() { modify_memory<C, Byte, address_abs<C>, shift_right<C, Byte>>(); }
template <class C> void cpu_op_lsr_abs_m16() { modify_memory<C, Word, address_abs<C>, shift_right<C, Word>>(); }
template <class C> void cpu_op_eor_long_m8() { logic_eor<C, Byte, from_memory<C, Byte, address_long<C>>>(); }
template <class C> void cpu_op_eor_long_m16() { logic_eor<C, Word, from_memory<C, Word, address_long<C>>>(); }
// V is left by ADC, SBC, BIT from memory, CLV or a status change, and not by compares, so this
// branch does not test the outcome of a CMP.
template <class C> void cpu_op_bvc() { branch<C, if_overflow_clear<C>, true>(); }
template <class C> void cpu_op_eor_dpiy_m8() { logic_eor<C, Byte, from_memory<C, Byte, address_dp_indirect_y<C>>>(); }
template <class C> void cpu_op_eor_dpiy_m16() { logic_eor<C, Word, from_memory<C, Word, address_dp_indirect_y<C>>>(); }
template <class C> void cpu_op_eor_dpi_m8() { logic_eor<C, Byte, from_memory<C, Byte, address_dp_indirect<C>>>(); }
template <class C> void cpu_op_eor_dpi_m16() { logic_eor<C, Word, from_memory<C, Word, address_dp_indirect<C>>>(); }
template <class C> void cpu_op_eor_sriy_m8() { logic_eor<C, Byte, from_memory<C, Byte, address_sr_indirect_y<C>>>(); }
template <class C> void cpu_op_eor_sriy_m16() { logic_eor<C, Word, from_memory<C, Word, address_sr_indirect_y<C>>>(); }
// The same body as MVP, with the step +1: X and Y start at the first byte of each block and count
// up, which suits overlapping moves to a lower address. The sign is the sole difference between
// the two handlers, so mixing them up would corrupt overlapping blocks and still compile.
template <class C> void cpu_op_mvn_x8() { block_move<C, Byte, 1>(); }
template <class C> void cpu_op_mvn_x16() { block_move<C, Word, 1>(); }
template <class C> void cpu_op_eor_dpx_m8() { logic_eor<C, Byte, from_memory<C, Byte, address_dp_x<C>>>(); }
template <class C> void cpu_op_eor_dpx_m16() { logic_eor<C, Word, from_memory<C, Word, address_dp_x<C>>>(); }
template <class C> void cpu_op_lsr_dpx_m8() { modify_memory<C, Byte, address_dp_x<C>, shift_right<C, Byte>>(); }
template <class C> void cpu_op_lsr_dpx_m16() { modify_memory<C, Word, address_dp_x<C>, shift_right<C, Word>>(); }
template <class C> void cpu_op_eor_dpily_m8() { logic_eor<C, Byte, from_memory<C, Byte, address_dp_indirect_long_y<C>>>(); }
template <class C> void cpu_op_eor_dpily_m16() { logic_eor<C, Word, from_memory<C, Word, address_dp_indirect_long_y<C>>>(); }
// Clearing the interrupt-disable bit lets a pending IRQ be taken, so the effect of this handler
// can show up straight afterwards in the flow of control.
template <class C> void cpu_op_cli() { clear_status_bit<C, P_IRQ_DISABLE>(); }
template <class C> void cpu_op_eor_absy_m8() { logic_eor<C, Byte, from_memory<C, Byte, address_abs_y<C>>>(); }
template <class C> void cpu_op_eor_absy_m16() { logic_eor<C, Word, from_memory<C, Word, address_abs_y<C>>>(); }
// Index register pushes follow the X flag and not M, hence the x8 and x16 suffixes. A and Y can
// therefore take different amounts of stack at the same moment.
template <class C> void cpu_op_phy_x8() { push_register<C, Byte, reg_y<C>>(); }
template <class C> void cpu_op_phy_x16() { push_register<C, Word, reg_y<C>>(); }
// Moves the base of direct page addressing, so later dp operands reach other memory. All 16 bits
// of A are copied even when M selects an 8-bit accumulator, so the hidden upper byte counts. N and
// Z follow the value.
template <class C> void cpu_op_tcd() { transfer<C, Word, reg_a<C>, reg_d<C>>(); }
// Loads the program bank along with the program counter and pushes nothing, so there is no way
// back unless the program arranges it.
template <class C> void cpu_op_jml_long() { jump_long<C>(); }
template <class C> void cpu_op_eor_absx_m8() { logic_eor<C, Byte, from_memory<C, Byte, address_abs_x<C>>>(); }
template <class C> void cpu_op_eor_absx_m16() { logic_eor<C, Word, from_memory<C, Word, address_abs_x<C>>>(); }
template <class C> void cpu_op_lsr_absx_m8() { modify_memory<C, Byte, address_abs_x<C>, shift_right<C, Byte>>(); }
template <class C> void cpu_op_lsr_absx_m16() { modify_memory<C, Word, address_abs_x<C>, shift_right<C, Word>>(); }
template <class C> void cpu_op_eor_longx_m8() { logic_eor<C, Byte, from_memory<C, Byte, address_long_x<C>>>(); }
template <class C> void cpu_op_eor_longx_m16() { logic_eor<C, Word, from_memory<C, Word, address_long_x<C>>>(); }
// Pulls 16 bits and adds one, matching what the two JSR forms push, and leaves the program bank
// alone.
template <class C> void cpu_op_rts() { return_from_subroutine<C>(); }
// add_memory takes the address template itself, without from_memory around it, so the body does
// its own read. The sum includes the carry in and sets N, V, Z and C. As a Byte in binary mode
// with carry clear, 0x7F + 0x01 gives 0x80 with N and V set and carry clear; as a Word the same
// values give 0x0080 with N and V clear.
template <class C> void cpu_op_adc_dpxi_m8() { add_memory<C, Byte, address_dp_x_indirect<C>>(); }
template <class C> void cpu_op_adc_dpxi_m16() { add_memory<C, Word, address_dp_x_indirect<C>>(); }
// Pushes an address computed from the program counter and reads no data at it. The 16-bit
// displacement counts from the next instruction: at 0x8000, with three bytes of instruction and a
// displacement of 0x0010, the value pushed is 0x8013. This lets relocatable code find its own
// data.
template <class C> void cpu_op_per() { push_effective_relative<C>(); }
template <class C> void cpu_op_adc_sr_m8() { add_memory<C, Byte, address_sr<C>>(); }
template <class C> void cpu_op_adc_sr_m16() { add_memory<C, Word, address_sr<C>>(); }
// Zero is written without going through a register, so A and the flags keep their values. The
// width follows M, and Word clears two adjacent bytes.
template <class C> void cpu_op_stz_dp_m8() { store_zero<C, Byte, address_dp<C>>(); }
template <class C> void cpu_op_stz_dp_m16() { store_zero<C, Word, address_dp<C>>(); }
template <class C> void cpu_op_adc_dp_m8() { add_memory<C, Byte, address_dp<C>>(); }
template <class C> void cpu_op_adc_dp_m16() { add_memory<C, Word, address_dp<C>>(); }
// The old carry enters at the top and bit 0 leaves into carry. With carry set, Byte 0x01 becomes
// 0x80 and Word 0x0001 becomes 0x8000, both with carry set again.
template <class C> void cpu_op_ror_dp_m8() { modify_memory<C, Byte, address_dp<C>, rotate_right<C, Byte>>(); }
template <class C> void cpu_op_ror_dp_m16() { modify_memory<C, Word, address_dp<C>, rotate_right<C, Word>>(); }
template <class C> void cpu_op_adc_dpil_m8() { add_memory<C, Byte, address_dp_indirect_long<C>>(); }
template <class C> void cpu_op_adc_dpil_m16() { add_memory<C, Word, address_dp_indirect_long<C>>(); }
// Pulls set N and Z from the value, where pushes leave flags alone. The Byte form fills the low
// half of A, and the 65c816 keeps the upper half.
template <class C> void cpu_op_pla_m8() { pull_register<C, Byte, reg_a<C>>(); }
template <class C> void cpu_op_pla_m16() { pull_register<C, Word, reg_a<C>>(); }
// Immediate addition has its own body because add_memory accepts an address template, and an
// immediate operand has no address template here. A change to the arithmetic must hold for both
// paths.
template <class C> void cpu_op_adc_imm_m8() { add_immediate<C, Byte>(); }
template <class C> void cpu_op_adc_imm_m16() { add_immediate<C, Word>(); }
template <class C> void cpu_op_ror_acc_m8() { modify_register<C, Byte, reg_a<C>, rotate_right<C, Byte>>(); }
template <class C> void cpu_op_ror_acc_m16() { modify_register<C, Word, reg_a<C>, rotate_right<C, Word>>(); }
// Undoes JSL: it pulls the 16-bit address, adds one, and then pulls the program bank.
template <class C> void cpu_op_rtl() { return_long<C>(); }
// The pointer is read from bank 0, but the jump stays in the current program bank. The indexed
// form further down reads its pointer from the program bank, so the two cannot share a fetch.
template <class C> void cpu_op_jmp_absi() { jump_indirect<C>(); }
template <class C> void cpu_op_adc_abs_m8() { add_memory<C, Byte, address_abs<C>>(); }
template <class C> void cpu_op_adc_abs_m16() { add_memory<C, Word, address_abs<C>>(); }
template <class C> void cpu_op_ror_abs_m8() { modify_memory<C, Byte, address_abs<C>, rotate_right<C, Byte>>(); }
template <class C> void cpu_op_ror_abs_m16() { modify_memory<C, Word, address_abs<C>, rotate_right<C, Word>>(); }
template <class C> void cpu_op_adc_long_m8() { add_memory<C, Byte, address_long<C>>(); }
template <class C> void cpu_op_adc_long_m16() { add_memory<C, Word, address_long<C>>(); }
template <class C> void cpu_op_bvs() { branch<C, if_overflow_set<C>, true>(); }
template <class C> void cpu_op_adc_dpiy_m8() { add_memory<C, Byte, address_dp_indirect_y<C>>(); }
template <class C> void cpu_op_adc_dpiy_m16() { add_memory<C, Word, address_dp_indirect_y<C>>(); }
template <class C> void cpu_op_adc_dpi_m8() { add_memory<C, Byte, address_dp_indirect<C>>(); }
template <class C> void cpu_op_adc_dpi_m16() { add_memory<C, Word, address_dp_indirect<C>>(); }
template <class C> void cpu_op_adc_sriy_m8() { add_memory<C, Byte, address_sr_indirect_y<C>>(); }
template <class C> void cpu_op_adc_sriy_m16() { add_memory<C, Word, address_sr_indirect_y<C>>(); }
template <class C> void cpu_op_stz_dpx_m8() { store_zero<C, Byte, address_dp_x<C>>(); }
template <class C> void cpu_op_stz_dpx_m16() { store_zero<C, Word, address_dp_x<C>>(); }
template <class C> void cpu_op_adc_dpx_m8() { add_memory<C, Byte, address_dp_x<C>>(); }
template <class C> void cpu_op_adc_dpx_m16() { add_memory<C, Word, address_dp_x<C>>(); }
template <class C> void cpu_op_ror_dpx_m8() { modify_memory<C, Byte, address_dp_x<C>, rotate_right<C, Byte>>(); }
template <class C> void cpu_op_ror_dpx_m16() { modify_memory<C, Word, address_dp_x<C>, rotate_right<C, Word>>(); }
template <class C> void cpu_op_adc_dpily_m8() { add_memory<C, Byte, address_dp_indirect_long_y<C>>(); }
template <class C> void cpu_op_adc_dpily_m16() { add_memory<C, Word, address_dp_indirect_long_y<C>>(); }
// The counterpart of CLI, using the same bit constant. It masks IRQ but not NMI, which the
// processor takes regardless of this bit.
template <class C> void cpu_op_sei() { set_status_bit<C, P_IRQ_DISABLE>(); }
template <class C> void cpu_op_adc_absy_m8() { add_memory<C, Byte, address_abs_y<C>>(); }
template <class C> void cpu_op_adc_absy_m16() { add_memory<C, Word, address_abs_y<C>>(); }
template <class C> void cpu_op_ply_x8() { pull_register<C, Byte, reg_y<C>>(); }
template <class C> void cpu_op_ply_x16() { pull_register<C, Word, reg_y<C>>(); }
// Copies the whole of D into A, including the upper byte, even when M selects an 8-bit
// accumulator.
template <class C> void cpu_op_tdc() { transfer<C, Word, reg_d<C>, reg_a<C>>(); }
// X is added to the operand before the pointer is read, and the pointer comes from the program
// bank, which suits jump tables stored beside the code. Entries are two bytes, so X = 4 picks the
// third one.
template <class C> void cpu_op_jmp_absxi() { jump_indexed_indirect<C>(); }
template <class C> void cpu_op_adc_absx_m8() { add_memory<C, Byte, address_abs_x<C>>(); }
template <class C> void cpu_op_adc_absx_m16() { add_memory<C, Word, address_abs_x<C>>(); }
template <class C> void cpu_op_ror_absx_m8() { modify_memory<C, Byte, address_abs_x<C>, rotate_right<C, Byte>>(); }
template <class C> void cpu_op_ror_absx_m16() { modify_memory<C, Word, address_abs_x<C>, rotate_right<C, Word>>(); }
template <class C> void cpu_op_adc_longx_m8() { add_memory<C, Byte, address_long_x<C>>(); }
template <class C> void cpu_op_adc_longx_m16() { add_memory<C, Word, address_long_x<C>>(); }
// The predicate always makes this the unconditional member of the branch family. The displacement
// is still a signed byte, reaching from -128 to +127 from the next instruction.
template <class C> void cpu_op_bra() { branch<C, always<C>, false>(); }
// The one STA addressing mode with a body of its own; the others pass reg_a and an address
// template to store. A change made to store does not by itself reach this handler, so check both.
template <class C> void cpu_op_sta_dpxi_m8() { store_a_dp_x_indirect<C, Byte>(); }
template <class C> void cpu_op_sta_dpxi_m16() { store_a_dp_x_indirect<C, Word>(); }
// Takes a 16-bit displacement, so it reaches anywhere in the current program bank, and the target
// wraps within that bank. It is separate from branch because its operand is two bytes long and
// there is no condition to test.
template <class C> void cpu_op_brl() { branch_long<C>(); }
// The arguments of store are width, source register and address template. Stores affect no flags,
// and the Byte form must write one byte only, or it would overwrite the neighbour.
template <class C> void cpu_op_sta_sr_m8() { store<C, Byte, reg_a<C>, address_sr<C>>(); }
template <class C> void cpu_op_sta_sr_m16() { store<C, Word, reg_a<C>, address_sr<C>>(); }
// Stores from Y and X take their width from the X flag, so STY may write two bytes while STA at
// the same point writes one.
template <class C> void cpu_op_sty_dp_x8() { store<C, Byte, reg_y<C>, address_dp<C>>(); }
template <class C> void cpu_op_sty_dp_x16() { store<C, Word, reg_y<C>, address_dp<C>>(); }
template <class C> void cpu_op_sta_dp_m8() { store<C, Byte, reg_a<C>, address_dp<C>>(); }
template <class C> void cpu_op_sta_dp_m16() { store<C, Word, reg_a<C>, address_dp<C>>(); }
template <class C> void cpu_op_stx_dp_x8() { store<C, Byte, reg_x<C>, address_dp<C>>(); }
template <class C> void cpu_op_stx_dp_x16() { store<C, Word, reg_x<C>, address_dp<C>>(); }
template <class C> void cpu_op_sta_dpil_m8() { store<C, Byte, reg_a<C>, address_dp_indirect_long<C>>(); }
template <class C> void cpu_op_sta_dpil_m16() { store<C, Word, reg_a<C>, address_dp_indirect_long<C>>(); }
// DEY and the other index steps reuse the transformations of INC and DEC but follow the X flag. A
// loop counter of 0 wraps to 0xFF as a Byte and to 0xFFFF as a Word.
template <class C> void cpu_op_dey_x8() { modify_register<C, Byte, reg_y<C>, decrement<C, Byte>>(); }
template <class C> void cpu_op_dey_x16() { modify_register<C, Word, reg_y<C>, decrement<C, Word>>(); }
// The immediate form of BIT affects Z alone and leaves N and V as they were, unlike the memory
// forms. That is why it does not pass immediate to bit_test.
template <class C> void cpu_op_bit_imm_m8() { bit_immediate<C, Byte>(); }
template <class C> void cpu_op_bit_imm_m16() { bit_immediate<C, Word>(); }
// The width of a transfer is that of its destination, hence an m suffix here and an x suffix on
// TAX. With an 8-bit A and 16-bit X, X = 0x1234 puts 0x34 in the low byte of A and leaves the
// upper byte alone.
template <class C> void cpu_op_txa_m8() { transfer<C, Byte, reg_x<C>, reg_a<C>>(); }
template <class C> void cpu_op_txa_m16() { transfer<C, Word, reg_x<C>, reg_a<C>>(); }
// The data bank is a single byte, so S moves by one whatever the width flags are.
template <class C> void cpu_op_phb() { push_data_bank<C>(); }
template <class C> void cpu_op_sty_abs_x8() { store<C, Byte, reg_y<C>, address_abs<C>>(); }
template <class C> void cpu_op_sty_abs_x16() { store<C, Word, reg_y<C>, address_abs<C>>(); }
template <class C> void cpu_op_sta_abs_m8() { store<C, Byte, reg_a<C>, address_abs<C>>(); }
template <class C> void cpu_op_sta_abs_m16() { store<C, Word, reg_a<C>, address_abs<C>>(); }
template <class C> void cpu_op_stx_abs_x8() { store<C, Byte, reg_x<C>, address_abs<C>>(); }
template <class C> void cpu_op_stx_abs_x16() { store<C, Word, reg_x<C>, address_abs<C>>(); }
template <class C> void cpu_op_sta_long_m8() { store<C, Byte, reg_a<C>, address_long<C>>(); }
template <class C> void cpu_op_sta_long_m16() { store<C, Word, reg_a<C>, address_long<C>>(); }
// After a compare, carry clear means the register was below the operand as an unsigned number, so
// this branch serves as "less than".
template <class C> void cpu_op_bcc() { branch<C, if_carry_clear<C>, true>(); }
template <class C> void cpu_op_sta_dpiy_m8() { store<C, Byte, reg_a<C>, address_dp_indirect_y<C>>(); }
template <class C> void cpu_op_sta_dpiy_m16() { store<C, Word, reg_a<C>, address_dp_indirect_y<C>>(); }
template <class C> void cpu_op_sta_dpi_m8() { store<C, Byte, reg_a<C>, address_dp_indirect<C>>(); }
template <class C> void cpu_op_sta_dpi_m16() { store<C, Word, reg_a<C>, address_dp_indirect<C>>(); }
template <class C> void cpu_op_sta_sriy_m8() { store<C, Byte, reg_a<C>, address_sr_indirect_y<C>>(); }
template <class C> void cpu_op_sta_sriy_m16() { store<C, Word, reg_a<C>, address_sr_indirect_y<C>>(); }
template <class C> void cpu_op_sty_dpx_x8() { store<C, Byte, reg_y<C>, address_dp_x<C>>(); }
template <class C> void cpu_op_sty_dpx_x16() { store<C, Word, reg_y<C>, address_dp_x<C>>(); }
template <class C> void cpu_op_sta_dpx_m8() { store<C, Byte, reg_a<C>, address_dp_x<C>>(); }
template <class C> void cpu_op_sta_dpx_m16() { store<C, Word, reg_a<C>, address_dp_x<C>>(); }
// STX indexes the direct page by Y, since X is the value being stored. LDX follows the same rule
// in its dp and absolute forms.
template <class C> void cpu_op_stx_dpy_x8() { store<C, Byte, reg_x<C>, address_dp_y<C>>(); }
template <class C> void cpu_op_stx_dpy_x16() { store<C, Word, reg_x<C>, address_dp_y<C>>(); }
template <class C> void cpu_op_sta_dpily_m8() { store<C, Byte, reg_a<C>, address_dp_indirect_long_y<C>>(); }
template <class C> void cpu_op_sta_dpily_m16() { store<C, Word, reg_a<C>, address_dp_indirect_long_y<C>>(); }
template <class C> void cpu_op_tya_m8() { transfer<C, Byte, reg_y<C>, reg_a<C>>(); }
template <class C> void cpu_op_tya_m16() { transfer<C, Word, reg_y<C>, reg_a<C>>(); }
template <class C> void cpu_op_sta_absy_m8() { store<C, Byte, reg_a<C>, address_abs_y<C>>(); }
template <class C> void cpu_op_sta_absy_m16() { store<C, Word, reg_a<C>, address_abs_y<C>>(); }
// With 8-bit index registers in native mode the high byte of X is zero, so S ends up in page zero.
// No flags change, in contrast to TSX.
template <class C> void cpu_op_txs() { transfer_to_stack<C, reg_x<C>>(); }
// Both index registers share the X flag, so source and destination widths agree here, unlike in
// transfers to or from A.
template <class C> void cpu_op_txy_x8() { transfer<C, Byte, reg_x<C>, reg_y<C>>(); }
template <class C> void cpu_op_txy_x16() { transfer<C, Word, reg_x<C>, reg_y<C>>(); }
// STZ offers only the dp and absolute modes, each plain or indexed by X, so there are no long or
// indirect variants to look for.
template <class C> void cpu_op_stz_abs_m8() { store_zero<C, Byte, address_abs<C>>(); }
template <class C> void cpu_op_stz_abs_m16() { store_zero<C, Word, address_abs<C>>(); }
template <class C> void cpu_op_sta_absx_m8() { store<C, Byte, reg_a<C>, address_abs_x<C>>(); }
template <class C> void cpu_op_sta_absx_m16() { store<C, Word, reg_a<C>, address_abs_x<C>>(); }
template <class C> void cpu_op_stz_absx_m8() { store_zero<C, Byte, address_abs_x<C>>(); }
template <class C> void cpu_op_stz_absx_m16() { store_zero<C, Word, address_abs_x<C>>(); }
template <class C> void cpu_op_sta_longx_m8() { store<C, Byte, reg_a<C>, address_long_x<C>>(); }
template <class C> void cpu_op_sta_longx_m16() { store<C, Word, reg_a<C>, address_long_x<C>>(); }
// The arguments of load are width, destination register and value source. Loads set N and Z from
// the value at that width: 0x80 sets N as a Byte, while 0x0080 as a Word does not.
template <class C> void cpu_op_ldy_imm_x8() { load<C, Byte, reg_y<C>, immediate<C, Byte>>(); }
template <class C> void cpu_op_ldy_imm_x16() { load<C, Word, reg_y<C>, immediate<C, Word>>(); }
template <class C> void cpu_op_lda_dpxi_m8() { load<C, Byte, reg_a<C>, from_memory<C, Byte, address_dp_x_indirect<C>>>(); }
template <class C> void cpu_op_lda_dpxi_m16() { load<C, Word, reg_a<C>, from_memory<C, Word, address_dp_x_indirect<C>>>(); }
template <class C> void cpu_op_ldx_imm_x8() { load<C, Byte, reg_x<C>, immediate<C, Byte>>(); }
template <class C> void cpu_op_ldx_imm_x16() { load<C, Word, reg_x<C>, immediate<C, Word>>(); }
template <class C> void cpu_op_lda_sr_m8() { load<C, Byte, reg_a<C>, from_memory<C, Byte, address_sr<C>>>(); }
template <class C> void cpu_op_lda_sr_m16() { load<C, Word, reg_a<C>, from_memory<C, Word, address_sr<C>>>(); }
template <class C> void cpu_op_ldy_dp_x8() { load<C, Byte, reg_y<C>, from_memory<C, Byte, address_dp<C>>>(); }
template <class C> void cpu_op_ldy_dp_x16() { load<C, Word, reg_y<C>, from_memory<C, Word, address_dp<C>>>(); }
template <class C> void cpu_op_lda_dp_m8() { load<C, Byte, reg_a<C>, from_memory<C, Byte, address_dp<C>>>(); }
template <class C> void cpu_op_lda_dp_m16() { load<C, Word, reg_a<C>, from_memory<C, Word, address_dp<C>>>(); }
template <class C> void cpu_op_ldx_dp_x8() { load<C, Byte, reg_x<C>, from_memory<C, Byte, address_dp<C>>>(); }
template <class C> void cpu_op_ldx_dp_x16() { load<C, Word, reg_x<C>, from_memory<C, Word, address_dp<C>>>(); }
template <class C> void cpu_op_lda_dpil_m8() { load<C, Byte, reg_a<C>, from_memory<C, Byte, address_dp_indirect_long<C>>>(); }
template <class C> void cpu_op_lda_dpil_m16() { load<C, Word, reg_a<C>, from_memory<C, Word, address_dp_indirect_long<C>>>(); }
// The destination sets the width, so with 16-bit index registers all of A is copied even when M
// makes the accumulator 8 bits wide. A stale upper byte then ends up in Y, and the same holds for
// TAX.
template <class C> void cpu_op_tay_x8() { transfer<C, Byte, reg_a<C>, reg_y<C>>(); }
template <class C> void cpu_op_tay_x16() { transfer<C, Word, reg_a<C>, reg_y<C>>(); }
template <class C> void cpu_op_lda_imm_m8() { load<C, Byte, reg_a<C>, immediate<C, Byte>>(); }
template <class C> void cpu_op_lda_imm_m16() { load<C, Word, reg_a<C>, immediate<C, Word>>(); }
template <class C> void cpu_op_tax_x8() { transfer<C, Byte, reg_a<C>, reg_x<C>>(); }
template <class C> void cpu_op_tax_x16() { transfer<C, Word, reg_a<C>, reg_x<C>>(); }
// Pulls one byte, sets N and Z from it, and redirects later absolute and plain indirect data
// accesses to the new bank. Instruction fetch is unaffected, since it uses the program bank.
template <class C> void cpu_op_plb() { pull_data_bank<C>(); }
template <class C> void cpu_op_ldy_abs_x8() { load<C, Byte, reg_y<C>, from_memory<C, Byte, address_abs<C>>>(); }
template <class C> void cpu_op_ldy_abs_x16() { load<C, Word, reg_y<C>, from_memory<C, Word, address_abs<C>>>(); }
template <class C> void cpu_op_lda_abs_m8() { load<C, Byte, reg_a<C>, from_memory<C, Byte, address_abs<C>>>(); }
template <class C> void cpu_op_lda_abs_m16() { load<C, Word, reg_a<C>, from_memory<C, Word, address_abs<C>>>(); }
template <class C> void cpu_op_ldx_abs_x8() { load<C, Byte, reg_x<C>, from_memory<C, Byte, address_abs<C>>>(); }
template <class C> void cpu_op_ldx_abs_x16() { load<C, Word, reg_x<C>, from_memory<C, Word, address_abs<C>>>(); }
template <class C> void cpu_op_lda_long_m8() { load<C, Byte, reg_a<C>, from_memory<C, Byte, address_long<C>>>(); }
template <class C> void cpu_op_lda_long_m16() { load<C, Word, reg_a<C>, from_memory<C, Word, address_long<C>>>(); }
// Carry set after a compare means the register was above or equal to the operand, unsigned.
// Equality counts as taken.
template <class C> void cpu_op_bcs() { branch<C, if_carry_set<C>, true>(); }
template <class C> void cpu_op_lda_dpiy_m8() { load<C, Byte, reg_a<C>, from_memory<C, Byte, address_dp_indirect_y<C>>>(); }
template <class C> void cpu_op_lda_dpiy_m16() { load<C, Word, reg_a<C>, from_memory<C, Word, address_dp_indirect_y<C>>>(); }
template <class C> void cpu_op_lda_dpi_m8() { load<C, Byte, reg_a<C>, from_memory<C, Byte, address_dp_indirect<C>>>(); }
template <class C> void cpu_op_lda_dpi_m16() { load<C, Word, reg_a<C>, from_memory<C, Word, address_dp_indirect<C>>>(); }
template <class C> void cpu_op_lda_sriy_m8() { load<C, Byte, reg_a<C>, from_memory<C, Byte, address_sr_indirect_y<C>>>(); }
template <class C> void cpu_op_lda_sriy_m16() { load<C, Word, reg_a<C>, from_memory<C, Word, address_sr_indirect_y<C>>>(); }
template <class C> void cpu_op_ldy_dpx_x8() { load<C, Byte, reg_y<C>, from_memory<C, Byte, address_dp_x<C>>>(); }
template <class C> void cpu_op_ldy_dpx_x16() { load<C, Word, reg_y<C>, from_memory<C, Word, address_dp_x<C>>>(); }
template <class C> void cpu_op_lda_dpx_m8() { load<C, Byte, reg_a<C>, from_memory<C, Byte, address_dp_x<C>>>(); }
template <class C> void cpu_op_lda_dpx_m16() { load<C, Word, reg_a<C>, from_memory<C, Word, address_dp_x<C>>>(); }
template <class C> void cpu_op_ldx_dpy_x8() { load<C, Byte, reg_x<C>, from_memory<C, Byte, address_dp_y<C>>>(); }
template <class C> void cpu_op_ldx_dpy_x16() { load<C, Word, reg_x<C>, from_memory<C, Word, address_dp_y<C>>>(); }
template <class C> void cpu_op_lda_dpily_m8() { load<C, Byte, reg_a<C>, from_memory<C, Byte, address_dp_indirect_long_y<C>>>(); }
template <class C> void cpu_op_lda_dpily_m16() { load<C, Word, reg_a<C>, from_memory<C, Word, address_dp_indirect_long_y<C>>>(); }
// The processor has no instruction that directly sets V as its counterpart, though SEP can do it
// with a mask.
template <class C> void cpu_op_clv() { clear_overflow<C>(); }
template <class C> void cpu_op_lda_absy_m8() { load<C, Byte, reg_a<C>, from_memory<C, Byte, address_abs_y<C>>>(); }
template <class C> void cpu_op_lda_absy_m16() { load<C, Word, reg_a<C>, from_memory<C, Word, address_abs_y<C>>>(); }
// The Byte form copies the low half of S, which loses the page in native mode: S = 0x1FF0 gives X
// = 0xF0.
template <class C> void cpu_op_tsx_x8() { transfer<C, Byte, reg_s<C>, reg_x<C>>(); }
template <class C> void cpu_op_tsx_x16() { transfer<C, Word, reg_s<C>, reg_x<C>>(); }
template <class C> void cpu_op_tyx_x8() { transfer<C, Byte, reg_y<C>, reg_x<C>>(); }
template <class C> void cpu_op_tyx_x16() { transfer<C, Word, reg_y<C>, reg_x<C>>(); }
template <class C> void cpu_op_ldy_absx_x8() { load<C, Byte, reg_y<C>, from_memory<C, Byte, address_abs_x<C>>>(); }
template <class C> void cpu_op_ldy_absx_x16() { load<C, Word, reg_y<C>, from_memory<C, Word, address_abs_x<C>>>(); }
template <class C> void cpu_op_lda_absx_m8() { load<C, Byte, reg_a<C>, from_memory<C, Byte, address_abs_x<C>>>(); }
template <class C> void cpu_op_lda_absx_m16() { load<C, Word, reg_a<C>, from_memory<C, Word, address_abs_x<C>>>(); }
template <class C> void cpu_op_ldx_absy_x8() { load<C, Byte, reg_x<C>, from_memory<C, Byte, address_abs_y<C>>>(); }
template <class C> void cpu_op_ldx_absy_x16() { load<C, Word, reg_x<C>, from_memory<C, Word, address_abs_y<C>>>(); }
template <class C> void cpu_op_lda_longx_m8() { load<C, Byte, reg_a<C>, from_memory<C, Byte, address_long_x<C>>>(); }
template <class C> void cpu_op_lda_longx_m16() { load<C, Word, reg_a<C>, from_memory<C, Word, address_long_x<C>>>(); }
// A compare subtracts the operand from the register, keeps the flags and drops the result. The
// incoming carry is not used and V is not affected. As a Byte, 0x10 against 0x20 gives 0xF0: N
// set, Z clear, and carry clear because a borrow was needed.
template <class C> void cpu_op_cpy_imm_x8() { compare<C, Byte, reg_y<C>, immediate<C, Byte>>(); }
template <class C> void cpu_op_cpy_imm_x16() { compare<C, Word, reg_y<C>, immediate<C, Word>>(); }
// CMP takes its width from M, where CPX and CPY follow the X flag. Unlike SBC it ignores decimal
// mode, so it cannot be built on the subtraction body without handling that.
template <class C> void cpu_op_cmp_dpxi_m8() { compare<C, Byte, reg_a<C>, from_memory<C, Byte, address_dp_x_indirect<C>>>(); }
template <class C> void cpu_op_cmp_dpxi_m16() { compare<C, Word, reg_a<C>, from_memory<C, Word, address_dp_x_indirect<C>>>(); }
// Clears the status bits that are set in the immediate mask. In native mode, REP #0x30 clears M
// and X and makes A and the index registers 16 bits wide, so the next opcode needs its Word
// handler. In emulation mode those two bits stay set. The mask is one byte at both widths.
template <class C> void cpu_op_rep_imm() { reset_status_bits<C>(); }
template <class C> void cpu_op_cmp_sr_m8() { compare<C, Byte, reg_a<C>, from_memory<C, Byte, address_sr<C>>>(); }
template <class C> void cpu_op_cmp_sr_m16() { compare<C, Word, reg_a<C>, from_memory<C, Word, address_sr<C>>>(); }
template <class C> void cpu_op_cpy_dp_x8() { compare<C, Byte, reg_y<C>, from_memory<C, Byte, address_dp<C>>>(); }
template <class C> void cpu_op_cpy_dp_x16() { compare<C, Word, reg_y<C>, from_memory<C, Word, address_dp<C>>>(); }
template <class C> void cpu_op_cmp_dp_m8() { compare<C, Byte, reg_a<C>, from_memory<C, Byte, address_dp<C>>>(); }
template <class C> void cpu_op_cmp_dp_m16() { compare<C, Word, reg_a<C>, from_memory<C, Word, address_dp<C>>>(); }
// Memory decrements follow M, even when the value is used as an index. A Word at 0x0100 becomes
// 0x00FF, which borrows from the upper byte; a Byte decrement of the low half alone would leave
// 0x01FF.
template <class C> void cpu_op_dec_dp_m8() { modify_memory<C, Byte, address_dp<C>, decrement<C, Byte>>(); }
template <class C> void cpu_op_dec_dp_m16() { modify_memory<C, Word, address_dp<C>, decrement<C, Word>>(); }
template <class C> void cpu_op_cmp_dpil_m8() { compare<C, Byte, reg_a<C>, from_memory<C, Byte, address_dp_indirect_long<C>>>(); }
template <class C> void cpu_op_cmp_dpil_m16() { compare<C, Word, reg_a<C>, from_memory<C, Word, address_dp_indirect_long<C>>>(); }
template <class C> void cpu_op_iny_x8() { modify_register<C, Byte, reg_y<C>, increment<C, Byte>>(); }
template <class C> void cpu_op_iny_x16() { modify_register<C, Word, reg_y<C>, increment<C, Word>>(); }
template <class C> void cpu_op_cmp_imm_m8() { compare<C, Byte, reg_a<C>, immediate<C, Byte>>(); }
template <class C> void cpu_op_cmp_imm_m16() { compare<C, Word, reg_a<C>, immediate<C, Word>>(); }
template <class C> void cpu_op_dex_x8() { modify_register<C, Byte, reg_x<C>, decrement<C, Byte>>(); }
template <class C> void cpu_op_dex_x16() { modify_register<C, Word, reg_x<C>, decrement<C, Word>>(); }
// On the processor, WAI halts execution until an interrupt arrives. With IRQ disabled, an IRQ
// still ends the wait, and execution goes on with the next instruction without entering the
// handler.
template <class C> void cpu_op_wai() { C::wai(); }
template <class C> void cpu_op_cpy_abs_x8() { compare<C, Byte, reg_y<C>, from_memory<C, Byte, address_abs<C>>>(); }
template <class C> void cpu_op_cpy_abs_x16() { compare<C, Word, reg_y<C>, from_memory<C, Word, address_abs<C>>>(); }
template <class C> void cpu_op_cmp_abs_m8() { compare<C, Byte, reg_a<C>, from_memory<C, Byte, address_abs<C>>>(); }
template <class C> void cpu_op_cmp_abs_m16() { compare<C, Word, reg_a<C>, from_memory<C, Word, address_abs<C>>>(); }
template <class C> void cpu_op_dec_abs_m8() { modify_memory<C, Byte, address_abs<C>, decrement<C, Byte>>(); }
template <class C> void cpu_op_dec_abs_m16() { modify_memory<C, Word, address_abs<C>, decrement<C, Word>>(); }
template <class C> void cpu_op_cmp_long_m8() { compare<C, Byte, reg_a<C>, from_memory<C, Byte, address_long<C>>>(); }
template <class C> void cpu_op_cmp_long_m16() { compare<C, Word, reg_a<C>, from_memory<C, Word, address_long<C>>>(); }
// Tests Z, which loads, transfers and pulls into A, X or Y also set, so no compare is needed
// before it.
template <class C> void cpu_op_bne() { branch<C, if_not_equal<C>, true>(); }
template <class C> void cpu_op_cmp_dpiy_m8() { compare<C, Byte, reg_a<C>, from_memory<C, Byte, address_dp_indirect_y<C>>>(); }
template <class C> void cpu_op_cmp_dpiy_m16() { compare<C, Word, reg_a<C>, from_memory<C, Word, address_dp_indirect_y<C>>>(); }
template <class C> void cpu_op_cmp_dpi_m8() { compare<C, Byte, reg_a<C>, from_memory<C, Byte, address_dp_indirect<C>>>(); }
template <class C> void cpu_op_cmp_dpi_m16() { compare<C, Word, reg_a<C>, from_memory<C, Word, address_dp_indirect<C>>>(); }
template <class C> void cpu_op_cmp_sriy_m8() { compare<C, Byte, reg_a<C>, from_memory<C, Byte, address_sr_indirect_y<C>>>(); }
template <class C> void cpu_op_cmp_sriy_m16() { compare<C, Word, reg_a<C>, from_memory<C, Word, address_sr_indirect_y<C>>>(); }
// Pushes the 16-bit word stored at the direct page address and does not follow it any further. The
// push is two bytes whatever M and X say, and no flags change.
template <class C> void cpu_op_pei_dpi() { push_effective_indirect<C>(); }
template <class C> void cpu_op_cmp_dpx_m8() { compare<C, Byte, reg_a<C>, from_memory<C, Byte, address_dp_x<C>>>(); }
template <class C> void cpu_op_cmp_dpx_m16() { compare<C, Word, reg_a<C>, from_memory<C, Word, address_dp_x<C>>>(); }
template <class C> void cpu_op_dec_dpx_m8() { modify_memory<C, Byte, address_dp_x<C>, decrement<C, Byte>>(); }
template <class C> void cpu_op_dec_dpx_m16() { modify_memory<C, Word, address_dp_x<C>, decrement<C, Word>>(); }
template <class C> void cpu_op_cmp_dpily_m8() { compare<C, Byte, reg_a<C>, from_memory<C, Byte, address_dp_indirect_long_y<C>>>(); }
template <class C> void cpu_op_cmp_dpily_m16() { compare<C, Word, reg_a<C>, from_memory<C, Word, address_dp_indirect_long_y<C>>>(); }
// Returns ADC and SBC to binary arithmetic. Other operations, such as increment and compare, do
// not depend on this bit.
template <class C> void cpu_op_cld() { clear_status_bit<C, P_DECIMAL>(); }
template <class C> void cpu_op_cmp_absy_m8() { compare<C, Byte, reg_a<C>, from_memory<C, Byte, address_abs_y<C>>>(); }
template <class C> void cpu_op_cmp_absy_m16() { compare<C, Word, reg_a<C>, from_memory<C, Word, address_abs_y<C>>>(); }
template <class C> void cpu_op_phx_x8() { push_register<C, Byte, reg_x<C>>(); }
template <class C> void cpu_op_phx_x16() { push_register<C, Word, reg_x<C>>(); }
// On the processor, STP stops the clock until a reset; unlike WAI, an interrupt does not resume
// it.
template <class C> void cpu_op_stp() { C::stp(); }
// Reads a three-byte pointer from bank 0 and loads both the program counter and the program bank
// from it, where the shorter JMP through a pointer keeps the current bank.
template <class C> void cpu_op_jml_absil() { jump_indirect_long<C>(); }
template <class C> void cpu_op_cmp_absx_m8() { compare<C, Byte, reg_a<C>, from_memory<C, Byte, address_abs_x<C>>>(); }
template <class C> void cpu_op_cmp_absx_m16() { compare<C, Word, reg_a<C>, from_memory<C, Word, address_abs_x<C>>>(); }
template <class C> void cpu_op_dec_absx_m8() { modify_memory<C, Byte, address_abs_x<C>, decrement<C, Byte>>(); }
template <class C> void cpu_op_dec_absx_m16() { modify_memory<C, Word, address_abs_x<C>, decrement<C, Word>>(); }
template <class C> void cpu_op_cmp_longx_m8() { compare<C, Byte, reg_a<C>, from_memory<C, Byte, address_long_x<C>>>(); }
template <class C> void cpu_op_cmp_longx_m16() { compare<C, Word, reg_a<C>, from_memory<C, Word, address_long_x<C>>>(); }
template <class C> void cpu_op_cpx_imm_x8() { compare<C, Byte, reg_x<C>, immediate<C, Byte>>(); }
template <class C> void cpu_op_cpx_imm_x16() { compare<C, Word, reg_x<C>, immediate<C, Word>>(); }
// Subtracts the operand and the inverted carry from A. With carry set, Byte 0x10 - 0x01 gives
// 0x0F; with carry clear it gives 0x0E. Carry stays set when no borrow was needed, so multi-part
// subtractions can be chained. Like add_memory, the body takes the address template directly.
template <class C> void cpu_op_sbc_dpxi_m8() { subtract_memory<C, Byte, address_dp_x_indirect<C>>(); }
template <class C> void cpu_op_sbc_dpxi_m16() { subtract_memory<C, Word, address_dp_x_indirect<C>>(); }
// The counterpart of REP: it sets the status bits named in the mask. Setting X in native mode
// clears the high bytes of X and Y for good, so a later REP does not bring them back, while
// setting M preserves the upper byte of A.
template <class C> void cpu_op_sep_imm() { set_status_bits<C>(); }
template <class C> void cpu_op_sbc_sr_m8() { subtract_memory<C, Byte, address_sr<C>>(); }
template <class C> void cpu_op_sbc_sr_m16() { subtract_memory<C, Word, address_sr<C>>(); }
template <class C> void cpu_op_cpx_dp_x8() { compare<C, Byte, reg_x<C>, from_memory<C, Byte, address_dp<C>>>(); }
template <class C> void cpu_op_cpx_dp_x16() { compare<C, Word, reg_x<C>, from_memory<C, Word, address_dp<C>>>(); }
template <class C> void cpu_op_sbc_dp_m8() { subtract_memory<C, Byte, address_dp<C>>(); }
template <class C> void cpu_op_sbc_dp_m16() { subtract_memory<C, Word, address_dp<C>>(); }
template <class C> void cpu_op_inc_dp_m8() { modify_memory<C, Byte, address_dp<C>, increment<C, Byte>>(); }
template <class C> void cpu_op_inc_dp_m16() { modify_memory<C, Word, address_dp<C>, increment<C, Word>>(); }
template <class C> void cpu_op_sbc_dpil_m8() { subtract_memory<C, Byte, address_dp_indirect_long<C>>(); }
template <class C> void cpu_op_sbc_dpil_m16() { subtract_memory<C, Word, address_dp_indirect_long<C>>(); }
template <class C> void cpu_op_inx_x8() { modify_register<C, Byte, reg_x<C>, increment<C, Byte>>(); }
template <class C> void cpu_op_inx_x16() { modify_register<C, Word, reg_x<C>, increment<C, Word>>(); }
// Kept apart from subtract_memory for the same reason as in addition: the operand has no address
// template.
template <class C> void cpu_op_sbc_imm_m8() { subtract_immediate<C, Byte>(); }
template <class C> void cpu_op_sbc_imm_m16() { subtract_immediate<C, Word>(); }
// Nothing changes except the program counter, yet the instruction takes two cycles on the
// processor, so it still counts for programs that time themselves with it.
template <class C> void cpu_op_nop() { no_operation<C>(); }
// Swaps the two halves of A at either width, so no suffix is needed. N and Z come from the new low
// byte alone: 0x8001 becomes 0x0180, and N is set because the low byte is 0x80.
template <class C> void cpu_op_xba() { exchange_accumulator_bytes<C>(); }
template <class C> void cpu_op_cpx_abs_x8() { compare<C, Byte, reg_x<C>, from_memory<C, Byte, address_abs<C>>>(); }
template <class C> void cpu_op_cpx_abs_x16() { compare<C, Word, reg_x<C>, from_memory<C, Word, address_abs<C>>>(); }
template <class C> void cpu_op_sbc_abs_m8() { subtract_memory<C, Byte, address_abs<C>>(); }
template <class C> void cpu_op_sbc_abs_m16() { subtract_memory<C, Word, address_abs<C>>(); }
template <class C> void cpu_op_inc_abs_m8() { modify_memory<C, Byte, address_abs<C>, increment<C, Byte>>(); }
template <class C> void cpu_op_inc_abs_m16() { modify_memory<C, Word, address_abs<C>, increment<C, Word>>(); }
template <class C> void cpu_op_sbc_long_m8() { subtract_memory<C, Byte, address_long<C>>(); }
template <class C> void cpu_op_sbc_long_m16() { subtract_memory<C, Word, address_long<C>>(); }
// Taken when Z is set, the opposite predicate to BNE.
template <class C> void cpu_op_beq() { branch<C, if_equal<C>, true>(); }
template <class C> void cpu_op_sbc_dpiy_m8() { subtract_memory<C, Byte, address_dp_indirect_y<C>>(); }
template <class C> void cpu_op_sbc_dpiy_m16() { subtract_memory<C, Word, address_dp_indirect_y<C>>(); }
template <class C> void cpu_op_sbc_dpi_m8() { subtract_memory<C, Byte, address_dp_indirect<C>>(); }
template <class C> void cpu_op_sbc_dpi_m16() { subtract_memory<C, Word, address_dp_indirect<C>>(); }
template <class C> void cpu_op_sbc_sriy_m8() { subtract_memory<C, Byte, address_sr_indirect_y<C>>(); }
template <class C> void cpu_op_sbc_sriy_m16() { subtract_memory<C, Word, address_sr_indirect_y<C>>(); }
// Pushes the 16-bit operand itself; despite the suffix, nothing is read from that address. It is
// the way to push a constant without using a register.
template <class C> void cpu_op_pea_abs() { push_effective_absolute<C>(); }
template <class C> void cpu_op_sbc_dpx_m8() { subtract_memory<C, Byte, address_dp_x<C>>(); }
template <class C> void cpu_op_sbc_dpx_m16() { subtract_memory<C, Word, address_dp_x<C>>(); }
template <class C> void cpu_op_inc_dpx_m8() { modify_memory<C, Byte, address_dp_x<C>, increment<C, Byte>>(); }
template <class C> void cpu_op_inc_dpx_m16() { modify_memory<C, Word, address_dp_x<C>, increment<C, Word>>(); }
template <class C> void cpu_op_sbc_dpily_m8() { subtract_memory<C, Byte, address_dp_indirect_long_y<C>>(); }
template <class C> void cpu_op_sbc_dpily_m16() { subtract_memory<C, Word, address_dp_indirect_long_y<C>>(); }
// In decimal mode ADC and SBC work on packed decimal digits: 0x09 + 0x01 with carry clear gives
// 0x10, not 0x0A. Both the memory and the immediate bodies depend on this bit.
template <class C> void cpu_op_sed() { set_status_bit<C, P_DECIMAL>(); }
template <class C> void cpu_op_sbc_absy_m8() { subtract_memory<C, Byte, address_abs_y<C>>(); }
template <class C> void cpu_op_sbc_absy_m16() { subtract_memory<C, Word, address_abs_y<C>>(); }
// Follows the X flag, so it must run at the width that was in force for the matching PHX.
template <class C> void cpu_op_plx_x8() { pull_register<C, Byte, reg_x<C>>(); }
template <class C> void cpu_op_plx_x16() { pull_register<C, Word, reg_x<C>>(); }
// Swaps carry with the emulation bit, so CLC then XCE enters native mode and the old mode is left
// in carry. Entering emulation forces M and X to 1, clears the high bytes of the index registers
// and sets the high byte of S to 0x01. Handler selection by width must be refreshed afterwards.
template <class C> void cpu_op_xce() { exchange_carry_emulation<C>(); }
// Reads its target from a table in the program bank, like the indexed JMP, and pushes a 16-bit
// return address like plain JSR, so it is paired with RTS and not RTL.
template <class C> void cpu_op_jsr_absxi() { call_indexed_indirect<C>(); }
template <class C> void cpu_op_sbc_absx_m8() { subtract_memory<C, Byte, address_abs_x<C>>(); }
template <class C> void cpu_op_sbc_absx_m16() { subtract_memory<C, Word, address_abs_x<C>>(); }
// The indexed read-modify-write forms must write to the very address they read, so X is applied
// once, when the address is formed.
template <class C> void cpu_op_inc_absx_m8() { modify_memory<C, Byte, address_abs_x<C>, increment<C, Byte>>(); }
template <class C> void cpu_op_inc_absx_m16() { modify_memory<C, Word, address_abs_x<C>, increment<C, Word>>(); }
// X is added to the whole 24-bit address, so the access can move into the next bank: 0x12FFFF with
// X = 1 reaches 0x130000.
template <class C> void cpu_op_sbc_longx_m8() { subtract_memory<C, Byte, address_long_x<C>>(); }
template <class C> void cpu_op_sbc_longx_m16() { subtract_memory<C, Word, address_long_x<C>>(); }
