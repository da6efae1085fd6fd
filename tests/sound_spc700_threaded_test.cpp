// The threaded sound-processor core: its charged costs per cycle unit, the
// budget rule, the table choice, every opcode against the interpreter, and
// the change of flag form when the choice of core changes between runs.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include "core/core_settings.h"
#include "core/cpu_state.h"
#include "sound/spc700.h"
#include "tests/support/spc700_harness.h"

namespace {

TEST(Spc700Threaded, CostsAtUnit13) {
    struct Case {
        const char* name;
        std::vector<uint8_t> code;
        uint8_t psw;
        int32_t cost;
    };
    const Case cases[] = {
        {"NOP", {0x00}, 0, 26},
        {"TCALL 3", {0x31}, 0, 104},
        {"DIV", {0x9E}, 0, 156},
        {"BNE taken", {0xD0, 0x02}, 0, 52},
        {"BNE not taken", {0xD0, 0x02}, 0x02, 26},
        {"BRA", {0x2F, 0x02}, 0, 52},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Spc700Harness h;
        h.reset(SpcCore::Threaded, true, 13);
        h.poke(0x0200, c.code);
        h.set_registers({0, 1, 0, 0xEF, c.psw});
        EXPECT_EQ(spc700_run_threaded(1), 1 - c.cost);
    }
}

TEST(Spc700Threaded, ABudgetOfOneCostRunsTwoInstructions) {
    Spc700Harness h;
    h.reset(SpcCore::Threaded, true, 13);
    h.poke(0x0200, {0x00, 0x00, 0x00});
    EXPECT_EQ(spc700_run_threaded(26), -26);
    EXPECT_EQ(h.pc(), 0x0202);
    EXPECT_EQ(spc700_run_threaded(27), -25);
    EXPECT_EQ(h.pc(), 0x0204);
}

TEST(Spc700Threaded, TableFollowsTheCycleUnit) {
    struct Case {
        int32_t unit;
        int32_t table_unit;
    };
    for (const Case& c : {Case{13, 13}, Case{14, 14}, Case{15, 15}, Case{21, 21}, Case{0, 21}, Case{99, 21}}) {
        SCOPED_TRACE(c.unit);
        spc.cycle_unit = c.unit;
        spc700_select_threaded_table();
        ASSERT_NE(spc.threaded_table, nullptr);
        EXPECT_EQ(spc.threaded_table->cycle_unit, c.table_unit);
        EXPECT_NE(spc.threaded_table->handlers, nullptr);
    }
}

// Every opcode from the same state on both cores: the same registers, memory
// and cost, taken branches included, for each of the four units.
TEST(Spc700Threaded, EveryOpcodeMatchesTheInterpreter) {
    for (int32_t unit : {13, 14, 15, 21}) {
        for (int op = 0; op < 256; ++op) {
            for (uint8_t psw : {uint8_t(0x00), uint8_t(0xCB)}) {
                SCOPED_TRACE("unit " + std::to_string(unit) + " opcode " + std::to_string(op) + " psw " + std::to_string(psw));
                SpcRegisters after[2];
                int32_t cost[2];
                uint8_t ram[2][0x300];
                uint16_t pc[2];
                for (SpcCore core : {SpcCore::Interpreter, SpcCore::Threaded}) {
                    const int k = core == SpcCore::Threaded;
                    Spc700Harness h;
                    h.reset(core, true, unit);
                    for (int i = 0; i < 0x300; ++i) spc.sound_ram[i] = static_cast<uint8_t>(i * 7 + 3);
                    h.poke(0x0200, {static_cast<uint8_t>(op), 0x12, 0x01});
                    h.set_pc(0x0200);
                    h.set_registers({0x9A, 0x05, 0x33, 0xEF, psw});
                    cost[k] = h.step();
                    after[k] = h.registers();
                    pc[k] = h.pc();
                    std::memcpy(ram[k], spc.sound_ram, sizeof ram[k]);
                }
                EXPECT_EQ(cost[0], cost[1]);
                EXPECT_EQ(cost[0] % unit, 0);
                EXPECT_GE(cost[0], unit * spc700_cycle_lengths[op]);
                EXPECT_EQ(after[0].a, after[1].a);
                EXPECT_EQ(after[0].x, after[1].x);
                EXPECT_EQ(after[0].y, after[1].y);
                EXPECT_EQ(after[0].s, after[1].s);
                EXPECT_EQ(after[0].psw, after[1].psw);
                EXPECT_EQ(pc[0], pc[1]);
                EXPECT_EQ(std::memcmp(ram[0], ram[1], sizeof ram[0]), 0);
            }
        }
    }
}

// With zero operand bytes every relative branch lands on the next
// instruction, so each opcode but the jumps, calls and returns advances the
// PC by its length in the table.
TEST(Spc700Threaded, InstructionLengthsMatchTheOperandsRead) {
    for (int op = 0; op < 256; ++op) {
        const bool transfers = (op & 0x0F) == 0x01 || op == 0x0F || op == 0x1F || op == 0x3F || op == 0x4F ||
                               op == 0x5F || op == 0x6F || op == 0x7F;
        if (transfers) continue;
        for (SpcCore core : {SpcCore::Interpreter, SpcCore::Threaded}) {
            SCOPED_TRACE(std::to_string(op) + " " + spc_core_name(core));
            Spc700Harness h;
            h.reset(core, true);
            h.poke(0x0200, {static_cast<uint8_t>(op), 0x00, 0x00});
            h.set_registers({0, 0, 0, 0xEF, 0});
            h.step();
            EXPECT_EQ(h.pc(), 0x0200 + spc700_instruction_bytes[op]);
        }
    }
}

TEST(Spc700Threaded, ChangingTheCoreBetweenRunsKeepsCarryAndOverflow) {
    Spc700Harness h;
    h.reset(SpcCore::Threaded, true);
    h.poke(0x0200, {0x80, 0xE8, 0x7F, 0x88, 0x01});  // SETC / MOV A,#$7F / ADC A,#1: V set, C clear
    h.poke(0x0205, {0x80});                            // SETC
    for (int i = 0; i < 4; ++i) h.step();
    spc700_pack_status();  // frame end in the threaded form
    EXPECT_EQ(spc.psw & 0x41, 0x41);
    spc.carry_flag = 0;  // stale interpreter flags from before
    spc.overflow_flag = 0;
    settings.fast_sound_core = 0;
    spc700_adopt_flag_form();
    h.core = SpcCore::Interpreter;
    EXPECT_EQ(h.registers().psw & 0x41, 0x41);
    h.poke(0x0206, {0x60});  // CLRC, under the interpreter
    h.step();
    spc700_pack_status();
    settings.fast_sound_core = 1;
    spc700_adopt_flag_form();
    h.core = SpcCore::Threaded;
    EXPECT_EQ(h.registers().psw & 0x41, 0x40);
}

}  // namespace
