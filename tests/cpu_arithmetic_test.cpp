// Flags and results of the arithmetic and logic instructions on the flat
// machine: ADC and SBC in binary and decimal (valid and invalid digits) at
// both widths, compares, BIT, shifts and rotates, TSB/TRB, increments.
#include <gtest/gtest.h>
#include <vector>
#include "tests/support/cpu_harness.h"

namespace {

// Runs single instructions on known operands and compares A, the condition flags and, for the
// second table, a word of memory. ADC and SBC rows are assembled as immediates from an opcode and
// an operand, while the other instructions come as ready byte programs. Flags are set with set_p
// and read with packed_p because the processor holds them unpacked in cpu_decode; the last test
// looks at that form directly. Loops share a harness, so a row starts with reset, then set_p, then
// the registers.
constexpr uint8_t C = P_CARRY, Z = P_ZERO, V = P_OVERFLOW, N = P_NEGATIVE;
// Leaves out the mode bits and the interrupt bit, so a row names only the flags that the operation
// produces.
constexpr uint16_t FLAG_MASK = C | Z | V | N;

struct ArithCase {
    const char* name;
    uint16_t p;  // mode bits: M, X, D
    uint8_t opcode;
    uint16_t a, operand;
    // For SBC the carry is an inverted borrow: 1 means none, and 0 takes one more away, as in 0x50
    // - 0x30 giving 0x1F.
    uint8_t carry_in;
    uint16_t result;
    uint8_t flags;  // expected N V Z C
};

constexpr uint16_t B8 = P_MEMORY8 | P_INDEX8;
// Only the M bit decides the width of A, so the index registers can stay at 8 bits.
constexpr uint16_t B16 = P_INDEX8;
constexpr uint16_t D8 = P_MEMORY8 | P_INDEX8 | P_DECIMAL;
constexpr uint16_t D16 = P_INDEX8 | P_DECIMAL;
constexpr uint8_t ADC = 0x69, SBC = 0xE9;

// Decimal sums carry digit by digit: 0x58 + 0x46 + 1 has low digits 15, leaving 5 and a carry,
// then 5 + 4 + 1 = 10, leaving 0 and the carry flag. Invalid digits still pass on a single carry:
// 0x0F + 0x0F has low digits 30, which leaves 4 and carries one, giving 0x14. In SBC a digit above
// 9 counts as a borrow, so 0x0A - 0 becomes 0x94 with carry clear.
const std::vector<ArithCase> arith_cases = {
    {"adc8 signed overflow", B8, ADC, 0x01, 0x7F, 0, 0x80, N | V},
    {"adc8 carry out to zero", B8, ADC, 0xFF, 0x01, 0, 0x00, Z | C},
    {"adc8 two negatives", B8, ADC, 0x80, 0x80, 0, 0x00, V | Z | C},
    {"adc8 carry in overflows", B8, ADC, 0x7F, 0x00, 1, 0x80, N | V},
    {"sbc8 borrow", B8, SBC, 0x00, 0x01, 1, 0xFF, N},
    {"sbc8 signed overflow", B8, SBC, 0x80, 0x01, 1, 0x7F, V | C},
    {"sbc8 borrow in", B8, SBC, 0x50, 0x30, 0, 0x1F, C},
    {"adc16 signed overflow", B16, ADC, 0x7FFF, 0x0001, 0, 0x8000, N | V},
    {"adc16 all ones with carry", B16, ADC, 0xFFFF, 0xFFFF, 1, 0xFFFF, N | C},
    {"sbc16 borrow", B16, SBC, 0x0000, 0x0001, 1, 0xFFFF, N},
    {"adc8 decimal digit carry", D8, ADC, 0x38, 0x05, 0, 0x43, 0},
    {"adc8 decimal 99 + 1", D8, ADC, 0x99, 0x01, 0, 0x00, Z | C},
    {"adc8 decimal with carry in", D8, ADC, 0x58, 0x46, 1, 0x05, C},
    {"sbc8 decimal digit borrow", D8, SBC, 0x10, 0x01, 1, 0x09, C},
    {"sbc8 decimal below zero", D8, SBC, 0x00, 0x01, 1, 0x99, N},
    {"sbc8 decimal plain", D8, SBC, 0x46, 0x12, 1, 0x34, C},
    {"adc8 invalid digits spill", D8, ADC, 0x0F, 0x0F, 0, 0x14, 0},
    {"adc8 invalid high digit", D8, ADC, 0xFA, 0x00, 0, 0x60, C},
    {"sbc8 invalid low digit borrows", D8, SBC, 0x0A, 0x00, 1, 0x94, N},
    {"adc16 decimal all digits carry", D16, ADC, 0x1234, 0x8766, 0, 0x0000, Z | C},
    {"adc16 decimal 9999 + 1", D16, ADC, 0x9999, 0x0001, 0, 0x0000, Z | C},
    {"sbc16 decimal borrow chain", D16, SBC, 0x1000, 0x0001, 1, 0x0999, C},
};

TEST(Arithmetic, AdcAndSbcResultsAndFlags) {
    CpuHarness h;
    for (const ArithCase& c : arith_cases) {
        SCOPED_TRACE(c.name);
        h.reset();
        h.set_p(c.p | (c.carry_in ? P_CARRY : 0));
        cpu.registers.a = c.a;
        const bool wide = !(c.p & P_MEMORY8);
        // Three bytes are written at either width. An 8-bit operation must leave the third unread,
        // which the PC check below confirms.
        h.poke(0x008000, {c.opcode, static_cast<uint8_t>(c.operand), static_cast<uint8_t>(c.operand >> 8)});
        // The immediate operand is read through the bus: one byte or one word.
        EXPECT_EQ(h.step(), wide ? 8 + 16 : 8 + 8);
        // In 8-bit rows the high byte is masked away here; the next test covers its preservation.
        EXPECT_EQ(cpu.registers.a & (wide ? 0xFFFF : 0xFF), c.result);
        EXPECT_EQ(h.packed_p() & FLAG_MASK, c.flags);
        EXPECT_EQ(h.pc(), wide ? 0x8003u : 0x8002u);
    }
}

// Counts on reset leaving an 8-bit accumulator, binary mode and a clear carry; otherwise 0xAB01 +
// 1 would not give exactly 0xAB02.
TEST(Arithmetic, EightBitOperationsKeepTheHighByteOfA) {
    CpuHarness h;
    h.reset();
    cpu.registers.a = 0xAB01;
    h.poke(0x008000, {0x69, 0x01});
    h.step();
    EXPECT_EQ(cpu.registers.a, 0xAB02);
}

// 0x19 + 0x01 is 0x20 in decimal but 0x1A in binary, so the result shows that the direct page form
// honours the decimal flag too.
TEST(Arithmetic, AdcThroughMemoryFormsUsesTheSameBody) {
    CpuHarness h;
    h.reset();
    h.set_p(P_MEMORY8 | P_INDEX8 | P_DECIMAL);
    cpu.registers.a = 0x19;
    h.at(0x000010) = 0x01;
    h.poke(0x008000, {0x65, 0x10});  // ADC $10
    EXPECT_EQ(h.step(), 24);
    EXPECT_EQ(cpu.registers.a & 0xFF, 0x20);
}

TEST(Arithmetic, ImmediateOperandPastTheBankEndIsReadInTheNextBank) {
    CpuHarness h;
    h.reset();
    cpu.registers.a = 0x10;
    // Execution has to run off the end of bank 0. Jumping straight to $010000 would select program
    // bank 1 and prove nothing.
    h.jump_to(0x00FFFF);
    h.poke(0x00FFFF, {0xEA});        // NOP: the fetch runs past $00:FFFF
    h.poke(0x010000, {0x69, 0x05});  // ADC #$05, fetched past the bank end
    // If the operand came from here, A would end as 0x50 instead of 0x15.
    h.at(0x000001) = 0x40;           // what a 16-bit PC would point at
    h.run(2);
    EXPECT_EQ(effective_address, 0x010001u);
    EXPECT_EQ(cpu.registers.a & 0xFF, 0x15);
}

// Y has no field and keeps its value from reset; the CPY row relies on that being 0, since 0 - 1
// gives N without carry.
struct FlagCase {
    const char* name;
    uint16_t p;
    uint16_t a, x;
    std::vector<uint8_t> program;
    uint16_t memory_in;  // word at $000010 before
    // Compared at full width, so 8-bit rows also prove that the high byte survives: loading 0 into
    // 0x1234 leaves 0x1200.
    uint16_t a_out;
    uint16_t memory_out;
    // Flags set here show what an instruction leaves alone: BIT immediate keeps N, V and C and
    // only adds Z.
    uint8_t flags_in;
    uint8_t flags_out;
};

// TSB and TRB take Z from A AND the old memory, not from the stored result: 0x0F with 0xF0 stores
// 0xFF yet sets Z. TRB clears the bits of 0x0101 in 0x0301, storing 0x0200, and Z stays clear
// because the two overlapped.
const std::vector<FlagCase> flag_cases = {
    {"CMP equal", B8, 0x40, 0, {0xC9, 0x40}, 0, 0x40, 0, 0, Z | C},
    {"CMP less", B8, 0x3F, 0, {0xC9, 0x40}, 0, 0x3F, 0, C, N},
    {"CMP 16-bit greater", B16, 0x8000, 0, {0xC9, 0x01, 0x00}, 0, 0x8000, 0, 0, C},
    {"CPX 8-bit", B8, 0, 0x05, {0xE0, 0x06}, 0, 0, 0, 0, N},
    {"CPY dp 16-bit", P_MEMORY8, 0, 0, {0xC4, 0x10}, 0x0001, 0, 0x0001, 0, N},
    {"BIT dp takes N and V from memory", B8, 0x00, 0, {0x24, 0x10}, 0x00C0, 0, 0x00C0, 0, N | V | Z},
    {"BIT 16-bit uses bits 15 and 14", B16, 0x4000, 0, {0x24, 0x10}, 0x4000, 0x4000, 0x4000, N, V},
    {"BIT immediate changes only Z", B8, 0x0F, 0, {0x89, 0xF0}, 0, 0x0F, 0, N | V | C, N | V | Z | C},
    {"ASL A", B8, 0x81, 0, {0x0A}, 0, 0x02, 0, 0, C},
    {"LSR A to zero", B8, 0x01, 0, {0x4A}, 0, 0x00, 0, 0, Z | C},
    {"ROL A with carry", B8, 0x80, 0, {0x2A}, 0, 0x01, 0, C, C},
    {"ROR A with carry", B8, 0x01, 0, {0x6A}, 0, 0x80, 0, C, N | C},
    {"ASL A 16-bit", B16, 0x8001, 0, {0x0A}, 0, 0x0002, 0, 0, C},
    {"ROR A 16-bit carry into bit 15", B16, 0x0002, 0, {0x6A}, 0, 0x8001, 0, C, N},
    {"ASL dp", B8, 0, 0, {0x06, 0x10}, 0x0040, 0, 0x0080, 0, N},
    {"ROL dp 16-bit", B16, 0, 0, {0x26, 0x10}, 0x8000, 0, 0x0001, C, C},
    {"TSB dp sets bits, Z from A & m", B8, 0x0F, 0, {0x04, 0x10}, 0x00F0, 0x0F, 0x00FF, N | V, N | V | Z},
    {"TRB dp 16-bit", B16, 0x0101, 0, {0x14, 0x10}, 0x0301, 0x0101, 0x0200, 0, 0},
    {"INC dp wraps to zero", B8, 0, 0, {0xE6, 0x10}, 0x00FF, 0, 0x0000, 0, Z},
    {"DEC dp 16-bit", B16, 0, 0, {0xC6, 0x10}, 0x0000, 0, 0xFFFF, 0, N},
    {"INC A 16-bit wraps", B16, 0xFFFF, 0, {0x1A}, 0, 0x0000, 0, 0, Z},
    {"ORA", B8, 0x0F, 0, {0x09, 0x80}, 0, 0x8F, 0, 0, N},
    {"AND to zero 16-bit", B16, 0xFF00, 0, {0x29, 0xFF, 0x00}, 0, 0x0000, 0, 0, Z},
    {"EOR", B8, 0xFF, 0, {0x49, 0x0F}, 0, 0xF0, 0, 0, N},
    {"LDA 16-bit negative zero flag clear", B16, 0, 0, {0xA9, 0x00, 0x80}, 0, 0x8000, 0, Z, N},
    {"LDA 8-bit zero", B8, 0x1234, 0, {0xA9, 0x00}, 0, 0x1200, 0, N, Z},
};

TEST(Arithmetic, LogicCompareShiftAndBitFlags) {
    CpuHarness h;
    for (const FlagCase& c : flag_cases) {
        SCOPED_TRACE(c.name);
        h.reset();
        h.set_p(c.p | c.flags_in);
        cpu.registers.a = c.a;
        cpu.registers.x = c.x;
        h.poke_word(0x000010, c.memory_in);
        h.load_program(0x008000, c.program);
        h.step();
        EXPECT_EQ(cpu.registers.a, c.a_out);
        EXPECT_EQ(h.word_at(0x000010), c.memory_out);
        EXPECT_EQ(h.packed_p() & FLAG_MASK, c.flags_out);
    }
}

// A 16-bit zero test cannot keep just the low byte: 0x8000 has a low byte of 0 but is not zero. So
// zero_value is 1 when Z is clear and 0 when it is set, while negative_value holds the high byte.
TEST(Arithmetic, SixteenBitZeroFlagIsHeldInverted) {
    CpuHarness h;
    h.reset();
    // Makes A 16 bits wide; with 8-bit A the two loads below would be split into different
    // instructions.
    h.set_p(0);
    h.poke(0x008000, {0xA9, 0x00, 0x80, 0xA9, 0x00, 0x00});
    h.step();
    EXPECT_EQ(cpu_decode.zero_value, 1);
    EXPECT_EQ(cpu_decode.negative_value, 0x80);
    h.step();
    EXPECT_EQ(cpu_decode.zero_value, 0);
}

}  // namespace
