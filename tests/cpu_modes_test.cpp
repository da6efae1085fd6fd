// Register widths and table switching: REP, SEP, XCE, PLP and RTI in native
// and emulation mode, the high bytes of X and Y, S in page 1, and the
// transfers whose width follows M or X.
#include <gtest/gtest.h>
#include "tests/support/cpu_fixture.h"

namespace {

// Runs one or two hand-placed instructions at $00:8000 and compares registers, unpacked flags and
// the active opcode table with worked values. Each test puts the processor in a starting mode
// through set_p, pokes the bytes, steps, then reads the globals cpu and cpu_decode. The flags live
// unpacked in cpu_decode, where zero_value is 0 when Z is set and bit 7 of negative_value is N.
// Tests that run several cases call reset between them, which also returns the program counter to
// the start.
constexpr uint16_t EMU = P_EMULATION | P_MEMORY8 | P_INDEX8;

using Modes = CpuFixture;

TEST_F(Modes, RepInEmulationModeKeepsEightBitRegisters) {
    // Emulation pins M and X, so REP #$30 must leave both set; the cost is two 8-cycle fetches and
    // one internal operation, 22 in all.
    h.set_p(EMU);
    h.poke(0x008000, {0xC2, 0x30});
    EXPECT_EQ(h.step(), 8 + 8 + 6);
    EXPECT_EQ(cpu.registers.p & 0x1FF, EMU);
    EXPECT_EQ(h.table_index(), 0);
}

TEST_F(Modes, RepInNativeModeSelectsTableThreeAndKeepsIndexHighBytes) {
    h.set_p(P_MEMORY8);  // 16-bit index
    cpu.registers.x = 0x1234;
    cpu.registers.y = 0xABCD;
    h.poke(0x008000, {0xC2, 0x30});
    h.step();
    EXPECT_EQ(h.table_index(), 3);
    EXPECT_EQ(cpu.registers.x, 0x1234);
    EXPECT_EQ(cpu.registers.y, 0xABCD);
}

// Narrowing the index registers discards their high bytes for good, so the truncation has to
// happen in SEP itself and not at the next use of X or Y.
TEST_F(Modes, SepOfIndexFlagClearsHighBytesAtOnce) {
    h.set_p(0);
    cpu.registers.x = 0x1234;
    cpu.registers.y = 0xABCD;
    h.poke(0x008000, {0xE2, 0x10});
    h.step();
    EXPECT_EQ(h.table_index(), 2);
    EXPECT_EQ(cpu.registers.x, 0x0034);
    EXPECT_EQ(cpu.registers.y, 0x00CD);
}

// The index is 2 for a 16-bit M plus 1 for a 16-bit X: SEP #$20 leaves only X wide and gives 1,
// SEP #$10 leaves only M wide and gives 2.
TEST_F(Modes, TableFollowsEveryCombinationOfMAndX) {
    struct Case {
        uint8_t sep;
        int table;
    };
    for (const Case c : {Case{0x30, 0}, Case{0x20, 1}, Case{0x10, 2}, Case{0x00, 3}}) {
        h.reset();
        h.set_p(0);
        h.poke(0x008000, {0xE2, c.sep});
        h.step();
        EXPECT_EQ(h.table_index(), c.table) << int(c.sep);
    }
}

TEST_F(Modes, RepAndSepChangeExactlyTheUnpackedFlagsTheyName) {
    h.set_p(P_MEMORY8 | P_INDEX8 | P_CARRY | P_ZERO | P_OVERFLOW | P_NEGATIVE);
    // REP #$C3 clears N, V, Z and C, SEP #$02 then sets Z alone, and SEP #$41 sets V and C while N
    // stays clear.
    h.poke(0x008000, {0xC2, 0xC3, 0xE2, 0x02, 0xE2, 0x41});
    h.step();
    EXPECT_EQ(cpu_decode.carry, 0);
    EXPECT_NE(cpu_decode.zero_value, 0);
    EXPECT_EQ(cpu_decode.overflow, 0);
    EXPECT_EQ(cpu_decode.negative_value & 0x80, 0);
    h.step();
    EXPECT_EQ(cpu_decode.zero_value, 0);
    EXPECT_EQ(cpu_decode.carry, 0);
    h.step();
    EXPECT_EQ(cpu_decode.carry, 1);
    EXPECT_EQ(cpu_decode.overflow, 1);
    EXPECT_EQ(cpu_decode.negative_value & 0x80, 0);
}

TEST_F(Modes, BranchesFollowZeroAfterSepAndRep) {
    // The offset counts from the byte after the branch: $8004 + 16 = $8014.
    h.poke(0x008000, {0xE2, 0x02, 0xF0, 0x10});  // SEP #$02, BEQ +16
    h.run(2);
    EXPECT_EQ(h.pc(), 0x8014u);
    h.reset();
    h.set_p(P_MEMORY8 | P_INDEX8 | P_ZERO);
    h.poke(0x008000, {0xC2, 0x02, 0xD0, 0x10});  // REP #$02, BNE +16
    h.run(2);
    EXPECT_EQ(h.pc(), 0x8014u);
}

TEST_F(Modes, XceIntoEmulationSetsWidthsAndStackPage) {
    h.set_p(P_CARRY);  // native, 16-bit registers
    cpu.registers.x = 0x1234;
    cpu.registers.y = 0x5678;
    cpu.registers.s = 0x0AFF;
    // XCE swaps carry with the emulation bit, so carry ends as the old native 0. S keeps its low
    // byte and gets page 1: $0AFF becomes $01FF.
    h.poke(0x008000, {0xFB});
    EXPECT_EQ(h.step(), 8 + 6);
    EXPECT_EQ(cpu.registers.p & (P_EMULATION | P_MEMORY8 | P_INDEX8), EMU);
    EXPECT_EQ(cpu.registers.s, 0x01FF);
    EXPECT_EQ(cpu.registers.x, 0x0034);
    EXPECT_EQ(cpu.registers.y, 0x0078);
    EXPECT_EQ(cpu_decode.carry, 0);
    EXPECT_EQ(h.table_index(), 0);
}

TEST_F(Modes, XceIntoNativeModeKeepsEightBitRegisters) {
    h.set_p(EMU);
    h.poke(0x008000, {0xFB});
    h.step();
    EXPECT_EQ(cpu.registers.p & P_EMULATION, 0);
    EXPECT_EQ(cpu_decode.carry, 1);
    // Leaving emulation does not widen anything: M and X are still set, so table 0 stays until a
    // REP clears them.
    EXPECT_EQ(h.table_index(), 0);
}

TEST_F(Modes, PlpInEmulationStoresTheByteButKeepsTableZero) {
    h.set_p(EMU);
    cpu.registers.s = 0x01FE;
    // The pull increments S before reading, so S = $01FE takes its byte from $01FF.
    h.at(0x0001FF) = 0x00;
    h.poke(0x008000, {0x28});
    EXPECT_EQ(h.step(), 8 + 12 + 8);
    // The pulled 0 clears even the M and X bits of the stored P, so in emulation the table cannot
    // be derived from those two bits alone.
    EXPECT_EQ(cpu.registers.p, P_EMULATION);
    EXPECT_EQ(h.table_index(), 0);
    EXPECT_EQ(cpu_decode.zero_value, 1);
}

TEST_F(Modes, PlpInNativeModeUnpacksAndSelects) {
    h.set_p(0);
    cpu.registers.x = 0x1234;
    cpu.registers.s = 0x01FD;
    h.at(0x0001FE) = 0xF3;  // N V M X Z C
    h.poke(0x008000, {0x28});
    h.step();
    EXPECT_EQ(h.table_index(), 0);
    EXPECT_EQ(cpu.registers.x, 0x0034);
    // packed_p has to rebuild N, V, Z and C from their unpacked forms; getting $F3 back shows that
    // unpacking lost nothing.
    EXPECT_EQ(h.packed_p() & 0xFF, 0xF3);
    EXPECT_EQ(cpu_decode.zero_value, 0);
}

TEST_F(Modes, TransfersInEmulationForceStackIntoPageOne) {
    h.set_p(EMU);
    cpu.registers.a = 0x1234;
    cpu.registers.x = 0x0056;
    h.poke(0x008000, {0x1B, 0x9A});  // TCS, TXS
    h.step();
    EXPECT_EQ(cpu.registers.s, 0x0134);
    h.step();
    EXPECT_EQ(cpu.registers.s, 0x0156);
}

TEST_F(Modes, TransfersTakeTheWidthOfTheirDestination) {
    struct Case {
        const char* name;
        uint16_t p;
        uint8_t opcode;
        uint16_t a, x, y, s, d;
        uint16_t a_out, x_out, y_out, d_out;
    };
    // An 8-bit transfer into A keeps A's high byte ($AB00 becomes $AB34), while one into an index
    // register leaves that high byte zero. Transfers to or from D, and TSC, ignore M and X.
    const Case cases[] = {
        {"TXA with M=1 X=0 copies the low byte", P_MEMORY8, 0x8A, 0xAB00, 0x1234, 0, 0x1FF, 0, 0xAB34, 0x1234, 0, 0},
        {"TAX with X=0 M=1 copies 16 bits", P_MEMORY8, 0xAA, 0xAB12, 0, 0, 0x1FF, 0, 0xAB12, 0xAB12, 0, 0},
        {"TAY with X=1 copies the low byte", 0x10, 0xA8, 0xAB12, 0, 0, 0x1FF, 0, 0xAB12, 0, 0x12, 0},
        {"TSX 8-bit", P_MEMORY8 | P_INDEX8, 0xBA, 0, 0, 0, 0x01F3, 0, 0, 0xF3, 0, 0},
        {"TYX 16-bit", P_MEMORY8, 0xBB, 0, 0, 0x8001, 0x1FF, 0, 0, 0x8001, 0x8001, 0},
        {"TCD always 16 bits", P_MEMORY8 | P_INDEX8, 0x5B, 0x1234, 0, 0, 0x1FF, 0, 0x1234, 0, 0, 0x1234},
        {"TDC always 16 bits", P_MEMORY8 | P_INDEX8, 0x7B, 0, 0, 0, 0x1FF, 0x4321, 0x4321, 0, 0, 0x4321},
        {"TSC always 16 bits", P_MEMORY8 | P_INDEX8, 0x3B, 0, 0, 0, 0x01F0, 0, 0x01F0, 0, 0, 0},
        {"XBA", P_MEMORY8 | P_INDEX8, 0xEB, 0x12FF, 0, 0, 0x1FF, 0, 0xFF12, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        h.reset();
        h.set_registers(c.p, c.a, c.x, c.y, c.s, c.d, 0);
        h.poke(0x008000, {c.opcode});
        // XBA spends two internal operations where the other rows spend one, so 20 cycles against
        // 14.
        EXPECT_EQ(h.step(), c.opcode == 0xEB ? 8 + 12 : 8 + 6);
        EXPECT_EQ(cpu.registers.a, c.a_out);
        EXPECT_EQ(cpu.registers.x, c.x_out);
        EXPECT_EQ(cpu.registers.y, c.y_out);
        EXPECT_EQ(cpu.registers.d, c.d_out);
    }
}

}  // namespace
