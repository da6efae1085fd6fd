// The SA-1 processor on its own bus: the instruction set's second instance
// with the SA-1's differences (WAI, STP, WDM, BRK/COP vectors through its
// map, IRQ entry, the idle-loop test) and a fetch that stays inside the
// buffers when a program runs off a block.
#include <cstring>
#include "core/bus.h"
#include "core/core_settings.h"
#include "core/cpu_state.h"
#include "tests/support/sa1_fixture.h"

namespace {

using Sa1Processor = Sa1Fixture;

// Code at $00:8000 is image offset 0.
constexpr uint32_t CODE = 0x0000;

TEST_F(Sa1Processor, TablesPairWithTheMainProcessorsOneToOne) {
    for (int i = 0; i < 4 * 256; ++i) {
        for (int j = i + 1; j < 4 * 256; ++j) {
            const bool main_same = cpu_opcode_tables[i] == cpu_opcode_tables[j];
            ASSERT_EQ(main_same, sa1_opcode_tables[i] == sa1_opcode_tables[j]) << i << " " << j;
        }
        ASSERT_NE(sa1_opcode_tables[i], cpu_opcode_tables[i]) << i;
    }
}

TEST_F(Sa1Processor, WordReadSplitsAtTheEndOfIram) {
    // CLC, XCE, REP #$20, LDA $0FFF, STA $0100, STP
    put_code(CODE, {0x18, 0xFB, 0xC2, 0x20, 0xAD, 0xFF, 0x0F, 0x8D, 0x00, 0x01, 0xDB});
    iram(0xFFF) = 0x34;
    start_sa1(0x8000);
    run_slices(2);
    EXPECT_EQ(sa1_registers.a, 0x0034);  // the high byte from $1000 reads 0
    EXPECT_EQ(iram(0x100), 0x34);
    EXPECT_EQ(iram(0x101), 0x00);
}

TEST_F(Sa1Processor, NoMainProcessorTimePasses) {
    put_code(CODE, {0xA9, 0x12, 0x8D, 0x00, 0x60, 0xAD, 0x00, 0x40, 0x80, 0xF6});  // LDA, STA, LDA long-ish, BRA
    cpu.cpu_cycles = 100;
    start_sa1(0x8000);
    run_slices(30);
    EXPECT_EQ(cpu.cpu_cycles, 100);
    EXPECT_EQ(memory.sram[0], 0x12);  // $6000 through the BW-RAM window
}

TEST_F(Sa1Processor, WdmDoesNotTakeTheNextByte) {
    put_code(CODE, {0x42, 0xEA, 0xE8, 0xE8});  // WDM, NOP, INX, INX
    start_sa1(0x8000);
    run_slices(1);
    EXPECT_EQ(sa1_pc(), 0x8003);
    EXPECT_EQ(sa1_registers.x, 1);
}

TEST_F(Sa1Processor, StpRepeatsUntilReset) {
    put_code(CODE, {0xE8, 0xDB, 0xE8});
    start_sa1(0x8000);
    run_slices(5);
    EXPECT_EQ(sa1_pc(), 0x8001);
    EXPECT_EQ(sa1_registers.x, 1);
    EXPECT_EQ(sa1.executing, 1);
    write(0x2200, 0x20);
    write(0x2200, 0x00);  // reset again
    EXPECT_EQ(sa1_pc(), 0x8000);
}

TEST_F(Sa1Processor, WaiFallsThroughWithASourcePending) {
    put_code(CODE, {0xCB, 0xE8});
    start_sa1(0x8000);
    sa1.irq_sources = SA1_IRQ_TIMER;
    run_slices(1);
    EXPECT_EQ(sa1_registers.x, 1);
    EXPECT_EQ(sa1.in_wai, 0);
}

struct WaitCase {
    const char* name;
    uint8_t idle_loop_skip;
    uint8_t executing_after_wai;
};

// A WAI that an IRQ from the main processor ends: CLI, WAI, then the IRQ
// handler at $9000 counts in X.
TEST_F(Sa1Processor, WaiEndsWithTheMainProcessorsInterrupt) {
    const WaitCase cases[] = {{"skipping", 1, 0}, {"not skipping", 0, 1}};
    for (const WaitCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        settings.idle_loop_skip = c.idle_loop_skip;
        put_code(CODE, {0x58, 0xCB, 0xC8, 0x80, 0xFE});  // CLI, WAI, INY, BRA *
        put_code(0x1000, {0xE8, 0x40});                  // $9000: INX, RTI
        write_word(0x2207, 0x9000);
        write(0x220A, 0x80);
        start_sa1(0x8000);
        run_slices(4);
        EXPECT_EQ(sa1.in_wai, 1);
        EXPECT_EQ(sa1.executing, c.executing_after_wai);
        EXPECT_EQ(sa1_pc(), 0x8001);
        write(0x2200, 0x80);
        EXPECT_EQ(sa1.executing, 1);
        run_slices(1);  // IRQ entry, INX, RTI, INY
        EXPECT_EQ(sa1_registers.x, 1);
        EXPECT_EQ(sa1_registers.y, 1);
        EXPECT_EQ(sa1.in_wai, 0);
        EXPECT_EQ(sa1_registers.s, 0x01FF);
        EXPECT_EQ(iram(0x1FD) & P_IRQ_DISABLE, 0);  // the pushed status had I clear
        write(0x220B, 0x80);
        run_slices(1);
        EXPECT_EQ(sa1_registers.x, 1);
    }
}

TEST_F(Sa1Processor, IrqWaitsWhileInterruptsAreDisabled) {
    put_code(CODE, {0xE8, 0x80, 0xFD});  // INX, BRA back
    write(0x220A, 0x80);
    start_sa1(0x8000);
    write(0x2200, 0x80);
    run_slices(2);
    EXPECT_EQ(sa1_registers.x, 3);
    EXPECT_NE(sa1.sa1_flags & SA1_FLAG_IRQ, 0u);
}

TEST_F(Sa1Processor, BrkVectorThroughTheSa1Map) {
    // The emulation BRK vector at $00:FFFE comes from ROM offset 0x200000 + 0x7FFE after $2220 = 2.
    memory.image_size = 0x300000;
    memory.rom[0x200000] = 0x00;  // BRK at $00:8000
    memory.rom[0x200000 + 0x7FFE] = 0x00;
    memory.rom[0x200000 + 0x7FFF] = 0x90;
    memory.rom[0x201000] = 0xDB;  // STP at $9000
    write(0x2220, 0x02);
    start_sa1(0x8000);
    run_slices(1);
    EXPECT_EQ(sa1_pc(), 0x9000);
    EXPECT_EQ(sa1_registers.pb, 0);
    EXPECT_EQ(iram(0x1FF), 0x80);  // return address $8002
    EXPECT_EQ(iram(0x1FE), 0x02);
    EXPECT_NE(sa1_registers.p & P_IRQ_DISABLE, 0);
    EXPECT_EQ(cpu.brk_seen, 0);
}

TEST_F(Sa1Processor, CopVectorInNativeMode) {
    put_code(CODE, {0x18, 0xFB, 0x02, 0x55});  // CLC, XCE, COP #$55
    put_code(0x7FE4, {0x34, 0x92});
    start_sa1(0x8000);
    run_slices(1);
    EXPECT_EQ(sa1_pc(), 0x9234);
    EXPECT_EQ(iram(0x1FF), 0x00);  // PB
    EXPECT_EQ(iram(0x1FE), 0x80);
    EXPECT_EQ(iram(0x1FD), 0x04);  // behind the signature byte
}

struct IdleCase {
    const char* name;
    uint8_t idle_loop_skip;
    uint8_t opcode;  // BNE or JMP absolute back to the loop
    uint8_t executing_after_two_landings;
};

TEST_F(Sa1Processor, IdleLoopTestAfterATakenBranchOrJmp) {
    const IdleCase cases[] = {
        {"BNE, skipping", 1, 0xD0, 0},
        {"BNE, not skipping", 0, 0xD0, 1},
        {"JMP, skipping", 1, 0x4C, 0},
    };
    for (const IdleCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        settings.idle_loop_skip = c.idle_loop_skip;
        // $8000: LDA #1; $8002: loop: NOP; BNE loop / JMP loop
        if (c.opcode == 0xD0)
            put_code(CODE, {0xA9, 0x01, 0xEA, 0xD0, 0xFD});
        else
            put_code(CODE, {0xA9, 0x01, 0xEA, 0x4C, 0x02, 0x80});
        sa1.wait_address = memory.rom + 2;
        start_sa1(0x8000);
        sa1_run_slice();  // LDA, NOP, branch: first landing
        EXPECT_EQ(sa1.executing, 1);
        EXPECT_EQ(sa1.wait_counter, c.idle_loop_skip);
        sa1_run_slice();
        EXPECT_EQ(sa1.executing, c.executing_after_two_landings);
    }
}

TEST_F(Sa1Processor, MainProcessorWakesItThroughAWakeByte) {
    put_code(CODE, {0xEA, 0x80, 0xFD});
    sa1.wait_address = memory.rom + 0;
    start_sa1(0x8000);
    run_slices(2);
    ASSERT_EQ(sa1.executing, 0);
    sa1.wait_byte_1 = memory.io_registers + 0x3010;
    write_byte_mapped(0x01, 0x003010);  // main processor store into I-RAM
    EXPECT_EQ(sa1.executing, 1);
    EXPECT_EQ(sa1.wait_counter, 0);
}

// Runs off the end of a block: the fetch stays inside the guarded buffers,
// meets the zero guard (BRK) and leaves through the vector.
struct RunawayCase {
    const char* name;
    uint32_t start;
    const uint8_t* buffer;
    uint32_t size;
};

TEST_F(Sa1Processor, RunningOffABlockStaysInsideTheBuffers) {
    std::memset(memory.sram + 0x1FFF0, 0xEA, 0x10);  // NOPs up to the end of each buffer
    std::memset(memory.ram + 0x1FFF0, 0xEA, 0x10);
    for (uint32_t i = 0xFF0; i < 0x1000; ++i) iram(i) = 0xEA;
    put_code(0x7FFE, {0x00, 0x90});  // emulation BRK vector: $9000, STP
    put_code(0x1000, {0xDB});
    const RunawayCase cases[] = {
        {"BW-RAM bank $41", 0x41FFF0, memory.sram_allocation, SRAM_BUFFER_SIZE},
        {"work RAM bank $7F", 0x7FFFF0, memory.ram_allocation, WORK_RAM_SIZE},
        {"I-RAM into the processor page", 0x000FF0, memory.rom_allocation, ROM_ALLOCATION_SIZE},
    };
    for (const RunawayCase& c : cases) {
        SCOPED_TRACE(c.name);
        start_sa1(0x8000);
        sa1_registers.pb = static_cast<uint8_t>(c.start >> 16);
        sa1.pb_shifted = c.start & 0xFF0000;
        sa1_set_pc_base(c.start);
        bool stopped = false;
        for (int i = 0; i < 200 && !stopped; ++i) {
            const uint8_t* p = sa1.pc_pointer;
            const bool in_buffer = p >= c.buffer && p + 4 <= c.buffer + HOST_GUARD_FRONT + c.size + HOST_GUARD_BACK;
            const bool in_rom = p >= memory.rom_allocation && p + 4 <= memory.rom_allocation + HOST_GUARD_FRONT +
                                                                     ROM_ALLOCATION_SIZE + HOST_GUARD_BACK;
            ASSERT_TRUE(in_buffer || in_rom) << "instruction " << i;
            const uint8_t opcode = *sa1.pc_pointer++;
            sa1.opcode_table[opcode]();
            stopped = opcode == 0xDB;
        }
        EXPECT_TRUE(stopped);
        EXPECT_EQ(sa1_pc(), 0x9000);
    }
}

}  // namespace
