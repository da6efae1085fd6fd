// The threaded sound-processor core: one call runs a budget of master cycles.
// The registers stay in locals for the whole call; every handler charges its
// constant cost (the opcode's cycles times the unit, fixed per instantiation),
// tests the budget and jumps straight to the next opcode's handler through a
// table of label addresses (GCC/Clang labels-as-values). C and V live in psw.
#include "sound/spc700.h"
#include "sound/spc700_opcode_grid.h"

namespace {

// Runs sound-processor opcodes until a signed budget of master cycles falls below zero.
// run_threaded copies the shared spc state into a view, each opcode's line hands that view to its
// grid handler, and charge() pays the cost and picks the next label; the state goes back into spc
// when the budget is spent. Each cycle unit has its own instantiation, recorded in a table that
// the lookup and entry functions at the end choose from. The grid is templated on the view, so the
// view's member names and types are a contract with it.
template <int Unit>
struct SpcThreadedView {
    static constexpr bool kAlwaysReadBit = true;
    // Borrowed from spc.sound_ram. Opcode fetches read through it and stores made through it reach
    // the shared memory at once, which is why leave has nothing to copy back for it.
    uint8_t* ram;
    // Signed because a run ends by going below zero; the overshoot is what run_threaded returns.
    int32_t budget;
    // Already one past the opcode byte when a handler starts, so it points at the first operand
    // byte or, for a one-byte opcode, at the next instruction.
    uint16_t pc;
    // nz holds a result byte kept apart from psw and loaded from spc.nz_result; the flag accessors
    // below cover C and V alone. A register added here also needs a load before the first dispatch
    // and a store at leave.
    uint8_t a, x, y, s, psw, nz;
    SPC700_INLINE bool c() const { return psw & SPC_FLAG_C; }
    // Tests the whole unsigned value, not its low bit or byte: a 9-bit sum masked with 0x100 can
    // be passed as it is and sets the flag. The mask leaves the other psw bits as they were.
    SPC700_INLINE void set_c(unsigned value) { psw = static_cast<uint8_t>((psw & ~SPC_FLAG_C) | (value ? SPC_FLAG_C : 0)); }
    SPC700_INLINE bool v() const { return psw & SPC_FLAG_V; }
    // Same rule as set_c: a non-zero value sets V whichever bit it has, so an overflow test masked
    // with 0x80 needs no shift down to bit 0.
    SPC700_INLINE void set_v(unsigned value) { psw = static_cast<uint8_t>((psw & ~SPC_FLAG_V) | (value ? SPC_FLAG_V : 0)); }
    // Takes off two extra cycles, 42 for Unit 21 and 26 for Unit 13, and leaves the budget test to
    // charge(), which runs once the handler is done. The amount matches the SPC700, where a taken
    // conditional branch costs two cycles more than one not taken.
    SPC700_INLINE void taken() { budget -= 2 * Unit; }
    // Charges an opcode's cost; the index of the next handler, or 256 (leave)
    // once the budget has gone below 0.
    SPC700_INLINE unsigned charge(int op) {
        // cycles is widened to int32_t so the product and the subtraction are signed. An opcode of
        // 4 cycles costs 84 with Unit 21 and 52 with Unit 13. Charging after the handler means an
        // opcode finishes however little budget was left.
        budget -= Unit * int32_t(Spc700Grid<SpcThreadedView>::ops[op].cycles);
        // Exactly 0 left still buys another opcode: with 84 left a cost of 84 goes on, with 83 it
        // leaves. The return comes before the fetch so pc stays on the opcode that has not run,
        // where the next call picks up; fetching first would skip that byte.
        if (budget < 0) return 256;
        // Read after the handler has run, so a jump is followed to its new pc, and a byte the
        // handler just stored over the next opcode is the one that executes.
        const uint8_t next = ram[pc];
        // Wraps from 0xFFFF to 0x0000, keeping the fetch index within 64 KiB.
        pc = static_cast<uint16_t>(pc + 1);
        return next;
    }
};

// With handlers == nullptr: runs the budget. Otherwise only reports the
// handler table (label addresses are only reachable inside this function).
template <int Unit>
int32_t run_threaded(int32_t budget, const void* const** handlers) {
    using View = SpcThreadedView<Unit>;
    using Grid = Spc700Grid<View>;
    // Indexed by the opcode byte, with entry 256 for charge()'s way out, so the order must stay
    // exactly 0x00 to 0xFF and then leave. Being static, the array outlives the call, which lets
    // make_table keep a pointer to it. Each Unit has its own array, whose addresses belong to that
    // instantiation's code and must not be jumped to from another function.
    static const void* const labels[257] = {
        //      x0        x1        x2        x3        x4        x5        x6        x7        x8        x9        xA        xB        xC        xD        xE        xF
        /* 0x */ &&op_00, &&op_01, &&op_02, &&op_03, &&op_04, &&op_05, &&op_06, &&op_07, &&op_08, &&op_09, &&op_0a, &&op_0b, &&op_0c, &&op_0d, &&op_0e, &&op_0f,
        /* 1x */ &&op_10, &&op_11, &&op_12, &&op_13, &&op_14, &&op_15, &&op_16, &&op_17, &&op_18, &&op_19, &&op_1a, &&op_1b, &&op_1c, &&op_1d, &&op_1e, &&op_1f,
        /* 2x */ &&op_20, &&op_21, &&op_22, &&op_23, &&op_24, &&op_25, &&op_26, &&op_27, &&op_28, &&op_29, &&op_2a, &&op_2b, &&op_2c, &&op_2d, &&op_2e, &&op_2f,
        /* 3x */ &&op_30, &&op_31, &&op_32, &&op_33, &&op_34, &&op_35, &&op_36, &&op_37, &&op_38, &&op_39, &&op_3a, &&op_3b, &&op_3c, &&op_3d, &&op_3e, &&op_3f,
        /* 4x */ &&op_40, &&op_41, &&op_42, &&op_43, &&op_44, &&op_45, &&op_46, &&op_47, &&op_48, &&op_49, &&op_4a, &&op_4b, &&op_4c, &&op_4d, &&op_4e, &&op_4f,
        /* 5x */ &&op_50, &&op_51, &&op_52, &&op_53, &&op_54, &&op_55, &&op_56, &&op_57, &&op_58, &&op_59, &&op_5a, &&op_5b, &&op_5c, &&op_5d, &&op_5e, &&op_5f,
        /* 6x */ &&op_60, &&op_61, &&op_62, &&op_63, &&op_64, &&op_65, &&op_66, &&op_67, &&op_68, &&op_69, &&op_6a, &&op_6b, &&op_6c, &&op_6d, &&op_6e, &&op_6f,
        /* 7x */ &&op_70, &&op_71, &&op_72, &&op_73, &&op_74, &&op_75, &&op_76, &&op_77, &&op_78, &&op_79, &&op_7a, &&op_7b, &&op_7c, &&op_7d, &&op_7e, &&op_7f,
        /* 8x */ &&op_80, &&op_81, &&op_82, &&op_83, &&op_84, &&op_85, &&op_86, &&op_87, &&op_88, &&op_89, &&op_8a, &&op_8b, &&op_8c, &&op_8d, &&op_8e, &&op_8f,
        /* 9x */ &&op_90, &&op_91, &&op_92, &&op_93, &&op_94, &&op_95, &&op_96, &&op_97, &&op_98, &&op_99, &&op_9a, &&op_9b, &&op_9c, &&op_9d, &&op_9e, &&op_9f,
        /* Ax */ &&op_a0, &&op_a1, &&op_a2, &&op_a3, &&op_a4, &&op_a5, &&op_a6, &&op_a7, &&op_a8, &&op_a9, &&op_aa, &&op_ab, &&op_ac, &&op_ad, &&op_ae, &&op_af,
        /* Bx */ &&op_b0, &&op_b1, &&op_b2, &&op_b3, &&op_b4, &&op_b5, &&op_b6, &&op_b7, &&op_b8, &&op_b9, &&op_ba, &&op_bb, &&op_bc, &&op_bd, &&op_be, &&op_bf,
        /* Cx */ &&op_c0, &&op_c1, &&op_c2, &&op_c3, &&op_c4, &&op_c5, &&op_c6, &&op_c7, &&op_c8, &&op_c9, &&op_ca, &&op_cb, &&op_cc, &&op_cd, &&op_ce, &&op_cf,
        /* Dx */ &&op_d0, &&op_d1, &&op_d2, &&op_d3, &&op_d4, &&op_d5, &&op_d6, &&op_d7, &&op_d8, &&op_d9, &&op_da, &&op_db, &&op_dc, &&op_dd, &&op_de, &&op_df,
        /* Ex */ &&op_e0, &&op_e1, &&op_e2, &&op_e3, &&op_e4, &&op_e5, &&op_e6, &&op_e7, &&op_e8, &&op_e9, &&op_ea, &&op_eb, &&op_ec, &&op_ed, &&op_ee, &&op_ef,
        /* Fx */ &&op_f0, &&op_f1, &&op_f2, &&op_f3, &&op_f4, &&op_f5, &&op_f6, &&op_f7, &&op_f8, &&op_f9, &&op_fa, &&op_fb, &&op_fc, &&op_fd, &&op_fe, &&op_ff,
        &&leave,
    };
    // The query path returns before spc is touched, so it can run during start-up without
    // disturbing the processor's state; budget is ignored here.
    if (handlers) {
        *handlers = labels;
        return 0;
    }
    // Nothing is initialised by this declaration, so each field has to be assigned before the
    // first dispatch. From here to leave the live registers are in r, and this function does not
    // update the copies in spc.
    View r;
    r.ram = spc.sound_ram;
    r.budget = budget;
    r.pc = spc.pc;
    r.a = spc.a;
    r.y = spc.y;
    r.x = spc.x;
    r.s = spc.s;
    r.psw = spc.psw;
    r.nz = spc.nz_result;
    // The first instruction runs whatever the budget.
    {
        // Fetched by hand instead of through charge(), which would test the budget first. A call
        // with a budget of 0 and a 2-cycle opcode at Unit 21 therefore runs that opcode and
        // returns -42, so a call makes progress even when the caller owes cycles.
        const uint8_t first = r.ram[r.pc];
        r.pc = static_cast<uint16_t>(r.pc + 1);
        goto *labels[first];
    }
// The pattern for the 256 opcode lines: run the handler on r, bill the same opcode, jump. The
// label, the ops index and the charge() argument must name one opcode; a mismatch would run or
// bill the wrong one without a compile error. Each line has an indirect jump of its own, rather
// than sharing one at the top of a loop, which gives the branch predictor a separate history per
// opcode.
op_00: Grid::ops[0x00].handler(r); goto *labels[r.charge(0x00)];
op_01: Grid::ops[0x01].handler(r); goto *labels[r.charge(0x01)];
op_02: Grid::ops[0x02].handler(r); goto *labels[r.charge(0x02)];
op_03: Grid::ops[0x03].handler(r); goto *labels[r.charge(0x03)];
op_04: Grid::ops[0x04].handler(r); goto *labels[r.charge(0x04)];
op_05: Grid::ops[0x05].handler(r); goto *labels[r.charge(0x05)];
op_06: Grid::ops[0x06].handler(r); goto *labels[r.charge(0x06)];
op_07: Grid::ops[0x07].handler(r); goto *labels[r.charge(0x07)];
op_08: Grid::ops[0x08].handler(r); goto *labels[r.charge(0x08)];
op_09: Grid::ops[0x09].handler(r); goto *labels[r.charge(0x09)];
op_0a: Grid::ops[0x0A].handler(r); goto *labels[r.charge(0x0A)];
op_0b: Grid::ops[0x0B].handler(r); goto *labels[r.charge(0x0B)];
op_0c: Grid::ops[0x0C].handler(r); goto *labels[r.charge(0x0C)];
op_0d: Grid::ops[0x0D].handler(r); goto *labels[r.charge(0x0D)];
op_0e: Grid::ops[0x0E].handler(r); goto *labels[r.charge(0x0E)];
op_0f: Grid::ops[0x0F].handler(r); goto *labels[r.charge(0x0F)];
// Conditional branches, such as 0x10 (BPL) on the SPC700, have two prices. The constant index here
// bills the base one; the extra for a taken branch is what taken() is for, and it has to come off
// inside the handler, before charge() tests the budget.
op_10: Grid::ops[0x10].handler(r); goto *labels[r.charge(0x10)];
op_11: Grid::ops[0x11].handler(r); goto *labels[r.charge(0x11)];
op_12: Grid::ops[0x12].handler(r); goto *labels[r.charge(0x12)];
op_13: Grid::ops[0x13].handler(r); goto *labels[r.charge(0x13)];
op_14: Grid::ops[0x14].handler(r); goto *labels[r.charge(0x14)];
op_15: Grid::ops[0x15].handler(r); goto *labels[r.charge(0x15)];
op_16: Grid::ops[0x16].handler(r); goto *labels[r.charge(0x16)];
op_17: Grid::ops[0x17].handler(r); goto *labels[r.charge(0x17)];
op_18: Grid::ops[0x18].handler(r); goto *labels[r.charge(0x18)];
op_19: Grid::ops[0x19].handler(r); goto *labels[r.charge(0x19)];
op_1a: Grid::ops[0x1A].handler(r); goto *labels[r.charge(0x1A)];
op_1b: Grid::ops[0x1B].handler(r); goto *labels[r.charge(0x1B)];
op_1c: Grid::ops[0x1C].handler(r); goto *labels[r.charge(0x1C)];
op_1d: Grid::ops[0x1D].handler(r); goto *labels[r.charge(0x1D)];
op_1e: Grid::ops[0x1E].handler(r); goto *labels[r.charge(0x1E)];
op_1f: Grid::ops[0x1F].handler(r); goto *labels[r.charge(0x1F)];
op_20: Grid::ops[0x20].handler(r); goto *labels[r.charge(0x20)];
op_21: Grid::ops[0x21].handler(r); goto *labels[r.charge(0x21)];
op_22: Grid::ops[0x22].handler(r); goto *labels[r.charge(0x22)];
op_23: Grid::ops[0x23].handler(r); goto *labels[r.charge(0x23)];
op_24: Grid::ops[0x24].handler(r); goto *labels[r.charge(0x24)];
op_25: Grid::ops[0x25].handler(r); goto *labels[r.charge(0x25)];
op_26: Grid::ops[0x26].handler(r); goto *labels[r.charge(0x26)];
op_27: Grid::ops[0x27].handler(r); goto *labels[r.charge(0x27)];
op_28: Grid::ops[0x28].handler(r); goto *labels[r.charge(0x28)];
op_29: Grid::ops[0x29].handler(r); goto *labels[r.charge(0x29)];
op_2a: Grid::ops[0x2A].handler(r); goto *labels[r.charge(0x2A)];
op_2b: Grid::ops[0x2B].handler(r); goto *labels[r.charge(0x2B)];
op_2c: Grid::ops[0x2C].handler(r); goto *labels[r.charge(0x2C)];
op_2d: Grid::ops[0x2D].handler(r); goto *labels[r.charge(0x2D)];
op_2e: Grid::ops[0x2E].handler(r); goto *labels[r.charge(0x2E)];
op_2f: Grid::ops[0x2F].handler(r); goto *labels[r.charge(0x2F)];
op_30: Grid::ops[0x30].handler(r); goto *labels[r.charge(0x30)];
op_31: Grid::ops[0x31].handler(r); goto *labels[r.charge(0x31)];
op_32: Grid::ops[0x32].handler(r); goto *labels[r.charge(0x32)];
op_33: Grid::ops[0x33].handler(r); goto *labels[r.charge(0x33)];
op_34: Grid::ops[0x34].handler(r); goto *labels[r.charge(0x34)];
op_35: Grid::ops[0x35].handler(r); goto *labels[r.charge(0x35)];
op_36: Grid::ops[0x36].handler(r); goto *labels[r.charge(0x36)];
op_37: Grid::ops[0x37].handler(r); goto *labels[r.charge(0x37)];
op_38: Grid::ops[0x38].handler(r); goto *labels[r.charge(0x38)];
op_39: Grid::ops[0x39].handler(r); goto *labels[r.charge(0x39)];
op_3a: Grid::ops[0x3A].handler(r); goto *labels[r.charge(0x3A)];
op_3b: Grid::ops[0x3B].handler(r); goto *labels[r.charge(0x3B)];
op_3c: Grid::ops[0x3C].handler(r); goto *labels[r.charge(0x3C)];
op_3d: Grid::ops[0x3D].handler(r); goto *labels[r.charge(0x3D)];
op_3e: Grid::ops[0x3E].handler(r); goto *labels[r.charge(0x3E)];
op_3f: Grid::ops[0x3F].handler(r); goto *labels[r.charge(0x3F)];
op_40: Grid::ops[0x40].handler(r); goto *labels[r.charge(0x40)];
op_41: Grid::ops[0x41].handler(r); goto *labels[r.charge(0x41)];
op_42: Grid::ops[0x42].handler(r); goto *labels[r.charge(0x42)];
op_43: Grid::ops[0x43].handler(r); goto *labels[r.charge(0x43)];
op_44: Grid::ops[0x44].handler(r); goto *labels[r.charge(0x44)];
op_45: Grid::ops[0x45].handler(r); goto *labels[r.charge(0x45)];
op_46: Grid::ops[0x46].handler(r); goto *labels[r.charge(0x46)];
op_47: Grid::ops[0x47].handler(r); goto *labels[r.charge(0x47)];
op_48: Grid::ops[0x48].handler(r); goto *labels[r.charge(0x48)];
op_49: Grid::ops[0x49].handler(r); goto *labels[r.charge(0x49)];
op_4a: Grid::ops[0x4A].handler(r); goto *labels[r.charge(0x4A)];
op_4b: Grid::ops[0x4B].handler(r); goto *labels[r.charge(0x4B)];
op_4c: Grid::ops[0x4C].handler(r); goto *labels[r.charge(0x4C)];
op_4d: Grid::ops[0x4D].handler(r); goto *labels[r.charge(0x4D)];
op_4e: Grid::ops[0x4E].handler(r); goto *labels[r.charge(0x4E)];
op_4f: Grid::ops[0x4F].handler(r); goto *labels[r.charge(0x4F)];
op_50: Grid::ops[0x50].handler(r); goto *labels[r.charge(0x50)];
op_51: Grid::ops[0x51].handler(r); goto *labels[r.charge(0x51)];
op_52: Grid::ops[0x52].handler(r); goto *labels[r.charge(0x52)];
op_53: Grid::ops[0x53].handler(r); goto *labels[r.charge(0x53)];
op_54: Grid::ops[0x54].handler(r); goto *labels[r.charge(0x54)];
op_55: Grid::ops[0x55].handler(r); goto *labels[r.charge(0x55)];
op_56: Grid::ops[0x56].handler(r); goto *labels[r.charge(0x56)];
op_57: Grid::ops[0x57].handler(r); goto *labels[r.charge(0x57)];
op_58: Grid::ops[0x58].handler(r); goto *labels[r.charge(0x58)];
op_59: Grid::ops[0x59].handler(r); goto *labels[r.charge(0x59)];
op_5a: Grid::ops[0x5A].handler(r); goto *labels[r.charge(0x5A)];
op_5b: Grid::ops[0x5B].handler(r); goto *labels[r.charge(0x5B)];
op_5c: Grid::ops[0x5C].handler(r); goto *labels[r.charge(0x5C)];
op_5d: Grid::ops[0x5D].handler(r); goto *labels[r.charge(0x5D)];
op_5e: Grid::ops[0x5E].handler(r); goto *labels[r.charge(0x5E)];
op_5f: Grid::ops[0x5F].handler(r); goto *labels[r.charge(0x5F)];
op_60: Grid::ops[0x60].handler(r); goto *labels[r.charge(0x60)];
op_61: Grid::ops[0x61].handler(r); goto *labels[r.charge(0x61)];
op_62: Grid::ops[0x62].handler(r); goto *labels[r.charge(0x62)];
op_63: Grid::ops[0x63].handler(r); goto *labels[r.charge(0x63)];
op_64: Grid::ops[0x64].handler(r); goto *labels[r.charge(0x64)];
op_65: Grid::ops[0x65].handler(r); goto *labels[r.charge(0x65)];
op_66: Grid::ops[0x66].handler(r); goto *labels[r.charge(0x66)];
op_67: Grid::ops[0x67].handler(r); goto *labels[r.charge(0x67)];
op_68: Grid::ops[0x68].handler(r); goto *labels[r.charge(0x68)];
op_69: Grid::ops[0x69].handler(r); goto *labels[r.charge(0x69)];
op_6a: Grid::ops[0x6A].handler(r); goto *labels[r.charge(0x6A)];
op_6b: Grid::ops[0x6B].handler(r); goto *labels[r.charge(0x6B)];
op_6c: Grid::ops[0x6C].handler(r); goto *labels[r.charge(0x6C)];
op_6d: Grid::ops[0x6D].handler(r); goto *labels[r.charge(0x6D)];
op_6e: Grid::ops[0x6E].handler(r); goto *labels[r.charge(0x6E)];
op_6f: Grid::ops[0x6F].handler(r); goto *labels[r.charge(0x6F)];
op_70: Grid::ops[0x70].handler(r); goto *labels[r.charge(0x70)];
op_71: Grid::ops[0x71].handler(r); goto *labels[r.charge(0x71)];
op_72: Grid::ops[0x72].handler(r); goto *labels[r.charge(0x72)];
op_73: Grid::ops[0x73].handler(r); goto *labels[r.charge(0x73)];
op_74: Grid::ops[0x74].handler(r); goto *labels[r.charge(0x74)];
op_75: Grid::ops[0x75].handler(r); goto *labels[r.charge(0x75)];
op_76: Grid::ops[0x76].handler(r); goto *labels[r.charge(0x76)];
op_77: Grid::ops[0x77].handler(r); goto *labels[r.charge(0x77)];
op_78: Grid::ops[0x78].handler(r); goto *labels[r.charge(0x78)];
op_79: Grid::ops[0x79].handler(r); goto *labels[r.charge(0x79)];
op_7a: Grid::ops[0x7A].handler(r); goto *labels[r.charge(0x7A)];
op_7b: Grid::ops[0x7B].handler(r); goto *labels[r.charge(0x7B)];
op_7c: Grid::ops[0x7C].handler(r); goto *labels[r.charge(0x7C)];
op_7d: Grid::ops[0x7D].handler(r); goto *labels[r.charge(0x7D)];
op_7e: Grid::ops[0x7E].handler(r); goto *labels[r.charge(0x7E)];
op_7f: Grid::ops[0x7F].handler(r); goto *labels[r.charge(0x7F)];
op_80: Grid::ops[0x80].handler(r); goto *labels[r.charge(0x80)];
op_81: Grid::ops[0x81].handler(r); goto *labels[r.charge(0x81)];
op_82: Grid::ops[0x82].handler(r); goto *labels[r.charge(0x82)];
op_83: Grid::ops[0x83].handler(r); goto *labels[r.charge(0x83)];
op_84: Grid::ops[0x84].handler(r); goto *labels[r.charge(0x84)];
op_85: Grid::ops[0x85].handler(r); goto *labels[r.charge(0x85)];
op_86: Grid::ops[0x86].handler(r); goto *labels[r.charge(0x86)];
op_87: Grid::ops[0x87].handler(r); goto *labels[r.charge(0x87)];
op_88: Grid::ops[0x88].handler(r); goto *labels[r.charge(0x88)];
op_89: Grid::ops[0x89].handler(r); goto *labels[r.charge(0x89)];
op_8a: Grid::ops[0x8A].handler(r); goto *labels[r.charge(0x8A)];
op_8b: Grid::ops[0x8B].handler(r); goto *labels[r.charge(0x8B)];
op_8c: Grid::ops[0x8C].handler(r); goto *labels[r.charge(0x8C)];
op_8d: Grid::ops[0x8D].handler(r); goto *labels[r.charge(0x8D)];
op_8e: Grid::ops[0x8E].handler(r); goto *labels[r.charge(0x8E)];
op_8f: Grid::ops[0x8F].handler(r); goto *labels[r.charge(0x8F)];
op_90: Grid::ops[0x90].handler(r); goto *labels[r.charge(0x90)];
op_91: Grid::ops[0x91].handler(r); goto *labels[r.charge(0x91)];
op_92: Grid::ops[0x92].handler(r); goto *labels[r.charge(0x92)];
op_93: Grid::ops[0x93].handler(r); goto *labels[r.charge(0x93)];
op_94: Grid::ops[0x94].handler(r); goto *labels[r.charge(0x94)];
op_95: Grid::ops[0x95].handler(r); goto *labels[r.charge(0x95)];
op_96: Grid::ops[0x96].handler(r); goto *labels[r.charge(0x96)];
op_97: Grid::ops[0x97].handler(r); goto *labels[r.charge(0x97)];
op_98: Grid::ops[0x98].handler(r); goto *labels[r.charge(0x98)];
op_99: Grid::ops[0x99].handler(r); goto *labels[r.charge(0x99)];
op_9a: Grid::ops[0x9A].handler(r); goto *labels[r.charge(0x9A)];
op_9b: Grid::ops[0x9B].handler(r); goto *labels[r.charge(0x9B)];
op_9c: Grid::ops[0x9C].handler(r); goto *labels[r.charge(0x9C)];
op_9d: Grid::ops[0x9D].handler(r); goto *labels[r.charge(0x9D)];
// On the SPC700 0x9E is the 12-cycle DIV. At that price, started with 0 left at Unit 21, it ends
// the run at -252: the overshoot depends on the cost of the last opcode and is not a fixed number.
op_9e: Grid::ops[0x9E].handler(r); goto *labels[r.charge(0x9E)];
op_9f: Grid::ops[0x9F].handler(r); goto *labels[r.charge(0x9F)];
op_a0: Grid::ops[0xA0].handler(r); goto *labels[r.charge(0xA0)];
op_a1: Grid::ops[0xA1].handler(r); goto *labels[r.charge(0xA1)];
op_a2: Grid::ops[0xA2].handler(r); goto *labels[r.charge(0xA2)];
op_a3: Grid::ops[0xA3].handler(r); goto *labels[r.charge(0xA3)];
op_a4: Grid::ops[0xA4].handler(r); goto *labels[r.charge(0xA4)];
op_a5: Grid::ops[0xA5].handler(r); goto *labels[r.charge(0xA5)];
op_a6: Grid::ops[0xA6].handler(r); goto *labels[r.charge(0xA6)];
op_a7: Grid::ops[0xA7].handler(r); goto *labels[r.charge(0xA7)];
op_a8: Grid::ops[0xA8].handler(r); goto *labels[r.charge(0xA8)];
op_a9: Grid::ops[0xA9].handler(r); goto *labels[r.charge(0xA9)];
op_aa: Grid::ops[0xAA].handler(r); goto *labels[r.charge(0xAA)];
op_ab: Grid::ops[0xAB].handler(r); goto *labels[r.charge(0xAB)];
op_ac: Grid::ops[0xAC].handler(r); goto *labels[r.charge(0xAC)];
op_ad: Grid::ops[0xAD].handler(r); goto *labels[r.charge(0xAD)];
op_ae: Grid::ops[0xAE].handler(r); goto *labels[r.charge(0xAE)];
op_af: Grid::ops[0xAF].handler(r); goto *labels[r.charge(0xAF)];
op_b0: Grid::ops[0xB0].handler(r); goto *labels[r.charge(0xB0)];
op_b1: Grid::ops[0xB1].handler(r); goto *labels[r.charge(0xB1)];
op_b2: Grid::ops[0xB2].handler(r); goto *labels[r.charge(0xB2)];
op_b3: Grid::ops[0xB3].handler(r); goto *labels[r.charge(0xB3)];
op_b4: Grid::ops[0xB4].handler(r); goto *labels[r.charge(0xB4)];
op_b5: Grid::ops[0xB5].handler(r); goto *labels[r.charge(0xB5)];
op_b6: Grid::ops[0xB6].handler(r); goto *labels[r.charge(0xB6)];
op_b7: Grid::ops[0xB7].handler(r); goto *labels[r.charge(0xB7)];
op_b8: Grid::ops[0xB8].handler(r); goto *labels[r.charge(0xB8)];
op_b9: Grid::ops[0xB9].handler(r); goto *labels[r.charge(0xB9)];
op_ba: Grid::ops[0xBA].handler(r); goto *labels[r.charge(0xBA)];
op_bb: Grid::ops[0xBB].handler(r); goto *labels[r.charge(0xBB)];
op_bc: Grid::ops[0xBC].handler(r); goto *labels[r.charge(0xBC)];
op_bd: Grid::ops[0xBD].handler(r); goto *labels[r.charge(0xBD)];
op_be: Grid::ops[0xBE].handler(r); goto *labels[r.charge(0xBE)];
op_bf: Grid::ops[0xBF].handler(r); goto *labels[r.charge(0xBF)];
op_c0: Grid::ops[0xC0].handler(r); goto *labels[r.charge(0xC0)];
op_c1: Grid::ops[0xC1].handler(r); goto *labels[r.charge(0xC1)];
op_c2: Grid::ops[0xC2].handler(r); goto *labels[r.charge(0xC2)];
op_c3: Grid::ops[0xC3].handler(r); goto *labels[r.charge(0xC3)];
op_c4: Grid::ops[0xC4].handler(r); goto *labels[r.charge(0xC4)];
op_c5: Grid::ops[0xC5].handler(r); goto *labels[r.charge(0xC5)];
op_c6: Grid::ops[0xC6].handler(r); goto *labels[r.charge(0xC6)];
op_c7: Grid::ops[0xC7].handler(r); goto *labels[r.charge(0xC7)];
op_c8: Grid::ops[0xC8].handler(r); goto *labels[r.charge(0xC8)];
op_c9: Grid::ops[0xC9].handler(r); goto *labels[r.charge(0xC9)];
op_ca: Grid::ops[0xCA].handler(r); goto *labels[r.charge(0xCA)];
op_cb: Grid::ops[0xCB].handler(r); goto *labels[r.charge(0xCB)];
op_cc: Grid::ops[0xCC].handler(r); goto *labels[r.charge(0xCC)];
op_cd: Grid::ops[0xCD].handler(r); goto *labels[r.charge(0xCD)];
op_ce: Grid::ops[0xCE].handler(r); goto *labels[r.charge(0xCE)];
op_cf: Grid::ops[0xCF].handler(r); goto *labels[r.charge(0xCF)];
op_d0: Grid::ops[0xD0].handler(r); goto *labels[r.charge(0xD0)];
op_d1: Grid::ops[0xD1].handler(r); goto *labels[r.charge(0xD1)];
op_d2: Grid::ops[0xD2].handler(r); goto *labels[r.charge(0xD2)];
op_d3: Grid::ops[0xD3].handler(r); goto *labels[r.charge(0xD3)];
op_d4: Grid::ops[0xD4].handler(r); goto *labels[r.charge(0xD4)];
op_d5: Grid::ops[0xD5].handler(r); goto *labels[r.charge(0xD5)];
op_d6: Grid::ops[0xD6].handler(r); goto *labels[r.charge(0xD6)];
op_d7: Grid::ops[0xD7].handler(r); goto *labels[r.charge(0xD7)];
op_d8: Grid::ops[0xD8].handler(r); goto *labels[r.charge(0xD8)];
op_d9: Grid::ops[0xD9].handler(r); goto *labels[r.charge(0xD9)];
op_da: Grid::ops[0xDA].handler(r); goto *labels[r.charge(0xDA)];
op_db: Grid::ops[0xDB].handler(r); goto *labels[r.charge(0xDB)];
op_dc: Grid::ops[0xDC].handler(r); goto *labels[r.charge(0xDC)];
op_dd: Grid::ops[0xDD].handler(r); goto *labels[r.charge(0xDD)];
op_de: Grid::ops[0xDE].handler(r); goto *labels[r.charge(0xDE)];
op_df: Grid::ops[0xDF].handler(r); goto *labels[r.charge(0xDF)];
op_e0: Grid::ops[0xE0].handler(r); goto *labels[r.charge(0xE0)];
op_e1: Grid::ops[0xE1].handler(r); goto *labels[r.charge(0xE1)];
op_e2: Grid::ops[0xE2].handler(r); goto *labels[r.charge(0xE2)];
op_e3: Grid::ops[0xE3].handler(r); goto *labels[r.charge(0xE3)];
op_e4: Grid::ops[0xE4].handler(r); goto *labels[r.charge(0xE4)];
op_e5: Grid::ops[0xE5].handler(r); goto *labels[r.charge(0xE5)];
op_e6: Grid::ops[0xE6].handler(r); goto *labels[r.charge(0xE6)];
op_e7: Grid::ops[0xE7].handler(r); goto *labels[r.charge(0xE7)];
op_e8: Grid::ops[0xE8].handler(r); goto *labels[r.charge(0xE8)];
op_e9: Grid::ops[0xE9].handler(r); goto *labels[r.charge(0xE9)];
op_ea: Grid::ops[0xEA].handler(r); goto *labels[r.charge(0xEA)];
op_eb: Grid::ops[0xEB].handler(r); goto *labels[r.charge(0xEB)];
op_ec: Grid::ops[0xEC].handler(r); goto *labels[r.charge(0xEC)];
op_ed: Grid::ops[0xED].handler(r); goto *labels[r.charge(0xED)];
op_ee: Grid::ops[0xEE].handler(r); goto *labels[r.charge(0xEE)];
op_ef: Grid::ops[0xEF].handler(r); goto *labels[r.charge(0xEF)];
op_f0: Grid::ops[0xF0].handler(r); goto *labels[r.charge(0xF0)];
op_f1: Grid::ops[0xF1].handler(r); goto *labels[r.charge(0xF1)];
op_f2: Grid::ops[0xF2].handler(r); goto *labels[r.charge(0xF2)];
op_f3: Grid::ops[0xF3].handler(r); goto *labels[r.charge(0xF3)];
op_f4: Grid::ops[0xF4].handler(r); goto *labels[r.charge(0xF4)];
op_f5: Grid::ops[0xF5].handler(r); goto *labels[r.charge(0xF5)];
op_f6: Grid::ops[0xF6].handler(r); goto *labels[r.charge(0xF6)];
op_f7: Grid::ops[0xF7].handler(r); goto *labels[r.charge(0xF7)];
op_f8: Grid::ops[0xF8].handler(r); goto *labels[r.charge(0xF8)];
op_f9: Grid::ops[0xF9].handler(r); goto *labels[r.charge(0xF9)];
op_fa: Grid::ops[0xFA].handler(r); goto *labels[r.charge(0xFA)];
op_fb: Grid::ops[0xFB].handler(r); goto *labels[r.charge(0xFB)];
op_fc: Grid::ops[0xFC].handler(r); goto *labels[r.charge(0xFC)];
op_fd: Grid::ops[0xFD].handler(r); goto *labels[r.charge(0xFD)];
op_fe: Grid::ops[0xFE].handler(r); goto *labels[r.charge(0xFE)];
// On the SPC700 0xEF and 0xFF halt the processor. The loop has no exit of its own for them: both
// lines bill and jump like the others, so the run still ends through the budget.
op_ff: Grid::ops[0xFF].handler(r); goto *labels[r.charge(0xFF)];
// Reached through entry 256 alone, since each opcode line ends in a jump and none falls through.
// r.budget is negative by now and r.pc is on an opcode not yet run.
leave:
    // Each register loaded before the first dispatch is stored back here; one left out would
    // return to its old value at the next call. ram and budget are the exceptions, the first being
    // shared and the second returned.
    spc.pc = r.pc;
    spc.a = r.a;
    spc.y = r.y;
    spc.x = r.x;
    spc.s = r.s;
    spc.psw = r.psw;
    spc.nz_result = r.nz;
    // Below zero, the cycles overspent: from 100 at Unit 21, three 2-cycle opcodes leave 58, 16
    // and -26, and -26 is returned. A caller that adds it to its next budget loses no cycles
    // between calls.
    return r.budget;
}

// Fixes the second argument at nullptr, giving a plain function of one int32_t whose address can
// be stored in a table entry. Code calling through that pointer need not know the Unit.
template <int Unit>
int32_t run_unit(int32_t budget) {
    return run_threaded<Unit>(budget, nullptr);
}

// Builds the table entry for one Unit by asking that instantiation for its own label array, so the
// unit, labels and run function in an entry belong together. Mixing them would pair one unit's
// labels with another's code and prices.
template <int Unit>
SpcThreadedTable make_table() {
    const void* const* handlers = nullptr;
    run_threaded<Unit>(0, &handlers);
    return SpcThreadedTable{Unit, handlers, run_unit<Unit>};
}

}  // namespace

// Positions matter: spc700_threaded_table_for returns entries 0 to 3 by number, so a new unit
// needs an entry here, a case there and a matching SPC700_THREADED_UNITS. make_table is not
// constexpr, so the array may be filled during start-up; initialisers of globals in other files
// should not count on it being ready.
SpcThreadedTable spc700_threaded_tables[SPC700_THREADED_UNITS] = {
    make_table<13>(),
    make_table<14>(),
    make_table<15>(),
    make_table<21>(),
};

const SpcThreadedTable* spc700_threaded_table_for(int32_t cycle_unit) {
    switch (cycle_unit) {
        case 13: return &spc700_threaded_tables[0];
        case 14: return &spc700_threaded_tables[1];
        case 15: return &spc700_threaded_tables[2];
        // Takes 21 and also each unit without a case, so the result is non-null for every input;
        // an unlisted unit is billed at 21 master cycles per cycle.
        default: return &spc700_threaded_tables[3];
    }
}

// Runs at least one opcode from the state in spc and returns the negative remainder of the budget.
// The run function is picked once per call, so a change of unit or table during a run takes effect
// at the next call.
int32_t spc700_run_threaded(int32_t budget) {
    // A table already chosen in spc wins over cycle_unit; with a null pointer the lookup is made
    // on each call. Whoever sets threaded_table has to keep it in step with cycle_unit, since the
    // two are not compared here.
    const SpcThreadedTable* table = spc.threaded_table ? spc.threaded_table : spc700_threaded_table_for(spc.cycle_unit);
    return table->run(budget);
}
