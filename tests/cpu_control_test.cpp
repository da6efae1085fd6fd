// Transfers of control on the flat machine: jumps, calls and returns with
// their costs, branches and the branch skip, the BRK/COP/IRQ/NMI frames
// (with the SA-1's vector override), WAI, STP, the WDM speed hack and the
// idle-loop skip's counter sequence.
#include <gtest/gtest.h>
#include "core/core_settings.h"
#include "core/cpu.h"
#include "core/memory_map.h"
#include "sound/sound_unit.h"
#include "tests/support/cpu_fixture.h"

namespace {

// Follows control as it leaves the straight path, checking for each transfer the new PC and bank,
// the bytes put on the stack and the cycles spent. Some tests step real instructions, while the
// interrupt tests call cpu_take_nmi and cpu_take_irq directly, so no opcode fetch is counted
// there. The later tests deal with time: WAI, WDM and idle loops can move the clock to
// next_event_cycle, with wait_counter, branch_skip and the sound mode deciding what happens.
// Settings and processor state are global, so loops reset the harness and changed settings are put
// back by hand.
constexpr uint16_t EMU = P_EMULATION | P_MEMORY8 | P_INDEX8;

class Control : public CpuFixture {
protected:
    // h.pc() gives just the 16-bit offset, so a jump to the right offset in the wrong bank would
    // pass without the bank added here.
    uint32_t full_pc() const { return uint32_t(cpu.registers.pb) << 16 | h.pc(); }
};

TEST_F(Control, JumpsAndTheirCosts) {
    struct Case {
        const char* name;
        std::vector<uint8_t> program;
        uint16_t x;
        // Where the pointer bytes are placed. Direct jumps leave this at 0 and the list empty.
        uint32_t pointer_at;
        std::vector<uint8_t> pointer;
        uint32_t target;
        int32_t cycles;
    };
    // The two wrap rules differ. For (abs,X), $FFFE + 4 wraps to $0002 in the program bank,
    // whereas [abs] at $FFFE reads its third byte from $010000. BRL counts from the next
    // instruction: $8003 - 3 is $8000.
    const std::vector<Case> cases = {
        {"JMP abs", {0x4C, 0x00, 0x90}, 0, 0, {}, 0x009000, 8 + 16},
        {"JML long", {0x5C, 0x56, 0x34, 0x12}, 0, 0, {}, 0x123456, 8 + 24},
        {"JMP (abs) pointer in bank 0", {0x6C, 0x00, 0x30}, 0, 0x003000, {0x00, 0xA0}, 0x00A000, 8 + 16 + 16},
        {"JMP (abs,X) pointer in program bank", {0x7C, 0xFE, 0xFF}, 4, 0x000002, {0x00, 0xB0}, 0x00B000,
         8 + 16 + 16 + 6},
        {"JML [abs] bank byte not wrapped", {0xDC, 0xFE, 0xFF}, 0, 0x00FFFE, {0x00, 0xC0, 0x44}, 0x44C000,
         8 + 16 + 16 + 8 + 12},
        {"BRL backwards", {0x82, 0xFD, 0xFF}, 0, 0, {}, 0x008000, 8 + 16 + 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        h.reset();
        cpu.registers.x = c.x;
        h.load_program(0x008000, c.program);
        h.load_program(c.pointer_at, c.pointer);
        EXPECT_EQ(h.step(), c.cycles);
        EXPECT_EQ(full_pc(), c.target);
        // The decoder holds its own shifted copy of the program bank, which has to change together
        // with pb.
        EXPECT_EQ(cpu_decode.pb_shifted, c.target & 0xFF0000);
    }
}

// JSR pushes the address of its own last byte, $8002, and RTS adds one to reach $8003.
TEST_F(Control, JsrAndRtsRoundTrip) {
    h.poke(0x008000, {0x20, 0x00, 0x90});
    h.poke(0x009000, {0x60});
    EXPECT_EQ(h.step(), 8 + 16 + 16 + 6);
    EXPECT_EQ(h.word_at(0x0001FE), 0x8002);
    EXPECT_EQ(h.pc(), 0x9000u);
    EXPECT_EQ(h.step(), 8 + 16 + 18);
    EXPECT_EQ(h.pc(), 0x8003u);
    // registers.pc holds the pulled value before the increment, so the running position must be
    // read through h.pc() instead.
    EXPECT_EQ(cpu.registers.pc, 0x8002);
    EXPECT_EQ(cpu.registers.s, 0x01FF);
}

// The pointer sits at $3000 + X = $3002. As with plain JSR, the pushed address is that of the
// instruction's last byte.
TEST_F(Control, JsrIndexedIndirectReadsPointerBeforePushing) {
    cpu.registers.x = 2;
    h.poke(0x008000, {0xFC, 0x00, 0x30});
    h.poke(0x003002, {0x00, 0x91});
    EXPECT_EQ(h.step(), 8 + 16 + 16 + 16 + 6);
    EXPECT_EQ(h.pc(), 0x9100u);
    EXPECT_EQ(h.word_at(0x0001FE), 0x8002);
}

// The bank goes on the stack first, at $01FF, with the 16-bit return address below it. RTL
// restores both and adds one to the offset, so $8003 resumes at $8004 in bank $12.
TEST_F(Control, JslAndRtlRoundTripAcrossBanks) {
    h.jump_to(0x128000);
    h.poke(0x128000, {0x22, 0x00, 0x90, 0x34});
    h.poke(0x349000, {0x6B});
    EXPECT_EQ(h.step(), 8 + 24 + 8 + 16);
    EXPECT_EQ(h.at(0x0001FF), 0x12);
    EXPECT_EQ(h.word_at(0x0001FD), 0x8003);
    EXPECT_EQ(full_pc(), 0x349000u);
    EXPECT_EQ(h.step(), 8 + 16 + 8 + 12);
    EXPECT_EQ(full_pc(), 0x128004u);
    EXPECT_EQ(cpu.registers.s, 0x01FF);
}

// The pull reads at S + 1 without wrapping, so with S = $FFFF it takes $8FFF from $010000. S
// itself does wrap, and ends at $0001.
TEST_F(Control, RtsAtTopOfStackReadsFromNextBank) {
    cpu.registers.s = 0xFFFF;
    h.poke(0x010000, {0xFF, 0x8F});
    h.poke(0x008000, {0x60});
    h.step();
    EXPECT_EQ(h.pc(), 0x9000u);
    EXPECT_EQ(cpu.registers.s, 0x0001);
}

TEST_F(Control, BranchesTakenAndNotTaken) {
    struct Case {
        uint8_t opcode;
        uint8_t flags;  // packed P flags to start with
        bool taken;
    };
    const Case cases[] = {
        {0x10, 0, true},         {0x10, P_NEGATIVE, false}, {0x30, P_NEGATIVE, true}, {0x50, 0, true},
        {0x50, P_OVERFLOW, false}, {0x70, P_OVERFLOW, true}, {0x90, 0, true},         {0x90, P_CARRY, false},
        {0xB0, P_CARRY, true},   {0xD0, 0, true},          {0xD0, P_ZERO, false},    {0xF0, P_ZERO, true},
        {0x80, P_ZERO, true},
    };
    for (const Case& c : cases) {
        // Puts opcode and flags into one readable number: BNE with no flags is traced as 208000.
        SCOPED_TRACE(int(c.opcode) * 1000 + c.flags);
        h.reset();
        h.set_p(P_MEMORY8 | P_INDEX8 | c.flags);
        h.poke(0x008000, {c.opcode, 0x10});
        EXPECT_EQ(h.step(), c.taken ? 8 + 8 + 6 : 8 + 8);
        EXPECT_EQ(h.pc(), c.taken ? 0x8012u : 0x8002u);
        // The target is worked out before the condition is tested, so it is set even when the
        // branch is not taken.
        EXPECT_EQ(effective_address, 0x8012u);
    }
}

// $0002 - 4 goes below zero and must come out as $FFFE in bank $7E. The pointer check would catch
// a step down into bank $7D, which the 16-bit PC alone cannot show.
TEST_F(Control, BranchTargetWrapsInsideTheBank) {
    h.jump_to(0x7E0000);
    h.poke(0x7E0000, {0x80, 0xFC});
    h.step();
    EXPECT_EQ(h.pc(), 0xFFFEu);
    EXPECT_EQ(cpu.pc_pointer, h.flat() + 0x7EFFFE);
}

TEST_F(Control, BranchSkipBreaksOnlyBackwardConditionalBranches) {
    h.set_p(P_MEMORY8 | P_INDEX8 | P_ZERO);
    // Acts as a one-shot request: the next conditional branch uses it up, and a backward one that
    // would be taken falls through instead.
    cpu.branch_skip = 1;
    h.poke(0x008000, {0xF0, 0xFE});  // BEQ to itself
    h.step();
    EXPECT_EQ(h.pc(), 0x8002u);
    EXPECT_EQ(cpu.branch_skip, 0);

    h.jump_to(0x008000);
    cpu.branch_skip = 1;
    h.poke(0x008000, {0xF0, 0x10});  // forward: normal, consumes the skip
    h.step();
    EXPECT_EQ(h.pc(), 0x8012u);
    EXPECT_EQ(cpu.branch_skip, 0);

    h.jump_to(0x008000);
    cpu.branch_skip = 1;
    h.poke(0x008000, {0x80, 0xFE});  // BRA ignores and keeps it
    h.step();
    EXPECT_EQ(h.pc(), 0x8000u);
    // BRA neither obeys nor clears the request, so it remains set for a later conditional branch.
    EXPECT_EQ(cpu.branch_skip, 1);
}

// The native frame is four bytes: bank, PC high, PC low, P. The pushed PC is $8002 because BRK
// skips the byte after its opcode. P is saved before the entry sets the interrupt disable bit and
// clears decimal, which is why the stacked copy still has D.
TEST_F(Control, BrkNativeFrame) {
    cpu.registers.p |= P_DECIMAL;
    // A bank other than 0 makes the pushed bank byte visible and shows that the handler runs in
    // bank 0.
    h.jump_to(0x048000);
    h.poke(0x048000, {0x00, 0xEE});
    h.poke(0x00FFE6, {0x00, 0x90});
    EXPECT_EQ(h.step(), 8 + 8 + 16 + 8 + 16 + 12);
    EXPECT_EQ(h.at(0x0001FF), 0x04);
    EXPECT_EQ(h.at(0x0001FE), 0x80);
    EXPECT_EQ(h.at(0x0001FD), 0x02);
    EXPECT_EQ(h.at(0x0001FC) & 0x3C, P_DECIMAL | P_MEMORY8 | P_INDEX8);
    EXPECT_EQ(cpu.registers.s, 0x01FB);
    EXPECT_EQ(full_pc(), 0x009000u);
    EXPECT_EQ(cpu.registers.p & (P_DECIMAL | P_IRQ_DISABLE), P_IRQ_DISABLE);
    EXPECT_EQ(cpu.brk_seen, 1);
}

// Emulation mode pushes no bank, so the frame is three bytes and S ends at $01FC.
TEST_F(Control, BrkEmulationFrame) {
    h.set_p(EMU);
    h.poke(0x008000, {0x00, 0xEE});
    h.poke(0x00FFFE, {0x00, 0x91});
    EXPECT_EQ(h.step(), 8 + 16 + 8 + 16 + 6);
    EXPECT_EQ(h.at(0x0001FF), 0x80);
    EXPECT_EQ(h.at(0x0001FE), 0x02);
    // In a P pushed in emulation mode this bit position is the break flag, which tells BRK from an
    // IRQ at their shared vector.
    EXPECT_EQ(h.at(0x0001FD) & P_INDEX8, P_INDEX8);
    EXPECT_EQ(cpu.registers.s, 0x01FC);
    EXPECT_EQ(h.pc(), 0x9100u);
}

// COP has its own vector in each mode, and unlike BRK it must leave brk_seen at 0.
TEST_F(Control, CopVectors) {
    h.poke(0x008000, {0x02, 0x00});
    h.poke(0x00FFE4, {0x00, 0xA0});
    h.step();
    EXPECT_EQ(h.pc(), 0xA000u);
    EXPECT_EQ(cpu.brk_seen, 0);
    h.reset();
    h.set_p(EMU);
    h.poke(0x008000, {0x02, 0x00});
    h.poke(0x00FFF4, {0x00, 0xA1});
    h.step();
    EXPECT_EQ(h.pc(), 0xA100u);
}

TEST_F(Control, RtiNativePullsProgramBankAndEmulationKeepsIt) {
    // Starts with 16-bit registers so that pulling P = 0x30 has to switch both back to 8 bits;
    // table_index is checked to see that the opcode table followed.
    h.set_p(0);
    cpu.registers.s = 0x01FB;
    h.poke(0x0001FC, {0x30, 0x34, 0x12, 0x05});  // P, PC, PB
    h.poke(0x008000, {0x40});
    EXPECT_EQ(h.step(), 8 + 8 + 16 + 8 + 12);
    EXPECT_EQ(full_pc(), 0x051234u);
    EXPECT_EQ(h.table_index(), 0);

    h.reset();
    h.set_p(EMU);
    h.jump_to(0x068000);
    cpu.registers.s = 0x01FC;
    h.poke(0x0001FD, {0x00, 0x34, 0x12});
    h.poke(0x068000, {0x40});
    h.step();
    EXPECT_EQ(full_pc(), 0x061234u);
    // The pulled P was 0, yet emulation mode keeps both width bits set. The mask retains the
    // emulation bit above the low eight.
    EXPECT_EQ(cpu.registers.p & 0x1FF, P_EMULATION | P_MEMORY8 | P_INDEX8);
}

TEST_F(Control, InterruptEntriesPushTheNextInstruction) {
    h.jump_to(0x038123);
    h.poke(0x00FFEA, {0x00, 0xB0});
    h.poke(0x00FFEE, {0x00, 0xB1});
    cpu.cpu_cycles = 0;
    // The cost is made up of bank 8, PC 16, P 8 and vector 16, plus 12 internal.
    cpu_take_nmi();
    EXPECT_EQ(cpu.cpu_cycles, 8 + 16 + 8 + 16 + 12);
    EXPECT_EQ(h.at(0x0001FF), 0x03);
    EXPECT_EQ(h.word_at(0x0001FD), 0x8123);
    EXPECT_EQ(full_pc(), 0x00B000u);
    cpu_take_irq();
    EXPECT_EQ(full_pc(), 0x00B100u);
    // This second entry interrupts the NMI handler before its first instruction. Its frame starts
    // at S = $01FB with the bank, so the return address $B000 lies at $01F9 and $01FA.
    EXPECT_EQ(h.word_at(0x0001F9), 0xB000);

    h.reset();
    h.set_p(EMU);
    h.poke(0x00FFFA, {0x00, 0xB2});
    cpu.cpu_cycles = 0;
    cpu_take_nmi();
    // Without a bank push, and with 6 internal cycles instead of 12, the entry costs 46 rather
    // than 60.
    EXPECT_EQ(cpu.cpu_cycles, 16 + 8 + 16 + 6);
    EXPECT_EQ(h.word_at(0x0001FE), 0x8000);
    EXPECT_EQ(h.pc(), 0xB200u);
}

TEST_F(Control, Sa1SuppliesInterruptVectorsWhenAsked) {
    // Static, so the global pointers set below still refer to live storage after the test returns.
    static uint8_t registers[0x8000];
    memory.io_registers = register_file = registers;
    settings.has_sa1 = 1;
    // Bit 6 of $2209 takes the IRQ vector from $220E/$220F, and bit 5 takes the NMI vector from
    // $220C/$220D. The two are tested apart, so one bit must not redirect the other interrupt.
    registers[0x2209] = 0x40;
    registers[0x220E] = 0x34;
    registers[0x220F] = 0x12;
    registers[0x220C] = 0x78;
    registers[0x220D] = 0x56;
    h.poke(0x00FFEE, {0x00, 0xC0});
    h.poke(0x00FFEA, {0x00, 0xC1});
    cpu.cpu_cycles = 0;
    cpu_take_irq();
    EXPECT_EQ(h.pc(), 0x1234u);
    EXPECT_EQ(cpu.cpu_cycles, 8 + 16 + 8 + 12);  // no vector read
    cpu_take_nmi();
    EXPECT_EQ(h.pc(), 0xC100u);  // $2209 bit 5 clear: ROM vector
    registers[0x2209] = 0x20;
    cpu_take_nmi();
    EXPECT_EQ(h.pc(), 0x5678u);
    settings.has_sa1 = 0;
}

TEST_F(Control, WaiWithSourcePendingFallsThrough) {
    cpu.irq_sources = IRQ_SOURCE_V_TIMER;
    // A pending source ends the wait even while interrupts are disabled; execution then goes on
    // with the next instruction.
    cpu.registers.p |= P_IRQ_DISABLE;
    h.poke(0x008000, {0xCB});
    EXPECT_EQ(h.step(), 8 + 12);
    EXPECT_EQ(h.pc(), 0x8001u);
    EXPECT_EQ(cpu.in_wai, 0);
}

TEST_F(Control, WaiWaitsAndSkipsToTheNextEventWhenAllowed) {
    h.poke(0x008000, {0xCB});
    cpu.next_event_cycle = 500;
    h.step();
    // PC stays on the WAI, so the following step fetches it again and the wait lasts until
    // something ends it.
    EXPECT_EQ(h.pc(), 0x8000u);
    EXPECT_EQ(cpu.in_wai, 1);
    EXPECT_EQ(cpu.cpu_cycles, 8);
    settings.idle_loop_skip = 1;
    h.step();
    // With skipping allowed, the clock goes straight to the event rather than gaining 8 cycles a
    // step.
    EXPECT_EQ(cpu.cpu_cycles, 500);
}

TEST_F(Control, StpStaysAndStillCostsItsFetch) {
    h.poke(0x008000, {0xDB});
    EXPECT_EQ(h.step(), 8);
    EXPECT_EQ(h.step(), 8);
    EXPECT_EQ(h.pc(), 0x8000u);
    EXPECT_NE(cpu.cpu_flags & CPU_FLAG_STOPPED, 0u);
}

// When memory costs nothing, a stopped processor would never reach its next event, so a step must
// still move the clock by at least one cycle.
TEST_F(Control, StpInZeroCostBlocksStillAdvancesTime) {
    h.set_block_speed(0x000, 0x00F, 0);
    h.jump_to(0x008000);
    h.poke(0x008000, {0xDB});
    EXPECT_EQ(h.step(), 1);  // no cost of its own: the one cycle of progress
    h.poke(0x008000, {0x80, 0xFE});  // BRA to itself
    EXPECT_GE(h.step(), 1);
}

TEST_F(Control, WdmEndsTheSliceAndBranchesByItsParameter) {
    struct Case {
        uint8_t parameter;
        uint8_t flags;
        uint32_t pc_after;
    };
    // The parameter's high nibble picks the condition like a branch opcode does, and the low
    // nibble minus 16 is the distance: 0xB4 gives 4 - 16 = -12, from $8012 to $8006.
    const Case cases[] = {
        {0xD0, 0, 0x8010 - 16 + 2},    // BNE, Z clear: 16 back from the byte after the parameter
        {0xF8, 0, 0x8012},             // BEQ, Z clear: no branch
        {0x80, 0, 0x8012 - 16},        // always
        {0x8F, 0, 0x8012 - 1},         // low nibble F: one byte back
        {0x40, 0, 0x8012},             // no condition: only the time slice ends
        {0x90, P_CARRY, 0x8012},       // BCC with carry set
        {0xB4, P_CARRY, 0x8012 - 12},  // BCS
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.parameter));
        h.reset();
        h.set_p(P_MEMORY8 | P_INDEX8 | c.flags);
        h.jump_to(0x008010);
        h.poke(0x008010, {0x42, c.parameter});
        cpu.next_event_cycle = 1000;
        // Set to a real address so that the check at the end proves WDM forgets the remembered
        // loop.
        cpu.wait_address = cpu.pc_pointer;
        // $8012 is the fall-through address, so a row expecting it is a row without a branch.
        const bool taken = c.pc_after != 0x8012;
        EXPECT_EQ(h.step(), 1000 + 8 + (taken ? 6 : 0));
        EXPECT_EQ(h.pc(), c.pc_after);
        EXPECT_EQ(cpu.wait_address, nullptr);
    }
}

TEST_F(Control, WdmBranchSkipAppliesToConditionsOnly) {
    h.jump_to(0x008010);
    // Two WDMs in a row. The skip makes the first fall through to $8012, where the second,
    // unconditional one goes back 16 from $8014 to $8004.
    h.poke(0x008010, {0x42, 0xD0, 0x42, 0x80});
    cpu.branch_skip = 1;
    h.step();
    EXPECT_EQ(h.pc(), 0x8012u);
    EXPECT_EQ(cpu.branch_skip, 0);
    cpu.branch_skip = 1;
    h.step();
    EXPECT_EQ(h.pc(), 0x8004u);
    EXPECT_EQ(cpu.branch_skip, 1);
}

// LDA $10 / BNE back to the LDA: a loop that only polls work RAM.
class IdleLoop : public Control {
protected:
    void SetUp() override {
        Control::SetUp();
        settings.idle_loop_skip = 1;
        // A nonzero value keeps BNE taken, so the loop never ends by itself.
        h.at(0x000010) = 1;
        h.poke(0x008000, {0xA5, 0x10, 0xD0, 0xFC});
        // Far beyond the 46 cycles that one unskipped pass costs, so reaching it can only mean a
        // jump of the clock.
        cpu.next_event_cycle = 10000;
    }
    // Runs one pass and returns whether the clock jumped to the event.
    bool pass() {
        // The clock restarts at 0 for each pass; one left at the event by an earlier skip would
        // spoil the comparison.
        cpu.cpu_cycles = 0;
        h.run(2);
        return cpu.cpu_cycles == cpu.next_event_cycle;
    }
};

// The skip needs wait_counter at 0, and each landing on the loop start brings it down. One event
// costs one full pass before skipping resumes; two events take the counter through 2, 1 and 0,
// which costs two.
TEST_F(IdleLoop, SkipsThenWaitsTwoLandingsAfterEachEvent) {
    EXPECT_TRUE(pass());
    cpu.wait_counter += 1;  // the scan-line event
    EXPECT_FALSE(pass());
    EXPECT_EQ(cpu.wait_counter, 0u);
    EXPECT_TRUE(pass());
    cpu.wait_counter += 1;
    cpu.wait_counter += 1;
    EXPECT_FALSE(pass());
    EXPECT_EQ(cpu.wait_counter, 1u);
    EXPECT_FALSE(pass());
    EXPECT_TRUE(pass());
}

// With the counter at 0 but an NMI pending, the landing still subtracts one and the unsigned
// counter wraps to 0xFFFFFFFF. The next landing brings that large value straight to 1 instead of
// counting it down, so skipping returns after two more passes.
TEST_F(IdleLoop, PendingInterruptDelaysTheSkip) {
    cpu.cpu_flags = CPU_FLAG_NMI;
    EXPECT_FALSE(pass());
    EXPECT_EQ(cpu.wait_counter, 0xFFFFFFFFu);
    cpu.cpu_flags = 0;
    EXPECT_FALSE(pass());
    EXPECT_EQ(cpu.wait_counter, 1u);
    EXPECT_FALSE(pass());
    EXPECT_EQ(cpu.wait_counter, 0u);
    EXPECT_TRUE(pass());
}

// A loop that changes a register or memory makes progress with each pass, so jumping the clock
// would lose iterations the program depends on.
TEST_F(IdleLoop, LoopsThatCountOrStoreNeverSkip) {
    const std::vector<std::vector<uint8_t>> loops = {
        {0xA5, 0x10, 0xE8, 0xD0, 0xFB},        // LDA $10 / INX / BNE
        {0xA5, 0x10, 0x85, 0x20, 0xD0, 0xFA},  // LDA $10 / STA $20 / BNE
        {0xA5, 0x10, 0xE6, 0x20, 0xD0, 0xFA},  // LDA $10 / INC $20 / BNE
    };
    for (const auto& loop : loops) {
        h.jump_to(0x009000);
        h.load_program(0x009000, loop);
        // Repeats the pass so that a loop wrongly accepted only after its first landing would be
        // noticed too.
        for (int i = 0; i < 4; ++i) {
            cpu.cpu_cycles = 0;
            // Each of the loops has three instructions, so this runs exactly one pass.
            h.run(static_cast<int>(loop.size() == 5 ? 3 : 3));
            EXPECT_NE(cpu.cpu_cycles, cpu.next_event_cycle);
        }
    }
}

TEST_F(IdleLoop, SwitchedOffNothingSkips) {
    settings.idle_loop_skip = 0;
    EXPECT_FALSE(pass());
    EXPECT_FALSE(pass());
}

TEST_F(IdleLoop, RomReadsAreNoCandidate) {
    // Takes the RAM mark from the block holding $10, leaving the program alone. The loop is
    // unchanged, so the missing mark is what stops the skip.
    h.set_ram_flag(0x000, 0x000, 0);
    EXPECT_FALSE(pass());
}

}  // namespace

namespace {

// In lockstep the sound processor follows every jump of the clock to the
// next scan-line event; with sound off or caught up per line it does not.
TEST_F(Control, ClockJumpsCatchTheSoundProcessorUpInLockstepOnly) {
    struct Case {
        const char* name;
        std::vector<uint8_t> program;
        uint8_t idle_loop_skip;
    };
    // WDM runs with idle_loop_skip off because its jump of the clock does not depend on that
    // setting.
    const Case cases[] = {
        {"WAI", {0xCB}, 1},
        {"WDM", {0x42, 0x40}, 0},
        {"idle-loop skip", {0xA5, 0x10, 0xD0, 0xFC}, 1},
    };
    const uint8_t fast_sound_core = settings.fast_sound_core;
    for (const Case& c : cases) {
        for (uint32_t mode : {0u, 1u, 3u}) {
            SCOPED_TRACE(std::string(c.name) + " mode " + std::to_string(mode));
            h.reset();
            settings.idle_loop_skip = c.idle_loop_skip;
            h.at(0x000010) = 1;
            h.load_program(0x008000, c.program);
            ASSERT_TRUE(apu_init());
            settings.fast_sound_core = 0;
            apu_reset();
            cpu.sound_run_mode = mode;
            // An odd starting point well before the event: if it is still 100 afterwards, the
            // sound processor has not run.
            cpu.sound_cycles = 100;
            cpu.next_event_cycle = 900;
            // Only the idle loop is four bytes long, and it needs both LDA and BNE to reach its
            // skip; the others jump within one instruction.
            h.run(c.program.size() == 4 ? 2 : 1);
            // In lockstep the sound processor runs whole instructions up to
            // the event: at most one instruction (12 cycles of 21) past it.
            if (mode == 1) {
                EXPECT_GE(cpu.sound_cycles, 900);
                EXPECT_LT(cpu.sound_cycles, 900 + 12 * 21);
            } else {
                EXPECT_EQ(cpu.sound_cycles, 100);
            }
        }
    }
    settings.fast_sound_core = fast_sound_core;
    settings.idle_loop_skip = 0;
}

// JSR at $FFFD ends on $FFFF, and that is pushed. BRK at $FFFF would return to $10001, which must
// be stacked as $0001 without disturbing the bank byte.
TEST_F(Control, PushedProgramCountersAreSixteenBits) {
    h.jump_to(0x00FFFD);
    h.poke(0x00FFFD, {0x20, 0x00, 0x90});  // JSR ending at $FFFF
    h.step();
    EXPECT_EQ(h.word_at(0x0001FE), 0xFFFF);
    h.reset();
    h.jump_to(0x00FFFF);
    h.at(0x00FFFF) = 0x00;  // BRK as the bank's last byte
    h.poke(0x00FFE6, {0x00, 0x90});
    h.step();
    EXPECT_EQ(h.word_at(0x0001FD), 0x0001);
    EXPECT_EQ(h.pc(), 0x9000u);
}

// Fetching may run on into the next bank's memory, but a branch is calculated in 16 bits: from
// $0002 back 2 is $0000 of bank 0, so the pointer must equal pc_base and not stay at $010000.
TEST_F(Control, BranchAfterRunningPastTheBankEndStaysInTheBank) {
    h.jump_to(0x00FFFE);
    h.poke(0x00FFFE, {0xEA, 0xEA});
    h.poke(0x010000, {0x80, 0xFE});  // fetched past $00:FFFF: BRA to itself
    h.run(3);
    EXPECT_EQ(h.pc(), 0x0000u);
    EXPECT_EQ(cpu.pc_pointer, cpu.pc_base);
}

}  // namespace
