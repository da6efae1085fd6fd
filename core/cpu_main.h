// The main processor as the instruction templates see it: its record, its
// bus with cycle accounting, and its own WAI, STP, WDM, branch skip and
// idle-loop skip.
#pragma once
#include "core/bus.h"
#include "core/cpu_opcode_grid.h"

void skip_idle_loop_now();

// Called by every taken branch, BRA and taken WDM: a branch that lands on the
// instruction that last read RAM, with nothing written since, closes a
// polling loop.
inline void skip_idle_loop() {
    if (cpu.pc_pointer == cpu.wait_address) skip_idle_loop_now();
}

struct MainCpu {
    static CpuRegisters& regs() { return cpu.registers; }
    static CpuDecodeState& flags() { return cpu_decode; }
    static CpuState& fetch() { return cpu; }
    static const OpcodeHandler* tables() { return OpcodeGrid<MainCpu>::tables; }

    static uint8_t read8(uint32_t address) { return read_byte_mapped(address); }
    static uint16_t read16(uint32_t address) { return read_word_mapped(address); }
    static void write8(uint8_t value, uint32_t address) { write_byte_mapped(value, address); }
    static void write16(uint16_t value, uint32_t address) { write_word_mapped(value, address); }

    static void fetch_cost(uint32_t bytes) {
        if (bytes == 1)
            cpu.cpu_cycles += cpu.mem_speed;
        else if (bytes == 2)
            cpu.cpu_cycles += cpu.mem_speed_x2;
        else
            cpu.cpu_cycles += cpu.mem_speed + cpu.mem_speed_x2;
    }
    static void idle(uint32_t cycles) { cpu.cpu_cycles += static_cast<int32_t>(cycles); }
    static void jump(uint32_t target) { set_pc_base(target); }

    static void clear_wait_address() { cpu.wait_address = nullptr; }
    static void taken_branch() { skip_idle_loop(); }
    // A read of the sound ports with sound off arms the skip: the next
    // conditional branch is not taken backwards, which breaks loops that
    // wait on the sound processor.
    static bool branch_skipped(uint32_t target, uint32_t pc) {
        if (!cpu.branch_skip) return false;
        cpu.branch_skip = 0;
        return target < pc;
    }
    static void after_jmp_abs() {}
    static void brk_executed() { cpu.brk_seen = 1; }

    static void wai();
    static void stp();
    static void wdm();
};
