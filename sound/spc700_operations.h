// The sound processor's operations, written once for both cores. Each
// function works on a register view R: the interpreter's view is the global
// SpcCpuState with C and V in their own bytes, the threaded core's view is a
// set of locals with C and V inside psw. A view supplies ram, pc (fetches
// advance it, wrapping at 16 bits), a, x, y, s, psw and nz, the accessors
// c()/set_c() and v()/set_v(), taken() for the extra cost of a taken branch,
// and kAlwaysReadBit (the threaded core's AND1/OR1 read their byte always).
#pragma once
#include <cstdint>
#include "core/cpu_state.h"
#include "sound/spc700_access.h"

constexpr uint8_t SPC_FLAG_C = 0x01;
constexpr uint8_t SPC_FLAG_Z = 0x02;
constexpr uint8_t SPC_FLAG_I = 0x04;
constexpr uint8_t SPC_FLAG_H = 0x08;
constexpr uint8_t SPC_FLAG_B = 0x10;
constexpr uint8_t SPC_FLAG_P = 0x20;
constexpr uint8_t SPC_FLAG_V = 0x40;
constexpr uint8_t SPC_FLAG_N = 0x80;

// Operand fetches.
template <class R> SPC700_INLINE uint8_t spc700_fetch(R& r) {
    const uint8_t b = r.ram[r.pc];
    r.pc = static_cast<uint16_t>(r.pc + 1);
    return b;
}
template <class R> SPC700_INLINE uint16_t spc700_fetch16(R& r) {
    const unsigned lo = spc700_fetch(r);
    return static_cast<uint16_t>(lo | unsigned(spc700_fetch(r)) << 8);
}

// Effective addresses and operands.
template <class R> SPC700_INLINE uint8_t spc700_off_dpx(R& r) { return static_cast<uint8_t>(spc700_fetch(r) + r.x); }
template <class R> SPC700_INLINE uint8_t spc700_off_dpy(R& r) { return static_cast<uint8_t>(spc700_fetch(r) + r.y); }
template <class R> SPC700_INLINE uint16_t spc700_addr_absx(R& r) { return static_cast<uint16_t>(spc700_fetch16(r) + r.x); }
template <class R> SPC700_INLINE uint16_t spc700_addr_absy(R& r) { return static_cast<uint16_t>(spc700_fetch16(r) + r.y); }
// [d+X]: the pointer's two bytes wrap inside the direct page.
template <class R> SPC700_INLINE uint16_t spc700_addr_dpxi(R& r) {
    const uint8_t d = spc700_off_dpx(r);
    return static_cast<uint16_t>(spc700_dp_plain(d) | spc700_dp_plain(uint8_t(d + 1)) << 8);
}
// [d]+Y: the pointer's high byte at d = $FF is the byte after the page.
template <class R> SPC700_INLINE uint16_t spc700_addr_dpiy(R& r) {
    const unsigned d = spc700_fetch(r);
    return static_cast<uint16_t>((spc700_dp_plain(d) | spc700_dp_plain(d + 1) << 8) + r.y);
}

template <class R> SPC700_INLINE uint8_t spc700_read_dp(R& r) { return spc700_dp_read(r.ram, spc700_fetch(r)); }
template <class R> SPC700_INLINE uint8_t spc700_read_dpx(R& r) { return spc700_dp_read(r.ram, spc700_off_dpx(r)); }
template <class R> SPC700_INLINE uint8_t spc700_read_dpy(R& r) { return spc700_dp_read(r.ram, spc700_off_dpy(r)); }
template <class R> SPC700_INLINE uint8_t spc700_read_abs(R& r) { return spc700_abs_read(r.ram, spc700_fetch16(r)); }
template <class R> SPC700_INLINE uint8_t spc700_read_absx(R& r) { return spc700_abs_read(r.ram, spc700_addr_absx(r)); }
template <class R> SPC700_INLINE uint8_t spc700_read_absy(R& r) { return spc700_abs_read(r.ram, spc700_addr_absy(r)); }
template <class R> SPC700_INLINE uint8_t spc700_read_ix(R& r) { return spc700_dp_read(r.ram, r.x); }
template <class R> SPC700_INLINE uint8_t spc700_read_dpxi(R& r) { return spc700_abs_read(r.ram, spc700_addr_dpxi(r)); }
template <class R> SPC700_INLINE uint8_t spc700_read_dpiy(R& r) { return spc700_abs_read(r.ram, spc700_addr_dpiy(r)); }

template <class R> SPC700_INLINE uint16_t spc700_read_word_dp(R& r, uint8_t d) {
    const unsigned lo = spc700_dp_read(r.ram, d);
    return static_cast<uint16_t>(lo | unsigned(spc700_dp_read(r.ram, uint8_t(d + 1))) << 8);
}
template <class R> SPC700_INLINE void spc700_write_word_dp(R& r, uint8_t d, uint16_t w) {
    spc700_dp_write(r.ram, d, static_cast<uint8_t>(w));
    spc700_dp_write(r.ram, uint8_t(d + 1), static_cast<uint8_t>(w >> 8));
}

// The stack is page 1 with an 8-bit pointer; the pair of a two-byte access is
// not wrapped inside the page ($00FF + S with S = 0 is $00FF).
template <class R> SPC700_INLINE void spc700_push(R& r, uint8_t v) {
    r.ram[0x100 + r.s] = v;
    r.s = static_cast<uint8_t>(r.s - 1);
}
template <class R> SPC700_INLINE uint8_t spc700_pop(R& r) {
    r.s = static_cast<uint8_t>(r.s + 1);
    return r.ram[0x100 + r.s];
}
template <class R> SPC700_INLINE void spc700_push16(R& r, uint16_t v) {
    r.ram[0x100 + r.s] = static_cast<uint8_t>(v >> 8);
    r.ram[0xFF + r.s] = static_cast<uint8_t>(v);
    r.s = static_cast<uint8_t>(r.s - 2);
}
template <class R> SPC700_INLINE uint16_t spc700_pop16(R& r) {
    r.s = static_cast<uint8_t>(r.s + 2);
    return static_cast<uint16_t>(r.ram[0xFF + r.s] | r.ram[0x100 + r.s] << 8);
}

// Flags.
template <class R> SPC700_INLINE void spc700_set_h(R& r, bool h) {
    r.psw = static_cast<uint8_t>((r.psw & ~SPC_FLAG_H) | (h ? SPC_FLAG_H : 0));
}
template <class R> SPC700_INLINE void spc700_set_nz16(R& r, uint16_t w) {
    r.nz = static_cast<uint8_t>((w >> 8) | ((w & 0xFF) ? 1 : 0));
}
template <class R> SPC700_INLINE uint8_t spc700_packed_status(R& r) {
    return static_cast<uint8_t>((r.psw & 0x3C) | (r.c() ? SPC_FLAG_C : 0) | (r.v() ? SPC_FLAG_V : 0) |
                                (r.nz ? 0 : SPC_FLAG_Z) | (r.nz & SPC_FLAG_N));
}
template <class R> SPC700_INLINE void spc700_select_direct_page(R& r) {
    spc.direct_page = r.ram + ((r.psw & SPC_FLAG_P) ? 0x100 : 0);
}
// N and Z both set cannot be held in nz; such a status reads back with Z clear.
template <class R> SPC700_INLINE void spc700_unpack_status(R& r, uint8_t b) {
    r.psw = b;
    r.set_c(b & SPC_FLAG_C);
    r.set_v(b & SPC_FLAG_V);
    r.nz = static_cast<uint8_t>((b & SPC_FLAG_N) | ((b & SPC_FLAG_Z) ? 0 : 1));
    spc700_select_direct_page(r);
}

// Two-operand arithmetic and logic: apply(r, destination, operand) sets the
// flags and returns the result; kWrites says whether it is stored.
struct SpcOr {
    static constexpr bool kWrites = true;
    template <class R> SPC700_INLINE static uint8_t apply(R& r, uint8_t d, uint8_t m) { return r.nz = static_cast<uint8_t>(d | m); }
};
struct SpcAnd {
    static constexpr bool kWrites = true;
    template <class R> SPC700_INLINE static uint8_t apply(R& r, uint8_t d, uint8_t m) { return r.nz = static_cast<uint8_t>(d & m); }
};
struct SpcEor {
    static constexpr bool kWrites = true;
    template <class R> SPC700_INLINE static uint8_t apply(R& r, uint8_t d, uint8_t m) { return r.nz = static_cast<uint8_t>(d ^ m); }
};
struct SpcAdc {
    static constexpr bool kWrites = true;
    template <class R> SPC700_INLINE static uint8_t apply(R& r, uint8_t d, uint8_t m) {
        const unsigned sum = unsigned(d) + m + (r.c() ? 1 : 0);
        const uint8_t v = static_cast<uint8_t>(sum);
        r.set_c(sum > 0xFF);
        r.set_v(~(d ^ m) & (d ^ v) & 0x80);
        spc700_set_h(r, (d ^ m ^ v) & 0x10);
        return r.nz = v;
    }
};
// A - m - 1 + C is A + NOT m + C: the same carry, overflow and half-carry rules.
struct SpcSbc {
    static constexpr bool kWrites = true;
    template <class R> SPC700_INLINE static uint8_t apply(R& r, uint8_t d, uint8_t m) {
        return SpcAdc::apply(r, d, static_cast<uint8_t>(~m));
    }
};
struct SpcCmp {
    static constexpr bool kWrites = false;
    template <class R> SPC700_INLINE static uint8_t apply(R& r, uint8_t d, uint8_t m) {
        r.set_c(d >= m);
        r.nz = static_cast<uint8_t>(d - m);
        return d;
    }
};

template <class Op, class R> SPC700_INLINE void spc700_alu_a(R& r, uint8_t m) {
    const uint8_t v = Op::apply(r, r.a, m);
    if (Op::kWrites) r.a = v;
}
template <class Op, class R> SPC700_INLINE void spc700_alu_dp_target(R& r, uint8_t d, uint8_t m) {
    const uint8_t v = Op::apply(r, spc700_dp_read(r.ram, d), m);
    if (Op::kWrites) spc700_dp_write(r.ram, d, v);
}
// dd,ds: the source offset comes first.
template <class Op, class R> SPC700_INLINE void spc700_alu_dd_ds(R& r) {
    const uint8_t m = spc700_read_dp(r);
    spc700_alu_dp_target<Op>(r, spc700_fetch(r), m);
}
// d,#i: the immediate comes first.
template <class Op, class R> SPC700_INLINE void spc700_alu_dp_imm(R& r) {
    const uint8_t m = spc700_fetch(r);
    spc700_alu_dp_target<Op>(r, spc700_fetch(r), m);
}
template <class Op, class R> SPC700_INLINE void spc700_alu_ix_iy(R& r) {
    const uint8_t m = spc700_dp_read(r.ram, r.y);
    spc700_alu_dp_target<Op>(r, r.x, m);
}

// One-operand shifts and steps: apply(r, m) sets the flags and returns the result.
struct SpcAsl {
    template <class R> SPC700_INLINE static uint8_t apply(R& r, uint8_t m) {
        r.set_c(m >> 7);
        return r.nz = static_cast<uint8_t>(m << 1);
    }
};
struct SpcRol {
    template <class R> SPC700_INLINE static uint8_t apply(R& r, uint8_t m) {
        const uint8_t v = static_cast<uint8_t>(m << 1 | (r.c() ? 1 : 0));
        r.set_c(m >> 7);
        return r.nz = v;
    }
};
struct SpcLsr {
    template <class R> SPC700_INLINE static uint8_t apply(R& r, uint8_t m) {
        r.set_c(m & 1);
        return r.nz = static_cast<uint8_t>(m >> 1);
    }
};
struct SpcRor {
    template <class R> SPC700_INLINE static uint8_t apply(R& r, uint8_t m) {
        const uint8_t v = static_cast<uint8_t>(m >> 1 | (r.c() ? 0x80 : 0));
        r.set_c(m & 1);
        return r.nz = v;
    }
};
struct SpcInc {
    template <class R> SPC700_INLINE static uint8_t apply(R& r, uint8_t m) { return r.nz = static_cast<uint8_t>(m + 1); }
};
struct SpcDec {
    template <class R> SPC700_INLINE static uint8_t apply(R& r, uint8_t m) { return r.nz = static_cast<uint8_t>(m - 1); }
};

template <class Op, class R> SPC700_INLINE void spc700_rmw_dp_offset(R& r, uint8_t d) {
    spc700_dp_write(r.ram, d, Op::apply(r, spc700_dp_read(r.ram, d)));
}
template <class Op, class R> SPC700_INLINE void spc700_rmw_dp(R& r) { spc700_rmw_dp_offset<Op>(r, spc700_fetch(r)); }
template <class Op, class R> SPC700_INLINE void spc700_rmw_dpx(R& r) { spc700_rmw_dp_offset<Op>(r, spc700_off_dpx(r)); }
template <class Op, class R> SPC700_INLINE void spc700_rmw_abs(R& r) {
    const uint16_t address = spc700_fetch16(r);
    spc700_abs_write(r.ram, address, Op::apply(r, spc700_abs_read(r.ram, address)));
}

// 16-bit arithmetic on YA; H is the carry out of bit 11.
template <class R> SPC700_INLINE uint16_t spc700_ya(R& r) { return static_cast<uint16_t>(r.y << 8 | r.a); }
template <class R> SPC700_INLINE void spc700_set_ya(R& r, uint16_t w) {
    r.a = static_cast<uint8_t>(w);
    r.y = static_cast<uint8_t>(w >> 8);
    spc700_set_nz16(r, w);
}
template <class R> SPC700_INLINE void spc700_addw(R& r, uint16_t m) {
    const uint32_t ya = spc700_ya(r);
    const uint32_t sum = ya + m;
    r.set_c(sum > 0xFFFF);
    r.set_v(~(ya ^ m) & (ya ^ sum) & 0x8000);
    spc700_set_h(r, (ya ^ m ^ sum) & 0x1000);
    spc700_set_ya(r, static_cast<uint16_t>(sum));
}
template <class R> SPC700_INLINE void spc700_subw(R& r, uint16_t m) {
    const uint32_t ya = spc700_ya(r);
    const uint32_t diff = (ya - m) & 0xFFFF;
    r.set_c(ya >= m);
    r.set_v((ya ^ m) & (ya ^ diff) & 0x8000);
    spc700_set_h(r, !((ya ^ m ^ diff) & 0x1000));
    spc700_set_ya(r, static_cast<uint16_t>(diff));
}
template <class R> SPC700_INLINE void spc700_cmpw(R& r, uint16_t m) {
    const uint16_t ya = spc700_ya(r);
    r.set_c(ya >= m);
    spc700_set_nz16(r, static_cast<uint16_t>(ya - m));
}

// N and Z from the high byte alone.
template <class R> SPC700_INLINE void spc700_mul(R& r) {
    const unsigned product = unsigned(r.y) * r.a;
    r.a = static_cast<uint8_t>(product);
    r.y = static_cast<uint8_t>(product >> 8);
    r.nz = r.y;
}

// The divider's own results: a quotient that does not fit (Y >= 2X, X = 0
// included) comes out of its second phase.
template <class R> SPC700_INLINE void spc700_div(R& r) {
    const unsigned ya = spc700_ya(r);
    const unsigned x = r.x;
    r.set_v(r.y >= x);
    spc700_set_h(r, (r.y & 15u) >= (x & 15u));
    unsigned quotient, remainder;
    if (r.y < 2 * x) {
        quotient = ya / x;
        remainder = ya % x;
    } else {
        const unsigned rest = ya - 512 * x;
        quotient = 255 - rest / (256 - x);
        remainder = x + rest % (256 - x);
    }
    r.a = static_cast<uint8_t>(quotient);
    r.y = static_cast<uint8_t>(remainder);
    r.nz = r.a;
}

template <class R> SPC700_INLINE void spc700_daa(R& r) {
    unsigned a = r.a;
    if ((a & 0x0F) > 9 || (r.psw & SPC_FLAG_H)) {
        if (a > 0xF0) r.set_c(1);
        a = (a + 6) & 0xFF;
    }
    if (a > 0x9F || r.c()) {
        a = (a + 0x60) & 0xFF;
        r.set_c(1);
    } else {
        r.set_c(0);
    }
    r.nz = r.a = static_cast<uint8_t>(a);
}

// Both adjustments are decided on the original A.
template <class R> SPC700_INLINE void spc700_das(R& r) {
    const unsigned original = r.a;
    unsigned a = original;
    if (!r.c() || original > 0x99) {
        a = (a - 0x60) & 0xFF;
        r.set_c(0);
    } else {
        r.set_c(1);
    }
    if (!(r.psw & SPC_FLAG_H) || (original & 0x0F) > 9) a = (a - 6) & 0xFF;
    r.nz = r.a = static_cast<uint8_t>(a);
}

// Branches: the displacement is relative to the next instruction.
template <class R> SPC700_INLINE void spc700_branch_if(R& r, bool condition) {
    const int8_t displacement = static_cast<int8_t>(spc700_fetch(r));
    if (condition) {
        r.pc = static_cast<uint16_t>(r.pc + displacement);
        r.taken();
    }
}

template <class R> SPC700_INLINE uint16_t spc700_vector(unsigned index) {
    return static_cast<uint16_t>(spc700_shadow_byte(index) | spc700_shadow_byte(index + 1) << 8);
}
// TCALL n takes the vector at $FFDE - 2n, from the RAM beneath the boot ROM.
template <int N, class R> SPC700_INLINE void spc700_tcall(R& r) {
    spc700_push16(r, r.pc);
    r.pc = spc700_vector<R>(0x1E - 2 * N);
}

template <int B, class R> SPC700_INLINE void spc700_set1(R& r) {
    const uint8_t d = spc700_fetch(r);
    spc700_dp_write(r.ram, d, static_cast<uint8_t>(spc700_dp_read(r.ram, d) | 1 << B));
}
template <int B, class R> SPC700_INLINE void spc700_clr1(R& r) {
    const uint8_t d = spc700_fetch(r);
    spc700_dp_write(r.ram, d, static_cast<uint8_t>(spc700_dp_read(r.ram, d) & ~(1 << B)));
}
template <int B, class R> SPC700_INLINE void spc700_bbs(R& r) { spc700_branch_if(r, (spc700_read_dp(r) >> B) & 1); }
template <int B, class R> SPC700_INLINE void spc700_bbc(R& r) { spc700_branch_if(r, !((spc700_read_dp(r) >> B) & 1)); }

// m.b: a 13-bit address and a bit number in the top three bits.
struct SpcMemoryBit {
    uint16_t address;
    unsigned bit;
};
template <class R> SPC700_INLINE SpcMemoryBit spc700_memory_bit(R& r) {
    const uint16_t w = spc700_fetch16(r);
    return SpcMemoryBit{static_cast<uint16_t>(w & 0x1FFF), unsigned(w >> 13)};
}
template <class R> SPC700_INLINE bool spc700_read_bit(R& r, SpcMemoryBit m) {
    return (spc700_abs_read(r.ram, m.address) >> m.bit) & 1;
}
// AND1 reads only while C is set, OR1 only while C is clear (the threaded
// core reads always); Inverted selects the /m.b forms.
template <bool Inverted, class R> SPC700_INLINE void spc700_and1(R& r) {
    const SpcMemoryBit m = spc700_memory_bit(r);
    if (R::kAlwaysReadBit || r.c()) {
        const bool bit = spc700_read_bit(r, m) != Inverted;
        if (r.c() && !bit) r.set_c(0);
    }
}
template <bool Inverted, class R> SPC700_INLINE void spc700_or1(R& r) {
    const SpcMemoryBit m = spc700_memory_bit(r);
    if (R::kAlwaysReadBit || !r.c()) {
        const bool bit = spc700_read_bit(r, m) != Inverted;
        if (!r.c() && bit) r.set_c(1);
    }
}
template <class R> SPC700_INLINE void spc700_write_bit(R& r, SpcMemoryBit m, bool set, bool invert) {
    uint8_t v = spc700_abs_read(r.ram, m.address);
    const uint8_t mask = static_cast<uint8_t>(1u << m.bit);
    if (invert)
        v ^= mask;
    else
        v = static_cast<uint8_t>(set ? v | mask : v & ~mask);
    spc700_abs_write(r.ram, m.address, v);
}

// TSET1/TCLR1 set N and Z as CMP A,m does.
template <bool Set, class R> SPC700_INLINE void spc700_test_and_change(R& r) {
    const uint16_t address = spc700_fetch16(r);
    const uint8_t m = spc700_abs_read(r.ram, address);
    r.nz = static_cast<uint8_t>(r.a - m);
    spc700_abs_write(r.ram, address, static_cast<uint8_t>(Set ? (m | r.a) : (m & ~r.a)));
}

// SLEEP and STOP: the running catch-up goes on to its target; no further one runs.
SPC700_INLINE void spc700_halt() { cpu.sound_run_mode = 0; }
