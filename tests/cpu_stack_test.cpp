// Stack pushes and pulls (S as a 16-bit value, no page-1 wrap, words at
// S - 1 and S + 1 without wrapping), PEA/PEI/PER and the block moves.
#include <gtest/gtest.h>
#include "tests/support/cpu_fixture.h"

namespace {

// Steps single instructions placed at $008000 and checks memory, registers and cost. The value
// step() returns is in master cycles and is written as a sum: 8 for the opcode fetch, 8 for each
// further byte read or written, and multiples of 6 for internal cycles. Flags are kept unpacked in
// cpu_decode while code runs, so tests set them with set_p or directly and read them back through
// packed_p.
constexpr uint16_t EMU = P_EMULATION | P_MEMORY8 | P_INDEX8;

using Stack = CpuFixture;

TEST_F(Stack, PushInEmulationModeLeavesPageOne) {
    h.set_p(EMU);
    cpu.registers.s = 0x0100;
    cpu.registers.a = 0x5A;
    h.poke(0x008000, {0x48});
    EXPECT_EQ(h.step(), 8 + 6 + 8);
    EXPECT_EQ(h.at(0x000100), 0x5A);
    // A wrap within page one would have given $01FF.
    EXPECT_EQ(cpu.registers.s, 0x00FF);
}

TEST_F(Stack, WordPushAndPull) {
    h.set_p(0);
    cpu.registers.a = 0xBEEF;
    h.poke(0x008000, {0x48, 0x7A});  // PHA, PLY
    EXPECT_EQ(h.step(), 8 + 6 + 16);
    EXPECT_EQ(h.at(0x0001FE), 0xEF);
    EXPECT_EQ(h.at(0x0001FF), 0xBE);
    EXPECT_EQ(cpu.registers.s, 0x01FD);
    EXPECT_EQ(h.step(), 8 + 12 + 16);
    EXPECT_EQ(cpu.registers.y, 0xBEEF);
    EXPECT_EQ(cpu.registers.s, 0x01FF);
    // PLY takes N from bit 15 of the word, set in 0xBEEF.
    EXPECT_EQ(h.packed_p() & P_NEGATIVE, P_NEGATIVE);
}

TEST_F(Stack, WordPushAtZeroGoesToLastBlockOfBankFF) {
    h.set_p(0);
    cpu.registers.s = 0x0000;
    cpu.registers.d = 0x1234;
    h.poke(0x008000, {0x0B});  // PHD
    h.step();
    EXPECT_EQ(h.at(0xFFFFFF), 0x34);
    EXPECT_EQ(h.at(0xFF0000), 0x12);  // the word stays in the entry of $FFFFFF
    // S itself wraps at 16 bits, 0 - 2 giving $FFFE, whereas the address S - 1 borrows through the
    // bank and becomes $FFFFFF.
    EXPECT_EQ(cpu.registers.s, 0xFFFE);
}

TEST_F(Stack, WordPullAtTopReadsIntoNextBank) {
    h.set_p(0);
    cpu.registers.s = 0xFFFF;
    h.poke(0x010000, {0x34, 0x12});
    h.poke(0x008000, {0x68});  // PLA
    h.step();
    // S + 1 is $10000 and is not cut to 16 bits, so the word comes from bank 1; S then wraps to
    // $0001.
    EXPECT_EQ(cpu.registers.a, 0x1234);
    EXPECT_EQ(cpu.registers.s, 0x0001);
}

TEST_F(Stack, PlbSetsDataBankAndFlags) {
    cpu.registers.s = 0x01F0;
    h.at(0x0001F1) = 0x80;
    h.poke(0x008000, {0xAB});
    EXPECT_EQ(h.step(), 8 + 12 + 8);
    EXPECT_EQ(cpu.registers.db, 0x80);
    // The bank is held twice, plain and shifted left by 16, and PLB must update both.
    EXPECT_EQ(cpu_decode.db_shifted, 0x800000u);
    EXPECT_EQ(h.packed_p() & P_NEGATIVE, P_NEGATIVE);
}

TEST_F(Stack, PhpPushesStatusWithUnpackedFlags) {
    h.set_p(P_MEMORY8 | P_INDEX8 | P_DECIMAL);
    cpu_decode.carry = 1;
    cpu_decode.zero_value = 0;
    cpu_decode.negative_value = 0x80;
    cpu_decode.overflow = 1;
    h.poke(0x008000, {0x08, 0x4B, 0x8B});  // PHP, PHK, PHB
    h.step();
    // M, X and D give 0x38; N, V, Z and C from the unpacked fields add 0xC3, together 0xFB.
    EXPECT_EQ(h.at(0x0001FF), 0xFB);
    cpu.registers.db = 0x7E;
    h.step();
    h.step();
    EXPECT_EQ(h.at(0x0001FE), 0x00);
    EXPECT_EQ(h.at(0x0001FD), 0x7E);
}

TEST_F(Stack, PushEffectiveAddresses) {
    cpu.registers.d = 0x0100;
    h.poke_word(0x000120, 0xCAFE);
    // PEA $1234; PEI ($20); PER +$10
    h.poke(0x008000, {0xF4, 0x34, 0x12, 0xD4, 0x20, 0x62, 0x10, 0x00});
    EXPECT_EQ(h.step(), 8 + 16 + 16);
    EXPECT_EQ(h.word_at(0x0001FE), 0x1234);
    // Operand 8, pointer read 16 and push 16 on top of the opcode; the pointer lies at D + $20 =
    // $0120.
    EXPECT_EQ(h.step(), 8 + 8 + 16 + 16);
    EXPECT_EQ(h.word_at(0x0001FC), 0xCAFE);
    EXPECT_EQ(h.step(), 8 + 16 + 16 + 6);
    // PER counts from the next instruction: the three take 3 + 2 + 3 bytes, so $8008 + $10 =
    // $8018.
    EXPECT_EQ(h.word_at(0x0001FA), 0x8018);
    EXPECT_EQ(effective_address, 0x8018u);
    EXPECT_EQ(cpu.registers.s, 0x01F9);
}

TEST_F(Stack, MvnWithZeroCountMovesOneByte) {
    h.set_p(0);
    // A holds the count minus one, so 0 still moves a byte and A ends at 0xFFFF.
    cpu.registers.a = 0;
    cpu.registers.x = 0x1000;
    cpu.registers.y = 0x2000;
    h.at(0x121000) = 0x77;
    h.poke(0x008000, {0x54, 0x7E, 0x12});  // MVN dest $7E, src $12
    EXPECT_EQ(h.step(), 8 + 16 + 12 + 8 + 8);
    EXPECT_EQ(h.at(0x7E2000), 0x77);
    EXPECT_EQ(cpu.registers.a, 0xFFFF);
    EXPECT_EQ(cpu.registers.x, 0x1001);
    EXPECT_EQ(cpu.registers.y, 0x2001);
    // The move leaves the data bank at the destination bank.
    EXPECT_EQ(cpu.registers.db, 0x7E);
    EXPECT_EQ(h.pc(), 0x8003u);
}

TEST_F(Stack, MvnRepeatsOnePassPerByte) {
    h.set_p(0);
    cpu.registers.a = 2;
    cpu.registers.x = 0x1000;
    cpu.registers.y = 0x2000;
    h.poke(0x121000, {1, 2, 3, 4});
    h.poke(0x008000, {0x54, 0x7E, 0x12});
    for (int pass = 0; pass < 2; ++pass) {
        EXPECT_EQ(h.step(), 52);
        // While bytes remain the program counter returns to the MVN itself, so each step is a
        // complete instruction of 52 cycles; A = 2 takes three.
        EXPECT_EQ(h.pc(), 0x8000u);
    }
    EXPECT_EQ(h.step(), 52);
    EXPECT_EQ(h.pc(), 0x8003u);
    EXPECT_EQ(h.at(0x7E2000), 1);
    EXPECT_EQ(h.at(0x7E2002), 3);
    EXPECT_EQ(h.at(0x7E2003), 0);
}

TEST_F(Stack, MvnEightBitIndexWrapsInTheLowByte) {
    h.set_p(P_INDEX8);
    cpu.registers.a = 0;
    cpu.registers.x = 0xFF;
    cpu.registers.y = 0xFF;
    h.poke(0x008000, {0x54, 0x00, 0x00});
    h.step();
    // With 8-bit indexes 0xFF + 1 gives 0x00, with no carry into the high byte.
    EXPECT_EQ(cpu.registers.x, 0x0000);
    EXPECT_EQ(cpu.registers.y, 0x0000);
}

TEST_F(Stack, MvpMovesDownwards) {
    h.set_p(0);
    cpu.registers.a = 1;
    // MVP starts at the last byte of each block: two passes copy $1001, then $1000, and leave X at
    // $0FFF.
    cpu.registers.x = 0x1001;
    cpu.registers.y = 0x2001;
    h.poke(0x001000, {0xAA, 0xBB});
    h.poke(0x008000, {0x44, 0x00, 0x00});
    h.run(2);
    EXPECT_EQ(h.at(0x002000), 0xAA);
    EXPECT_EQ(h.at(0x002001), 0xBB);
    EXPECT_EQ(cpu.registers.x, 0x0FFF);
    EXPECT_EQ(cpu.registers.a, 0xFFFF);
}

}  // namespace
