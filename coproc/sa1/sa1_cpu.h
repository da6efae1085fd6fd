// The SA-1's processor as the instruction templates see it: its record and
// bus, no cycle accounting, and its own WAI, STP, WDM and idle-loop test.
#pragma once
#include "coproc/sa1/sa1_bus.h"
#include "core/core_settings.h"
#include "core/cpu_opcode_grid.h"

// After a taken branch, BRA or JMP absolute: the second landing on the
// game's idle-loop address stops the SA-1 until a wake-up.
inline void sa1_idle_test() {
    if (!settings.idle_loop_skip || !sa1.wait_address || sa1.pc_pointer != sa1.wait_address) return;
    if (sa1.wait_counter == 0)
        sa1.wait_counter = 1;
    else
        sa1.executing = 0;
}

struct Sa1Cpu {
    static Sa1Registers& regs() { return sa1_registers; }
    static Sa1State& flags() { return sa1; }
    static Sa1State& fetch() { return sa1; }
    static const OpcodeHandler* tables() { return OpcodeGrid<Sa1Cpu>::tables; }

    // Words are always two byte accesses, each through its own block.
    static uint8_t read8(uint32_t address) { return sa1_bus_read(address); }
    static uint16_t read16(uint32_t address) {
        const uint8_t low = sa1_bus_read(address);
        return static_cast<uint16_t>(low | sa1_bus_read(address + 1) << 8);
    }
    static void write8(uint8_t value, uint32_t address) { sa1_bus_write(value, address); }
    static void write16(uint16_t value, uint32_t address) {
        sa1_bus_write(static_cast<uint8_t>(value), address);
        sa1_bus_write(static_cast<uint8_t>(value >> 8), address + 1);
    }

    static void fetch_cost(uint32_t) {}
    static void idle(uint32_t) {}
    static void jump(uint32_t target) { sa1_set_pc_base(target); }

    static void clear_wait_address() {}
    static void taken_branch() { sa1_idle_test(); }
    static bool branch_skipped(uint32_t, uint32_t) { return false; }
    static void after_jmp_abs() { sa1_idle_test(); }
    static void brk_executed() {}

    // WAI with a source pending falls through; otherwise it repeats until
    // the slice ends it (and stops the SA-1 under idle-loop skipping).
    static void wai() {
        if (sa1.irq_sources) return;
        sa1.pc_pointer -= 1;
        sa1.in_wai = 1;
        if (settings.idle_loop_skip) sa1.executing = 0;
    }
    // STP is executed again in every slot until the SA-1 is reset.
    static void stp() { sa1.pc_pointer -= 1; }
    // No speed hack here: the next byte is the next opcode.
    static void wdm() {}
};
