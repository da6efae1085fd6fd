// The single-instruction harness of the sound-processor tests.
#include "tests/support/spc700_harness.h"
#include <cstring>
#include "core/core_settings.h"
#include "core/cpu_state.h"
#include "sound/spc700.h"

// Runs single sound-processor instructions on either core over the global sound unit. reset
// chooses the core and the memory form, poke and set_registers prepare an instruction, step runs
// it and returns its cost, and registers and peek show the result. The object itself holds only
// the chosen core, so two harnesses would share one unit.
const char* spc_core_name(SpcCore core) { return core == SpcCore::Interpreter ? "interpreter" : "threaded"; }

void Spc700Harness::reset(SpcCore c, bool flat, int32_t cycle_unit) {
    core = c;
    apu_init();
    settings.fast_sound_core = c == SpcCore::Threaded ? 1 : 0;
    settings.sound_mode = 1;
    spc.cycle_unit = cycle_unit;
    apu_reset();
    spc700_select_threaded_table();
    spc700_flat_memory = flat;
    if (flat) std::memset(spc.sound_ram, 0, 0x10000);
    // Set after apu_reset, so that tests start from a fixed address.
    spc.pc = 0x0200;
    cpu.sound_cycles = 0;
    cpu.sound_run_mode = 1;
}

// The flag is global and would otherwise carry over into later tests.
Spc700Harness::~Spc700Harness() { spc700_flat_memory = false; }

void Spc700Harness::poke(uint16_t address, const std::vector<uint8_t>& bytes) {
    for (uint8_t b : bytes) {
        spc.sound_ram[address] = b;
        // A byte at 0xFFFE also goes to boot_shadow[0x3E].
        if (address >= 0xFFC0) apu.boot_shadow[address - 0xFFC0] = b;
        address = static_cast<uint16_t>(address + 1);
    }
}

void Spc700Harness::poke(uint16_t address, std::initializer_list<uint8_t> bytes) {
    poke(address, std::vector<uint8_t>(bytes));
}

uint8_t Spc700Harness::peek(uint16_t address) const { return spc.sound_ram[address]; }

void Spc700Harness::set_registers(const SpcRegisters& r) {
    spc.a = r.a;
    spc.x = r.x;
    spc.y = r.y;
    spc.s = r.s;
    spc.psw = r.psw;
    spc.carry_flag = r.psw & 0x01;
    spc.overflow_flag = r.psw & 0x40;
    // One byte stands for two flags: bit 7 is N, and a value of zero means Z. A psw of 0x02 gives
    // 0x00, 0x80 gives 0x81, and neither flag gives 0x01.
    spc.nz_result = static_cast<uint8_t>((r.psw & 0x80) | ((r.psw & 0x02) ? 0 : 1));
    spc.direct_page = spc.sound_ram + ((r.psw & 0x20) ? 0x100 : 0);
}

SpcRegisters Spc700Harness::registers() const {
    // Packing overwrites psw, so the old value is put back and reading the registers leaves the
    // unit unchanged.
    const uint8_t saved = spc.psw;
    spc700_pack_status();
    const SpcRegisters r{spc.a, spc.x, spc.y, spc.s, spc.psw};
    spc.psw = saved;
    return r;
}

uint16_t Spc700Harness::pc() const { return spc.pc; }
void Spc700Harness::set_pc(uint16_t pc) { spc.pc = pc; }

int32_t Spc700Harness::step() {
    // The call returns the budget left over: an instruction of 42 cycles leaves -41, and 1 - (-41)
    // = 42.
    if (core == SpcCore::Threaded) return 1 - spc700_run_threaded(1);
    const int32_t before = cpu.sound_cycles;
    spc700_step();
    return cpu.sound_cycles - before;
}

void Spc700Harness::catch_up(int32_t target) { apu_catch_up(target); }
