// The sound unit's registers as the sound processor and the main processor
// see them: the state after reset, CONTROL, the ports in both directions, the
// timers and their per-line tick, the boot ROM and its shadow, and the
// catch-up forms.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include "core/core_settings.h"
#include "core/cpu_state.h"
#include "core/bus.h"
#include "core/memory_map.h"
#include "picture/ppu_registers.h"
#include "sound/spc700.h"
#include "tests/support/spc700_harness.h"

namespace {

// Each test puts the sound unit in a known state, runs a few hand-assembled bytes at $0200 or
// calls a control, timer or catch-up function directly, then reads the result from the globals
// spc, apu and cpu. Values reach a register by two routes: through an executed instruction, which
// applies the register rules, or straight into spc.sound_ram or apu, which bypasses them and so
// can set up a state without side effects. Because this state is global and outlives a test, SetUp
// resets it, and tests that loop over cases or cores reset it again on each pass.
class ApuIo : public ::testing::Test {
protected:
    Spc700Harness h;
    void SetUp() override {
        // Memory is set up once per process; later tests find the flag set and reuse it.
        if (!memory.initialised) {
            ASSERT_EQ(init_memory(memory), 1);
        }
        h.reset(SpcCore::Interpreter, false);
    }
    // The flag is a global, so it is put back here for whatever runs after this fixture.
    void TearDown() override { spc700_flat_memory = false; }
    // Runs a program at $0200 instruction by instruction.
    void run(std::initializer_list<uint8_t> code, int instructions) {
        h.poke(0x0200, code);
        h.set_pc(0x0200);
        for (int i = 0; i < instructions; ++i) h.step();
    }
};

TEST_F(ApuIo, StateAfterReset) {
    Spc700Harness fresh;
    fresh.reset(SpcCore::Interpreter, false);
    EXPECT_EQ(spc.pc, 0x0200);  // the harness moved it; the reset vector is checked below
    apu_reset();
    EXPECT_EQ(spc.pc, 0xFFC0);
    EXPECT_EQ(spc.s, 0xFF);
    EXPECT_EQ(apu.boot_rom_mapped, 1);
    for (int n = 0; n < 3; ++n) {
        EXPECT_EQ(apu.timer_enabled[n], 0);
        // A target is held as 1 to 256, so a register byte of 0 has to be stored as 256.
        EXPECT_GE(apu.timer_targets[n], 1);
        EXPECT_LE(apu.timer_targets[n], 256);
    }
    EXPECT_EQ(std::memcmp(spc.sound_ram + 0xFFC0, spc700_boot_rom, 64), 0);
    EXPECT_EQ(std::memcmp(apu.boot_shadow, spc700_boot_rom, 64), 0);
    EXPECT_EQ(spc.sound_ram[0x1020], 0xFF);  // the fill pattern on every page
    EXPECT_EQ(spc.sound_ram[0x1040], 0x00);
    // CONTROL, the DSP address and an input port; the timer outputs read $FF once.
    run({0xE4, 0xF1, 0xF8, 0xF2, 0xEB, 0xF4}, 3);  // MOV A,$F1 / MOV X,$F2 / MOV Y,$F4
    EXPECT_EQ(spc.a, 0x80);
    EXPECT_EQ(spc.x, 0xFF);
    EXPECT_EQ(spc.y, 0xFF);
    // Both instructions read the same timer output. The first takes $FF and clears it, so the
    // second gets 0.
    run({0xE4, 0xFD, 0xF8, 0xFD}, 2);  // MOV A,$FD / MOV X,$FD
    EXPECT_EQ(spc.a, 0xFF);
    EXPECT_EQ(spc.x, 0x00);
}

// Timer 0 is seeded with counter 5, target 7 and output 3 while $FA holds $40, so a restart shows
// in all three: 0, $40 and 0. A restart needs the enable bit to go from 0 to 1; writing 1 over 1
// leaves 5, 7 and 3 alone. Every value keeps bit 7 set, so the boot ROM stays mapped throughout.
TEST_F(ApuIo, ControlWrites) {
    struct Case {
        const char* name;
        uint8_t enabled_before;
        uint8_t value;
        uint8_t counter_after0;
        uint8_t output_after0;
        uint16_t target_after0;
        bool ports01_cleared, ports23_cleared;
    };
    const Case cases[] = {
        {"enable restarts timer 0 with target $FA", 0, 0x81, 0, 0, 0x40, false, false},
        {"enabled timer is not restarted", 1, 0x81, 5, 3, 7, false, false},
        {"bit 4 clears ports 0 and 1", 0, 0x90, 5, 3, 7, true, false},
        {"bit 5 clears ports 2 and 3", 0, 0xA0, 5, 3, 7, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        h.reset(SpcCore::Interpreter, false);
        apu.timer_enabled[0] = c.enabled_before;
        apu.timer_counters[0] = 5;
        apu.timer_targets[0] = 7;
        spc.sound_ram[0xFD] = 3;
        spc.sound_ram[0xFA] = 0x40;
        // The ports get $11, $22, $33 and $44, all nonzero, so a 0 afterwards can only come from
        // the clear bits.
        for (int p = 0; p < 4; ++p) spc.sound_ram[0xF4 + p] = static_cast<uint8_t>(0x11 * (p + 1));
        run({0x8F, c.value, 0xF1}, 1);  // MOV $F1,#value
        EXPECT_EQ(apu.timer_counters[0], c.counter_after0);
        EXPECT_EQ(spc.sound_ram[0xFD], c.output_after0);
        EXPECT_EQ(apu.timer_targets[0], c.target_after0);
        EXPECT_EQ(apu.timer_enabled[0], c.value & 1);
        EXPECT_EQ(spc.sound_ram[0xF4] == 0 && spc.sound_ram[0xF5] == 0, c.ports01_cleared);
        EXPECT_EQ(spc.sound_ram[0xF6] == 0 && spc.sound_ram[0xF7] == 0, c.ports23_cleared);
        EXPECT_EQ(spc.sound_ram[0xF1], c.value);
    }
}

// Target 0 becomes 256 by both routes: for timer 2 when CONTROL enables it, and for timer 0 when
// $FA is written while that timer is off. The byte in sound RAM remains 0, so the register and the
// working target differ.
TEST_F(ApuIo, EnablingWithTargetZeroCountsTo256) {
    spc.sound_ram[0xFC] = 0;
    apu_write_control(0x04);
    EXPECT_EQ(apu.timer_targets[2], 256);
    run({0x8F, 0x00, 0xFA}, 1);  // MOV $FA,#0
    EXPECT_EQ(apu.timer_targets[0], 256);
    EXPECT_EQ(spc.sound_ram[0xFA], 0x00);
}

TEST_F(ApuIo, NewTargetDoesNotRestartTheCounter) {
    apu_write_control(0x01);
    // Set after the enable, because enabling zeroes the counter.
    apu.timer_counters[0] = 9;
    run({0x8F, 0x20, 0xFA}, 1);
    EXPECT_EQ(apu.timer_targets[0], 0x20);
    EXPECT_EQ(apu.timer_counters[0], 9);
}

// The shadow holds what the program has written under the ROM, indexed from $FFC0, so $FFD0 is
// entry $10. Unmapping copies the shadow into sound RAM, which is how the $5A stored earlier
// appears; mapping again puts the ROM bytes back over it and leaves the shadow intact. Writes
// while unmapped must reach both places, or the next mapping would lose them.
TEST_F(ApuIo, BootRomMapUnmapAndShadow) {
    const uint8_t rom_byte = spc700_boot_rom[0x10];
    spc.a = 0x5A;
    run({0xC5, 0xD0, 0xFF}, 1);  // MOV !$FFD0,A while mapped: the shadow only
    EXPECT_EQ(spc.sound_ram[0xFFD0], rom_byte);
    EXPECT_EQ(apu.boot_shadow[0x10], 0x5A);
    run({0xE5, 0xD0, 0xFF}, 1);  // reads see the ROM
    EXPECT_EQ(spc.a, rom_byte);
    apu_write_control(0x00);
    EXPECT_EQ(apu.boot_rom_mapped, 0);
    EXPECT_EQ(spc.sound_ram[0xFFD0], 0x5A);
    EXPECT_EQ(spc.sound_ram[0xFFC0], spc700_boot_rom[0]);  // the shadow started as the ROM
    spc.a = 0x66;
    run({0xC5, 0xD1, 0xFF}, 1);  // unmapped: RAM and shadow
    EXPECT_EQ(spc.sound_ram[0xFFD1], 0x66);
    EXPECT_EQ(apu.boot_shadow[0x11], 0x66);
    apu_write_control(0x80);
    EXPECT_EQ(spc.sound_ram[0xFFD0], rom_byte);
    EXPECT_EQ(apu.boot_shadow[0x10], 0x5A);
}

// Opcode $01 is TCALL 0, whose vector lies at $FFDE/$FFDF, entries $1E and $1F of the shadow. The
// low byte $00 and high byte $30 give $3000. The last check shows that the mapped ROM holds
// another high byte, so the jump cannot have used it.
TEST_F(ApuIo, TcallTakesItsVectorFromTheShadowWhileMapped) {
    apu.boot_shadow[0x1E] = 0x00;
    apu.boot_shadow[0x1F] = 0x30;
    run({0x01}, 1);
    EXPECT_EQ(spc.pc, 0x3000);
    EXPECT_NE(spc.sound_ram[0xFFDF], 0x30);
}

// Each port has two separate bytes. The main side's write to $2141 lands in sound RAM at $F5, and
// the sound side's write to $F5 lands in output_ports[1]. Sharing one byte would make the sound
// side read back its own $5A instead of $33.
TEST_F(ApuIo, PortsAreAsymmetric) {
    settings.sound_mode = 1;
    write_sound_port(0x33, 0x2141);
    spc.a = 0x5A;
    run({0xC4, 0xF5, 0xE4, 0xF5}, 2);  // MOV $F5,A / MOV A,$F5
    EXPECT_EQ(apu.output_ports[1], 0x5A);
    EXPECT_EQ(read_sound_port(0x2141), 0x5A);
    EXPECT_EQ(spc.a, 0x33);  // the sound side still reads the main side's byte
    EXPECT_EQ(spc.sound_ram[0xF5], 0x33);
}

// PSW bit $20 moves the direct page to $0100, so the same bytes E4 FD then address plain RAM at
// $01FD. The page 1 rows also expect $FD to keep its 7, since testing just the low address byte
// would clear it.
TEST_F(ApuIo, RegisterRulesOnTheDirectPageAndAbsolute) {
    struct Case {
        const char* name;
        std::initializer_list<uint8_t> code;
        uint8_t psw;
        uint8_t expect_a;
        uint8_t fd_after;
    };
    const Case cases[] = {
        {"MOV A,$FD reads and clears", {0xE4, 0xFD}, 0x00, 0x07, 0x00},
        {"MOV A,!$00FD reads and clears", {0xE5, 0xFD, 0x00}, 0x00, 0x07, 0x00},
        {"MOV A,$FD on page 1 reads $01FD", {0xE4, 0xFD}, 0x20, 0x44, 0x07},
        {"MOV A,$F3 on page 1 reads $01F3", {0xE4, 0xF3}, 0x20, 0x55, 0x07},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        h.reset(SpcCore::Interpreter, false);
        spc.sound_ram[0xFD] = 0x07;
        spc.sound_ram[0x1FD] = 0x44;
        spc.sound_ram[0x1F3] = 0x55;
        h.set_registers({0, 0, 0, 0xFF, c.psw});
        h.poke(0x0200, c.code);
        h.set_pc(0x0200);
        h.step();
        EXPECT_EQ(spc.a, c.expect_a);
        EXPECT_EQ(spc.sound_ram[0xFD], c.fd_after);
    }
}

TEST_F(ApuIo, TimerOutputWritesAreIgnoredAndReadModifyWriteClears) {
    spc.sound_ram[0xFD] = 0x05;
    run({0xAB, 0xFD}, 1);  // INC $FD: the read clears, the write is ignored
    EXPECT_EQ(spc.sound_ram[0xFD], 0x00);
    spc.sound_ram[0xFE] = 0x05;
    // The 5 must survive: a 0 would mean the store had read the register first, and $0F would mean
    // the write had gone through.
    run({0x8F, 0x0F, 0xFE}, 1);  // MOV $FE,#$0F
    EXPECT_EQ(spc.sound_ram[0xFE], 0x05);
}

TEST_F(ApuIo, BbsOnATimerOutputClearsItTakenOrNot) {
    for (uint8_t value : {0x01, 0x02}) {
        h.reset(SpcCore::Interpreter, false);
        spc.sound_ram[0xFD] = value;
        run({0x03, 0xFD, 0x10}, 1);  // BBS $FD.0,+16
        // The instruction is three bytes long, so execution goes on at $0203, or at $0203 + $10 =
        // $0213 when bit 0 is set.
        EXPECT_EQ(spc.pc, value == 1 ? 0x0213 : 0x0203);
        EXPECT_EQ(spc.sound_ram[0xFD], 0x00);
    }
}

// The interpreter's OR1 with C set does not read the byte; the threaded core
// always reads it, so there a timer output is cleared.
TEST_F(ApuIo, Or1WithCarrySetReadsOnlyInTheThreadedCore) {
    for (SpcCore core : {SpcCore::Interpreter, SpcCore::Threaded}) {
        SCOPED_TRACE(spc_core_name(core));
        h.reset(core, false);
        spc.sound_ram[0xFD] = 0x03;
        h.set_registers({0, 0, 0, 0xFF, 0x01});
        h.poke(0x0200, {0x0A, 0xFD, 0x00});  // OR1 C,$00FD.0
        h.set_pc(0x0200);
        h.step();
        EXPECT_EQ(spc.sound_ram[0xFD], core == SpcCore::Interpreter ? 0x03 : 0x00);
        // Read through the harness because the two cores keep the carry in different fields.
        EXPECT_EQ(h.registers().psw & 0x01, 0x01);
    }
}

TEST_F(ApuIo, Timer2WithTarget1CountsFourPerLineAndWraps) {
    apu_write_control(0x04);
    // Set after the enable, which loads the target from $FC and would replace it.
    apu.timer_targets[2] = 1;
    apu_tick_timers(1);
    EXPECT_EQ(spc.sound_ram[0xFF], 4);
    for (uint32_t line = 2; line <= 4; ++line) apu_tick_timers(line);
    EXPECT_EQ(spc.sound_ram[0xFF], 0);  // 16 counts wrap to 0
}

// Timers 0 and 1 count once on odd lines, 131 in a frame of 262; timer 2 counts four times a line,
// 262 * 4 = 1048.
TEST_F(ApuIo, TimerRatesPerNtscFrame) {
    struct Case {
        int timer;
        int per_frame;
    };
    for (const Case& c : {Case{0, 131}, Case{1, 131}, Case{2, 1048}}) {
        SCOPED_TRACE("timer " + std::to_string(c.timer));
        h.reset(SpcCore::Interpreter, false);
        spc.sound_ram[0xFA + c.timer] = 1;
        apu_write_control(static_cast<uint8_t>(1 << c.timer));
        int counted = 0;
        for (uint32_t line = 1; line <= 262; ++line) {
            apu_tick_timers(line % 262);
            counted += spc.sound_ram[0xFD + c.timer];
            // The output is emptied on each line because it holds four bits and would wrap at 16
            // long before the frame ends.
            spc.sound_ram[0xFD + c.timer] = 0;
        }
        EXPECT_EQ(counted, c.per_frame);
    }
}

TEST_F(ApuIo, TimersZeroAndOneResetInsteadOfKeepingARemainder) {
    spc.sound_ram[0xFA] = 3;
    apu_write_control(0x01);
    // The six counts reach the target of 3 twice, giving output 2, and the counter returns to 0
    // each time.
    for (uint32_t line = 1; line <= 12; ++line) apu_tick_timers(line);  // 6 odd lines
    EXPECT_EQ(spc.sound_ram[0xFD], 2);
    EXPECT_EQ(apu.timer_counters[0], 0);
}

TEST_F(ApuIo, TimerTargetZeroNeverStallsTheTick) {
    apu.timer_enabled[2] = 1;
    // Written directly, since the register route would turn 0 into 256. Repeatedly subtracting a
    // target of 0 would not end, so the tick must just add its 4 counts.
    apu.timer_targets[2] = 0;
    apu_tick_timers(1);
    EXPECT_EQ(apu.timer_counters[2], 4);
}

TEST_F(ApuIo, SleepLetsTheCatchUpReachItsTargetThenStops) {
    for (SpcCore core : {SpcCore::Interpreter, SpcCore::Threaded}) {
        SCOPED_TRACE(spc_core_name(core));
        h.reset(core, false);
        h.poke(0x0200, {0xEF, 0x3D, 0x3D, 0x3D, 0x3D, 0x2F, 0xFE});  // SLEEP / INC X x4 / BRA *
        h.set_pc(0x0200);
        // SLEEP takes 3 cycles and four INC X take 2 each, at 21 master cycles: 63 + 168 = 231.
        // The closing branch to itself keeps X at 4 if a core runs one instruction more at the
        // tie.
        h.catch_up(3 * 21 + 4 * 2 * 21);
        EXPECT_EQ(cpu.sound_run_mode, 0u);
        EXPECT_EQ(spc.x, 4);
    }
}

TEST_F(ApuIo, CatchUpFormsStandJustPastTheTarget) {
    struct Case {
        SpcCore core;
        bool below;
        int32_t start;
        int32_t expect;
    };
    // NOPs at 42 master cycles each.
    const Case cases[] = {
        {SpcCore::Interpreter, false, 0, 126},  // <=: 0, 42, 84 run, 126 > 100
        {SpcCore::Interpreter, false, 100, 142},
        {SpcCore::Interpreter, true, 0, 126},
        {SpcCore::Interpreter, true, 100, 142},  // runs one even at the target
        {SpcCore::Interpreter, true, 120, 162},  // ... and past it
        {SpcCore::Threaded, false, 0, 126},
        {SpcCore::Threaded, false, 100, 100},  // a tie runs nothing
        {SpcCore::Threaded, true, 120, 120},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(spc_core_name(c.core)) + (c.below ? " below " : " ") + std::to_string(c.start));
        h.reset(c.core, false);
        std::memset(spc.sound_ram + 0x0200, 0x00, 0x100);
        h.set_pc(0x0200);
        cpu.sound_cycles = c.start;
        if (c.below)
            apu_catch_up_below(100);
        else
            apu_catch_up(100);
        EXPECT_EQ(cpu.sound_cycles, c.expect);
    }
}

// A NOP is 2 cycles, so 42 shows the unit was taken as 21. From 0, 23 NOPs reach 966 and the 24th
// reaches 1008, just past 1000.
TEST_F(ApuIo, CycleUnitZeroCountsAs21) {
    spc.cycle_unit = 0;
    apu_reset();
    EXPECT_EQ(spc700_cycles[0x00], 42);
    EXPECT_EQ(spc.branch_cycles, 42);
    // The program goes in after apu_reset, which moves the PC to $FFC0 and refills sound RAM.
    spc.pc = 0x0200;
    std::memset(spc.sound_ram + 0x0200, 0x00, 0x100);
    cpu.sound_cycles = 0;
    settings.fast_sound_core = 0;
    apu_catch_up(1000);
    EXPECT_EQ(cpu.sound_cycles, 1008);
}

// Random programs with random registers, on the real register rules: every
// access stays inside the sound RAM and the records (the sanitized run of
// this test checks the bounds).
TEST_F(ApuIo, RandomProgramsStayInsideTheirBuffers) {
    for (SpcCore core : {SpcCore::Interpreter, SpcCore::Threaded}) {
        for (uint32_t seed : {1u, 77u, 4242u}) {
            SCOPED_TRACE(std::string(spc_core_name(core)) + " seed " + std::to_string(seed));
            h.reset(core, false);
            uint32_t r = seed;
            for (int i = 0; i < 0x10000; ++i) {
                r = r * 1103515245u + 12345u;
                spc.sound_ram[i] = static_cast<uint8_t>(r >> 16);
            }
            spc.sound_ram[0xF1] = 0x80;
            h.set_registers({0xFF, 0xFF, 0xFF, 0x00, static_cast<uint8_t>(seed)});
            // Starting within the last 16 bytes lets straight-line execution run over $FFFF, so
            // the PC wrap is exercised too.
            h.set_pc(static_cast<uint16_t>(0xFFF0 + seed % 16));
            for (uint32_t line = 1; line <= 262; ++line) {
                h.catch_up(1368);
                // The overshoot is carried into the next line, not dropped.
                cpu.sound_cycles -= 1368;
                apu_tick_timers(line % 262);
            }
            EXPECT_LT(cpu.sound_cycles, 12 * 21 + 4 * 21);
        }
    }
}

TEST(ApuStartUp, InitialisationStartsAtUnit21) {
    ASSERT_TRUE(apu_init());
    EXPECT_EQ(spc.cycle_unit, 21);
    // The selected threaded table is for unit 15 while cycle_unit is 21, so the two cannot be
    // assumed to match right after apu_init.
    EXPECT_EQ(spc.threaded_table->cycle_unit, 15);
    EXPECT_EQ(spc.boot_shadow_ptr, apu.boot_shadow);
}

// Without a buffer, reset and tick must return harmlessly, yet catch-up must still move the clock
// to its target, or a caller waiting for that would hang. The pointer is saved and put back
// because later tests use the same buffer.
TEST(ApuStartUp, WithoutSoundRamNothingTouchesIt) {
    ASSERT_TRUE(apu_init());
    uint8_t* ram = spc.sound_ram;
    spc.sound_ram = nullptr;
    EXPECT_FALSE(apu_ready());
    apu_reset();
    apu_tick_timers(1);
    cpu.sound_cycles = 0;
    apu_catch_up(500);
    EXPECT_GE(cpu.sound_cycles, 500);
    spc.sound_ram = ram;
    EXPECT_TRUE(apu_ready());
}

}  // namespace
