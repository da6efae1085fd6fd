// One handler per sound-processor opcode, on a register view R (see
// spc700_operations.h); spc700_opcode_grid.h places them in their slots.
#pragma once
#include "sound/spc700_operations.h"

// 00 NOP
template <class R> SPC700_INLINE void spc700_op_nop(R&) {}
// 01 TCALL 0
template <class R> SPC700_INLINE void spc700_op_tcall_0(R& r) { spc700_tcall<0>(r); }
// 02 SET1 d.0
template <class R> SPC700_INLINE void spc700_op_set1_0(R& r) { spc700_set1<0>(r); }
// 03 BBS d.0,r
template <class R> SPC700_INLINE void spc700_op_bbs_0(R& r) { spc700_bbs<0>(r); }
// 04 OR A,d
template <class R> SPC700_INLINE void spc700_op_or_a_dp(R& r) { spc700_alu_a<SpcOr>(r, spc700_read_dp(r)); }
// 05 OR A,!a
template <class R> SPC700_INLINE void spc700_op_or_a_abs(R& r) { spc700_alu_a<SpcOr>(r, spc700_read_abs(r)); }
// 06 OR A,(X)
template <class R> SPC700_INLINE void spc700_op_or_a_ix(R& r) { spc700_alu_a<SpcOr>(r, spc700_read_ix(r)); }
// 07 OR A,[d+X]
template <class R> SPC700_INLINE void spc700_op_or_a_dpxi(R& r) { spc700_alu_a<SpcOr>(r, spc700_read_dpxi(r)); }
// 08 OR A,#i
template <class R> SPC700_INLINE void spc700_op_or_a_imm(R& r) { spc700_alu_a<SpcOr>(r, spc700_fetch(r)); }
// 09 OR dd,ds
template <class R> SPC700_INLINE void spc700_op_or_dd_ds(R& r) { spc700_alu_dd_ds<SpcOr>(r); }
// 0A OR1 C,m.b
template <class R> SPC700_INLINE void spc700_op_or1_c_mb(R& r) { spc700_or1<false>(r); }
// 0B ASL d
template <class R> SPC700_INLINE void spc700_op_asl_dp(R& r) { spc700_rmw_dp<SpcAsl>(r); }
// 0C ASL !a
template <class R> SPC700_INLINE void spc700_op_asl_abs(R& r) { spc700_rmw_abs<SpcAsl>(r); }
// 0D PUSH PSW
template <class R> SPC700_INLINE void spc700_op_push_psw(R& r) { spc700_push(r, spc700_packed_status(r)); }
// 0E TSET1 !a
template <class R> SPC700_INLINE void spc700_op_tset1_abs(R& r) { spc700_test_and_change<true>(r); }
// 0F BRK
template <class R> SPC700_INLINE void spc700_op_brk(R& r) {
    spc700_push16(r, r.pc);
    spc700_push(r, spc700_packed_status(r));
    r.psw = static_cast<uint8_t>((r.psw | SPC_FLAG_B) & ~SPC_FLAG_I);
    r.pc = spc700_vector<R>(0x1E);
}
// 10 BPL r
template <class R> SPC700_INLINE void spc700_op_bpl(R& r) { spc700_branch_if(r, !(r.nz & SPC_FLAG_N)); }
// 11 TCALL 1
template <class R> SPC700_INLINE void spc700_op_tcall_1(R& r) { spc700_tcall<1>(r); }
// 12 CLR1 d.0
template <class R> SPC700_INLINE void spc700_op_clr1_0(R& r) { spc700_clr1<0>(r); }
// 13 BBC d.0,r
template <class R> SPC700_INLINE void spc700_op_bbc_0(R& r) { spc700_bbc<0>(r); }
// 14 OR A,d+X
template <class R> SPC700_INLINE void spc700_op_or_a_dpx(R& r) { spc700_alu_a<SpcOr>(r, spc700_read_dpx(r)); }
// 15 OR A,!a+X
template <class R> SPC700_INLINE void spc700_op_or_a_absx(R& r) { spc700_alu_a<SpcOr>(r, spc700_read_absx(r)); }
// 16 OR A,!a+Y
template <class R> SPC700_INLINE void spc700_op_or_a_absy(R& r) { spc700_alu_a<SpcOr>(r, spc700_read_absy(r)); }
// 17 OR A,[d]+Y
template <class R> SPC700_INLINE void spc700_op_or_a_dpiy(R& r) { spc700_alu_a<SpcOr>(r, spc700_read_dpiy(r)); }
// 18 OR d,#i
template <class R> SPC700_INLINE void spc700_op_or_dp_imm(R& r) { spc700_alu_dp_imm<SpcOr>(r); }
// 19 OR (X),(Y)
template <class R> SPC700_INLINE void spc700_op_or_ix_iy(R& r) { spc700_alu_ix_iy<SpcOr>(r); }
// 1A DECW d
template <class R> SPC700_INLINE void spc700_op_decw_dp(R& r) {
    const uint8_t d = spc700_fetch(r);
    const uint16_t w = static_cast<uint16_t>(spc700_read_word_dp(r, d) - 1);
    spc700_write_word_dp(r, d, w);
    spc700_set_nz16(r, w);
}
// 1B ASL d+X
template <class R> SPC700_INLINE void spc700_op_asl_dpx(R& r) { spc700_rmw_dpx<SpcAsl>(r); }
// 1C ASL A
template <class R> SPC700_INLINE void spc700_op_asl_a(R& r) { r.a = SpcAsl::apply(r, r.a); }
// 1D DEC X
template <class R> SPC700_INLINE void spc700_op_dec_x(R& r) { r.x = SpcDec::apply(r, r.x); }
// 1E CMP X,!a
template <class R> SPC700_INLINE void spc700_op_cmp_x_abs(R& r) { SpcCmp::apply(r, r.x, spc700_read_abs(r)); }
// 1F JMP [!a+X]
template <class R> SPC700_INLINE void spc700_op_jmp_absxi(R& r) {
    const uint16_t p = spc700_addr_absx(r);
    const unsigned lo = spc700_abs_read(r.ram, p);
    r.pc = static_cast<uint16_t>(lo | spc700_abs_read(r.ram, static_cast<uint16_t>(p + 1)) << 8);
}
// 20 CLRP
template <class R> SPC700_INLINE void spc700_op_clrp(R& r) {
    r.psw = static_cast<uint8_t>(r.psw & ~SPC_FLAG_P);
    spc700_select_direct_page(r);
}
// 21 TCALL 2
template <class R> SPC700_INLINE void spc700_op_tcall_2(R& r) { spc700_tcall<2>(r); }
// 22 SET1 d.1
template <class R> SPC700_INLINE void spc700_op_set1_1(R& r) { spc700_set1<1>(r); }
// 23 BBS d.1,r
template <class R> SPC700_INLINE void spc700_op_bbs_1(R& r) { spc700_bbs<1>(r); }
// 24 AND A,d
template <class R> SPC700_INLINE void spc700_op_and_a_dp(R& r) { spc700_alu_a<SpcAnd>(r, spc700_read_dp(r)); }
// 25 AND A,!a
template <class R> SPC700_INLINE void spc700_op_and_a_abs(R& r) { spc700_alu_a<SpcAnd>(r, spc700_read_abs(r)); }
// 26 AND A,(X)
template <class R> SPC700_INLINE void spc700_op_and_a_ix(R& r) { spc700_alu_a<SpcAnd>(r, spc700_read_ix(r)); }
// 27 AND A,[d+X]
template <class R> SPC700_INLINE void spc700_op_and_a_dpxi(R& r) { spc700_alu_a<SpcAnd>(r, spc700_read_dpxi(r)); }
// 28 AND A,#i
template <class R> SPC700_INLINE void spc700_op_and_a_imm(R& r) { spc700_alu_a<SpcAnd>(r, spc700_fetch(r)); }
// 29 AND dd,ds
template <class R> SPC700_INLINE void spc700_op_and_dd_ds(R& r) { spc700_alu_dd_ds<SpcAnd>(r); }
// 2A OR1 C,/m.b
template <class R> SPC700_INLINE void spc700_op_or1_c_not_mb(R& r) { spc700_or1<true>(r); }
// 2B ROL d
template <class R> SPC700_INLINE void spc700_op_rol_dp(R& r) { spc700_rmw_dp<SpcRol>(r); }
// 2C ROL !a
template <class R> SPC700_INLINE void spc700_op_rol_abs(R& r) { spc700_rmw_abs<SpcRol>(r); }
// 2D PUSH A
template <class R> SPC700_INLINE void spc700_op_push_a(R& r) { spc700_push(r, r.a); }
// 2E CBNE d,r
template <class R> SPC700_INLINE void spc700_op_cbne_dp(R& r) {
    const uint8_t m = spc700_read_dp(r);
    spc700_branch_if(r, r.a != m);
}
// 2F BRA r
template <class R> SPC700_INLINE void spc700_op_bra(R& r) {
    const int8_t displacement = static_cast<int8_t>(spc700_fetch(r));
    r.pc = static_cast<uint16_t>(r.pc + displacement);
}
// 30 BMI r
template <class R> SPC700_INLINE void spc700_op_bmi(R& r) { spc700_branch_if(r, r.nz & SPC_FLAG_N); }
// 31 TCALL 3
template <class R> SPC700_INLINE void spc700_op_tcall_3(R& r) { spc700_tcall<3>(r); }
// 32 CLR1 d.1
template <class R> SPC700_INLINE void spc700_op_clr1_1(R& r) { spc700_clr1<1>(r); }
// 33 BBC d.1,r
template <class R> SPC700_INLINE void spc700_op_bbc_1(R& r) { spc700_bbc<1>(r); }
// 34 AND A,d+X
template <class R> SPC700_INLINE void spc700_op_and_a_dpx(R& r) { spc700_alu_a<SpcAnd>(r, spc700_read_dpx(r)); }
// 35 AND A,!a+X
template <class R> SPC700_INLINE void spc700_op_and_a_absx(R& r) { spc700_alu_a<SpcAnd>(r, spc700_read_absx(r)); }
// 36 AND A,!a+Y
template <class R> SPC700_INLINE void spc700_op_and_a_absy(R& r) { spc700_alu_a<SpcAnd>(r, spc700_read_absy(r)); }
// 37 AND A,[d]+Y
template <class R> SPC700_INLINE void spc700_op_and_a_dpiy(R& r) { spc700_alu_a<SpcAnd>(r, spc700_read_dpiy(r)); }
// 38 AND d,#i
template <class R> SPC700_INLINE void spc700_op_and_dp_imm(R& r) { spc700_alu_dp_imm<SpcAnd>(r); }
// 39 AND (X),(Y)
template <class R> SPC700_INLINE void spc700_op_and_ix_iy(R& r) { spc700_alu_ix_iy<SpcAnd>(r); }
// 3A INCW d
template <class R> SPC700_INLINE void spc700_op_incw_dp(R& r) {
    const uint8_t d = spc700_fetch(r);
    const uint16_t w = static_cast<uint16_t>(spc700_read_word_dp(r, d) + 1);
    spc700_write_word_dp(r, d, w);
    spc700_set_nz16(r, w);
}
// 3B ROL d+X
template <class R> SPC700_INLINE void spc700_op_rol_dpx(R& r) { spc700_rmw_dpx<SpcRol>(r); }
// 3C ROL A
template <class R> SPC700_INLINE void spc700_op_rol_a(R& r) { r.a = SpcRol::apply(r, r.a); }
// 3D INC X
template <class R> SPC700_INLINE void spc700_op_inc_x(R& r) { r.x = SpcInc::apply(r, r.x); }
// 3E CMP X,d
template <class R> SPC700_INLINE void spc700_op_cmp_x_dp(R& r) { SpcCmp::apply(r, r.x, spc700_read_dp(r)); }
// 3F CALL !a
template <class R> SPC700_INLINE void spc700_op_call(R& r) {
    const uint16_t target = spc700_fetch16(r);
    spc700_push16(r, r.pc);
    r.pc = target;
}
// 40 SETP
template <class R> SPC700_INLINE void spc700_op_setp(R& r) {
    r.psw = static_cast<uint8_t>(r.psw | SPC_FLAG_P);
    spc700_select_direct_page(r);
}
// 41 TCALL 4
template <class R> SPC700_INLINE void spc700_op_tcall_4(R& r) { spc700_tcall<4>(r); }
// 42 SET1 d.2
template <class R> SPC700_INLINE void spc700_op_set1_2(R& r) { spc700_set1<2>(r); }
// 43 BBS d.2,r
template <class R> SPC700_INLINE void spc700_op_bbs_2(R& r) { spc700_bbs<2>(r); }
// 44 EOR A,d
template <class R> SPC700_INLINE void spc700_op_eor_a_dp(R& r) { spc700_alu_a<SpcEor>(r, spc700_read_dp(r)); }
// 45 EOR A,!a
template <class R> SPC700_INLINE void spc700_op_eor_a_abs(R& r) { spc700_alu_a<SpcEor>(r, spc700_read_abs(r)); }
// 46 EOR A,(X)
template <class R> SPC700_INLINE void spc700_op_eor_a_ix(R& r) { spc700_alu_a<SpcEor>(r, spc700_read_ix(r)); }
// 47 EOR A,[d+X]
template <class R> SPC700_INLINE void spc700_op_eor_a_dpxi(R& r) { spc700_alu_a<SpcEor>(r, spc700_read_dpxi(r)); }
// 48 EOR A,#i
template <class R> SPC700_INLINE void spc700_op_eor_a_imm(R& r) { spc700_alu_a<SpcEor>(r, spc700_fetch(r)); }
// 49 EOR dd,ds
template <class R> SPC700_INLINE void spc700_op_eor_dd_ds(R& r) { spc700_alu_dd_ds<SpcEor>(r); }
// 4A AND1 C,m.b
template <class R> SPC700_INLINE void spc700_op_and1_c_mb(R& r) { spc700_and1<false>(r); }
// 4B LSR d
template <class R> SPC700_INLINE void spc700_op_lsr_dp(R& r) { spc700_rmw_dp<SpcLsr>(r); }
// 4C LSR !a
template <class R> SPC700_INLINE void spc700_op_lsr_abs(R& r) { spc700_rmw_abs<SpcLsr>(r); }
// 4D PUSH X
template <class R> SPC700_INLINE void spc700_op_push_x(R& r) { spc700_push(r, r.x); }
// 4E TCLR1 !a
template <class R> SPC700_INLINE void spc700_op_tclr1_abs(R& r) { spc700_test_and_change<false>(r); }
// 4F PCALL u
template <class R> SPC700_INLINE void spc700_op_pcall(R& r) {
    const uint8_t u = spc700_fetch(r);
    spc700_push16(r, r.pc);
    r.pc = static_cast<uint16_t>(0xFF00 | u);
}
// 50 BVC r
template <class R> SPC700_INLINE void spc700_op_bvc(R& r) { spc700_branch_if(r, !r.v()); }
// 51 TCALL 5
template <class R> SPC700_INLINE void spc700_op_tcall_5(R& r) { spc700_tcall<5>(r); }
// 52 CLR1 d.2
template <class R> SPC700_INLINE void spc700_op_clr1_2(R& r) { spc700_clr1<2>(r); }
// 53 BBC d.2,r
template <class R> SPC700_INLINE void spc700_op_bbc_2(R& r) { spc700_bbc<2>(r); }
// 54 EOR A,d+X
template <class R> SPC700_INLINE void spc700_op_eor_a_dpx(R& r) { spc700_alu_a<SpcEor>(r, spc700_read_dpx(r)); }
// 55 EOR A,!a+X
template <class R> SPC700_INLINE void spc700_op_eor_a_absx(R& r) { spc700_alu_a<SpcEor>(r, spc700_read_absx(r)); }
// 56 EOR A,!a+Y
template <class R> SPC700_INLINE void spc700_op_eor_a_absy(R& r) { spc700_alu_a<SpcEor>(r, spc700_read_absy(r)); }
// 57 EOR A,[d]+Y
template <class R> SPC700_INLINE void spc700_op_eor_a_dpiy(R& r) { spc700_alu_a<SpcEor>(r, spc700_read_dpiy(r)); }
// 58 EOR d,#i
template <class R> SPC700_INLINE void spc700_op_eor_dp_imm(R& r) { spc700_alu_dp_imm<SpcEor>(r); }
// 59 EOR (X),(Y)
template <class R> SPC700_INLINE void spc700_op_eor_ix_iy(R& r) { spc700_alu_ix_iy<SpcEor>(r); }
// 5A CMPW YA,d
template <class R> SPC700_INLINE void spc700_op_cmpw_ya_dp(R& r) { spc700_cmpw(r, spc700_read_word_dp(r, spc700_fetch(r))); }
// 5B LSR d+X
template <class R> SPC700_INLINE void spc700_op_lsr_dpx(R& r) { spc700_rmw_dpx<SpcLsr>(r); }
// 5C LSR A
template <class R> SPC700_INLINE void spc700_op_lsr_a(R& r) { r.a = SpcLsr::apply(r, r.a); }
// 5D MOV X,A
template <class R> SPC700_INLINE void spc700_op_mov_x_a(R& r) { r.nz = r.x = r.a; }
// 5E CMP Y,!a
template <class R> SPC700_INLINE void spc700_op_cmp_y_abs(R& r) { SpcCmp::apply(r, r.y, spc700_read_abs(r)); }
// 5F JMP !a
template <class R> SPC700_INLINE void spc700_op_jmp_abs(R& r) { r.pc = spc700_fetch16(r); }
// 60 CLRC
template <class R> SPC700_INLINE void spc700_op_clrc(R& r) { r.set_c(0); }
// 61 TCALL 6
template <class R> SPC700_INLINE void spc700_op_tcall_6(R& r) { spc700_tcall<6>(r); }
// 62 SET1 d.3
template <class R> SPC700_INLINE void spc700_op_set1_3(R& r) { spc700_set1<3>(r); }
// 63 BBS d.3,r
template <class R> SPC700_INLINE void spc700_op_bbs_3(R& r) { spc700_bbs<3>(r); }
// 64 CMP A,d
template <class R> SPC700_INLINE void spc700_op_cmp_a_dp(R& r) { spc700_alu_a<SpcCmp>(r, spc700_read_dp(r)); }
// 65 CMP A,!a
template <class R> SPC700_INLINE void spc700_op_cmp_a_abs(R& r) { spc700_alu_a<SpcCmp>(r, spc700_read_abs(r)); }
// 66 CMP A,(X)
template <class R> SPC700_INLINE void spc700_op_cmp_a_ix(R& r) { spc700_alu_a<SpcCmp>(r, spc700_read_ix(r)); }
// 67 CMP A,[d+X]
template <class R> SPC700_INLINE void spc700_op_cmp_a_dpxi(R& r) { spc700_alu_a<SpcCmp>(r, spc700_read_dpxi(r)); }
// 68 CMP A,#i
template <class R> SPC700_INLINE void spc700_op_cmp_a_imm(R& r) { spc700_alu_a<SpcCmp>(r, spc700_fetch(r)); }
// 69 CMP dd,ds
template <class R> SPC700_INLINE void spc700_op_cmp_dd_ds(R& r) { spc700_alu_dd_ds<SpcCmp>(r); }
// 6A AND1 C,/m.b
template <class R> SPC700_INLINE void spc700_op_and1_c_not_mb(R& r) { spc700_and1<true>(r); }
// 6B ROR d
template <class R> SPC700_INLINE void spc700_op_ror_dp(R& r) { spc700_rmw_dp<SpcRor>(r); }
// 6C ROR !a
template <class R> SPC700_INLINE void spc700_op_ror_abs(R& r) { spc700_rmw_abs<SpcRor>(r); }
// 6D PUSH Y
template <class R> SPC700_INLINE void spc700_op_push_y(R& r) { spc700_push(r, r.y); }
// 6E DBNZ d,r
template <class R> SPC700_INLINE void spc700_op_dbnz_dp(R& r) {
    const uint8_t d = spc700_fetch(r);
    const uint8_t v = static_cast<uint8_t>(spc700_dp_read(r.ram, d) - 1);
    spc700_dp_write(r.ram, d, v);
    spc700_branch_if(r, v != 0);
}
// 6F RET
template <class R> SPC700_INLINE void spc700_op_ret(R& r) { r.pc = spc700_pop16(r); }
// 70 BVS r
template <class R> SPC700_INLINE void spc700_op_bvs(R& r) { spc700_branch_if(r, r.v()); }
// 71 TCALL 7
template <class R> SPC700_INLINE void spc700_op_tcall_7(R& r) { spc700_tcall<7>(r); }
// 72 CLR1 d.3
template <class R> SPC700_INLINE void spc700_op_clr1_3(R& r) { spc700_clr1<3>(r); }
// 73 BBC d.3,r
template <class R> SPC700_INLINE void spc700_op_bbc_3(R& r) { spc700_bbc<3>(r); }
// 74 CMP A,d+X
template <class R> SPC700_INLINE void spc700_op_cmp_a_dpx(R& r) { spc700_alu_a<SpcCmp>(r, spc700_read_dpx(r)); }
// 75 CMP A,!a+X
template <class R> SPC700_INLINE void spc700_op_cmp_a_absx(R& r) { spc700_alu_a<SpcCmp>(r, spc700_read_absx(r)); }
// 76 CMP A,!a+Y
template <class R> SPC700_INLINE void spc700_op_cmp_a_absy(R& r) { spc700_alu_a<SpcCmp>(r, spc700_read_absy(r)); }
// 77 CMP A,[d]+Y
template <class R> SPC700_INLINE void spc700_op_cmp_a_dpiy(R& r) { spc700_alu_a<SpcCmp>(r, spc700_read_dpiy(r)); }
// 78 CMP d,#i
template <class R> SPC700_INLINE void spc700_op_cmp_dp_imm(R& r) { spc700_alu_dp_imm<SpcCmp>(r); }
// 79 CMP (X),(Y)
template <class R> SPC700_INLINE void spc700_op_cmp_ix_iy(R& r) { spc700_alu_ix_iy<SpcCmp>(r); }
// 7A ADDW YA,d
template <class R> SPC700_INLINE void spc700_op_addw_ya_dp(R& r) { spc700_addw(r, spc700_read_word_dp(r, spc700_fetch(r))); }
// 7B ROR d+X
template <class R> SPC700_INLINE void spc700_op_ror_dpx(R& r) { spc700_rmw_dpx<SpcRor>(r); }
// 7C ROR A
template <class R> SPC700_INLINE void spc700_op_ror_a(R& r) { r.a = SpcRor::apply(r, r.a); }
// 7D MOV A,X
template <class R> SPC700_INLINE void spc700_op_mov_a_x(R& r) { r.nz = r.a = r.x; }
// 7E CMP Y,d
template <class R> SPC700_INLINE void spc700_op_cmp_y_dp(R& r) { SpcCmp::apply(r, r.y, spc700_read_dp(r)); }
// 7F RETI
template <class R> SPC700_INLINE void spc700_op_reti(R& r) {
    spc700_unpack_status(r, spc700_pop(r));
    r.pc = spc700_pop16(r);
}
// 80 SETC
template <class R> SPC700_INLINE void spc700_op_setc(R& r) { r.set_c(1); }
// 81 TCALL 8
template <class R> SPC700_INLINE void spc700_op_tcall_8(R& r) { spc700_tcall<8>(r); }
// 82 SET1 d.4
template <class R> SPC700_INLINE void spc700_op_set1_4(R& r) { spc700_set1<4>(r); }
// 83 BBS d.4,r
template <class R> SPC700_INLINE void spc700_op_bbs_4(R& r) { spc700_bbs<4>(r); }
// 84 ADC A,d
template <class R> SPC700_INLINE void spc700_op_adc_a_dp(R& r) { spc700_alu_a<SpcAdc>(r, spc700_read_dp(r)); }
// 85 ADC A,!a
template <class R> SPC700_INLINE void spc700_op_adc_a_abs(R& r) { spc700_alu_a<SpcAdc>(r, spc700_read_abs(r)); }
// 86 ADC A,(X)
template <class R> SPC700_INLINE void spc700_op_adc_a_ix(R& r) { spc700_alu_a<SpcAdc>(r, spc700_read_ix(r)); }
// 87 ADC A,[d+X]
template <class R> SPC700_INLINE void spc700_op_adc_a_dpxi(R& r) { spc700_alu_a<SpcAdc>(r, spc700_read_dpxi(r)); }
// 88 ADC A,#i
template <class R> SPC700_INLINE void spc700_op_adc_a_imm(R& r) { spc700_alu_a<SpcAdc>(r, spc700_fetch(r)); }
// 89 ADC dd,ds
template <class R> SPC700_INLINE void spc700_op_adc_dd_ds(R& r) { spc700_alu_dd_ds<SpcAdc>(r); }
// 8A EOR1 C,m.b
template <class R> SPC700_INLINE void spc700_op_eor1_c_mb(R& r) {
    const SpcMemoryBit m = spc700_memory_bit(r);
    r.set_c(r.c() != spc700_read_bit(r, m));
}
// 8B DEC d
template <class R> SPC700_INLINE void spc700_op_dec_dp(R& r) { spc700_rmw_dp<SpcDec>(r); }
// 8C DEC !a
template <class R> SPC700_INLINE void spc700_op_dec_abs(R& r) { spc700_rmw_abs<SpcDec>(r); }
// 8D MOV Y,#i
template <class R> SPC700_INLINE void spc700_op_mov_y_imm(R& r) { r.nz = r.y = spc700_fetch(r); }
// 8E POP PSW
template <class R> SPC700_INLINE void spc700_op_pop_psw(R& r) { spc700_unpack_status(r, spc700_pop(r)); }
// 8F MOV d,#i
template <class R> SPC700_INLINE void spc700_op_mov_dp_imm(R& r) {
    const uint8_t m = spc700_fetch(r);
    spc700_dp_write(r.ram, spc700_fetch(r), m);
}
// 90 BCC r
template <class R> SPC700_INLINE void spc700_op_bcc(R& r) { spc700_branch_if(r, !r.c()); }
// 91 TCALL 9
template <class R> SPC700_INLINE void spc700_op_tcall_9(R& r) { spc700_tcall<9>(r); }
// 92 CLR1 d.4
template <class R> SPC700_INLINE void spc700_op_clr1_4(R& r) { spc700_clr1<4>(r); }
// 93 BBC d.4,r
template <class R> SPC700_INLINE void spc700_op_bbc_4(R& r) { spc700_bbc<4>(r); }
// 94 ADC A,d+X
template <class R> SPC700_INLINE void spc700_op_adc_a_dpx(R& r) { spc700_alu_a<SpcAdc>(r, spc700_read_dpx(r)); }
// 95 ADC A,!a+X
template <class R> SPC700_INLINE void spc700_op_adc_a_absx(R& r) { spc700_alu_a<SpcAdc>(r, spc700_read_absx(r)); }
// 96 ADC A,!a+Y
template <class R> SPC700_INLINE void spc700_op_adc_a_absy(R& r) { spc700_alu_a<SpcAdc>(r, spc700_read_absy(r)); }
// 97 ADC A,[d]+Y
template <class R> SPC700_INLINE void spc700_op_adc_a_dpiy(R& r) { spc700_alu_a<SpcAdc>(r, spc700_read_dpiy(r)); }
// 98 ADC d,#i
template <class R> SPC700_INLINE void spc700_op_adc_dp_imm(R& r) { spc700_alu_dp_imm<SpcAdc>(r); }
// 99 ADC (X),(Y)
template <class R> SPC700_INLINE void spc700_op_adc_ix_iy(R& r) { spc700_alu_ix_iy<SpcAdc>(r); }
// 9A SUBW YA,d
template <class R> SPC700_INLINE void spc700_op_subw_ya_dp(R& r) { spc700_subw(r, spc700_read_word_dp(r, spc700_fetch(r))); }
// 9B DEC d+X
template <class R> SPC700_INLINE void spc700_op_dec_dpx(R& r) { spc700_rmw_dpx<SpcDec>(r); }
// 9C DEC A
template <class R> SPC700_INLINE void spc700_op_dec_a(R& r) { r.a = SpcDec::apply(r, r.a); }
// 9D MOV X,SP
template <class R> SPC700_INLINE void spc700_op_mov_x_sp(R& r) { r.nz = r.x = r.s; }
// 9E DIV YA,X
template <class R> SPC700_INLINE void spc700_op_div_ya_x(R& r) { spc700_div(r); }
// 9F XCN A
template <class R> SPC700_INLINE void spc700_op_xcn(R& r) { r.nz = r.a = static_cast<uint8_t>(r.a >> 4 | r.a << 4); }
// A0 EI
template <class R> SPC700_INLINE void spc700_op_ei(R& r) { r.psw = static_cast<uint8_t>(r.psw | SPC_FLAG_I); }
// A1 TCALL 10
template <class R> SPC700_INLINE void spc700_op_tcall_10(R& r) { spc700_tcall<10>(r); }
// A2 SET1 d.5
template <class R> SPC700_INLINE void spc700_op_set1_5(R& r) { spc700_set1<5>(r); }
// A3 BBS d.5,r
template <class R> SPC700_INLINE void spc700_op_bbs_5(R& r) { spc700_bbs<5>(r); }
// A4 SBC A,d
template <class R> SPC700_INLINE void spc700_op_sbc_a_dp(R& r) { spc700_alu_a<SpcSbc>(r, spc700_read_dp(r)); }
// A5 SBC A,!a
template <class R> SPC700_INLINE void spc700_op_sbc_a_abs(R& r) { spc700_alu_a<SpcSbc>(r, spc700_read_abs(r)); }
// A6 SBC A,(X)
template <class R> SPC700_INLINE void spc700_op_sbc_a_ix(R& r) { spc700_alu_a<SpcSbc>(r, spc700_read_ix(r)); }
// A7 SBC A,[d+X]
template <class R> SPC700_INLINE void spc700_op_sbc_a_dpxi(R& r) { spc700_alu_a<SpcSbc>(r, spc700_read_dpxi(r)); }
// A8 SBC A,#i
template <class R> SPC700_INLINE void spc700_op_sbc_a_imm(R& r) { spc700_alu_a<SpcSbc>(r, spc700_fetch(r)); }
// A9 SBC dd,ds
template <class R> SPC700_INLINE void spc700_op_sbc_dd_ds(R& r) { spc700_alu_dd_ds<SpcSbc>(r); }
// AA MOV1 C,m.b
template <class R> SPC700_INLINE void spc700_op_mov1_c_mb(R& r) {
    const SpcMemoryBit m = spc700_memory_bit(r);
    r.set_c(spc700_read_bit(r, m));
}
// AB INC d
template <class R> SPC700_INLINE void spc700_op_inc_dp(R& r) { spc700_rmw_dp<SpcInc>(r); }
// AC INC !a
template <class R> SPC700_INLINE void spc700_op_inc_abs(R& r) { spc700_rmw_abs<SpcInc>(r); }
// AD CMP Y,#i
template <class R> SPC700_INLINE void spc700_op_cmp_y_imm(R& r) { SpcCmp::apply(r, r.y, spc700_fetch(r)); }
// AE POP A
template <class R> SPC700_INLINE void spc700_op_pop_a(R& r) { r.a = spc700_pop(r); }
// AF MOV (X)+,A
template <class R> SPC700_INLINE void spc700_op_mov_ixinc_a(R& r) {
    spc700_dp_write(r.ram, r.x, r.a);
    r.x = static_cast<uint8_t>(r.x + 1);
}
// B0 BCS r
template <class R> SPC700_INLINE void spc700_op_bcs(R& r) { spc700_branch_if(r, r.c()); }
// B1 TCALL 11
template <class R> SPC700_INLINE void spc700_op_tcall_11(R& r) { spc700_tcall<11>(r); }
// B2 CLR1 d.5
template <class R> SPC700_INLINE void spc700_op_clr1_5(R& r) { spc700_clr1<5>(r); }
// B3 BBC d.5,r
template <class R> SPC700_INLINE void spc700_op_bbc_5(R& r) { spc700_bbc<5>(r); }
// B4 SBC A,d+X
template <class R> SPC700_INLINE void spc700_op_sbc_a_dpx(R& r) { spc700_alu_a<SpcSbc>(r, spc700_read_dpx(r)); }
// B5 SBC A,!a+X
template <class R> SPC700_INLINE void spc700_op_sbc_a_absx(R& r) { spc700_alu_a<SpcSbc>(r, spc700_read_absx(r)); }
// B6 SBC A,!a+Y
template <class R> SPC700_INLINE void spc700_op_sbc_a_absy(R& r) { spc700_alu_a<SpcSbc>(r, spc700_read_absy(r)); }
// B7 SBC A,[d]+Y
template <class R> SPC700_INLINE void spc700_op_sbc_a_dpiy(R& r) { spc700_alu_a<SpcSbc>(r, spc700_read_dpiy(r)); }
// B8 SBC d,#i
template <class R> SPC700_INLINE void spc700_op_sbc_dp_imm(R& r) { spc700_alu_dp_imm<SpcSbc>(r); }
// B9 SBC (X),(Y)
template <class R> SPC700_INLINE void spc700_op_sbc_ix_iy(R& r) { spc700_alu_ix_iy<SpcSbc>(r); }
// BA MOVW YA,d
template <class R> SPC700_INLINE void spc700_op_movw_ya_dp(R& r) { spc700_set_ya(r, spc700_read_word_dp(r, spc700_fetch(r))); }
// BB INC d+X
template <class R> SPC700_INLINE void spc700_op_inc_dpx(R& r) { spc700_rmw_dpx<SpcInc>(r); }
// BC INC A
template <class R> SPC700_INLINE void spc700_op_inc_a(R& r) { r.a = SpcInc::apply(r, r.a); }
// BD MOV SP,X
template <class R> SPC700_INLINE void spc700_op_mov_sp_x(R& r) { r.s = r.x; }
// BE DAS A
template <class R> SPC700_INLINE void spc700_op_das(R& r) { spc700_das(r); }
// BF MOV A,(X)+
template <class R> SPC700_INLINE void spc700_op_mov_a_ixinc(R& r) {
    r.nz = r.a = spc700_read_ix(r);
    r.x = static_cast<uint8_t>(r.x + 1);
}
// C0 DI
template <class R> SPC700_INLINE void spc700_op_di(R& r) { r.psw = static_cast<uint8_t>(r.psw & ~SPC_FLAG_I); }
// C1 TCALL 12
template <class R> SPC700_INLINE void spc700_op_tcall_12(R& r) { spc700_tcall<12>(r); }
// C2 SET1 d.6
template <class R> SPC700_INLINE void spc700_op_set1_6(R& r) { spc700_set1<6>(r); }
// C3 BBS d.6,r
template <class R> SPC700_INLINE void spc700_op_bbs_6(R& r) { spc700_bbs<6>(r); }
// C4 MOV d,A
template <class R> SPC700_INLINE void spc700_op_mov_dp_a(R& r) { spc700_dp_write(r.ram, spc700_fetch(r), r.a); }
// C5 MOV !a,A
template <class R> SPC700_INLINE void spc700_op_mov_abs_a(R& r) { spc700_abs_write(r.ram, spc700_fetch16(r), r.a); }
// C6 MOV (X),A
template <class R> SPC700_INLINE void spc700_op_mov_ix_a(R& r) { spc700_dp_write(r.ram, r.x, r.a); }
// C7 MOV [d+X],A
template <class R> SPC700_INLINE void spc700_op_mov_dpxi_a(R& r) { spc700_abs_write(r.ram, spc700_addr_dpxi(r), r.a); }
// C8 CMP X,#i
template <class R> SPC700_INLINE void spc700_op_cmp_x_imm(R& r) { SpcCmp::apply(r, r.x, spc700_fetch(r)); }
// C9 MOV !a,X
template <class R> SPC700_INLINE void spc700_op_mov_abs_x(R& r) { spc700_abs_write(r.ram, spc700_fetch16(r), r.x); }
// CA MOV1 m.b,C
template <class R> SPC700_INLINE void spc700_op_mov1_mb_c(R& r) { spc700_write_bit(r, spc700_memory_bit(r), r.c(), false); }
// CB MOV d,Y
template <class R> SPC700_INLINE void spc700_op_mov_dp_y(R& r) { spc700_dp_write(r.ram, spc700_fetch(r), r.y); }
// CC MOV !a,Y
template <class R> SPC700_INLINE void spc700_op_mov_abs_y(R& r) { spc700_abs_write(r.ram, spc700_fetch16(r), r.y); }
// CD MOV X,#i
template <class R> SPC700_INLINE void spc700_op_mov_x_imm(R& r) { r.nz = r.x = spc700_fetch(r); }
// CE POP X
template <class R> SPC700_INLINE void spc700_op_pop_x(R& r) { r.x = spc700_pop(r); }
// CF MUL YA
template <class R> SPC700_INLINE void spc700_op_mul_ya(R& r) { spc700_mul(r); }
// D0 BNE r
template <class R> SPC700_INLINE void spc700_op_bne(R& r) { spc700_branch_if(r, r.nz != 0); }
// D1 TCALL 13
template <class R> SPC700_INLINE void spc700_op_tcall_13(R& r) { spc700_tcall<13>(r); }
// D2 CLR1 d.6
template <class R> SPC700_INLINE void spc700_op_clr1_6(R& r) { spc700_clr1<6>(r); }
// D3 BBC d.6,r
template <class R> SPC700_INLINE void spc700_op_bbc_6(R& r) { spc700_bbc<6>(r); }
// D4 MOV d+X,A
template <class R> SPC700_INLINE void spc700_op_mov_dpx_a(R& r) { spc700_dp_write(r.ram, spc700_off_dpx(r), r.a); }
// D5 MOV !a+X,A
template <class R> SPC700_INLINE void spc700_op_mov_absx_a(R& r) { spc700_abs_write(r.ram, spc700_addr_absx(r), r.a); }
// D6 MOV !a+Y,A
template <class R> SPC700_INLINE void spc700_op_mov_absy_a(R& r) { spc700_abs_write(r.ram, spc700_addr_absy(r), r.a); }
// D7 MOV [d]+Y,A
template <class R> SPC700_INLINE void spc700_op_mov_dpiy_a(R& r) { spc700_abs_write(r.ram, spc700_addr_dpiy(r), r.a); }
// D8 MOV d,X
template <class R> SPC700_INLINE void spc700_op_mov_dp_x(R& r) { spc700_dp_write(r.ram, spc700_fetch(r), r.x); }
// D9 MOV d+Y,X
template <class R> SPC700_INLINE void spc700_op_mov_dpy_x(R& r) { spc700_dp_write(r.ram, spc700_off_dpy(r), r.x); }
// DA MOVW d,YA
template <class R> SPC700_INLINE void spc700_op_movw_dp_ya(R& r) { spc700_write_word_dp(r, spc700_fetch(r), spc700_ya(r)); }
// DB MOV d+X,Y
template <class R> SPC700_INLINE void spc700_op_mov_dpx_y(R& r) { spc700_dp_write(r.ram, spc700_off_dpx(r), r.y); }
// DC DEC Y
template <class R> SPC700_INLINE void spc700_op_dec_y(R& r) { r.y = SpcDec::apply(r, r.y); }
// DD MOV A,Y
template <class R> SPC700_INLINE void spc700_op_mov_a_y(R& r) { r.nz = r.a = r.y; }
// DE CBNE d+X,r
template <class R> SPC700_INLINE void spc700_op_cbne_dpx(R& r) {
    const uint8_t m = spc700_read_dpx(r);
    spc700_branch_if(r, r.a != m);
}
// DF DAA A
template <class R> SPC700_INLINE void spc700_op_daa(R& r) { spc700_daa(r); }
// E0 CLRV
template <class R> SPC700_INLINE void spc700_op_clrv(R& r) {
    r.set_v(0);
    spc700_set_h(r, false);
}
// E1 TCALL 14
template <class R> SPC700_INLINE void spc700_op_tcall_14(R& r) { spc700_tcall<14>(r); }
// E2 SET1 d.7
template <class R> SPC700_INLINE void spc700_op_set1_7(R& r) { spc700_set1<7>(r); }
// E3 BBS d.7,r
template <class R> SPC700_INLINE void spc700_op_bbs_7(R& r) { spc700_bbs<7>(r); }
// E4 MOV A,d
template <class R> SPC700_INLINE void spc700_op_mov_a_dp(R& r) { r.nz = r.a = spc700_read_dp(r); }
// E5 MOV A,!a
template <class R> SPC700_INLINE void spc700_op_mov_a_abs(R& r) { r.nz = r.a = spc700_read_abs(r); }
// E6 MOV A,(X)
template <class R> SPC700_INLINE void spc700_op_mov_a_ix(R& r) { r.nz = r.a = spc700_read_ix(r); }
// E7 MOV A,[d+X]
template <class R> SPC700_INLINE void spc700_op_mov_a_dpxi(R& r) { r.nz = r.a = spc700_read_dpxi(r); }
// E8 MOV A,#i
template <class R> SPC700_INLINE void spc700_op_mov_a_imm(R& r) { r.nz = r.a = spc700_fetch(r); }
// E9 MOV X,!a
template <class R> SPC700_INLINE void spc700_op_mov_x_abs(R& r) { r.nz = r.x = spc700_read_abs(r); }
// EA NOT1 m.b
template <class R> SPC700_INLINE void spc700_op_not1_mb(R& r) { spc700_write_bit(r, spc700_memory_bit(r), false, true); }
// EB MOV Y,d
template <class R> SPC700_INLINE void spc700_op_mov_y_dp(R& r) { r.nz = r.y = spc700_read_dp(r); }
// EC MOV Y,!a
template <class R> SPC700_INLINE void spc700_op_mov_y_abs(R& r) { r.nz = r.y = spc700_read_abs(r); }
// ED NOTC
template <class R> SPC700_INLINE void spc700_op_notc(R& r) { r.set_c(!r.c()); }
// EE POP Y
template <class R> SPC700_INLINE void spc700_op_pop_y(R& r) { r.y = spc700_pop(r); }
// EF SLEEP
template <class R> SPC700_INLINE void spc700_op_sleep(R&) { spc700_halt(); }
// F0 BEQ r
template <class R> SPC700_INLINE void spc700_op_beq(R& r) { spc700_branch_if(r, r.nz == 0); }
// F1 TCALL 15
template <class R> SPC700_INLINE void spc700_op_tcall_15(R& r) { spc700_tcall<15>(r); }
// F2 CLR1 d.7
template <class R> SPC700_INLINE void spc700_op_clr1_7(R& r) { spc700_clr1<7>(r); }
// F3 BBC d.7,r
template <class R> SPC700_INLINE void spc700_op_bbc_7(R& r) { spc700_bbc<7>(r); }
// F4 MOV A,d+X
template <class R> SPC700_INLINE void spc700_op_mov_a_dpx(R& r) { r.nz = r.a = spc700_read_dpx(r); }
// F5 MOV A,!a+X
template <class R> SPC700_INLINE void spc700_op_mov_a_absx(R& r) { r.nz = r.a = spc700_read_absx(r); }
// F6 MOV A,!a+Y
template <class R> SPC700_INLINE void spc700_op_mov_a_absy(R& r) { r.nz = r.a = spc700_read_absy(r); }
// F7 MOV A,[d]+Y
template <class R> SPC700_INLINE void spc700_op_mov_a_dpiy(R& r) { r.nz = r.a = spc700_read_dpiy(r); }
// F8 MOV X,d
template <class R> SPC700_INLINE void spc700_op_mov_x_dp(R& r) { r.nz = r.x = spc700_read_dp(r); }
// F9 MOV X,d+Y
template <class R> SPC700_INLINE void spc700_op_mov_x_dpy(R& r) { r.nz = r.x = spc700_read_dpy(r); }
// FA MOV dd,ds
template <class R> SPC700_INLINE void spc700_op_mov_dd_ds(R& r) {
    const uint8_t m = spc700_read_dp(r);
    spc700_dp_write(r.ram, spc700_fetch(r), m);
}
// FB MOV Y,d+X
template <class R> SPC700_INLINE void spc700_op_mov_y_dpx(R& r) { r.nz = r.y = spc700_read_dpx(r); }
// FC INC Y
template <class R> SPC700_INLINE void spc700_op_inc_y(R& r) { r.y = SpcInc::apply(r, r.y); }
// FD MOV Y,A
template <class R> SPC700_INLINE void spc700_op_mov_y_a(R& r) { r.nz = r.y = r.a; }
// FE DBNZ Y,r
template <class R> SPC700_INLINE void spc700_op_dbnz_y(R& r) {
    r.y = static_cast<uint8_t>(r.y - 1);
    spc700_branch_if(r, r.y != 0);
}
// FF STOP
template <class R> SPC700_INLINE void spc700_op_stop(R&) { spc700_halt(); }
