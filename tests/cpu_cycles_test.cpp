// Master-cycle costs of rows of instructions against hand-computed sums:
// opcode and operand bytes at the program block's fetch cost, data accesses
// at their blocks' speed words, 6 per internal operation.
#include <gtest/gtest.h>
#include "tests/support/cpu_harness.h"

namespace {

constexpr uint32_t FASTROM = 6 << 2;
constexpr uint32_t SLOW_RAM = (8 << 2) | 1;

class Cycles : public ::testing::Test {
protected:
    void SetUp() override {
        h.reset();
        h.set_block_speed(0x800, 0x80F, FASTROM);  // program in bank $80
        h.set_block_speed(0x000, 0x001, SLOW_RAM);  // stack and direct page
        h.set_block_speed(0x7E0, 0x7FF, SLOW_RAM);
        h.jump_to(0x808000);
        cpu.registers.db = 0x7E;
        cpu_decode.db_shifted = 0x7E0000;
    }
    CpuHarness h;
};

TEST_F(Cycles, IndexedLoadFromFastRom) {
    cpu.registers.x = 0x10;
    h.poke(0x808000, {0xBD, 0x34, 0x12});  // LDA $1234,X
    EXPECT_EQ(h.step(), 6 + 12 + 8);
    h.reset();
    SetUp();
    h.set_p(P_INDEX8);
    h.poke(0x808000, {0xBD, 0x34, 0x12});
    EXPECT_EQ(h.step(), 6 + 12 + 16);
}

TEST_F(Cycles, RowOfInstructions) {
    const std::vector<uint8_t> program = {
        0xC2, 0x20,        // REP #$20         6 + 6 + 6
        0xA9, 0x34, 0x12,  // LDA #$1234        6 + 12
        0x8D, 0x00, 0x10,  // STA $1000         6 + 12 + 16
        0xE2, 0x20,        // SEP #$20         6 + 6 + 6
        0x69, 0x01,        // ADC #$01         6 + 6 (the operand through the bus)
        0xE8,              // INX               6 + 6
        0x48,              // PHA               6 + 6 + 8
        0x68,              // PLA               6 + 12 + 8
        0x20, 0x00, 0x90,  // JSR $9000         6 + 12 + 16 + 6
    };
    h.load_program(0x808000, program);
    h.poke(0x809000, {0x06, 0x10,  // ASL $10      6 + 6 + 6 + 8 + 8
                      0xEA,        // NOP          6 + 6
                      0x80, 0x00,  // BRA +0       6 + 6 + 6
                      0xD0, 0x00,  // BNE +0 (Z clear: taken)
                      0xF0, 0x00,  // BEQ +0 (not taken)  6 + 6
                      0x60});      // RTS          6 + 16 + 18
    const int32_t expected = (6 + 6 + 6) + (6 + 12) + (6 + 12 + 16) + (6 + 6 + 6) + (6 + 6) + (6 + 6) +
                             (6 + 6 + 8) + (6 + 12 + 8) + (6 + 12 + 16 + 6) + (6 + 6 + 6 + 8 + 8) + (6 + 6) +
                             (6 + 6 + 6) + (6 + 6 + 6) + (6 + 6) + (6 + 16 + 18);
    EXPECT_EQ(h.run(15), expected);
    EXPECT_EQ(h.pc(), 0x8012u);
}

TEST_F(Cycles, FetchCostFollowsTheBlockAfterAJump) {
    h.poke(0x808000, {0x5C, 0x00, 0x80, 0x00});  // JML $008000 (8-cycle block)
    h.poke(0x008000, {0xEA});
    EXPECT_EQ(h.step(), 6 + 18);
    EXPECT_EQ(cpu.mem_speed, 8u);
    EXPECT_EQ(h.step(), 8 + 6);
}

TEST_F(Cycles, RelativeBranchKeepsTheFetchCostOfItsEntry) {
    h.set_block_speed(0x809, 0x809, SLOW_RAM);
    h.poke(0x808FFE, {0x80, 0x10});  // BRA into $80:9010, another block
    h.jump_to(0x808FFE);
    h.step();
    EXPECT_EQ(cpu.mem_speed, 6u);
}

}  // namespace
