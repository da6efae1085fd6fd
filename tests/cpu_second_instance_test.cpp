// The instruction set instantiated a second time, over a processor record
// and bus of its own without cycle accounting (as a coprocessor's 65c816
// uses it): the same program gives the same registers and memory as on the
// main processor, and the main processor's clock does not move.
#include <gtest/gtest.h>
#include <cstring>
#include "core/cpu_opcode_grid.h"
#include "tests/support/cpu_harness.h"

namespace {

// Builds a second processor by instantiating OpcodeGrid with SecondCpu, whose static functions
// give the handlers their registers, flags, fetch state and memory. One test runs a program on the
// main processor through the harness, keeps the results, sets memory up afresh and runs it again
// through run_second over the same flat memory. The other test compares how the two sets of tables
// share handlers. Before run_second, second_memory and the status register must be set, then the
// opcode table selected and jump called, since the records start out zeroed.
struct SecondRegisters {
    uint8_t pb, db;
    uint16_t p, a, d, s, x, y, pc;
};

// Serves as both the flags and the fetch record, so flags() and fetch() return the same object.
struct SecondState {
    const OpcodeHandler* opcode_table;
    uint8_t carry, zero_value, negative_value, overflow;
    uint32_t pb_shifted, db_shifted;
    uint8_t* pc_pointer;
    // Start of the current bank in host memory; pc_pointer minus pc_base is the 16-bit program
    // counter.
    uint8_t* pc_base;
    uint32_t jmp_abs_landings;
};

SecondRegisters second_registers;
SecondState second;
uint8_t* second_memory;  // the harness's flat 16 MB

struct SecondCpu {
    static SecondRegisters& regs() { return second_registers; }
    static SecondState& flags() { return second; }
    static SecondState& fetch() { return second; }
    static const OpcodeHandler* tables() { return OpcodeGrid<SecondCpu>::tables; }
    static uint8_t read8(uint32_t address) { return second_memory[address & 0xFFFFFF]; }
    // Each byte address is masked on its own, so a word at $FFFFFF takes its high byte from
    // $000000.
    static uint16_t read16(uint32_t address) {
        return static_cast<uint16_t>(read8(address) | read8(address + 1) << 8);
    }
    static void write8(uint8_t value, uint32_t address) { second_memory[address & 0xFFFFFF] = value; }
    static void write16(uint16_t value, uint32_t address) {
        write8(static_cast<uint8_t>(value), address);
        write8(static_cast<uint8_t>(value >> 8), address + 1);
    }
    // Time is not counted here: the cost hooks do nothing, which lets the test demand that
    // cpu.cpu_cycles stays put.
    static void fetch_cost(uint32_t) {}
    static void idle(uint32_t) {}
    // Splits the target into bank and offset: $018000 gives a base of $010000 and a pointer $8000
    // beyond it.
    static void jump(uint32_t target) {
        second.pc_base = second_memory + (target & 0xFF0000);
        second.pc_pointer = second.pc_base + (target & 0xFFFF);
    }
    static void clear_wait_address() {}
    static void taken_branch() {}
    static bool branch_skipped(uint32_t, uint32_t) { return false; }
    static void after_jmp_abs() { second.jmp_abs_landings += 1; }
    static void brk_executed() {}
    static void wai() {}
    // Steps back onto the STP opcode, so any further step executes it again and the program
    // counter stays at $A000.
    static void stp() { second.pc_pointer -= 1; }
    static void wdm() {}
};

// The pointer moves past the opcode first, so the handler finds its operands there. The table is
// read anew for each instruction because XCE and REP change which one applies.
void run_second(int count) {
    for (int i = 0; i < count; ++i) {
        const uint8_t opcode = *second.pc_pointer++;
        second.opcode_table[opcode]();
    }
}

// Sum 1..100 in 16 bits, a subroutine call, a block move and a decimal add.
const uint8_t program[] = {
    0x18, 0xFB,              // CLC, XCE: native
    0xC2, 0x30,              // REP #$30
    0xA9, 0x00, 0x00,        // LDA #0
    0xA2, 0x64, 0x00,        // LDX #100
    0x86, 0x10,              // loop: STX $10
    0x18,                    // CLC
    0x65, 0x10,              // ADC $10
    0xCA,                    // DEX
    0xD0, 0xF8,              // BNE loop
    0x8D, 0x00, 0x20,        // STA $2000
    0x20, 0x00, 0x90,        // JSR $9000
    0xA9, 0x03, 0x00,        // LDA #3
    0xA2, 0x00, 0x30,        // LDX #$3000
    0xA0, 0x00, 0x31,        // LDY #$3100
    0x54, 0x00, 0x00,        // MVN $00, $00
    0xF8, 0x18,              // SED, CLC
    0xA9, 0x99, 0x09,        // LDA #$0999
    0x69, 0x01, 0x00,        // ADC #$0001
    0x8D, 0x02, 0x20,        // STA $2002
    0xD8, 0x4C, 0x00, 0xA0,  // CLD, JMP $A000
};
// May exceed the length of the program, since surplus steps only repeat STP. The loop accounts for
// 5 * 100 of them and the block move for 4, one per byte.
constexpr int PROGRAM_STEPS = 4 + 2 + 5 * 100 + 1 + 1 + 2 + 3 + 4 + 2 + 3 + 3 + 1 + 1;

class SecondInstance : public ::testing::Test {
protected:
    void SetUp() override {
        h.reset();
        std::memcpy(&h.at(0x008000), program, sizeof program);
        h.poke(0x009000, {0xE6, 0x20, 0x60});  // INC $20, RTS
        h.poke(0x003000, {1, 2, 3, 4});
        h.poke(0x00A000, {0xDB});  // STP
    }
    CpuHarness h;
};

TEST_F(SecondInstance, RunsTheSameProgramLikeTheMainProcessor) {
    h.set_p(P_EMULATION | P_MEMORY8 | P_INDEX8);
    h.run(PROGRAM_STEPS);
    // A copy, because the second SetUp resets the main processor.
    const CpuRegisters main_result = cpu.registers;
    const uint16_t sum = h.word_at(0x002000), decimal = h.word_at(0x002002);
    EXPECT_EQ(sum, 5050);
    EXPECT_EQ(decimal, 0x1000);
    EXPECT_EQ(h.at(0x000020), 1);
    EXPECT_EQ(h.at(0x003103), 4);
    EXPECT_EQ(h.pc(), 0xA000u);

    // Without fresh memory the second run would be checked against leftovers of the first, and INC
    // $20 would leave 2 instead of 1.
    SetUp();
    const int32_t main_clock = cpu.cpu_cycles;
    second_memory = h.flat();
    std::memset(&second_registers, 0, sizeof second_registers);
    std::memset(&second, 0, sizeof second);
    second_registers.s = 0x1FF;
    second_registers.p = P_EMULATION | P_MEMORY8 | P_INDEX8;
    // The zero flag counts as set when this value is 0, so the cleared record would start with Z
    // set.
    second.zero_value = 1;
    // Has to follow the write to p, which decides the table.
    select_opcode_table<SecondCpu>();
    SecondCpu::jump(0x008000);
    run_second(PROGRAM_STEPS);
    EXPECT_EQ(h.word_at(0x002000), sum);
    EXPECT_EQ(h.word_at(0x002002), decimal);
    EXPECT_EQ(h.at(0x000020), 1);
    EXPECT_EQ(h.at(0x003103), 4);
    EXPECT_EQ(second.pc_pointer - second.pc_base, 0xA000);
    EXPECT_EQ(second_registers.a, main_result.a);
    EXPECT_EQ(second_registers.x, main_result.x);
    EXPECT_EQ(second_registers.y, main_result.y);
    EXPECT_EQ(second_registers.s, main_result.s);
    // The program holds a single JMP absolute; the JSR must not count.
    EXPECT_EQ(second.jmp_abs_landings, 1u);
    EXPECT_EQ(cpu.cpu_cycles, main_clock);
}

TEST_F(SecondInstance, TablesCorrespondOneToOne) {
    for (int i = 0; i < 4 * 256; ++i) {
        for (int j = i + 1; j < 4 * 256; ++j) {
            // Handlers of the two instantiations are different functions and cannot be compared
            // directly. What must agree is the sharing: two entries with the same handler in one
            // set need the same handler in the other.
            const bool main_same = cpu_opcode_tables[i] == cpu_opcode_tables[j];
            const bool second_same = OpcodeGrid<SecondCpu>::tables[i] == OpcodeGrid<SecondCpu>::tables[j];
            ASSERT_EQ(main_same, second_same) << i << " " << j;
        }
    }
}

}  // namespace
